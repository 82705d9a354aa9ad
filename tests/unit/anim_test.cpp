/*
 * Checks how anim_reset and anim_update move the records of the global anidata array. Each test
 * resets the map model, pushes Anim records built by make_anim, resets them or not, then calls
 * anim_update and compares ancur, antype and ancount with expected sequences. The step table
 * gives, per type, the entry a reset starts on and how the entry moves, including the type changes
 * at a reset or at the end of a ping-pong leg. Other tests cover types that only cycle the
 * counter, types that are never stepped, equal frame-list bounds, several records side by side,
 * extreme values and an empty array.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "anim.h"

namespace {

// An animation with n frames (graphics 11, 12, ...) whose frame list bounds differ.
Anim make_anim(int32_t type, int32_t n, int32_t delay) {
    Anim a;
    a.antype = type;
    a.andelay = delay;
    // The bounds are set only so that they differ whenever n is above 0; the equal-bounds test
    // overwrites anend itself.
    a.anstart = 100;
    a.anend = 100 + n;
    for (int32_t i = 0; i < n; ++i) a.blocks.push(11 + i);
    return a;
}

struct StepCase {
    const char* name;
    int32_t type, n, delay;
    bool reset;  // false: stepped from the file's ancur and ancount, given below
    int32_t file_cur, file_count;
    std::vector<std::pair<int32_t, int32_t>> states;  // (ancur, antype) before the first update, then after each
};

class AnimTest : public ::testing::Test {
protected:
    // Starts every test from empty globals, since anim_reset and anim_update act on the shared
    // anidata.
    void SetUp() override { reset_map_model(); }
};

TEST_F(AnimTest, StepsFollowTheTypeTables) {
    // Delay example: with delay 3 the state before the first update and the next three updates all
    // sit on entry 0, and only the fourth update moves to entry 1. Ping-pong example: with four
    // entries the forward leg (type 5) shows 0 to 3, then the record turns into type 6 on entry 2,
    // so the end frame 3 is not shown twice.
    const std::vector<StepCase> cases = {
        {"loop forward", 1, 3, 0, true, 0, 0, {{0, 1}, {1, 1}, {2, 1}, {0, 1}, {1, 1}}},
        {"delay 3 holds each entry for 4 calls", 1, 3, 3, true, 0, 0,
         {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {2, 1}}},
        {"loop backward starts on the last entry", 2, 3, 0, true, 0, 0,
         {{2, 2}, {1, 2}, {0, 2}, {2, 2}, {1, 2}, {0, 2}}},
        {"once forward rests on entry 0 as type 9", 3, 3, 0, true, 0, 0,
         {{0, 3}, {1, 3}, {2, 3}, {0, 9}, {0, 9}, {0, 9}}},
        {"once forward then hold", 4, 3, 0, true, 0, 0, {{0, 4}, {1, 4}, {2, 4}, {2, 4}, {2, 4}}},
        {"ping-pong shows the end frames once", 5, 4, 0, true, 0, 0,
         {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {2, 6}, {1, 6}, {0, 6}, {1, 5}, {2, 5}, {3, 5}, {2, 6}}},
        {"backward leg starts on the last entry", 6, 3, 0, true, 0, 0,
         {{2, 6}, {1, 6}, {0, 6}, {1, 5}, {2, 5}, {1, 6}, {0, 6}}},
        {"file type 8 is the forward leg", 8, 3, 0, true, 0, 0, {{0, 5}, {1, 5}, {2, 5}, {1, 6}}},
        {"file type 7 is the backward leg", 7, 3, 0, true, 0, 0, {{2, 6}, {1, 6}, {0, 6}, {1, 5}}},
        {"file type 9 restarts as type 3", 9, 2, 0, true, 0, 0, {{0, 3}, {1, 3}, {0, 9}}},
        {"types 7 and 8 stepped without a reset", 7, 3, 0, false, 2, 0,
         {{2, 7}, {1, 7}, {0, 7}, {1, 8}, {2, 8}, {1, 7}}},
        {"single-entry ping-pong", 5, 1, 0, true, 0, 0, {{0, 5}, {-1, 6}, {0, 5}, {-1, 6}, {0, 5}}},
        {"single-entry backward leg", 6, 1, 0, true, 0, 0, {{0, 6}, {0, 5}, {-1, 6}, {0, 5}}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case pushes its record as anidata[0], so the previous case's records must be
        // cleared first.
        reset_map_model();
        Anim a = make_anim(c.type, c.n, c.delay);
        // These file values only matter for cases with reset false; a reset overwrites the
        // position and the counter.
        a.ancur = c.file_cur;
        a.ancount = c.file_count;
        anim_array_push(anidata, a);
        if (c.reset) {
            EXPECT_EQ(anim_reset(anidata), 0);
        }
        for (size_t k = 0; k < c.states.size(); ++k) {
            // State 0 is checked before any update, so states holds one more entry than the number
            // of updates.
            if (k > 0) {
                EXPECT_EQ(anim_update(anidata), 0);
            }
            EXPECT_EQ(anidata[0].ancur, c.states[k].first) << "state " << k;
            EXPECT_EQ(anidata[0].antype, c.states[k].second) << "state " << k;
        }
    }
}

TEST_F(AnimTest, CountOnlyTypesCycleTheCounter) {
    for (int32_t type : {9, 10, 200, 254}) {
        SCOPED_TRACE(type);
        reset_map_model();
        // Stepped as loaded: a reset would turn type 9 back into type 3.
        Anim a = make_anim(type, 3, 2);
        a.ancur = 1;
        a.ancount = 2;
        anim_array_push(anidata, a);
        std::vector<int32_t> counts;
        for (int k = 0; k < 6; ++k) {
            anim_update(anidata);
            counts.push_back(anidata[0].ancount);
            EXPECT_EQ(anidata[0].ancur, 1);
            EXPECT_EQ(anidata[0].antype, type);
        }
        // With delay 2 the counter counts down 2, 1, 0 and then rewinds to 2, so starting from 2
        // the six updates give 1, 0, 2, 1, 0, 2 while ancur and antype stay put.
        EXPECT_EQ(counts, (std::vector<int32_t>{1, 0, 2, 1, 0, 2}));
    }
}

TEST_F(AnimTest, TypesZeroAnd255AreResetButNeverStepped) {
    for (int32_t type : {0, 255}) {
        SCOPED_TRACE(type);
        reset_map_model();
        Anim a = make_anim(type, 3, 4);
        a.ancur = 2;
        // A negative counter shows that an unstepped record's counter is left as it is, even out
        // of range.
        a.ancount = -7;
        anim_array_push(anidata, a);
        for (int k = 0; k < 3; ++k) anim_update(anidata);
        EXPECT_EQ(anidata[0].ancur, 2);
        EXPECT_EQ(anidata[0].ancount, -7);
        anidata[0].ancur = 1;
        anim_reset(anidata);
        // The reset still applies to these types: ancur goes back to 0 and ancount to the delay 4,
        // and later updates keep both.
        EXPECT_EQ(anidata[0].ancur, 0);
        EXPECT_EQ(anidata[0].ancount, 4);
        for (int k = 0; k < 10; ++k) anim_update(anidata);
        EXPECT_EQ(anidata[0].ancur, 0);
        EXPECT_EQ(anidata[0].ancount, 4);
        EXPECT_EQ(anidata[0].antype, type);
    }
}

TEST_F(AnimTest, EqualFrameListBoundsAreNeverStepped) {
    // A backward type with equal bounds starts on 0, not on the last entry.
    for (int32_t type : {1, 2, 5, 6}) {
        SCOPED_TRACE(type);
        reset_map_model();
        Anim a = make_anim(type, 3, 1);
        a.anend = a.anstart;
        anim_array_push(anidata, a);
        anim_reset(anidata);
        std::vector<int32_t> counts;
        for (int k = 0; k < 6; ++k) {
            anim_update(anidata);
            counts.push_back(anidata[0].ancount);
            EXPECT_EQ(anidata[0].ancur, 0);
            EXPECT_EQ(anidata[0].antype, type);
        }
        // After the reset the counter holds the delay 1 and then alternates 0, 1, so it runs while
        // the entry stays on 0.
        EXPECT_EQ(counts, (std::vector<int32_t>{0, 1, 0, 1, 0, 1}));
    }
}

TEST_F(AnimTest, EveryRecordIsSteppedOnItsOwnCounter) {
    anim_array_push(anidata, make_anim(1, 3, 0));
    anim_array_push(anidata, make_anim(2, 3, 1));
    // A type-255 record without frames sits next to the two stepped ones; only records 0 and 1 are
    // checked.
    anim_array_push(anidata, make_anim(255, 0, 0));
    anim_reset(anidata);
    std::vector<std::pair<int32_t, int32_t>> seen;
    for (int k = 0; k < 4; ++k) {
        anim_update(anidata);
        seen.push_back({anidata[0].ancur, anidata[1].ancur});
    }
    // Record 0 (delay 0) moves on every update: 1, 2, 0, 1. Record 1 starts on its last entry, 2,
    // and with delay 1 moves only on every second update: 2, 1, 1, 0.
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {2, 1}, {0, 1}, {1, 0}}));
}

TEST_F(AnimTest, ExtremeFileValuesStayDefined) {
    // Counters and positions from a damaged file at the ends of the 32-bit range.
    Anim a = make_anim(1, 2, INT32_MIN);
    a.ancur = INT32_MAX;
    a.ancount = INT32_MIN;
    anim_array_push(anidata, a);
    Anim b = make_anim(2, 2, 0);
    b.ancur = INT32_MIN;
    anim_array_push(anidata, b);
    anim_update(anidata);
    // Both positions are expected back in range after one update: the forward record on 0, the
    // backward one on 1, the last of its two entries. The counter ends at INT32_MIN, the record's
    // delay.
    EXPECT_EQ(anidata[0].ancur, 0);
    EXPECT_EQ(anidata[0].ancount, INT32_MIN);
    EXPECT_EQ(anidata[1].ancur, 1);
}

TEST_F(AnimTest, EmptyArrayIsLeftAlone) {
    // With no records, both calls still answer 0 and add nothing.
    EXPECT_EQ(anim_reset(anidata), 0);
    EXPECT_EQ(anim_update(anidata), 0);
    EXPECT_EQ(anim_array_bound(anidata, 0), 0);
}

}  // namespace
