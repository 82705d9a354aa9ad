/*
 * Checks the on-screen overlay: show_fps, which draws a frame-rate text from a clock, and
 * debug_overlay, which draws the player's position and the block under it. SetUp swaps in a
 * scripted clock and a draw recorder, resets the fps state and sets the screen width sx to 640.
 * TearDown removes both hooks so later tests use the real ones. texts() keeps only the recorded
 * text calls, and overlay_lines builds each build's expected list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gfx.h"
#include "overlay.h"
#include "support/hand_map.h"

namespace {

// A scripted clock: get_elapsed_ms answers these readings in turn.
std::vector<double> readings;
size_t next_reading = 0;
// at() throws if show_fps reads more often than scripted, which fails the test instead of reading
// past the end.
double scripted_clock() { return readings.at(next_reading++); }

struct Line {
    int x, y;
    std::string text;
    // Equality lets EXPECT_EQ compare whole lines; the << operator below prints them on failure.
    bool operator==(const Line& o) const { return x == o.x && y == o.y && text == o.text; }
};
std::ostream& operator<<(std::ostream& os, const Line& l) {
    return os << "(" << l.x << ", " << l.y << ", \"" << l.text << "\")";
}

// The overlay's lines in each build: the earlier build has no block line.
std::vector<Line> overlay_lines(Line position, Line block) {
#ifdef TL_EARLY
    (void)block;
    return {position};
#else
    return {position, block};
#endif
}

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_map_model();
        show_fps_reset();
        set_draw_recorder(&calls);
        set_elapsed_ms_source(scripted_clock);
        // Each test starts reading from the first scripted entry.
        next_reading = 0;
        sx = 640;
    }
    void TearDown() override {
        set_draw_recorder(nullptr);
        set_elapsed_ms_source(nullptr);
    }
    std::vector<Line> texts() const {
        std::vector<Line> out;
        for (const DrawCall& c : calls)
            if (c.kind == DrawCall::Text) out.push_back({c.a, c.b, c.text});
        return out;
    }
    std::vector<DrawCall> calls;
};

// The first call reads the clock twice and takes the previous frame as 50 ms earlier.
TEST_F(OverlayTest, FirstFrameShowsTwenty) {
    readings = {1000, 1000.004};
    show_fps(3, 7, 0);
    EXPECT_EQ(next_reading, 2u);
    // The 0.004 ms between the two readings is ignored: 20 is 1000 / 50.
    EXPECT_EQ(texts(), (std::vector<Line>{{3, 7, "FPS: 20"}}));
}

// Later calls read the clock once; the rate is that of the last frame alone.
TEST_F(OverlayTest, RateOfTheLastFrame) {
    struct Case {
        double interval, decimals;
        std::string text;
    };
    const Case cases[] = {
        {13.3, 0, "FPS: 75"},        {125, 0, "FPS:  8"},
        {25.0 / 3, 0, "FPS: 120"},   {1000 / 59.94, 2, "FPS: 59.94"},
        {0, 0, "FPS: inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        show_fps_reset();
        calls.clear();
        // The first call uses 500 and 500, the second 500 + interval. 13.3 ms gives about 75.2,
        // shown as 75; 125 ms gives 8, padded to width 2 as " 8"; an interval of 0 gives "inf".
        readings = {500, 500, 500 + c.interval};
        next_reading = 0;
        show_fps(0, 0, c.decimals);
        show_fps(0, 0, c.decimals);
        EXPECT_EQ(next_reading, 3u);
        ASSERT_EQ(texts().size(), 2u);
        EXPECT_EQ(texts()[1], (Line{0, 0, c.text}));
    }
}

// Lines end 20 pixels left of the 640-pixel screen's edge, in 8-pixel glyph cells.
TEST_F(OverlayTest, PositionAndBlockLines) {
    struct Case {
        const char* name;
        std::function<void()> build;
        std::vector<Line> lines;
    };
    auto map_32 = [] {
        // A 20 by 10 map with two layers of 32-pixel blocks.
        hand_map(20, 10, 2, 32, 32);
        blockdata[0].bg = 3;
        Block b;
        b.bg = 12;
        mapdata(17, 6, 0) = add_block(b);
    };
    const std::vector<Case> cases = {
        {"player on a block",
         [&] {
             map_32();
             player.x = 560;
             player.y = 211;
         },
         overlay_lines({460, 0, "x:560 y:211 x:17 y:6"}, {420, 10, "Block under player: 12-3-"})},
        {"player at the origin", map_32,
         overlay_lines({500, 0, "x:0 y:0 x:0 y:0"}, {428, 10, "Block under player: 3-3-"})},
        {"player left of the map has no block under it",
         [&] {
             map_32();
             player.x = -40;
         },
         overlay_lines({476, 0, "x:-40 y:0 x:-1 y:0"}, {428, 10, "Block under player: ----"})},
        {"animated cell and a value without a record",
         [&] {
             map_32();
             Anim a;
             a.blocks.push(5);
             a.blocks.push(6);
             a.ancur = 1;
             anim_array_push(anidata, a);
             mapdata(17, 6, 0) = 9;
             mapdata(17, 6, 1) = -1;
             player.x = 560;
             player.y = 211;
         },
         overlay_lines({460, 0, "x:560 y:211 x:17 y:6"}, {428, 10, "Block under player: --6-"})},
        {"block size 0",
         [] {
             player.x = 560;
             player.y = 211;
         },
         overlay_lines({468, 0, "x:560 y:211 x:- y:-"}, {428, 10, "Block under player: ----"})},
        {"no block records",
         [] {
             // The cell is still computed as (17, 6), but with no records there is no block to
             // show.
             mapheader.blockwidth = mapheader.blockheight = 32;
             player.x = 560;
             player.y = 211;
         },
         overlay_lines({460, 0, "x:560 y:211 x:17 y:6"}, {428, 10, "Block under player: ----"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_map_model();
        sx = 640;
        calls.clear();
        c.build();
        debug_overlay();
        EXPECT_EQ(texts(), c.lines);
    }
}

}  // namespace
