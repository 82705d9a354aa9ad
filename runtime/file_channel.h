// File channels 0 to 7: buffered reading of files by channel number.
#pragma once

#include <cstdint>

#include "values.h"

constexpr int kFileChannels = 8;

// Opens path on the channel; mode 1 reads. Whatever the channel held is closed first.
// Returns 1 on success, 0 on failure (the next read on the channel is then fatal).
int file_open(int channel, const RuntimeString& path, int mode);
void file_close(int channel);
void file_close_all();
// Reads one byte as 0..255. A read at or past the end is fatal (error 3).
inline void file_read_ubyte(int channel, int32_t& value);
// Reads exactly count bytes into text; a short read is fatal (error 3).
void file_read_string(int channel, RuntimeString& text, int count);
// Mode 1 moves the position by offset relative to the current one, with no limit at the
// end of the file; a position before the start becomes the start.
void file_seek(int channel, double offset, int mode);
// 1 when the channel's position is at or past the file's size, else 0.
int file_at_end(int channel);
// Bytes from the position to the end of the file (0 at or past the end).
int64_t file_remaining(int channel);

namespace file_channel_detail {
// The bytes of a channel's buffer not yet read, so that reading one byte is a few
// instructions; empty whenever the position is elsewhere.
struct ReadWindow {
    const unsigned char* next = nullptr;
    const unsigned char* end = nullptr;
};
extern ReadWindow read_windows[kFileChannels];
// Reads the byte at the position when the window is empty: fills the buffer, or ends the
// program at the end of the file.
void read_ubyte_refill(int channel, int32_t& value);
}  // namespace file_channel_detail

inline void file_read_ubyte(int channel, int32_t& value) {
    if (channel >= 0 && channel < kFileChannels) {
        file_channel_detail::ReadWindow& w = file_channel_detail::read_windows[channel];
        if (w.next != w.end) {
            value = *w.next++;
            return;
        }
    }
    file_channel_detail::read_ubyte_refill(channel, value);
}
