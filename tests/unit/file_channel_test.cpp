/*
 * Tests the numbered file channels. A file is opened on a channel number and read as fixed-length
 * texts and unsigned bytes, with relative seeks and end-of-file checks. Reopening a channel starts
 * again at the first byte, and reads run correctly across internal buffer refills. Short reads,
 * and reads from a channel whose file could not be opened, exit with fatal error 3.
 */
#include <gtest/gtest.h>

#include "file_channel.h"
#include "support/temp_dir.h"

TEST(FileChannel, ReadsBytesTextsAndSeeksRelative) {
    TempDir dir;
    // The explicit length of 7 keeps the NUL byte: "FORM", 0x00, 0xFF, 0x10.
    std::string path = dir.write("f.bin", std::string("FORM\x00\xff\x10", 7));
    ASSERT_EQ(file_open(3, path, 1), 1);
    RuntimeString id;
    file_read_string(3, id, 4);
    EXPECT_EQ(id.str(), "FORM");
    int32_t b = -1;
    file_read_ubyte(3, b);
    EXPECT_EQ(b, 0);
    file_read_ubyte(3, b);
    // Bytes are read unsigned, so 0xFF gives 255.
    EXPECT_EQ(b, 255);
    EXPECT_EQ(file_at_end(3), 0);
    // After six bytes have been read, skipping one reaches the end at offset 7.
    file_seek(3, 1, 1);
    EXPECT_EQ(file_at_end(3), 1);
    file_seek(3, 100, 1);  // no limit at the end
    EXPECT_EQ(file_at_end(3), 1);
    // Offset 7 + 100 - 101 = 6, the last byte.
    file_seek(3, -101, 1);
    file_read_ubyte(3, b);
    EXPECT_EQ(b, 0x10);
    file_close(3);
}

TEST(FileChannel, TextKeepsNulBytes) {
    TempDir dir;
    std::string path = dir.write("f.bin", std::string("A\0B\0", 4));
    ASSERT_EQ(file_open(0, path, 1), 1);
    RuntimeString t;
    file_read_string(0, t, 4);
    EXPECT_EQ(t.length(), 4u);
    EXPECT_EQ(t.str(), std::string("A\0B\0", 4));
    file_close(0);
}

TEST(FileChannel, ReopeningReadsFromTheFirstByteAgain) {
    TempDir dir;
    std::string path = dir.write("f.bin", "xyz");
    int32_t b = 0;
    ASSERT_EQ(file_open(5, path, 1), 1);
    file_read_ubyte(5, b);
    file_read_ubyte(5, b);
    ASSERT_EQ(file_open(5, path, 1), 1);
    file_read_ubyte(5, b);
    EXPECT_EQ(b, 'x');
    file_close(5);
}

TEST(FileChannel, LargeFileCrossesBufferBoundaries) {
    TempDir dir;
    std::string bytes(200000, '\0');
    // i*7 truncated to a byte gives a varying pattern, so a misplaced refill of the buffer shows
    // up as a wrong byte.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    std::string path = dir.write("big.bin", bytes);
    ASSERT_EQ(file_open(1, path, 1), 1);
    int32_t b = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        file_read_ubyte(1, b);
        ASSERT_EQ(b, static_cast<unsigned char>(bytes[i])) << i;
    }
    EXPECT_EQ(file_at_end(1), 1);
    file_close(1);
}

using FileChannelDeathTest = ::testing::Test;

TEST(FileChannelDeathTest, ShortReadsAreFatalWithCode3) {
    TempDir dir;
    std::string path = dir.write("f.bin", "ab");
    std::string missing = dir.file("missing.fmp");
    // The third byte is read when the position is already at 2 of a 2-byte file.
    EXPECT_EXIT(
        {
            file_open(5, path, 1);
            int32_t b;
            for (int i = 0; i < 3; ++i) file_read_ubyte(5, b);
        },
        ::testing::ExitedWithCode(3), "fatal error 3: short read of '.*f.bin' at byte 2 of 2");
    // A 4-byte text cannot be filled from a 2-byte file.
    EXPECT_EXIT(
        {
            file_open(5, path, 1);
            RuntimeString t;
            file_read_string(5, t, 4);
        },
        ::testing::ExitedWithCode(3), "fatal error 3: short read");
    // The missing file is reported at the first read, naming the channel and the path.
    EXPECT_EXIT(
        {
            file_open(5, missing, 1);
            int32_t b;
            file_read_ubyte(5, b);
        },
        ::testing::ExitedWithCode(3), "fatal error 3: read from file channel 5: cannot open '.*missing.fmp': No such file");
}
