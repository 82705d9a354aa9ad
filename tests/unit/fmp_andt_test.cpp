#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "file_channel.h"
#include "fmp.h"
#include "lib/fmp_writer.h"
#include "model.h"
#include "support/debug_capture.h"
#include "support/temp_dir.h"

namespace {

using fmp::u32;
using fmp::u8;

// One 16-byte record as it stands in the payload.
std::string record(uint8_t type, uint32_t cur, uint32_t start, uint32_t end, uint8_t delay = 0, uint8_t count = 0,
                   uint8_t user = 0) {
    return u8(type) + u8(delay) + u8(count) + u8(user) + u32(cur, true) + u32(start, true) + u32(end, true);
}

std::string end_record() { return record(255, 0, 0, 0); }

NumberArray bytes_array(const std::string& bytes) {
    NumberArray a("a");
    number_array_redim(a, static_cast<int32_t>(bytes.size()), 0, 0, 0);
    for (size_t i = 0; i < bytes.size(); ++i) a[static_cast<int64_t>(i)] = static_cast<unsigned char>(bytes[i]);
    return a;
}

std::vector<int32_t> frames(const Anim& a) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < integer_array_bound(a.blocks, 0); ++i) v.push_back(a.blocks[i]);
    return v;
}

class FmpAndtTest : public ::testing::Test {
protected:
    void SetUp() override { reset_map_model(); }
    void decode(const std::string& payload) {
        NumberArray a = bytes_array(payload);
        EXPECT_EQ(decode_andt(a, anidata), 0);
    }
    int32_t count() const { return anim_array_bound(anidata, 0); }
    DebugCapture debug;
};

TEST_F(FmpAndtTest, LoneEndRecordGivesOneElementAndSevenTexts) {
    decode(record(255, 0, 0, 0, 3, 4, 5));
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(anidata[0].antype, 255);
    EXPECT_EQ(anidata[0].andelay, 3);
    EXPECT_EQ(anidata[0].ancount, 4);
    EXPECT_EQ(anidata[0].anuser, 5);
    EXPECT_EQ(integer_array_bound(anidata[0].blocks, 0), 0);
    EXPECT_EQ(debug.texts, (std::vector<std::string>{"ani.antype: 255\n", "ani.andelay: 3\n", "ani.ancount: 4\n",
                                                     "ani.anuser: 5\n", "ani.ancur: 0\n", "ani.anstart: 0\n",
                                                     "ani.anend: 0\n"}));
}

TEST_F(FmpAndtTest, RecordsAreReadBackwardsWithTheirFrameLists) {
    std::vector<fmp::AnimRec> anims(2);
    anims[0].type = 1;
    anims[0].delay = 7;
    anims[0].cur = 2;
    anims[0].frames = {5, 6, 7};
    anims[1].type = 4;
    anims[1].frames = {9, 10};
    decode(fmp::andt_payload(anims));
    ASSERT_EQ(count(), 3);
    EXPECT_EQ(anidata[0].antype, 1);
    EXPECT_EQ(anidata[0].andelay, 7);
    EXPECT_EQ(anidata[0].ancur, 2);
    EXPECT_EQ(anidata[0].anstart, 0);
    EXPECT_EQ(anidata[0].anend, 3);
    EXPECT_EQ(frames(anidata[0]), (std::vector<int32_t>{5, 6, 7}));
    EXPECT_EQ(anidata[1].antype, 4);
    EXPECT_EQ(anidata[1].anstart, 3);
    EXPECT_EQ(anidata[1].anend, 5);
    EXPECT_EQ(frames(anidata[1]), (std::vector<int32_t>{9, 10}));
    EXPECT_EQ(anidata[2].antype, 255);
    EXPECT_EQ(frames(anidata[2]), std::vector<int32_t>{});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(anidata[i].anextra, 0);
}

TEST_F(FmpAndtTest, FrameOffsetsAndEntriesAreSentInOrder) {
    std::string lists = u32(100, true) + u32(101, true) + u32(102, true) + u32(103, true) + u32(104, true);
    decode(lists + end_record() + record(2, 0, 2, 5));
    ASSERT_EQ(count(), 2);
    EXPECT_EQ(frames(anidata[0]), (std::vector<int32_t>{102, 103, 104}));
    std::vector<std::string> first(debug.texts.begin(), debug.texts.begin() + 13);
    EXPECT_EQ(first, (std::vector<std::string>{"ani.antype: 2\n", "ani.andelay: 0\n", "ani.ancount: 0\n",
                                               "ani.anuser: 0\n", "ani.ancur: 0\n", "ani.anstart: 2\n",
                                               "ani.anend: 5\n", "b: 8, ", "b: 12, ", "b: 16, ",
                                               "ani.blocks: 102\n", "ani.blocks: 103\n", "ani.blocks: 104\n"}));
    EXPECT_EQ(debug.texts.size(), 13u + 7u);  // the end record's seven texts follow
}

struct ListCase {
    const char* name;
    uint32_t start, end;
    std::vector<int32_t> expected;
};

TEST_F(FmpAndtTest, FrameListBounds) {
    // Entries 0..3 hold 11, 12, 13, 14; the payload is 16 + 32 bytes long (12 entries).
    std::string lists = u32(11, true) + u32(12, true) + u32(13, true) + u32(14, true);
    const ListCase cases[] = {
        {"end before start", 3, 1, {}},
        {"end equals start", 2, 2, {}},
        {"runs on into the records", 2, 6, {13, 14, 255, 0}},  // entry 4: the end record's first bytes
        {"past the payload reads 0", 11, 14, {14, 0, 0}},  // entry 11: this record's anend
        {"products wrap at 32 bits", 0x40000000, 0x40000002, {11, 12}},
        // 0x3FFFFFFF x 4 wraps to -4: the last 4 bytes, counted from the end (record 0's anend).
        {"wrapped negative offset", 0x3FFFFFFF, 0x40000000, {0x40000000}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset_map_model();
        decode(lists + end_record() + record(1, 0, c.start, c.end));
        ASSERT_EQ(count(), 2);
        EXPECT_EQ(frames(anidata[0]), c.expected);
    }
}

TEST_F(FmpAndtTest, ValuesOfTwoToThe31AndMoreBecomeTheLowestInteger) {
    decode(u32(0xFFFFFFFF, true) + record(255, 0x7FFFFFFF, 0x80000000, 0x80000001));
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(anidata[0].ancur, 2147483647);
    EXPECT_EQ(anidata[0].anstart, INT32_MIN);
    EXPECT_EQ(anidata[0].anend, INT32_MIN);
    EXPECT_EQ(debug.texts[4], "ani.ancur: 2147483647\n");
    EXPECT_EQ(debug.texts[5], "ani.anstart: -2147483648\n");

    // A frame entry of 2^32 - 1 is stored the same way.
    reset_map_model();
    decode(u32(0xFFFFFFFF, true) + end_record() + record(1, 0, 0, 1));
    EXPECT_EQ(frames(anidata[0]), std::vector<int32_t>{INT32_MIN});
}

TEST_F(FmpAndtTest, WithoutAnEndRecordTheWalkStopsAtThePayloadsStart) {
    // A multiple of 16: every group down to offset 0, whatever its type byte.
    decode(record(7, 0, 0, 0) + record(0, 0, 0, 0) + record(254, 0, 0, 0));
    ASSERT_EQ(count(), 3);
    EXPECT_EQ(anidata[0].antype, 254);
    EXPECT_EQ(anidata[2].antype, 7);

    // Not a multiple of 16: no partial record before the start.
    reset_map_model();
    decode("abcd" + record(3, 0, 0, 0) + record(4, 0, 0, 0));
    ASSERT_EQ(count(), 2);
    EXPECT_EQ(anidata[0].antype, 4);
    EXPECT_EQ(anidata[1].antype, 3);

    reset_map_model();
    debug.texts.clear();
    decode("short");
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(debug.texts.empty());
}

TEST_F(FmpAndtTest, FrameListAskingForBillionsStaysWithinThePayload) {
    // anend - anstart is over 500 million entries; the list takes as many of the first ones
    // as the payload has 4-byte entries (40 bytes: 10).
    decode(u32(21, true) + u32(22, true) + end_record() + record(1, 0, 0, 0x1FFFFFFF));
    ASSERT_EQ(count(), 2);
    EXPECT_EQ(frames(anidata[0]), (std::vector<int32_t>{21, 22, 255, 0, 0, 0, 1, 0, 0, 0x1FFFFFFF}));
    EXPECT_EQ(debug.texts[7], "b: 0, ");
    EXPECT_EQ(debug.texts[16], "b: 36, ");
    EXPECT_EQ(debug.texts[17], "ani.blocks: 21\n");
}

TEST_F(FmpAndtTest, SharedFrameListsAreLimitedOverTheWholeChunk) {
    // 4096 records each asking for every entry of a 64 KiB payload would take 67 million
    // entries; the chunk stops taking entries after its own size / 4 plus 2^20.
    const int records = 4096;
    const uint32_t entries = records * 16 / 4;
    std::string payload;
    for (int i = 0; i < records; ++i) payload += record(1, 0, 0, entries);
    set_debug_sink([](const std::string&) {});  // two million texts, checked elsewhere
    decode(payload);
    ASSERT_EQ(count(), records);
    int64_t total = 0;
    for (int i = 0; i < records; ++i) total += integer_array_bound(anidata[i].blocks, 0);
    EXPECT_EQ(total, int64_t(entries) + (int64_t(1) << 20));
    EXPECT_EQ(integer_array_bound(anidata[0].blocks, 0), int32_t(entries));
    EXPECT_EQ(integer_array_bound(anidata[records - 1].blocks, 0), 0);
}

TEST_F(FmpAndtTest, ArrayValueReaders) {
    NumberArray a = bytes_array("\x01\x02\x03\x04");
    EXPECT_EQ(get_long_from_array(a, 0), 0x04030201);
    EXPECT_EQ(get_long_from_array(a, 1), 0);  // needs 5 elements
    EXPECT_EQ(get_long_from_array(a, -4), 0x04030201);  // counts from the end
    EXPECT_EQ(get_short_from_array(a, 2), 0x0403);
    EXPECT_EQ(get_short_from_array(a, 3), 0);
    NumberArray high = bytes_array("\xFF\xFF\xFF\xFF");
    EXPECT_EQ(get_long_from_array(high, 0), 4294967295.0);  // composed unsigned
}

class FmpReadAndtTest : public FmpAndtTest {
protected:
    // Positions the channel at the payload of a file holding `before`, then `rest`.
    void open_at(const std::string& before, const std::string& rest) {
        ASSERT_EQ(file_open(5, dir.write("andt.bin", before + rest), 1), 1);
        file_seek(5, static_cast<double>(before.size()), 1);
    }
    void TearDown() override { file_close(5); }
    TempDir dir;
};

TEST_F(FmpReadAndtTest, LengthsBelowOneReadNothing) {
    for (double length : {-1.0, 0.0, -16.0}) {
        open_at("", end_record());
        EXPECT_EQ(read_andt(5, length, anidata), 0);
        EXPECT_EQ(count(), 0);
        EXPECT_EQ(file_remaining(5), 16);
    }
    EXPECT_TRUE(debug.texts.empty());
}

TEST_F(FmpReadAndtTest, ReadsOnlyItsLengthAndNoMoreThanTheFileHolds) {
    // The payload stops where the chunk does: the bytes after it are not records.
    open_at("head", end_record() + record(6, 0, 0, 0) + record(9, 0, 0, 0));
    read_andt(5, 32, anidata);
    ASSERT_EQ(count(), 2);
    EXPECT_EQ(anidata[0].antype, 6);
    EXPECT_EQ(file_remaining(5), 16);

    // A length running past the end of the file: the payload is the bytes that are there.
    reset_map_model();
    open_at("head", end_record() + record(6, 0, 0, 0));
    read_andt(5, 1 << 30, anidata);
    ASSERT_EQ(count(), 2);
    EXPECT_EQ(anidata[0].antype, 6);
    EXPECT_EQ(anidata[1].antype, 255);
}

using FmpAndtDeathTest = FmpAndtTest;

TEST_F(FmpAndtDeathTest, FrameOffsetBeforeThePayloadIsABoundsError) {
    // anstart x 4 wraps to -20, a position outside 16 bytes even counted from the end.
    NumberArray a = bytes_array(record(255, 0, 0x3FFFFFFB, 0x3FFFFFFC));
    EXPECT_EXIT(decode_andt(a, anidata), ::testing::ExitedWithCode(9), "fatal error 9");
}

}  // namespace
