// Writer of FMP map files: chunk framing, payload encoders and whole maps.
#include "fmp_writer.h"

#include <fstream>

namespace fmp {

// Keeps only the low eight bits of v; u16 and u32 build their bytes from it by shifting.
std::string u8(uint32_t v) { return std::string(1, static_cast<char>(v & 0xFF)); }

std::string u16(uint32_t v, bool little) {
    // Builds the little-endian bytes first and reverses them for big-endian, so u16(0x1234, false)
    // gives 0x12 then 0x34.
    std::string s = u8(v) + u8(v >> 8);
    return little ? s : std::string(s.rbegin(), s.rend());
}

std::string u32(uint32_t v, bool little) {
    std::string s = u8(v) + u8(v >> 8) + u8(v >> 16) + u8(v >> 24);
    return little ? s : std::string(s.rbegin(), s.rend());
}

std::string chunk(const std::string& id, const std::string& payload) {
    return chunk_with_length(id, payload, static_cast<int32_t>(payload.size()));
}

// A negative length is written as its two's complement bits, so -1 becomes FF FF FF FF.
std::string chunk_with_length(const std::string& id, const std::string& payload, int32_t length) {
    // Chunk lengths are big-endian whatever byte order the map uses.
    return id + u32(static_cast<uint32_t>(length), false) + payload;
}

std::string container(const std::string& chunks, const std::string& form_id, const std::string& form_type,
                      bool little) {
    // The form length counts the form type and the chunks but not the id and length field, so
    // "FMAP" plus 100 bytes of chunks gives 104; unlike chunk lengths it follows the map's byte
    // order.
    uint32_t rest = static_cast<uint32_t>(form_type.size() + chunks.size());
    return form_id + u32(rest, little) + form_type + chunks;
}

std::string mphd_payload(const Header& h) {
    // Only lsb == 1 selects little-endian; any other value writes big-endian.
    bool little = h.lsb == 1;
    // Four bytes, ten 16-bit fields, four colour-key bytes and six tail words make the 40 header
    // bytes.
    std::string s = u8(h.verhigh) + u8(h.verlow) + u8(h.lsb) + u8(h.maptype);
    for (uint16_t v : {h.width, h.height, h.pad1, h.pad2, h.blockwidth, h.blockheight, h.blockdepth,
                       h.blockstrsize, h.numblockstr, h.numblockgfx})
        s += u16(v, little);
    s += u8(h.ckey8bit) + u8(h.ckeyr) + u8(h.ckeyg) + u8(h.ckeyb);
    for (uint16_t v : h.tail) s += u16(v, little);
    return s;
}

std::string bkdt_payload(const std::vector<BlockRec>& blocks, bool little) {
    std::string s;
    for (const BlockRec& b : blocks) {
        // Six 32-bit values, two 16-bit values and four bytes make each record 32 bytes.
        for (int32_t v : {b.bg, b.fg1, b.fg2, b.fg3, b.user1, b.user2}) s += u32(static_cast<uint32_t>(v), little);
        s += u16(b.user3, little) + u16(b.user4, little);
        s += u8(b.user5) + u8(b.user6) + u8(b.user7) + u8(b.flags);
    }
    return s;
}

namespace {

// One 16-byte animation record; its 32-bit values are little-endian in every file.
std::string anim_record(uint8_t type, uint8_t delay, uint8_t count, uint8_t user, int32_t cur, uint32_t start,
                        uint32_t end) {
    return u8(type) + u8(delay) + u8(count) + u8(user) + u32(static_cast<uint32_t>(cur), true) + u32(start, true) +
           u32(end, true);
}

}  // namespace

std::string andt_payload(const std::vector<AnimRec>& anims) {
    std::string lists;
    std::vector<std::string> records;
    uint32_t next = 0;  // index of the next frame-list entry
    for (const AnimRec& a : anims) {
        uint32_t start = next;
        for (int32_t f : a.frames) lists += u32(static_cast<uint32_t>(f), true);
        // Start and end index the frame list, with end one past the last frame: anims of 4 and 3
        // frames get 0..4 and 4..7.
        next += static_cast<uint32_t>(a.frames.size());
        records.push_back(anim_record(a.type, a.delay, a.count, a.user, a.cur, start, next));
    }
    std::string s = lists + anim_record(255, 0, 0, 0, 0, 0, 0);
    // Backwards, so that record 0 is the last 16 bytes.
    for (auto r = records.rbegin(); r != records.rend(); ++r) s += *r;
    return s;
}

std::string layer_payload(const std::vector<int16_t>& cells, bool little) {
    std::string s;
    s.reserve(cells.size() * 2);
    // Animation cells are negative and go out as their 16-bit two's complement, so anim_cell(0),
    // which is -1, becomes FFFF.
    for (int16_t v : cells) s += u16(static_cast<uint16_t>(v), little);
    return s;
}

std::string layer_id(int n) { return n == 0 ? std::string("BODY") : "LYR" + std::to_string(n); }

std::string write_map(const Map& map) {
    Header h = map.header;
    // Works on a copy of the header, so the caller's map keeps its own numblockstr while the
    // file's always matches the block count.
    h.numblockstr = static_cast<uint16_t>(map.blocks.size());
    bool little = h.lsb == 1;
    std::string chunks = chunk("MPHD", mphd_payload(h)) + chunk("BKDT", bkdt_payload(map.blocks, little));
    // Layer chunks follow ANDT, or BKDT when there are no animations, and are named in index
    // order.
    if (!map.anims.empty()) chunks += chunk("ANDT", andt_payload(map.anims));
    for (size_t l = 0; l < map.layers.size(); ++l)
        chunks += chunk(layer_id(static_cast<int>(l)), layer_payload(map.layers[l], little));
    return container(chunks, "FORM", "FMAP", little);
}

std::vector<ChunkPlace> chunk_places(const std::string& file) {
    std::vector<ChunkPlace> places;
    // Skips the 12-byte container header, and reads each length big-endian as chunk_with_length
    // writes it.
    size_t pos = 12;
    while (pos + 8 <= file.size()) {
        ChunkPlace c;
        c.id = file.substr(pos, 4);
        uint32_t length = 0;
        for (size_t i = 4; i < 8; ++i) length = (length << 8) | static_cast<unsigned char>(file[pos + i]);
        c.length = static_cast<int32_t>(length);
        c.payload = pos + 8;
        // A damaged length ends the walk, so later chunks are not listed.
        if (c.length < 0 || c.payload + static_cast<size_t>(c.length) > file.size()) break;
        places.push_back(c);
        pos = c.payload + static_cast<size_t>(c.length);
    }
    return places;
}

bool save(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checking the stream after close also reports a write or flush that failed.
    return static_cast<bool>(out);
}

}  // namespace fmp
