// Lists the chunks of a map file, or writes a copy cut short inside one of them:
//   fmp_damage FILE                 lines "ID PAYLOAD_OFFSET LENGTH"
//   fmp_damage FILE OUT ID          OUT = FILE up to the middle of ID's payload
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "fmp_writer.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: fmp_damage FILE [OUT ID]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fmp_damage: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const fmp::ChunkPlace& c : fmp::chunk_places(file)) {
        if (argc == 2) {
            std::printf("%s %zu %d\n", c.id.c_str(), c.payload, c.length);
        } else if (c.id == argv[3]) {
            return fmp::save(argv[2], file.substr(0, c.payload + static_cast<size_t>(c.length) / 2)) ? 0 : 1;
        }
    }
    if (argc == 2) return 0;
    std::fprintf(stderr, "fmp_damage: no chunk %s in %s\n", argv[3], argv[1]);
    return 1;
}
