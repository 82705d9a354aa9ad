// Chunk search of FMP files: the chunk headers from the channel's position on.
#include <cstdint>

#include "file_channel.h"
#include "fmp.h"

double skip_bytes(double filenr, double length) {
    int channel = number_to_int32(filenr);
    file_seek(channel, number_to_int32(length), 1);
    return file_at_end(channel) ? -1 : 0;
}

double find_chunk(double filenr, const RuntimeString& chunk_Str, MapHeader&) {
    RuntimeString data_Str;
    double length = 0;
    // Starts with an empty id and a length of 0, so the first pass reads a header without
    // skipping. After a skip, length holds skip_bytes' 0 or -1, and -1 ends the walk.
    while (string_differs(data_Str, chunk_Str) && length >= 0) {
        if (length > 0) length = skip_bytes(filenr, length);
        if (length >= 0) {
            file_read_string(number_to_int32(filenr), data_Str, 4);
            length = read_long_be(filenr);
        }
    }
    // A missing id gives -1, but an empty chunk found gives 0.
    return string_equals(data_Str, chunk_Str) ? length : -1;
}
