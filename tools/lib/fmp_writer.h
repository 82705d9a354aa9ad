// A small writer of FMP map files ("FORM"/"FMAP" container): any chunk in any order and
// either byte order, old and new format, and damaged files on purpose. Used by the tests'
// fixture builder and by the media maker.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fmp {

// Flags byte of a block record.
enum BlockFlag : uint8_t {
    kSolidTop = 1,
    kSolidRight = 2,
    kSolidBottom = 4,
    kSolidLeft = 8,
    kSolidAll = 15,
    kFlag4 = 16,
    kFlag5 = 32,
    kFlag6 = 64,
    kBridge = 128,
};

struct Header {
    uint8_t verhigh = 1, verlow = 0, lsb = 1, maptype = 0;
    uint16_t width = 0, height = 0, pad1 = 0, pad2 = 0;
    uint16_t blockwidth = 32, blockheight = 32, blockdepth = 32;
    uint16_t blockstrsize = 32, numblockstr = 0, numblockgfx = 0;
    uint8_t ckey8bit = 0, ckeyr = 255, ckeyg = 0, ckeyb = 255;
    uint16_t tail[6] = {0, 0, 0, 0, 0, 0};
};

// One 32-byte block record.
struct BlockRec {
    int32_t bg = 0, fg1 = 0, fg2 = 0, fg3 = 0, user1 = 0, user2 = 0;
    uint16_t user3 = 0, user4 = 0;
    uint8_t user5 = 0, user6 = 0, user7 = 0, flags = 0;
};

// One animation: type, delay, counter, user byte, current frame and its frame list.
// anim_payload() lays the frame lists out and fills in the start and end indices.
struct AnimRec {
    uint8_t type = 1, delay = 0, count = 0, user = 0;
    int32_t cur = 0;
    std::vector<int32_t> frames;
};

struct Map {
    Header header;
    std::vector<BlockRec> blocks;
    std::vector<AnimRec> anims;
    // layers[l][y * width + x]: 16-bit cell values; layer 0 is "BODY", layer n "LYRn".
    std::vector<std::vector<int16_t>> layers;
};

// Byte encoders; little-endian when `little`, else big-endian.
std::string u8(uint32_t v);
std::string u16(uint32_t v, bool little);
std::string u32(uint32_t v, bool little);

// A chunk: id, big-endian payload length, payload.
std::string chunk(const std::string& id, const std::string& payload);
// A chunk whose length field says `length` whatever the payload holds (damaged files).
std::string chunk_with_length(const std::string& id, const std::string& payload, int32_t length);
// The 12-byte container header followed by the chunks; the form length counts the rest.
std::string container(const std::string& chunks, const std::string& form_id = "FORM",
                      const std::string& form_type = "FMAP", bool little = false);

// Chunk payloads.
std::string mphd_payload(const Header& h);  // the 40 header bytes, in the order lsb names
std::string bkdt_payload(const std::vector<BlockRec>& blocks, bool little);
// Frame lists (each entry 32-bit little-endian) from the start, then the end record
// (type 255), then the records backwards so that record 0 is the payload's last 16 bytes.
std::string andt_payload(const std::vector<AnimRec>& anims);
std::string layer_payload(const std::vector<int16_t>& cells, bool little);
// Id of layer n: "BODY" for 0, "LYR1" to "LYR7" after it.
std::string layer_id(int n);

// A whole file: MPHD, BKDT, ANDT (when anims is not empty), then the layers in order.
// numblockstr and the layer chunks follow the map's contents; the header's other fields
// are written as given.
std::string write_map(const Map& map);
// Where the chunks of a file stand, walked from the 12-byte container header on as the
// loader walks them: each chunk's id, the offset of its payload and its length field. The
// walk stops at a negative length, a chunk reaching past the end, or a header cut short.
// Used to damage copies of a map chunk by chunk.
struct ChunkPlace {
    std::string id;
    size_t payload = 0;
    int32_t length = 0;
};
std::vector<ChunkPlace> chunk_places(const std::string& file);

// Writes bytes to a file; false on failure.
bool save(const std::string& path, const std::string& bytes);

}  // namespace fmp
