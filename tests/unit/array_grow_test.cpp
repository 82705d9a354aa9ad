/*
 * Checks how NumberArray and IntegerArray grow, shrink and reserve storage. The tests cover
 * overlapping values that are kept, zeros in every newly added element even where old storage
 * still held data, the data pointer left in place when the capacity suffices, and the capacity
 * rounding rule. The redim_and_write_last tests follow a shape change through the callback that
 * fills the new last layer, including a callback that throws and a shape with nothing to hand
 * over.
 */
#include <gtest/gtest.h>

#include <stdexcept>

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
    // dim(3) has zeroed slots 0 to 2; growing to 6 must also zero slots 3 to 5 rather than show
    // the stale 4, 5, 6.
    a.redim(6);
    ASSERT_EQ(a.bound(0), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a[i], 0) << i;
    a.push(7);
    // The append lands right after the count of 6, not after the ten values pushed earlier.
    EXPECT_EQ(a[6], 7);
}

TEST(ArrayGrowth, DroppedLayersReadAsZeroWhenAddedAgain) {
    NumberArray g("g");
    number_array_redim(g, 2, 2, 3, 0);
    for (int l = 0; l < 3; ++l) g(1, 1, l) = l + 1;
    const double* first = g.data();
    number_array_redim(g, 2, 2, 1, 0);
    EXPECT_EQ(g.data(), first) << "dropping layers keeps the storage";
    EXPECT_EQ(g.bound(2), 1);
    EXPECT_FALSE(g.contains(1, 1, 1));
    number_array_redim(g, 2, 2, 3, 0);
    // Layers 1 and 2 held 2 and 3 before they were dropped; adding them back must read zero.
    EXPECT_EQ(g(1, 1, 0), 1);
    EXPECT_EQ(g(1, 1, 1), 0);
    EXPECT_EQ(g(1, 1, 2), 0);
}

TEST(ArrayGrowth, ManyAppendsKeepOrderAndTheCapacityRule) {
    IntegerArray a("a");
    for (int i = 0; i < 100000; ++i) a.push(i);
    ASSERT_EQ(a.bound(0), 100000);
    // The capacity is the count rounded down to a multiple of 64 plus 64: 100000 % 64 is 32, so
    // 99968 + 64 = 100032.
    EXPECT_EQ(a.capacity(), 100000 - 100000 % 64 + 64);
    // A step of 997 samples about a hundred positions spread over the whole array.
    for (int i = 0; i < 100000; i += 997) EXPECT_EQ(a[i], i);
}

TEST(ArrayGrowth, ReservedRoomTakesTheLayersWithoutMovingThem) {
    NumberArray g("g");
    // Room for 24 elements: four layers of 3 x 2.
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
    // 24 - 24 % 64 + 64 = 64: the reserved room follows the same rounding as appends.
    EXPECT_EQ(g.capacity(), 24 - 24 % 64 + 64);

    // An array that already holds elements keeps its storage as it is.
    g.reserve(1000);
    EXPECT_EQ(g.data(), first);
    number_array_redim(g, 3, 2, 5, 0);
    EXPECT_EQ(g(2, 1, 0), 5);
    EXPECT_EQ(g(2, 1, 4), 0);
}

// redim_and_write_last hands over the new shape's last layer as one run; whatever the
// earlier shape was, the other new records read as zero and the kept ones stay.
TEST(ArrayGrowth, WriteLastHandsOverTheLastLayer) {
    struct Case {
        const char* what;
        int32_t before[3];  // shape before (first 0: empty)
        int32_t after[3];
    } cases[] = {
        {"empty array", {0, 0, 0}, {3, 2, 1}},
        {"one layer added", {3, 2, 1}, {3, 2, 2}},
        {"two layers added", {3, 2, 1}, {3, 2, 3}},
        {"layers dropped, then one added back", {3, 2, 4}, {3, 2, 2}},
        {"other width", {5, 2, 1}, {3, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NumberArray g("g");
        if (c.before[0] > 0) {
            number_array_redim(g, c.before[0], c.before[1], c.before[2], 0);
            for (int l = 0; l < c.before[2]; ++l)
                for (int y = 0; y < c.before[1]; ++y)
                    for (int x = 0; x < c.before[0]; ++x) g(x, y, l) = 100 + l;
            // Cases that end with fewer layers first shrink to one layer, so the later growth adds
            // layers over storage that once held 101, 102 and 103.
            if (c.after[2] < c.before[2]) number_array_redim(g, c.before[0], c.before[1], 1, 0);
        }
        int64_t handed = 0;
        // The callback gets a pointer to the first element of the new last layer and that layer's
        // element count.
        g.redim_and_write_last(c.after[0], c.after[1], c.after[2], 0, [&](double* first, int64_t count) {
            handed = count;
            // Because the first index varies fastest, the last layer is one contiguous run of w *
            // h elements starting at (0, 0, last).
            EXPECT_EQ(first, &g(0, 0, c.after[2] - 1));
            for (int64_t i = 0; i < count; ++i) first[i] = -7;
        });
        ASSERT_EQ(handed, int64_t(c.after[0]) * c.after[1]);
        ASSERT_EQ(g.bound(2), c.after[2]);
        const bool same_plane = c.before[0] == c.after[0];
        for (int l = 0; l < c.after[2]; ++l)
            for (int y = 0; y < c.after[1]; ++y)
                for (int x = 0; x < c.after[0]; ++x) {
                    // Example, "other width", 5 x 2 x 1 to 3 x 2 x 2: layer 1 is the handed layer
                    // and reads -7; layer 0 keeps 100 at x 0 to 2, since each x is below the old
                    // width 5.
                    double want = l == c.after[2] - 1 ? -7
                                  : (l == 0 && c.before[0] > 0 && (same_plane || x < c.before[0])) ? 100
                                                                                                    : 0;
                    EXPECT_EQ(g(x, y, l), want) << x << "," << y << "," << l;
                }
    }
}

TEST(ArrayGrowth, WriteLastZeroesTheLayerWhenTheWriterThrows) {
    NumberArray g("g");
    number_array_redim(g, 2, 2, 3, 0);
    for (int l = 0; l < 3; ++l) g(1, 1, l) = 9;
    number_array_redim(g, 2, 2, 1, 0);
    EXPECT_THROW(g.redim_and_write_last(2, 2, 2, 0,
                                        [](double* first, int64_t) {
                                            // The writer changes one element before it throws, so
                                            // the check below shows that this partial write does
                                            // not survive.
                                            first[0] = 5;
                                            throw std::runtime_error("stopped");
                                        }),
                 std::runtime_error);
    // The new shape stays after the throw; the handed layer reads zero, neither the 5 just written
    // nor the stale 9.
    ASSERT_EQ(g.bound(2), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(g(x, y, 1), 0) << x << "," << y;
    EXPECT_EQ(g(1, 1, 0), 9);
}

TEST(ArrayGrowth, WriteLastWithAZeroExtentHandsOverNothing) {
    NumberArray g("g");
    bool called = false;
    // A zero extent makes w * h zero, so the callback is never called and the array holds no
    // elements.
    g.redim_and_write_last(4, 0, 2, 0, [&](double*, int64_t) { called = true; });
    EXPECT_FALSE(called);
    g.redim_and_write_last(0, 3, 1, 0, [&](double*, int64_t) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(g.count(), 0);
}
