/*
 * Tests the ordering and band drawing of figures held in the shared npc array. sort_npcs orders an
 * index range by y and moves whole records. draw_player and draw_npc_rows emit calls that
 * DrawCapture records as text. The helpers build figures with a 16x27 sprite anchored at (8,27)
 * and load them into npc. draw_npc_rows is called once per horizontal band with the index of the
 * next figure still to draw, and returns the index for the next band. The player is drawn once,
 * just before the first figure lying at or below it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing.h"
#include "support/draw_capture.h"

namespace {

// The tag goes into extra1 and, halved, into speed, so a test can check that every field travelled
// with the record's y.
Npc figure(int32_t x, int32_t y, int32_t tag = 0) {
    Npc f;
    f.x = x;
    f.y = y;
    f.width = 16;
    f.height = 27;
    f.anchor_x = 8;
    f.anchor_y = 27;
    f.extra1 = tag;
    f.extra2 = 1;
    f.speed = tag * 0.5;
    return f;
}

void set_figures(const std::vector<Npc>& figures) {
    npc_array_redim(npc, static_cast<int32_t>(figures.size()), 0, 0, 0);
    for (size_t i = 0; i < figures.size(); ++i) npc[static_cast<int64_t>(i)] = figures[i];
}

std::vector<int32_t> ys() {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < npc_array_bound(npc, 0); ++i) out.push_back(npc[i].y);
    return out;
}

std::vector<int32_t> tags() {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < npc_array_bound(npc, 0); ++i) out.push_back(npc[i].extra1);
    return out;
}

class FiguresTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_map_model();
        player.anchor_x = 8;
        player.anchor_y = 27;
    }
};

// Forty figures already in y order must come out with x, y and tag all unchanged.
TEST_F(FiguresTest, SortLeavesTheStartLineAsItIs) {
    std::vector<Npc> line;
    for (int32_t i = 0; i < 40; ++i) line.push_back(figure(i * 16 + 32, i + 96, i * 100));
    set_figures(line);
    sort_npcs(npc, 0, 39);
    for (int32_t i = 0; i < 40; ++i) {
        EXPECT_EQ(npc[i].x, i * 16 + 32);
        EXPECT_EQ(npc[i].y, i + 96);
        EXPECT_EQ(npc[i].extra1, i * 100);
    }
}

TEST_F(FiguresTest, SortMovesWholeRecordsByY) {
    set_figures({figure(1, 50, 5), figure(2, 10, 1), figure(3, 40, 4), figure(4, 20, 2), figure(5, 30, 3),
                 figure(6, 0, 0), figure(7, 25, 9)});
    EXPECT_EQ(sort_npcs(npc, 0, 6), 0);
    EXPECT_EQ(ys(), (std::vector<int32_t>{0, 10, 20, 25, 30, 40, 50}));
    // The figure tagged 9 (y 25) lands between y 20 and y 30.
    EXPECT_EQ(tags(), (std::vector<int32_t>{0, 1, 2, 9, 3, 4, 5}));
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(npc[i].speed, npc[i].extra1 * 0.5);
        EXPECT_EQ(npc[i].extra2, 1);
    }
    // Indexed by tag, this gives the x each figure was built with, for example tag 5 to x 1 and
    // tag 9 to x 7. Slots 6 to 8 match no figure.
    const std::vector<int32_t> xs_by_tag = {6, 2, 4, 5, 3, 1, 0, 0, 0, 7};
    for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(npc[i].x, xs_by_tag[static_cast<size_t>(npc[i].extra1)]);
}

TEST_F(FiguresTest, SortExchangesEqualKeysEveryTime) {
    set_figures({figure(0, 30, 1), figure(0, 30, 2)});
    // Two equal keys are exchanged on every sort, so a second sort restores the first order.
    sort_npcs(npc, 0, 1);
    EXPECT_EQ(tags(), (std::vector<int32_t>{2, 1}));
    sort_npcs(npc, 0, 1);
    EXPECT_EQ(tags(), (std::vector<int32_t>{1, 2}));

    // Among other keys the pair still swaps from one sort to the next.
    set_figures({figure(0, 10, 7), figure(0, 30, 1), figure(0, 30, 2), figure(0, 40, 8)});
    sort_npcs(npc, 0, 3);
    std::vector<int32_t> first = tags();
    sort_npcs(npc, 0, 3);
    std::vector<int32_t> second = tags();
    EXPECT_EQ(first.front(), 7);
    EXPECT_EQ(first.back(), 8);
    EXPECT_NE(first, second);
    EXPECT_EQ(ys(), (std::vector<int32_t>{10, 30, 30, 40}));
}

TEST_F(FiguresTest, SortTouchesOnlyItsRange) {
    set_figures({figure(0, 30, 3), figure(0, 20, 2), figure(0, 10, 1)});
    // A one-element range moves nothing. The range 0..1 swaps only the first two, leaving tag 1
    // last even though its y is smallest.
    sort_npcs(npc, 1, 1);
    EXPECT_EQ(tags(), (std::vector<int32_t>{3, 2, 1}));
    sort_npcs(npc, 0, 1);
    EXPECT_EQ(tags(), (std::vector<int32_t>{2, 3, 1}));
}

TEST_F(FiguresTest, SortOfAnEmptyArrayDoesNothing) {
    // With no figures the upper index is -1, and the call still returns 0.
    EXPECT_EQ(sort_npcs(npc, 0, npc_array_bound(npc, 0) - 1), 0);
    EXPECT_EQ(npc_array_bound(npc, 0), 0);
}

TEST_F(FiguresTest, DrawPlayerPlacesSpriteByItsAnchor) {
    DrawCapture cap;
    EXPECT_EQ(draw_player(100, 50), 0);
    // The sprite is placed at the position minus the anchor, (100-8, 50-27) = (92,23), and a pixel
    // is then marked at the position itself.
    EXPECT_EQ(cap.texts(), (std::vector<std::string>{"S2:0@92,23", "P@100,50"}));
}

TEST_F(FiguresTest, BandsDrawFiguresAboveTheirBottomEdgeOnce) {
    // Scroll (5, 3): band bottoms in map pixels are 3 + end_y.
    set_figures({figure(40, 10), figure(50, 19), figure(60, 35)});
    DrawCapture cap;
    // Bottom 19: the figure standing on the edge waits for the next band.
    EXPECT_EQ(draw_npc_rows(5, 3, npc, 0, 0, 16, 500, 500), 1);
    EXPECT_EQ(cap.texts(), (std::vector<std::string>{"S2:0@27,-20", "P@35,7"}));
    cap.clear();
    // The bottom is 35: the figure at y 19 draws, and the one at y 35 sits on the edge.
    EXPECT_EQ(draw_npc_rows(5, 3, npc, 1, 16, 32, 500, 500), 2);
    EXPECT_EQ(cap.texts(), (std::vector<std::string>{"S2:0@37,-11", "P@45,16"}));
    cap.clear();
    EXPECT_EQ(draw_npc_rows(5, 3, npc, 2, 32, 48, 500, 500), 3);
    // The last band finds nothing left and returns 3 again. The capture is not cleared in between,
    // so it holds only the y 35 figure's draws at (60-8-5, 35-27-3) = (47,5).
    EXPECT_EQ(draw_npc_rows(5, 3, npc, 3, 48, 64, 500, 500), 3);
    EXPECT_EQ(cap.texts(), (std::vector<std::string>{"S2:0@47,5", "P@55,32"}));
    EXPECT_EQ(player_drawn, 0);
}

TEST_F(FiguresTest, ViewCoordinatesTruncateTowardZero) {
    set_figures({figure(10, 30)});
    DrawCapture cap;
    // The marked pixel truncates the same way: 10 - 2.5 = 7.5 gives 7 and 30 - 0.5 = 29.5 gives
    // 29.
    draw_npc_rows(2.5, 0.5, npc, 0, 0, 100, 500, 500);
    // (10 - 8) - 2.5 = -0.5 and (30 - 27) - 0.5 = 2.5.
    EXPECT_EQ(cap.texts(), (std::vector<std::string>{"S2:0@0,2", "P@7,29"}));
}

TEST_F(FiguresTest, PlayerGoesBeforeTheFirstFigureAtOrBelowIt) {
    struct Case {
        const char* name;
        std::vector<int32_t> figure_ys;
        int32_t player_y;
        std::vector<std::string> order;  // F<y> for a figure, "player" for the player
    };
    const std::vector<Case> cases = {
        {"same y: the figure covers the player", {10, 20, 30}, 20, {"F10", "player", "F20", "F30"}},
        {"only the last figure lies lower", {10, 20, 30}, 25, {"F10", "F20", "player", "F30"}},
        {"below every figure: after the last", {10, 20, 30}, 35, {"F10", "F20", "F30", "player"}},
        {"above every figure: first", {10, 20, 30}, 5, {"player", "F10", "F20", "F30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_map_model();
        player.anchor_x = 8;
        // With anchor_y 0 the player's sprite y equals player_y, while a figure's sprite y is y -
        // 27. Below, d + 27 therefore recovers a figure's y, and the sprite x 92 (100 - 8) marks
        // the player.
        player.anchor_y = 0;
        std::vector<Npc> figures;
        for (int32_t y : c.figure_ys) figures.push_back(figure(0, y));
        set_figures(figures);
        DrawCapture cap;
        // One band holding everything, then another: the player is drawn once.
        double next = draw_npc_rows(0, 0, npc, 0, 0, 40, 100, c.player_y);
        draw_npc_rows(0, 0, npc, next, 40, 80, 100, c.player_y);
        std::vector<std::string> order;
        for (const DrawCall& s : cap.sprites(actor_sprite))
            order.push_back(s.c == 100 - 8 ? "player" : "F" + std::to_string(s.d + 27));
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(player_drawn, 1);
    }
}

TEST_F(FiguresTest, PlayerWaitsForTheBandOfItsNextFigure) {
    // Figures at 10 and 200, the player at 50: bands down to 64 draw only the first figure;
    // the player is drawn in the band of the figure at 200, just before it.
    set_figures({figure(0, 10), figure(0, 200)});
    DrawCapture cap;
    double next = 0;
    // The bands end at 16, 32, 48 and 64. The player at y 50 lies above the band bottom 64, but
    // its next figure, at y 200, has not been reached, so only figure 0 is drawn.
    for (int32_t end = 16; end <= 64; end += 16) next = draw_npc_rows(0, 0, npc, next, end - 16, end, 30, 50);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(cap.sprites(actor_sprite).size(), 1u);
    EXPECT_EQ(player_drawn, 0);
    // The player's sprite at (30-8, 50-27) = (22,23) comes just before the figure at y 200.
    next = draw_npc_rows(0, 0, npc, next, 192, 208, 30, 50);
    EXPECT_EQ(next, 2);
    EXPECT_EQ(cap.texts(), (std::vector<std::string>{"S2:0@-8,-17", "P@0,10", "S2:0@22,23", "P@30,50",
                                                     "S2:0@-8,173", "P@0,200"}));
}

TEST_F(FiguresTest, PlayerBelowEveryFigureNeedsABandBelowIt) {
    set_figures({figure(0, 10)});
    DrawCapture cap;
    draw_npc_rows(0, 0, npc, 0, 0, 16, 30, 16);
    EXPECT_EQ(player_drawn, 0);  // 16 is the band's bottom edge
    // The second band, with bottom 32, draws the player after the last figure.
    draw_npc_rows(0, 0, npc, 1, 16, 32, 30, 16);
    EXPECT_EQ(player_drawn, 1);
    EXPECT_EQ(cap.sprites(actor_sprite).size(), 2u);
}

TEST_F(FiguresTest, AnchorPixelsTakeThreeDrawsRedFirst) {
    // Each marked pixel takes three draws of random_int(255) combined as r + g*256 + b*65536.
    // Reseeding with the same value reproduces the three expected colours: two figures plus the
    // player at y 20.
    random_seed(20240611);
    std::vector<int32_t> expected;
    for (int k = 0; k < 3; ++k) {
        int32_t r = random_int(255);
        int32_t g = random_int(255);
        int32_t b = random_int(255);
        expected.push_back(r + g * 256 + b * 65536);
    }
    set_figures({figure(0, 10), figure(0, 30)});
    random_seed(20240611);
    DrawCapture cap;
    draw_npc_rows(0, 0, npc, 0, 0, 100, 0, 20);
    std::vector<int32_t> colours;
    for (const DrawCall& c : cap.calls)
        if (c.kind == DrawCall::Pixel) colours.push_back(c.c);
    EXPECT_EQ(colours, expected);
    // The generator has moved on by exactly nine draws.
    int32_t after = random_int(255);
    random_seed(20240611);
    for (int k = 0; k < 9; ++k) random_int(255);
    EXPECT_EQ(after, random_int(255));
}

}  // namespace
