#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "gfx.h"
#include "player_control.h"
#include "support/hand_map.h"

namespace {

constexpr int kRight = 205, kLeft = 203, kDown = 208, kUp = 200;

void release_keys() {
    for (int k : {kRight, kLeft, kDown, kUp}) set_key_state(k, 0);
}

// A 10 x 10 map of 16-pixel cells (160 x 160 pixels) and a 16 x 27 player with speed 1:
// the allowed area is x 0..144, y 0..133.
class PlayerControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_map_model();
        release_keys();
        hand_map(10, 10, 1);
        set_up_player(1.0);
    }
    static void set_up_player(double speed) {
        player.width = 16;
        player.height = 27;
        player.speed = speed;
    }
    void TearDown() override { release_keys(); }

    void frame(const std::vector<int>& keys) {
        release_keys();
        for (int k : keys) set_key_state(k, 1);
        player_control();
    }
    void place(int32_t x, int32_t y) {
        player.x = x;
        player.y = y;
    }
    void expect_player(int32_t x, int32_t y, int32_t dx, int32_t dy) {
        EXPECT_EQ(player.x, x);
        EXPECT_EQ(player.y, y);
        EXPECT_EQ(player.dx, dx);
        EXPECT_EQ(player.dy, dy);
    }
};

TEST_F(PlayerControlTest, KeysAndMapEdges) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        int32_t x, y;                // start
        int32_t to_x, to_y, dx, dy;  // after one frame
    };
    const Case cases[] = {
        {"no key", {}, 50, 50, 50, 50, 0, 0},
        {"right", {kRight}, 50, 50, 51, 50, 1, 0},
        {"left", {kLeft}, 50, 50, 49, 50, -1, 0},
        {"down", {kDown}, 50, 50, 50, 51, 0, 1},
        {"up", {kUp}, 50, 50, 50, 49, 0, -1},
        {"right and left", {kRight, kLeft}, 50, 50, 50, 50, 0, 0},
        {"down and up", {kDown, kUp}, 50, 50, 50, 50, 0, 0},
        {"all four", {kRight, kLeft, kDown, kUp}, 50, 50, 50, 50, 0, 0},
        {"left edge", {kLeft, kUp}, 0, 0, 0, 0, 0, 0},
        {"right edge", {kRight, kDown}, 144, 133, 144, 133, 0, 0},
        {"beyond the upper limits, no key", {}, 500, 400, 144, 133, 0, 0},
        {"left of the map", {kRight}, -5, 50, 0, 50, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place(c.x, c.y);
        frame(c.keys);
        expect_player(c.to_x, c.to_y, c.dx, c.dy);
    }
}

TEST_F(PlayerControlTest, WalkingRightStopsExactlyOnTheLimit) {
    place(140, 50);
    for (int32_t want : {141, 142, 143, 144, 144, 144}) {
        frame({kRight});
        EXPECT_EQ(player.x, want);
    }
    EXPECT_EQ(player.dx, 0);
}

// Right and down from (15, 15): the x step tests (16, 15) and the y step (15, 16), both
// from the unmoved position; the diagonal cell (1, 1) is never tested.
TEST_F(PlayerControlTest, DiagonalMoveTestsTheTwoSideCellsOnly) {
    mapdata(1, 1, 0) = add_block(wall());
    place(15, 15);
    frame({kRight, kDown});
    expect_player(16, 16, 1, 1);

    // A wall in the x side cell stops x alone.
    mapdata(1, 0, 0) = add_block(block_with({&Block::solid_left}));
    place(15, 15);
    frame({kRight, kDown});
    expect_player(15, 16, 0, 1);
}

TEST_F(PlayerControlTest, SpeedTwoTestsEveryStepAndABlockedStepStopsTheWholeMove) {
    player.speed = 2.0;
    place(50, 50);
    frame({kRight, kDown});
    expect_player(52, 52, 1, 1);

    // From x 14 the first step (15) stays in column 0 and the second (16) enters a wall.
    for (int32_t row = 0; row < 10; ++row) mapdata(1, row, 0) = add_block(block_with({&Block::solid_left}));
    place(14, 50);
    frame({kRight, kDown});
    expect_player(14, 52, 0, 1);

    // With 1-pixel cells only the first step enters the wall; the second compares the
    // start cell with the cell beyond it, which is open.
    reset_map_model();
    hand_map(100, 100, 1, 1, 1);
    set_up_player(2.0);
    mapdata(51, 50, 0) = add_block(block_with({&Block::solid_left}));
    place(50, 50);
    frame({kRight});
    expect_player(50, 50, 0, 0);
}

// Below a speed of 1 no step is tested, and the move is truncated toward zero.
TEST_F(PlayerControlTest, HalfSpeedMakesNoTestAndTruncates) {
    player.speed = 0.5;
    for (int32_t row = 0; row < 10; ++row) mapdata(5, row, 0) = add_block(wall());
    struct Case {
        int key;
        int32_t from, to;
    };
    for (Case c : {Case{kRight, 100, 100}, Case{kLeft, 100, 99}, Case{kLeft, 96, 95}}) {
        SCOPED_TRACE(c.from);
        place(c.from, 50);
        frame({c.key});
        EXPECT_EQ(player.x, c.to);
        EXPECT_EQ(player.y, 50);
    }
}

// A map smaller than the player: the upper clamp puts it on the negative limit.
TEST_F(PlayerControlTest, MapSmallerThanThePlayerGivesNegativeLimits) {
    reset_map_model();
    hand_map(1, 1, 1, 8, 8);
    set_up_player(1.0);
    mapdata(0, 0, 0) = add_block(wall());
    place(0, 0);
    frame({kRight, kDown});
    expect_player(-8, -19, 0, 0);
    frame({kLeft, kUp});
    expect_player(-8, -19, 0, 0);
}

// The map's pixel size does not wrap around in 32 bits.
TEST_F(PlayerControlTest, HugeMapDoesNotWrapItsPixelSize) {
    reset_map_model();
    mapheader.blockwidth = mapheader.blockheight = 65535;
    mapheader.mapwidth = mapheader.mapheight = 65535;
    set_up_player(1.0);
    place(1000, 2000);
    frame({kRight, kDown});
    expect_player(1001, 2001, 1, 1);
}

}  // namespace
