// Writes the fuzz target's seed corpus into a folder: valid maps in both byte orders and
// both formats, the demo maps whole and cut down, and the damaged shapes a map file can
// take (cut short in each chunk, negative and huge lengths, wrong container, missing
// chunks, huge sizes, animation chunks without an end record, zero sizes).
//   fmp_make_corpus DIR
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "demo_maps.h"
#include "fmp_writer.h"

namespace {

using fmp::chunk;
using fmp::chunk_with_length;

// A 6 x 4 map with three layers, blocks with every kind of flag and animations of every type.
fmp::Map small_map(uint8_t lsb) {
    fmp::Map m;
    fmp::Header& h = m.header;
    h.lsb = lsb;
    h.width = 6;
    h.height = 4;
    h.blockwidth = 16;
    h.blockheight = 16;
    h.numblockgfx = 9;
    // The records are numbered by their position in m.blocks, with empty as 0, so the layers'
    // positive values 1 to 4 name wall, water, bridge and top; nine graphics cover top's fg3 of 9,
    // the highest number any record or frame list uses.
    fmp::BlockRec empty, wall, water, bridge, top;
    wall.bg = 2, wall.flags = fmp::kSolidAll;
    water.bg = 3, water.fg1 = 4, water.flags = fmp::kSolidAll;
    bridge.bg = 5, bridge.flags = fmp::kBridge;
    top.bg = 6, top.fg1 = 7, top.fg2 = 8, top.fg3 = 9, top.user1 = -1, top.user3 = 65535;
    top.flags = fmp::kSolidTop | fmp::kSolidLeft | fmp::kFlag4 | fmp::kFlag5 | fmp::kFlag6;
    m.blocks = {empty, wall, water, bridge, top};
    // Types 1 to 9 reach each case of anim_update, including 7 to 9, which anim_reset turns into
    // 5, 6 and 3; the delays run 1, 2, 0 for types 1, 2 and 3.
    for (uint8_t type = 1; type <= 9; ++type) {
        fmp::AnimRec a;
        a.type = type, a.delay = static_cast<uint8_t>(type % 3), a.frames = {1, 2, 3};
        // With a single frame, the type-4 run is already on its last entry and holds there from
        // the first tick.
        if (type == 4) a.frames = {7};
        m.anims.push_back(a);
    }
    // Each layer is 6 x 4 = 24 cells, row by row; a negative value v names animation fabs(v) - 1,
    // so -1 is the type-1 animation and -9 the type-9 one, and the 4s of the last layer put top in
    // the four corners.
    m.layers = {{1, 1, 1, 1, 1, 1, 1, 2, 3, 2, -1, 1, 1, -3, 2, 4, -9, 1, 1, 1, 1, 1, 1, 1},
                {0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 3, 0, -5, 0, 0, 0, 0, 0, 0, 0},
                {4, 0, 0, 0, 0, 4, 0, -2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 4}};
    return m;
}

// The old format: graphic numbers in bytes of graphics, cell values in bytes of records.
fmp::Map old_map(uint8_t lsb) {
    fmp::Map m = small_map(lsb);
    m.header.verhigh = 0;
    m.header.verlow = 5;
    // At 1024 bytes per graphic, wall's bg of 2 becomes 2048.
    const int32_t gfx = 16 * 16 * 4;
    for (fmp::BlockRec& b : m.blocks) b.bg *= gfx, b.fg1 *= gfx, b.fg2 *= gfx, b.fg3 *= gfx;
    // Positive cells are scaled by 32 and negative ones by 16, the length of the record
    // anim_record writes: 3 becomes 96 and -3 becomes -48.
    for (auto& layer : m.layers)
        for (int16_t& v : layer) v = static_cast<int16_t>(v > 0 ? v * 32 : v * 16);
    return m;
}

// The chunks of a whole map with one chunk changed: its payload replaced, its length field
// set, or the chunk left out.
struct Edit {
    std::string id;
    // Only the field that matches `what` is read: payload for Payload, length for Length.
    enum { Drop, Payload, Length } what;
    std::string payload;
    int32_t length;
};
Edit drop(const std::string& id) { return {id, Edit::Drop, "", 0}; }
Edit with_payload(const std::string& id, const std::string& payload) { return {id, Edit::Payload, payload, 0}; }
Edit with_length(const std::string& id, int32_t length) { return {id, Edit::Length, "", length}; }

// Writes the chunks of `before` first, then every chunk of file in its place, and wraps them all
// in a new container. Edits are applied in list order to each chunk with their id, so a later edit
// replaces an earlier one: a Drop followed by a Payload brings the chunk back.
std::string rebuild(const std::string& file, const std::vector<Edit>& edits, const std::string& before = "") {
    std::string chunks = before;
    for (const fmp::ChunkPlace& c : fmp::chunk_places(file)) {
        std::string payload = file.substr(c.payload, static_cast<size_t>(c.length));
        std::string out = chunk(c.id, payload);
        for (const Edit& e : edits) {
            if (e.id != c.id) continue;
            if (e.what == Edit::Drop) out.clear();
            if (e.what == Edit::Payload) out = chunk(c.id, e.payload);
            // The original payload is kept while the length field says something else, so the
            // field and the bytes after it disagree.
            if (e.what == Edit::Length) out = chunk_with_length(c.id, payload, e.length);
        }
        chunks += out;
    }
    return fmp::container(chunks);
}

// A cut-down demo map: the cells of a window around the player's start.
fmp::Map demo_window(fmp::Map m, int x0, int y0, int w, int h) {
    // Cells are read with the original width, which is why the header changes only after every
    // layer is cut. No index is checked, so the window must lie inside the map: (10, 2, 24, 12)
    // reads columns 10 to 33 of rows 2 to 13.
    for (auto& layer : m.layers) {
        std::vector<int16_t> cut;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) cut.push_back(layer[y * m.header.width + x]);
        layer = cut;
    }
    m.header.width = static_cast<uint16_t>(w);
    m.header.height = static_cast<uint16_t>(h);
    return m;
}

// A 16-byte animation record; its values are little-endian in every file.
std::string anim_record(uint8_t type, uint32_t start, uint32_t end) {
    // Four one-byte fields and three u32 values make 4 + 12 = 16 bytes.
    return fmp::u8(type) + fmp::u8(1) + fmp::u8(0) + fmp::u8(0) + fmp::u32(0, true) + fmp::u32(start, true) +
           fmp::u32(end, true);
}

}  // namespace

int main(int argc, char** argv) {
    // A bad argument count returns 2; the error from create_directories is ignored, and a failed
    // save below returns 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fmp_make_corpus DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    // Seeds are gathered here and saved together at the end, each as name.fmp.
    std::vector<std::pair<std::string, std::string>> seeds;
    auto add = [&](const std::string& name, const std::string& bytes) { seeds.emplace_back(name, bytes); };

    // Valid maps.
    const std::string le = fmp::write_map(small_map(1));
    const std::string be = fmp::write_map(small_map(0));
    add("small_le", le);
    add("small_be", be);
    // A byte-order value that is neither 0 nor 1.
    add("small_lsb2", fmp::write_map(small_map(2)));
    add("old_le", fmp::write_map(old_map(1)));
    add("old_be", fmp::write_map(old_map(0)));
    const fmp::Map demo_main = demo::main_map();
    const std::string demo_file = fmp::write_map(demo_main);
    add("demo_main", demo_file);
    add("demo_early", fmp::write_map(demo::early_map()));
    add("demo_main_window", fmp::write_map(demo_window(demo_main, 10, 2, 24, 12)));
    add("demo_main_strip", fmp::write_map(demo_window(demo_main, 0, 5, 64, 2)));
    {
        // The payloads are copied unchanged, so they stay little-endian in their new order.
        std::string reversed;
        auto places = fmp::chunk_places(le);
        for (auto c = places.rbegin(); c != places.rend(); ++c)
            reversed += chunk(c->id, le.substr(c->payload, static_cast<size_t>(c->length)));
        add("reversed_chunks", fmp::container(reversed, "FORM", "FMAP", true));
    }
    // ATHR and ODD! come before every known chunk, and ODD!'s payload has an odd length of three
    // bytes.
    add("unknown_and_odd_chunks", rebuild(le, {}, chunk("ATHR", "made by hand") + chunk("ODD!", "xyz")));
    // A second BODY of 24 cells of value 2 is appended after the last byte of le.
    add("duplicate_body", le + chunk("BODY", fmp::layer_payload(std::vector<int16_t>(24, 2), true)));
    {
        fmp::Map eight = small_map(1);
        while (eight.layers.size() < 8) eight.layers.push_back(std::vector<int16_t>(24, static_cast<int16_t>(eight.layers.size() % 5)));
        add("eight_layers", fmp::write_map(eight));
    }
    // With LYR1 dropped and LYR5 appended after the container, the layer numbers that remain have
    // gaps.
    add("layer_gaps", rebuild(le, {drop("LYR1")}) +
                          chunk("LYR5", fmp::layer_payload(std::vector<int16_t>(24, -4), true)));
    {
        fmp::Map no_anims = small_map(0);
        no_anims.anims.clear();
        add("no_andt", fmp::write_map(no_anims));
    }

    // Cut short inside each chunk: in its header and halfway through its payload.
    for (const auto& [name, file] : {std::pair<std::string, std::string>{"small_le", le}, {"small_be", be},
                                     {"demo_main", demo_file}}) {
        // The header cut ends six bytes before the payload; the payload cut keeps half of it,
        // rounded down, so a payload of 0 or 1 byte is cut exactly where it begins.
        for (const fmp::ChunkPlace& c : fmp::chunk_places(file)) {
            add("cut_" + name + "_" + c.id + "_header", file.substr(0, c.payload - 6));
            add("cut_" + name + "_" + c.id + "_payload", file.substr(0, c.payload + static_cast<size_t>(c.length) / 2));
        }
    }
    add("empty_file", "");
    add("container_cut", le.substr(0, 7));
    // The wrong_form seeds place the form id at bytes 0 to 3 and the form type at 8 to 11, so 7
    // bytes stop before the type and 12 bytes keep the container's header with no chunk.
    add("container_only", le.substr(0, 12));
    add("trailing_bytes", le + "abc");

    // Wrong container, missing chunks.
    add("wrong_form_id", "FORX" + le.substr(4));
    add("wrong_form_type", le.substr(0, 8) + "FMAX" + le.substr(12));
    add("no_mphd", rebuild(le, {drop("MPHD")}));
    add("no_bkdt", rebuild(le, {drop("BKDT")}));
    add("no_body", rebuild(le, {drop("BODY")}));
    add("no_layers", rebuild(le, {drop("BODY"), drop("LYR1"), drop("LYR2")}));

    // Negative, zero and huge lengths.
    add("negative_before_mphd", rebuild(le, {}, chunk_with_length("JUNK", "", INT32_MIN)));
    add("mphd_negative", rebuild(le, {with_length("MPHD", -16)}));
    add("mphd_zero", rebuild(le, {with_length("MPHD", 0)}));
    add("body_minus_one", rebuild(le, {with_length("BODY", -1)}));
    add("andt_negative", rebuild(le, {with_length("ANDT", -5)}));
    add("lyr1_zero", rebuild(le, {with_length("LYR1", 0)}));
    add("huge_unknown_length", rebuild(le, {}, chunk_with_length("JUNK", "", INT32_MAX)));
    add("andt_length_past_end", rebuild(le, {with_length("ANDT", 0x7FFFFFF0)}));

    // Huge sizes in the header.
    {
        fmp::Map m = small_map(1);
        // 65535 x 65535 cells are claimed against a BODY of only 4 bytes.
        m.header.width = m.header.height = 65535;
        add("huge_map_small_file", rebuild(fmp::write_map(m), {with_payload("BODY", "abcd")}));
        fmp::Map wide = small_map(0);
        // 4000 x 1 cells are claimed while each layer still holds 24.
        wide.header.width = 4000;
        wide.header.height = 1;
        add("wide_map_short_layers", fmp::write_map(wide));
        fmp::Header many = small_map(1).header;
        // 65535 records are claimed against the five in BKDT; only the MPHD payload is replaced,
        // so every other chunk is le's.
        many.numblockstr = 65535;
        add("many_blocks_few_records", rebuild(le, {with_payload("MPHD", fmp::mphd_payload(many))}));
        fmp::Header big_blocks = small_map(1).header;
        // With 65535-pixel blocks, one row of 6 cells spans 393210 pixels.
        big_blocks.blockwidth = big_blocks.blockheight = 65535;
        big_blocks.numblockstr = 5;
        add("huge_blocks", rebuild(le, {with_payload("MPHD", fmp::mphd_payload(big_blocks))}));
    }

    // Zero sizes and a map smaller than the player.
    for (int field = 0; field < 4; ++field) {
        // Fields 0 and 1 zero a block size of small_map, and fields 2 and 3 zero the depth and
        // record size of old_map; names follows the same order.
        fmp::Map m = field < 2 ? small_map(1) : old_map(1);
        fmp::Header& h = m.header;
        const char* names[] = {"zero_blockwidth", "zero_blockheight", "old_zero_blockdepth", "old_zero_blockstrsize"};
        if (field == 0) h.blockwidth = 0;
        if (field == 1) h.blockheight = 0;
        if (field == 2) h.blockdepth = 0;
        if (field == 3) h.blockstrsize = 0;
        add(names[field], fmp::write_map(m));
    }
    {
        fmp::Map tiny = small_map(1);
        // Each layer is cut to its first value.
        tiny.header.width = tiny.header.height = 1;
        for (auto& layer : tiny.layers) layer.resize(1);
        add("one_cell", fmp::write_map(tiny));
        fmp::Map zero = small_map(1);
        // The width is 0 while the layers keep their 24 cells.
        zero.header.width = 0;
        add("zero_width", fmp::write_map(zero));
        fmp::Map far = small_map(0);
        // 30000 lies far past the five block records, and -32768, the lowest int16, names
        // animation 32767 where only nine exist.
        far.layers[0] = std::vector<int16_t>(24, 30000);
        far.layers[1] = std::vector<int16_t>(24, -32768);
        add("cells_beyond_records", fmp::write_map(far));
    }

    // Animation chunks: no end record, lists beyond the payload, extreme indices.
    const std::string frames = fmp::u32(1, true) + fmp::u32(2, true);
    add("andt_no_end_record", rebuild(le, {with_payload("ANDT", anim_record(1, 0, 2) + anim_record(5, 0, 1))}));
    // Neither payload holds a type-255 record; here four stray bytes come first, so the 36 bytes
    // are not a whole number of 16-byte records.
    add("andt_no_end_record_partial", rebuild(le, {with_payload("ANDT", "abcd" + anim_record(3, 0, 1) + anim_record(2, 1, 2))}));
    // Five bytes, less than one record.
    add("andt_tiny", rebuild(le, {with_payload("ANDT", "short")}));
    add("andt_list_past_payload", rebuild(le, {with_payload("ANDT", frames + anim_record(255, 0, 0) + anim_record(1, 0, 0x1FFFFFFF))}));
    add("andt_start_high_bit", rebuild(le, {with_payload("ANDT", frames + anim_record(255, 0, 0) + anim_record(1, 0x80000000u, 0xFFFFFFFFu))}));
    // Counted in four-byte entries like those of frames, 0x3FFFFFFB becomes 0xFFFFFFEC bytes,
    // which is -20 as a signed 32-bit value.
    add("andt_offset_wraps_negative", rebuild(le, {with_payload("ANDT", anim_record(255, 0x3FFFFFFB, 0x3FFFFFFC))}));
    {
        std::string shared;
        // 64 records of types 1 to 8 in turn all name the same range, 0 to 256, and none has type
        // 255; the payload is 64 x 16 = 1024 bytes.
        for (int i = 0; i < 64; ++i) shared += anim_record(static_cast<uint8_t>(1 + i % 8), 0, 256);
        add("andt_shared_lists", rebuild(le, {with_payload("ANDT", shared)}));
    }

    int written = 0;
    for (const auto& [name, bytes] : seeds) {
        // The first file that cannot be saved ends the run with 1, and the files saved before it
        // stay.
        if (!fmp::save((dir / (name + ".fmp")).string(), bytes)) {
            std::fprintf(stderr, "fmp_make_corpus: cannot write %s\n", (dir / name).c_str());
            return 1;
        }
        ++written;
    }
    std::printf("fmp_make_corpus: %d seeds in %s\n", written, dir.c_str());
    return 0;
}
