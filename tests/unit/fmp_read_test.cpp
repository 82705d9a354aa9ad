/*
 * Tests the low-level readers behind the FMP loader on file channel 5. They cover value readers
 * that follow the header's lsb or a fixed byte order, 16-bit sign extension, byte skipping and the
 * chunk search. Each test writes exact bytes to a temporary file and opens it with open_bytes. It
 * then checks the returned value and where the channel stands, which position works out from the
 * bytes left. Reads past the end must end the process with exit code 3.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "file_channel.h"
#include "fmp.h"
#include "lib/fmp_writer.h"
#include "model.h"
#include "support/temp_dir.h"

namespace {

constexpr int kChannel = 5;

// Opens a file holding exactly `bytes` on the channel.
void open_bytes(const TempDir& dir, const std::string& bytes) {
    // An ASSERT in a void helper returns only from the helper, but a failed open still fails the
    // test.
    ASSERT_EQ(file_open(kChannel, dir.write("f.bin", bytes), 1), 1);
}

// Offset from the file's start: the file size minus the bytes still unread. For example, 10 bytes
// with 6 left gives 4.
int64_t position(int64_t size) { return size - file_remaining(kChannel); }

class FmpReadTest : public ::testing::Test {
protected:
    void SetUp() override { reset_map_model(); }
    void TearDown() override { file_close(kChannel); }
    TempDir dir;
};

struct ValueCase {
    std::string bytes;
    int lsb;
    bool is_long;
    double expected;
};

// lsb 1 reads little-endian and any other value big-endian, so 00 00 00 01 is 1 for lsb 0 and 2
// but 2^24 = 16777216 for lsb 1. Longs come back signed; shorts come back unsigned and need
// sign_extend_16.
TEST_F(FmpReadTest, ValuesFollowTheHeadersByteOrder) {
    const ValueCase cases[] = {
        {std::string("\x00\x00\x00\x01", 4), 0, true, 1},
        {std::string("\x00\x00\x00\x01", 4), 1, true, 16777216},
        {std::string("\x00\x00\x00\x01", 4), 2, true, 1},
        {"\xFF\xFF\xFF\xFF", 0, true, -1},
        {"\xFF\xFF\xFF\xFF", 1, true, -1},
        {std::string("\x80\x00\x00\x00", 4), 0, true, -2147483648.0},
        {std::string("\x00\x00\x00\x80", 4), 1, true, -2147483648.0},
        {"\x7F\xFF\xFF\xFF", 0, true, 2147483647},
        {"\x12\x34\x56\x78", 1, true, 0x78563412},
        {"\xFF\xFE", 0, false, 65534},
        {"\xFF\xFE", 1, false, 65279},
        {"\xFF\xFE", 2, false, 65534},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lsb " << c.lsb << " expected " << c.expected);
        MapHeader h;
        h.lsb = c.lsb;
        open_bytes(dir, c.bytes);
        EXPECT_EQ(c.is_long ? read_long(kChannel, h) : read_short(kChannel, h), c.expected);
        EXPECT_EQ(file_at_end(kChannel), 1);  // exactly its bytes were read

        // The fixed-order readers agree with the header-driven ones.
        bool little = c.lsb == 1;
        open_bytes(dir, c.bytes);
        double direct = c.is_long ? (little ? read_long_le(kChannel) : read_long_be(kChannel))
                                  : (little ? read_short_le(kChannel) : read_short_be(kChannel));
        EXPECT_EQ(direct, c.expected);
    }
}

// Per these cases, 32768 and up lose 65536, so 65534 becomes -2 and 65535 becomes -1; 2.5 passes
// unchanged.
TEST_F(FmpReadTest, SignExtension) {
    const std::pair<double, double> cases[] = {
        {0, 0}, {32767, 32767}, {32768, -32768}, {65534, -2}, {65535, -1}, {2.5, 2.5},
    };
    for (const auto& c : cases) EXPECT_EQ(sign_extend_16(c.first), c.second) << c.first;
}

// skip_bytes returns 0 while bytes remain after the skip, and -1 when it lands exactly at the end
// or past it.
TEST_F(FmpReadTest, SkipReportsLandingOnOrPastTheEnd) {
    open_bytes(dir, "0123456789");
    EXPECT_EQ(skip_bytes(kChannel, 4), 0);
    EXPECT_EQ(position(10), 4);
    EXPECT_EQ(skip_bytes(kChannel, 6), -1);  // exactly at the end
    open_bytes(dir, "0123456789");
    EXPECT_EQ(skip_bytes(kChannel, 50), -1);
}

struct SearchCase {
    const char* name;
    std::string bytes;
    double expected;
    int64_t position;  // where the channel stands afterwards; -1: at or past the end
};

// find_chunk returns the sought chunk's length with the channel at its payload, or -1. Chunks lie
// back to back with no padding: after a 5-byte payload, MPHD's payload starts at 8 + 5 + 8 = 21.
TEST_F(FmpReadTest, ChunkSearch) {
    using fmp::chunk;
    using fmp::chunk_with_length;
    const std::string tail = chunk("TAIL", "xyz");
    // INT32_MIN in a passed chunk makes the search give up with -1 at once, leaving the channel
    // just after that chunk's 8-byte header. An id holding a NUL byte does not match MPHD.
    const SearchCase cases[] = {
        {"first chunk", chunk("MPHD", std::string(40, 'h')) + tail, 40, 8},
        {"after an odd length", chunk("ABCD", "12345") + chunk("MPHD", "p") + tail, 1, 13 + 8},
        {"after a zero length", chunk("ABCD", "") + chunk("MPHD", "p") + tail, 1, 16},
        {"first of two", chunk("MPHD", "one") + chunk("MPHD", "second"), 3, 8},
        {"after a negative length", chunk_with_length("ABCD", "", INT32_MIN) + chunk("MPHD", "p"), -1, 8},
        {"sought length FFFFFFF0", chunk_with_length("MPHD", "payload", -16), -16, 8},
        {"sought length 0", chunk_with_length("MPHD", "", 0) + tail, 0, 8},
        {"not held, last chunk ends the file", chunk("ABCD", "12") + chunk("EFGH", "3"), -1, -1},
        {"length past the end", chunk_with_length("ABCD", "12", 1000) + chunk("MPHD", "p"), -1, -1},
        {"id with a NUL byte", chunk(std::string("MPH\0", 4), "p"), -1, -1},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        open_bytes(dir, c.bytes);
        MapHeader h;
        h.lsb = 1;  // chunk lengths are big-endian whatever the map says
        EXPECT_EQ(find_chunk(kChannel, "MPHD", h), c.expected);
        if (c.position < 0)
            EXPECT_EQ(file_at_end(kChannel), 1);
        else
            EXPECT_EQ(position(static_cast<int64_t>(c.bytes.size())), c.position);
    }
}

// A zero length leaves the channel at the next chunk's header. The loader test relies on this when
// an MPHD of length 0 reads the following bytes as its header.
TEST_F(FmpReadTest, SoughtChunkOfLengthZeroLeavesTheNextHeader) {
    open_bytes(dir, fmp::chunk("MPHD", "") + fmp::chunk("BKDT", "b"));
    MapHeader h;
    EXPECT_EQ(find_chunk(kChannel, "MPHD", h), 0);
    RuntimeString id;
    file_read_string(kChannel, id, 4);
    EXPECT_EQ(id.str(), "BKDT");
}

using FmpReadDeathTest = FmpReadTest;

// Unlike a last chunk whose payload ends the file, which yields -1, these cases leave the search
// reading a header the file cannot supply, and the process must end.
TEST_F(FmpReadDeathTest, SearchEndsTheProgramWhenAHeaderIsCutShort) {
    const std::pair<const char*, std::string> cases[] = {
        {"nothing to search", ""},
        {"three bytes after the last chunk", fmp::chunk("ABCD", "12") + "xyz"},
        {"zero-length chunk last in the file", fmp::chunk("ABCD", "")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        std::string path = dir.write("cut.bin", c.second);
        EXPECT_EXIT(
            {
                file_open(kChannel, path, 1);
                MapHeader h;
                find_chunk(kChannel, "MPHD", h);
            },
            ::testing::ExitedWithCode(3), "fatal error 3: short read of '.*cut.bin'");
    }
}

// A 4-byte read from a 3-byte file must end the process and report where the read stopped.
TEST_F(FmpReadDeathTest, ValueCutShortEndsTheProgram) {
    std::string path = dir.write("cut.bin", "\x01\x02\x03");
    EXPECT_EXIT(
        {
            file_open(kChannel, path, 1);
            read_long_le(kChannel);
        },
        ::testing::ExitedWithCode(3), "fatal error 3: short read of '.*cut.bin' at byte 3 of 3");
}

}  // namespace
