#include <gtest/gtest.h>

#include "array.h"

// Re-dimensioning that only adds to the last dimension keeps the storage; these check that
// what it adds reads as zero and what it keeps stays in place.
TEST(ArrayGrowth, AddedLayerIsZeroAndEarlierLayersKeepTheirValues) {
    NumberArray g("g");
    number_array_redim(g, 3, 2, 1, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) g(x, y, 0) = 10 * y + x + 1;
    number_array_redim(g, 3, 2, 2, 0);
    ASSERT_EQ(g.bound(2), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(g(x, y, 0), 10 * y + x + 1);
            EXPECT_EQ(g(x, y, 1), 0);
        }
}

TEST(ArrayGrowth, StorageLeftBeyondTheCountDoesNotReappear) {
    IntegerArray a("a");
    for (int i = 1; i <= 10; ++i) a.push(i);
    a.dim(3);  // reuses the storage; the slots beyond 3 still hold 4..10
    a.redim(6);
    ASSERT_EQ(a.bound(0), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a[i], 0) << i;
    a.push(7);
    EXPECT_EQ(a[6], 7);
}

TEST(ArrayGrowth, ManyAppendsKeepOrderAndTheCapacityRule) {
    IntegerArray a("a");
    for (int i = 0; i < 100000; ++i) a.push(i);
    ASSERT_EQ(a.bound(0), 100000);
    EXPECT_EQ(a.capacity(), 100000 - 100000 % 64 + 64);
    for (int i = 0; i < 100000; i += 997) EXPECT_EQ(a[i], i);
}

TEST(ArrayGrowth, ReservedRoomTakesTheLayersWithoutMovingThem) {
    NumberArray g("g");
    g.reserve(3 * 2 * 4);
    number_array_redim(g, 3, 2, 1, 0);
    const double* first = g.data();
    g(2, 1, 0) = 5;
    for (int32_t layers = 2; layers <= 4; ++layers) {
        number_array_redim(g, 3, 2, layers, 0);
        EXPECT_EQ(g.data(), first) << layers << " layers";
        EXPECT_EQ(g(2, 1, layers - 1), 0) << "a new layer reads as zero";
    }
    EXPECT_EQ(g(2, 1, 0), 5);
    EXPECT_EQ(g.capacity(), 24 - 24 % 64 + 64);

    // An array that already holds elements keeps its storage as it is.
    g.reserve(1000);
    EXPECT_EQ(g.data(), first);
    number_array_redim(g, 3, 2, 5, 0);
    EXPECT_EQ(g(2, 1, 0), 5);
    EXPECT_EQ(g(2, 1, 4), 0);
}
