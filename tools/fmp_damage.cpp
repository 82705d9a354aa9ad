// Lists the chunks of a map file, or writes a damaged copy of it:
//   fmp_damage FILE                          lines "ID PAYLOAD_OFFSET LENGTH"
//   fmp_damage FILE OUT ID                   OUT = FILE up to the middle of ID's payload
//   fmp_damage FILE OUT --drop ID...         OUT = FILE without the chunks ID...
//   fmp_damage FILE OUT --block-size W H     OUT = FILE with the header's block size W x H
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fmp_writer.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: fmp_damage FILE [OUT ID | OUT --drop ID... | OUT --block-size WIDTH HEIGHT]\n");
    return 2;
}

const fmp::ChunkPlace* find(const std::vector<fmp::ChunkPlace>& places, const std::string& id) {
    for (const fmp::ChunkPlace& c : places)
        if (c.id == id) return &c;
    return nullptr;
}

// The file's 16- and 32-bit values are little-endian when the header's third byte is 1.
bool little_endian(const std::string& file, const std::vector<fmp::ChunkPlace>& places) {
    const fmp::ChunkPlace* mphd = find(places, "MPHD");
    return mphd && mphd->length > 2 && file[mphd->payload + 2] == 1;
}

// The chunks named in `ids` taken out; the form length counts what is left.
std::string drop_chunks(const std::string& file, const std::vector<fmp::ChunkPlace>& places,
                        const std::set<std::string>& ids) {
    std::string chunks;
    size_t end = 12;
    for (const fmp::ChunkPlace& c : places) {
        end = c.payload + static_cast<size_t>(c.length);
        if (!ids.count(c.id)) chunks += file.substr(c.payload - 8, 8 + static_cast<size_t>(c.length));
    }
    chunks += file.substr(end);  // whatever stands behind the last whole chunk
    return fmp::container(chunks, file.substr(0, 4), file.substr(8, 4), little_endian(file, places));
}

// The header's block width and height (16-bit values at 12 and 14 in its payload) replaced.
bool set_block_size(std::string& file, const std::vector<fmp::ChunkPlace>& places, unsigned width,
                    unsigned height) {
    const fmp::ChunkPlace* mphd = find(places, "MPHD");
    if (!mphd || mphd->length < 16) return false;
    const bool little = little_endian(file, places);
    file.replace(mphd->payload + 12, 2, fmp::u16(width, little));
    file.replace(mphd->payload + 14, 2, fmp::u16(height, little));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc < 4) return usage();
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fmp_damage: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<fmp::ChunkPlace> places = fmp::chunk_places(file);
    if (argc == 2) {
        for (const fmp::ChunkPlace& c : places) std::printf("%s %zu %d\n", c.id.c_str(), c.payload, c.length);
        return 0;
    }
    const std::string out = argv[2], what = argv[3];
    if (what == "--drop") {
        return fmp::save(out, drop_chunks(file, places, std::set<std::string>(argv + 4, argv + argc))) ? 0 : 1;
    }
    if (what == "--block-size") {
        if (argc != 6) return usage();
        if (!set_block_size(file, places, std::strtoul(argv[4], nullptr, 10), std::strtoul(argv[5], nullptr, 10))) {
            std::fprintf(stderr, "fmp_damage: no whole header chunk in %s\n", argv[1]);
            return 1;
        }
        return fmp::save(out, file) ? 0 : 1;
    }
    if (argc != 4) return usage();
    if (const fmp::ChunkPlace* c = find(places, what))
        return fmp::save(out, file.substr(0, c->payload + static_cast<size_t>(c->length) / 2)) ? 0 : 1;
    std::fprintf(stderr, "fmp_damage: no chunk %s in %s\n", argv[3], argv[1]);
    return 1;
}
