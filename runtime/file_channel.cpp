// File channels over read(2) with one buffer per channel.
#include "file_channel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "array.h"
#include "errors.h"

namespace {

constexpr int64_t kBufferSize = 64 * 1024;

struct Channel {
    int fd = -1;
    std::string path;
    std::string open_error;  // why the last open failed, for the fatal message
    int64_t size = 0;
    int64_t pos = 0;
    std::vector<unsigned char> buf;
    int64_t buf_start = 0;  // file offset of buf[0]
    int64_t buf_len = 0;
};

Channel g_channels[kFileChannels];
using file_channel_detail::read_windows;

Channel& channel_at(int channel) {
    if (channel < 0 || channel >= kFileChannels) {
        int32_t ext[4] = {kFileChannels, 0, 0, 0};
        int64_t idx[4] = {channel, 0, 0, 0};
        array_bounds_failure("file channels", ext, 1, idx);
    }
    return g_channels[channel];
}

// Brings the channel's position up to date with the bytes read through its window.
Channel& synced(int channel) {
    Channel& c = channel_at(channel);
    file_channel_detail::ReadWindow& w = read_windows[channel];
    if (w.end) c.pos = c.buf_start + (w.next - c.buf.data());
    return c;
}

// The same, and empties the window before the position moves by other means.
Channel& detached(int channel) {
    Channel& c = synced(channel);
    read_windows[channel] = {};
    return c;
}

[[noreturn]] void short_read(const Channel& c, int channel) {
    std::string what;
    if (c.fd < 0) {
        what = "read from file channel " + std::to_string(channel) +
               (c.path.empty() ? std::string(", which is not open")
                               : ": cannot open '" + c.path + "': " + c.open_error);
    } else {
        what = "short read of '" + c.path + "' at byte " + std::to_string(c.pos) + " of " + std::to_string(c.size);
    }
    runtime_fatal(kErrorShortRead, what);
}

// Makes the byte at c.pos available in the buffer; false at or past the end.
bool fill(Channel& c) {
    if (c.fd < 0 || c.pos >= c.size) return false;
    if (c.pos >= c.buf_start && c.pos < c.buf_start + c.buf_len) return true;
    if (c.buf.empty()) c.buf.resize(kBufferSize);
    int64_t got = 0;
    while (got == 0) {
        ssize_t n = ::pread(c.fd, c.buf.data(), kBufferSize, c.pos);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got = n;
    }
    c.buf_start = c.pos;
    c.buf_len = got;
    return true;
}

}  // namespace

int file_open(int channel, const RuntimeString& path, int mode) {
    file_close(channel);
    Channel& c = channel_at(channel);
    c.path = path.str();
    c.open_error.clear();
    if (mode != 1) {
        c.open_error = "unsupported mode " + std::to_string(mode);
        return 0;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        c.open_error = std::strerror(errno);
        return 0;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        c.open_error = "not a regular file";
        ::close(fd);
        return 0;
    }
    c.fd = fd;
    c.size = st.st_size;
    return 1;
}

void file_close(int channel) {
    Channel& c = detached(channel);
    if (c.fd >= 0) ::close(c.fd);
    c.fd = -1;
    c.size = c.pos = c.buf_start = c.buf_len = 0;
}

void file_close_all() {
    for (int i = 0; i < kFileChannels; ++i) file_close(i);
}

namespace file_channel_detail {

ReadWindow read_windows[kFileChannels];

void read_ubyte_refill(int channel, int32_t& value) {
    Channel& c = detached(channel);
    if (!fill(c)) short_read(c, channel);
    value = c.buf[static_cast<size_t>(c.pos - c.buf_start)];
    ++c.pos;
    // The rest of the buffer, up to the file's size as it was opened.
    int64_t last = std::min(c.buf_start + c.buf_len, c.size);
    ReadWindow& w = read_windows[channel];
    w.next = c.buf.data() + (c.pos - c.buf_start);
    w.end = c.buf.data() + (last - c.buf_start);
}

}  // namespace file_channel_detail

void file_read_string(int channel, RuntimeString& text, int count) {
    Channel& c = detached(channel);
    std::string s;
    s.reserve(count > 0 ? static_cast<size_t>(count) : 0);
    // Copies the buffered bytes in runs; the buffer is refilled until count bytes are read.
    for (int64_t left = count; left > 0;) {
        if (!fill(c)) short_read(c, channel);
        int64_t run = std::min({left, c.buf_start + c.buf_len - c.pos, c.size - c.pos});
        s.append(reinterpret_cast<const char*>(c.buf.data() + (c.pos - c.buf_start)), static_cast<size_t>(run));
        c.pos += run;
        left -= run;
    }
    text = RuntimeString(std::move(s));
}

void file_seek(int channel, double offset, int mode) {
    Channel& c = detached(channel);
    if (mode != 1 || std::isnan(offset)) return;
    double target = static_cast<double>(c.pos) + std::trunc(offset);
    if (target < 0) target = 0;
    if (target > 9.0e18) target = 9.0e18;
    c.pos = static_cast<int64_t>(target);
}

int file_at_end(int channel) {
    Channel& c = synced(channel);
    return c.pos >= c.size ? 1 : 0;
}

int64_t file_remaining(int channel) {
    Channel& c = synced(channel);
    return c.pos >= c.size ? 0 : c.size - c.pos;
}
