// Value readers and chunk search of FMP files: every value byte by byte through the channel.
#include <cstdint>

#include "file_channel.h"
#include "fmp.h"

namespace {

// The byte as a value from 0 to 255.
int32_t read_byte(double filenr) {
    int32_t b = 0;
    file_read_ubyte(number_to_int32(filenr), b);
    return b;
}

// The most significant byte of a 32-bit value as a signed term: bytes of 128 or more
// make the value negative.
double high_term(int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(b) << 24); }

}  // namespace

// The first byte is the high one: bytes 0x12 0x34 give 4660.
double read_short_be(double filenr) {
    double number = 0;
    number += read_byte(filenr) * 256;
    number += read_byte(filenr);
    return number;
}

double read_short_le(double filenr) {
    double number = 0;
    number += read_byte(filenr);
    number += read_byte(filenr) * 256;
    return number;
}

// Only the top byte is signed, so bytes FF FF FF FE give -16777216 + 16711680 + 65280 + 254 = -2.
double read_long_be(double filenr) {
    double number = 0;
    number += high_term(read_byte(filenr));
    number += read_byte(filenr) * 65536;
    number += read_byte(filenr) * 256;
    number += read_byte(filenr);
    return number;
}

double read_long_le(double filenr) {
    double number = 0;
    number += read_byte(filenr);
    number += read_byte(filenr) * 256;
    number += read_byte(filenr) * 65536;
    number += high_term(read_byte(filenr));
    return number;
}

// Only lsb 1 selects little-endian; any other value, including the default 0, reads big-endian.
double read_short(double filenr, MapHeader& mapheader) {
    return mapheader.lsb == 1 ? read_short_le(filenr) : read_short_be(filenr);
}

double read_long(double filenr, MapHeader& mapheader) {
    return mapheader.lsb == 1 ? read_long_le(filenr) : read_long_be(filenr);
}

// Setting the upper 16 bits makes 65535 into -1 and 32768 into -32768.
double sign_extend_16(double number) {
    int32_t v = number_to_int32(number);
    if (v & 0x8000) return static_cast<int32_t>(static_cast<uint32_t>(v) ^ 0xFFFF0000u);
    return number;
}

// Landing exactly on the end also gives -1, so skipping a file's last chunk ends the walk of
// find_chunk.
double skip_bytes(double filenr, double length) {
    int channel = number_to_int32(filenr);
    file_seek(channel, number_to_int32(length), 1);
    return file_at_end(channel) ? -1 : 0;
}

// The map header is not consulted.
double find_chunk(double filenr, const RuntimeString& chunk_Str, MapHeader&) {
    RuntimeString data_Str;
    double length = 0;
    while (string_differs(data_Str, chunk_Str) && length >= 0) {
        if (length > 0) length = skip_bytes(filenr, length);
        if (length >= 0) {
            file_read_string(number_to_int32(filenr), data_Str, 4);
            length = read_long_be(filenr);
        }
    }
    return string_equals(data_Str, chunk_Str) ? length : -1;
}
