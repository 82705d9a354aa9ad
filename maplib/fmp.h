// FMP map files: value readers and chunk search, the animation chunk, and the map loader.
#pragma once

#include "array.h"
#include "file_channel.h"
#include "model.h"
#include "values.h"

#include <cstdint>
#include <string>
#include <vector>

// Value readers. Each reads its bytes one by one from the channel `filenr` (a short read
// ends the program with error 3). 16-bit results are unsigned, 32-bit results signed.
// They are inline: the loader reads the header and every block record through them.
namespace fmp_detail {
inline int32_t read_byte(double filenr) {
    int32_t b = 0;
    file_read_ubyte(number_to_int32(filenr), b);
    return b;
}
// The most significant byte of a 32-bit value as a signed term: bytes of 128 or more
// make the value negative.
inline double high_term(int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(b) << 24); }
// Two bytes read in turn as an unsigned 16-bit value, the first the low byte when `little`.
inline int32_t read_u16(int channel, bool little) {
    int32_t first = 0, second = 0;
    file_read_ubyte(channel, first);
    file_read_ubyte(channel, second);
    return little ? first | second << 8 : first << 8 | second;
}
}  // namespace fmp_detail

inline double read_short_be(double filenr) { return fmp_detail::read_u16(number_to_int32(filenr), false); }

inline double read_short_le(double filenr) { return fmp_detail::read_u16(number_to_int32(filenr), true); }

inline double read_long_be(double filenr) {
    double number = 0;
    number += fmp_detail::high_term(fmp_detail::read_byte(filenr));
    number += fmp_detail::read_byte(filenr) * 65536;
    number += fmp_detail::read_byte(filenr) * 256;
    number += fmp_detail::read_byte(filenr);
    return number;
}

inline double read_long_le(double filenr) {
    double number = 0;
    number += fmp_detail::read_byte(filenr);
    number += fmp_detail::read_byte(filenr) * 256;
    number += fmp_detail::read_byte(filenr) * 65536;
    number += fmp_detail::high_term(fmp_detail::read_byte(filenr));
    return number;
}

// Little-endian when mapheader.lsb is 1, else big-endian.
inline double read_short(double filenr, MapHeader& mapheader) {
    return mapheader.lsb == 1 ? read_short_le(filenr) : read_short_be(filenr);
}

inline double read_long(double filenr, MapHeader& mapheader) {
    return mapheader.lsb == 1 ? read_long_le(filenr) : read_long_be(filenr);
}

// 0..65535 as a signed 16-bit value; numbers without bit 15 come back as passed.
inline double sign_extend_16(double number) {
    int32_t v = number_to_int32(number);
    if (v & 0x8000) return static_cast<int32_t>(static_cast<uint32_t>(v) ^ 0xFFFF0000u);
    return number;
}

// Moves the channel by `length`; -1 when it then stands at or past the end, else 0.
double skip_bytes(double filenr, double length);
// Walks the chunk headers from the channel's position to the first chunk with id
// chunk_Str: returns its payload length with the channel at its first payload byte, or -1
// when the walk ends without it. Chunk lengths are big-endian in every file.
double find_chunk(double filenr, const RuntimeString& chunk_Str, MapHeader& mapheader);

// The animation chunk. read_andt reads the payload (`length` bytes at most, and no more than
// the file still holds) from the channel and decodes it into anidata.
double read_andt(double filenr, double length, AnimArray& anidata);
// Appends the animation records of the payload bytes `a`, read backwards from its end up to
// the end record (type 255), each with its frame list.
double decode_andt(NumberArray& a, AnimArray& anidata);
// Little-endian 32-bit (unsigned) or 16-bit value of a[n]..., or 0 when `a` is too short.
double get_long_from_array(NumberArray& a, double n);
double get_short_from_array(NumberArray& a, double n);

// Where a load ended: at the end, or early for want of the container header, the header
// chunk or the block chunk.
enum class FmpLoadStop { complete, no_container, no_header, no_blocks };

// Reads the map file on channel 5 into the model and sets the transparent colour from the
// map's colour key. Returns 0 in every case; the channel is left open. When `stop` is given
// it receives where the load ended.
double load_fmp_map(const RuntimeString& file_Str, MapHeader& mapheader, BlockArray& blockdata,
                    AnimArray& anidata, MapGrid& mapdata, FmpLoadStop* stop = nullptr);

// What a load that ended at `stop`, leaving `mapheader`, lacks for a map to be drawn: one
// text per cause, such as "has no map header (no MPHD chunk)"; none for a usable map.
std::vector<std::string> fmp_map_shortfalls(FmpLoadStop stop, const MapHeader& mapheader);
