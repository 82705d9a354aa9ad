/*
 * Checks the basic contract of the runtime arrays: shape and bounds after dim and redim, element
 * layout with the first index fastest, negative first indices, and appended storage growing in
 * blocks of 64. Death tests check the fatal exits with their codes and report text: 9 for an index
 * outside the shape, 8 for an append to a two-dimensional array and 7 for a size that cannot be
 * allocated.
 */
#include <gtest/gtest.h>

#include "array.h"
#include "support/debug_capture.h"

TEST(RuntimeArray, DimensionGivesZeroElementsAndExtents) {
    NumberArray a("a");
    a.dim(3, 2, 0, 0);
    EXPECT_EQ(a.bound(0), 3);
    EXPECT_EQ(a.bound(1), 2);
    EXPECT_EQ(a.bound(2), 0);
    // A dimension past those in use answers 0.
    EXPECT_EQ(a.bound(7), 0);
    // The count is 3 * 2 = 6: the trailing zero extents do not make the product 0.
    EXPECT_EQ(a.count(), 6);
    EXPECT_EQ(a.capacity(), 64);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i) EXPECT_EQ(a(i, j), 0.0);
}

TEST(RuntimeArray, FirstIndexVariesFastest) {
    IntegerArray a("a");
    a.dim(3, 2, 2, 0);
    a(1, 0, 0) = 1;
    a(0, 1, 0) = 2;
    a(0, 0, 1) = 3;
    // The offset is x + 3 * y + 6 * l, so (1,0,0) is at 1, (0,1,0) at 3 and (0,0,1) at 6.
    EXPECT_EQ(a.data()[1], 1);
    EXPECT_EQ(a.data()[3], 2);
    EXPECT_EQ(a.data()[6], 3);
}

TEST(RuntimeArray, RedimKeepsOverlapInEveryDimension) {
    NumberArray a("a");
    a.redim(3, 2, 1, 0);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i) a(i, j, 0) = 10 * i + j;
    a.redim(3, 2, 2, 0);  // one more layer: the first keeps its values
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(a(i, j, 0), 10 * i + j);
            EXPECT_EQ(a(i, j, 1), 0);
        }
    a.redim(2, 3, 2, 0);  // narrower and taller
    // 11 = 10 * 1 + 1 is kept at (1, 1, 0) because x 1 fits the new width 2 and y 1 fits the old
    // height 2; row 2 is new and reads zero.
    EXPECT_EQ(a(1, 1, 0), 11);
    EXPECT_EQ(a(1, 2, 0), 0);
    EXPECT_EQ(a(0, 0, 1), 0);
}

TEST(RuntimeArray, OneDimensionalGrowAndShrink) {
    IntegerArray a("a");
    a.redim(3);
    for (int i = 0; i < 3; ++i) a(i) = i + 1;
    a.redim(5);
    EXPECT_EQ(a.bound(0), 5);
    EXPECT_EQ(a(2), 3);
    EXPECT_EQ(a(4), 0);
    a.redim(2);
    EXPECT_EQ(a.bound(0), 2);
    EXPECT_EQ(a(1), 2);
}

TEST(RuntimeArray, NegativeFirstIndexCountsFromTheEnd) {
    IntegerArray a("a");
    a.redim(4, 2);
    a(3, 1) = 7;
    // -1 addresses index 3, that is, 4 - 1.
    EXPECT_EQ(a(-1, 1), 7);
    EXPECT_TRUE(a.contains(-4, 0));
    // -4 still maps to index 0, but -5 falls before it; only the first index counts from the end,
    // so -1 in the second is outside.
    EXPECT_FALSE(a.contains(-5, 0));
    EXPECT_FALSE(a.contains(0, -1));
}

TEST(RuntimeArray, AppendGrowsInBlocksOf64AndKeepsRecords) {
    IntegerArray a("a");
    EXPECT_EQ(a.capacity(), 0);
    for (int i = 0; i < 64; ++i) {
        a.push(i * 3);
        // The 64th append fills the first block, and the capacity steps to 128.
        EXPECT_EQ(a.capacity(), i < 63 ? 64 : 128) << "after append " << i + 1;
    }
    EXPECT_EQ(a.bound(0), 64);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(a(i), i * 3);
}

TEST(RuntimeArray, RedimToZeroKeepsStorageForLaterAppends) {
    IntegerArray a("a");
    for (int i = 0; i < 5; ++i) a.push(100 + i);
    a.redim(0);
    EXPECT_EQ(a.bound(0), 0);
    // Shrinking to no elements keeps the 64-element block for the appends that follow.
    EXPECT_EQ(a.capacity(), 64);
    a.push(7);
    EXPECT_EQ(a.bound(0), 1);
    EXPECT_EQ(a(0), 7);
    EXPECT_FALSE(a.contains(1));
}

using RuntimeArrayDeathTest = ::testing::Test;

TEST(RuntimeArrayDeathTest, IndexOutsideEndsWithCode9AndReport) {
    auto outside = [] {
        IntegerArray a("blockdata");
        a.redim(3);
        // The sink writes each report to stderr wrapped in DEBUG[...], so the regex can check
        // what, if anything, was reported before the exit. The death test runs the lambda in a
        // child process, so this sink does not reach other tests.
        set_debug_sink([](const std::string& t) { fprintf(stderr, "DEBUG[%s]", t.c_str()); });
        (void)a(5);
    };
#ifdef TL_EARLY
    // In a TL_EARLY build, ^[^D]* allows no D before the message, so no DEBUG output may come
    // first.
    EXPECT_EXIT(outside(), ::testing::ExitedWithCode(9), "^[^D]*fatal error 9: index \\[5\\] outside array 'blockdata'");
#else
    // Otherwise the sink must first receive the bounds, 3 0 0 0, and then the accessed index, 5.
    EXPECT_EXIT(outside(), ::testing::ExitedWithCode(9),
                "DEBUG\\[bounds: 3 0 0 0\n\\]DEBUG\\[access: 5\n\\].*fatal error 9: index \\[5\\] outside array 'blockdata'");
#endif
}

TEST(RuntimeArrayDeathTest, AppendToTwoDimensionalArrayEndsWithCode8) {
    EXPECT_EXIT(
        {
            IntegerArray a("grid");
            a.redim(2, 2);
            a.push(1);
        },
        ::testing::ExitedWithCode(8), "fatal error 8: append to array 'grid'");
}

TEST(RuntimeArrayDeathTest, HugeShapeEndsWithOutOfMemory) {
    EXPECT_EXIT(
        {
            NumberArray a("mapdata");
            a.redim(65535, 65535, 65535, 0);
        },
        ::testing::ExitedWithCode(7), "fatal error 7: out of memory: array 'mapdata'");
}
