/*
 * Checks draw_map against the draw calls recorded by DrawCapture. The tests cover which cells it
 * visits for a given scroll, view size and wrap modes, how it clamps or wraps the scroll, what
 * each cell draws from block records and animations, the order of layers, and where figures are
 * slotted between the rows of layer 1. make_map gives each cell a background graphic of its own,
 * so tiles() can turn every tileset sprite back into the map cell and view position it shows; the
 * other tests set the model's globals by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing.h"
#include "support/draw_capture.h"

namespace {

// The value expected after # on each of the four border lines.
constexpr int kBorder = 8437952;

// A tile drawn from the tileset: the map cell it shows and its view position.
struct Tile {
    int32_t col, row, x, y;
    // Equality and operator<< let EXPECT_EQ compare Tiles and print them when a check fails.
    bool operator==(const Tile& o) const { return col == o.col && row == o.row && x == o.x && y == o.y; }
};
std::ostream& operator<<(std::ostream& os, const Tile& t) {
    return os << "(col " << t.col << ", row " << t.row << " at " << t.x << "," << t.y << ")";
}

class DrawMapTest : public ::testing::Test {
protected:
    void SetUp() override { reset_map_model(); }

    // A map whose cell (c, r) holds block 1 + c + r * w with background graphic
    // 1 + c + r * w, so that each drawn frame names its cell.
    void make_map(int32_t w, int32_t h, int32_t bw, int32_t bh, int32_t layers) {
        mapheader.mapwidth = w;
        mapheader.mapheight = h;
        mapheader.blockwidth = bw;
        mapheader.blockheight = bh;
        mapheader.numlayers = layers;
        // Record 0 comes first, so cell (c, r) names record 1 + c + r * w.
        block_array_push(blockdata, Block());
        for (int32_t r = 0; r < h; ++r)
            for (int32_t c = 0; c < w; ++c) {
                Block b;
                b.bg = 1 + c + r * w;
                block_array_push(blockdata, b);
            }
        number_array_redim(mapdata, w, h, layers, 0);
        for (int32_t l = 0; l < layers; ++l)
            for (int32_t r = 0; r < h; ++r)
                for (int32_t c = 0; c < w; ++c) mapdata(c, r, l) = 1 + c + r * w;
    }

    std::vector<Tile> tiles(const DrawCapture& cap) const {
        std::vector<Tile> out;
        int32_t w = mapheader.mapwidth;
        // A sprite's b is the graphic minus 1, here c + r * w, so % and / by the width give back
        // the column and row; c and d are the view position.
        for (const DrawCall& s : cap.sprites(tileset_sprite)) out.push_back({s.b % w, s.b / w, s.c, s.d});
        return out;
    }
};

TEST_F(DrawMapTest, VisitsOneCellBeforeTheViewAndIncludesTheLimits) {
    struct Case {
        const char* name;
        double scroll_x, scroll_y, width, height, wrap_x, wrap_y;
        int32_t map_w, map_h;
        Tile first, last;
        size_t count;
    };
    // Clamp example: the maximum scroll x is 999 = 62 * 16 + 7, so column 62 starts at -7 and the
    // visit begins one cell earlier, with column 61 at -23. Narrow example: 30 cells of 16 pixels
    // make 480 pixels, so scroll 300 clamps to -121 and column 0 is drawn at 121.
    const std::vector<Case> cases = {
        // scr_x runs -21, -5, ..., 587: column -1 is skipped; rows -16, 0, ..., 432.
        {"scroll 5", 5, 0, 600, 440, 0, 0, 100, 100, {0, 0, -5, 0}, {37, 27, 587, 432}, 38 * 28},
        {"scroll 32 starts left of the view", 32, 0, 600, 440, 0, 0, 100, 100, {1, 0, -16, 0}, {39, 27, 592, 432},
         39 * 28},
        {"a row starting at the height is visited", 0, 0, 600, 448, 0, 0, 100, 100, {0, 0, 0, 0},
         {37, 28, 592, 448}, 38 * 29},
        {"negative scroll without clamp", -5, 0, 600, 440, 2, 0, 100, 100, {0, 0, 5, 0}, {37, 27, 597, 432},
         38 * 28},
        {"fractions truncate toward zero", 12.9, 0.7, 600.7, 440.9, 0, 0, 100, 100, {0, 0, -12, 0},
         {38, 27, 596, 432}, 39 * 28},
        {"-3.7 truncates to -3, then clamps to 0", -3.7, 0, 600, 440, 0, 0, 100, 100, {0, 0, 0, 0},
         {37, 27, 592, 432}, 38 * 28},
        {"clamp below", -30, -30, 600, 440, 0, 0, 100, 100, {0, 0, 0, 0}, {37, 27, 592, 432}, 38 * 28},
        // 1600 - 600 - 1 = 999 and 1600 - 440 - 1 = 1159: the last pixel column and row never show.
        {"clamp above", 2000, 2000, 600, 440, 0, 0, 100, 100, {61, 71, -23, -23}, {99, 99, 585, 425},
         39 * 29},
        // 480 - 600 - 1 = -121: the map ends at view x 600, its left 121 columns stay empty.
        {"map narrower than the view", 300, 0, 600, 440, 0, 0, 30, 100, {0, 0, 121, 0}, {29, 27, 585, 432},
         30 * 28},
        {"wrap 2 neither clamps nor wraps", 1500, -16, 600, 440, 2, 0.5, 100, 100, {92, 0, -28, 16},
         {99, 26, 84, 432}, 8 * 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_map_model();
        make_map(c.map_w, c.map_h, 16, 16, 1);
        DrawCapture cap;
        // The view sits at 20, 20, but tile positions are relative to the view's corner.
        EXPECT_EQ(draw_map(c.scroll_x, c.scroll_y, 20, 20, c.width, c.height, c.wrap_x, c.wrap_y), 0);
        std::vector<Tile> t = tiles(cap);
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(t.front(), c.first);
        EXPECT_EQ(t.back(), c.last);
        EXPECT_EQ(t.size(), c.count);
    }
}

TEST_F(DrawMapTest, WrapOneCorrectsCellsOnce) {
    // Scroll -16 on a 10 x 10 map of 16-pixel cells: the view's first 16 columns show
    // the last map column; one map width further the cells are not drawn.
    make_map(10, 10, 16, 16, 1);
    DrawCapture cap;
    draw_map(-16, 0, 20, 20, 600, 440, 1, 2);
    std::vector<Tile> t = tiles(cap);
    std::vector<Tile> row0;
    for (const Tile& x : t)
        if (x.y == 0) row0.push_back(x);
    // Row 0 runs from map x -2 to 19: the two negative ones wrap to columns 8 and 9, and 10 to 19
    // wrap to 0 to 9.
    ASSERT_EQ(row0.size(), 22u);
    EXPECT_EQ(row0[0], (Tile{8, 0, -16, 0}));
    EXPECT_EQ(row0[1], (Tile{9, 0, 0, 0}));
    EXPECT_EQ(row0[2], (Tile{0, 0, 16, 0}));
    EXPECT_EQ(row0[21], (Tile{9, 0, 320, 0}));  // map x 19 wraps to 9; 20 would be 10

    reset_map_model();
    make_map(10, 10, 16, 16, 1);
    cap.clear();
    // Second draw: wrap_y 1 wraps the rows, while wrap_x 2 leaves the columns as they are.
    draw_map(0, -16, 20, 20, 100, 100, 2, 1);
    t = tiles(cap);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front(), (Tile{0, 8, 0, -16}));
    // With wrap_x 2, column -1 is not drawn; columns 0 to 6 at x 0 to 96 fit the 100-pixel view,
    // so t[7] starts the next row.
    EXPECT_EQ(t[7], (Tile{0, 9, 0, 0}));
}

TEST_F(DrawMapTest, HugeMapClampsWithoutOverflow) {
    // 65535 cells of 65535 pixels: the map is 4294836225 pixels wide, so the clamp
    // holds the scroll at 4294835624 and the view shows the last two columns.
    mapheader.mapwidth = 65535;
    mapheader.mapheight = 1;
    mapheader.blockwidth = 65535;
    mapheader.blockheight = 16;
    mapheader.numlayers = 1;
    block_array_push(blockdata, Block());
    Block b;
    b.bg = 3;
    block_array_push(blockdata, b);
    number_array_redim(mapdata, 65535, 1, 1, 0);
    // Only these two cells hold a block with a graphic; every other cell holds 0 and draws
    // nothing.
    mapdata(65533, 0, 0) = 1;
    mapdata(65534, 0, 0) = 1;
    DrawCapture cap;
    draw_map(1e10, 0, 20, 20, 600, 440, 0, 2);
    std::vector<DrawCall> s = cap.sprites(tileset_sprite);
    ASSERT_EQ(s.size(), 2u);
    // Column 65533 starts at 65533 * 65535 = 4294705155, minus the scroll 4294835624, giving
    // -130469; column 65534 gives -64934. Both exceed the 32-bit range before the subtraction.
    EXPECT_EQ(s[0].c, -130469);
    EXPECT_EQ(s[1].c, -64934);
}

TEST_F(DrawMapTest, WithoutLayersOnlyTheBorderIsDrawnButFiguresAreSorted) {
    mapheader.blockwidth = 16;
    mapheader.blockheight = 16;
    npc_array_redim(npc, 2, 0, 0, 0);
    npc[0].y = 50;
    npc[1].y = 20;
    player_drawn = 1;
    DrawCapture cap;
    draw_map(260.4, -9, 20, 20, 600, 440, 0, 0);
    // The view is set and reset, then the border runs clockwise around the view rectangle from
    // (20, 20) to (620, 460).
    EXPECT_EQ(cap.texts(), (std::vector<std::string>{
                               "V 20,20,600,440", "V 0,0,0,0", "L 20,20-620,20#" + std::to_string(kBorder),
                               "L 620,20-620,460#" + std::to_string(kBorder),
                               "L 620,460-20,460#" + std::to_string(kBorder),
                               "L 20,460-20,20#" + std::to_string(kBorder)}));
    // The figures are still sorted by y, and player_drawn is cleared, even though nothing else is
    // drawn.
    EXPECT_EQ(npc[0].y, 20);
    EXPECT_EQ(npc[1].y, 50);
    EXPECT_EQ(player_drawn, 0);
}

TEST_F(DrawMapTest, BlockSizeZeroDrawsNoCellsButStillTheBorder) {
    for (int32_t size : {0, -16}) {
        for (bool width_bad : {true, false}) {
            SCOPED_TRACE(std::to_string(size) + (width_bad ? " wide" : " high"));
            reset_map_model();
            // A zero or negative size in either dimension alone is enough to stop the cells being
            // drawn.
            make_map(4, 4, width_bad ? size : 16, width_bad ? 16 : size, 2);
            npc_array_redim(npc, 2, 0, 0, 0);
            npc[0].y = 5;
            npc[1].y = 2;
            player_drawn = 1;
            DrawCapture cap;
            draw_map(0, 0, 20, 20, 600, 440, 2, 2);
            // Six calls: the two view calls and the four border lines.
            ASSERT_EQ(cap.calls.size(), 6u);
            EXPECT_EQ(cap.texts()[1], "V 0,0,0,0");
            EXPECT_EQ(cap.texts()[5], "L 20,460-20,20#" + std::to_string(kBorder));
            EXPECT_EQ(npc[0].y, 2);
            EXPECT_EQ(player_drawn, 0);
        }
    }
}

TEST_F(DrawMapTest, FiguresGoBetweenTheRowsOfLayerOne) {
    // Three layers of 2 x 3 cells, each layer its own block: graphics 1, 2, 3.
    mapheader.mapwidth = 2;
    mapheader.mapheight = 3;
    mapheader.blockwidth = 16;
    mapheader.blockheight = 16;
    mapheader.numlayers = 3;
    block_array_push(blockdata, Block());
    for (int32_t l = 0; l < 3; ++l) {
        Block b;
        b.bg = 1 + l;
        block_array_push(blockdata, b);
    }
    number_array_redim(mapdata, 2, 3, 3, 0);
    for (int32_t l = 0; l < 3; ++l)
        for (int32_t r = 0; r < 3; ++r)
            for (int32_t c = 0; c < 2; ++c) mapdata(c, r, l) = 1 + l;
    npc_array_redim(npc, 1, 0, 0, 0);
    npc[0].x = 10;
    npc[0].y = 20;  // row 1
    // The figure is drawn at its position minus its anchor: 10 - 8 = 2 and 20 - 27 = -7.
    npc[0].anchor_x = 8;
    npc[0].anchor_y = 27;
    player.x = 20;
    player.y = 40;  // row 2, below every figure
    player.anchor_x = 8;
    player.anchor_y = 27;
    DrawCapture cap;
    // The view is 20 x 40 at 0, 0, so column 1 at x 16 and row 2 at y 32 are still drawn.
    draw_map(0, 0, 0, 0, 20, 40, 2, 2);

    std::vector<std::string> want = {"V 0,0,20,40"};
    auto layer_rows = [&](int layer, int r0, int r1) {
        for (int r = r0; r <= r1; ++r)
            for (int c = 0; c < 2; ++c)
                want.push_back("S1:" + std::to_string(layer) + "@" + std::to_string(c * 16) + "," +
                               std::to_string(r * 16));
    };
    // Layer 0 is drawn whole before any figure.
    layer_rows(0, 0, 2);
    layer_rows(1, 0, 0);
    // The figure comes after row 0 of layer 1 and before row 1, so the cells of row 1 are drawn
    // over it.
    want.push_back("S2:0@2,-7");  // the figure, in the band of row 1
    want.push_back("P@10,20");
    layer_rows(1, 1, 1);
    want.push_back("S2:0@12,13");  // the player, in the band of row 2
    want.push_back("P@20,40");
    layer_rows(1, 2, 2);
    // Layer 2 is drawn whole after all figures, covering them.
    layer_rows(2, 0, 2);
    want.push_back("V 0,0,0,0");
    std::vector<std::string> got = cap.texts();
    ASSERT_GE(got.size(), 4u);
    got.resize(got.size() - 4);  // the border
    EXPECT_EQ(got, want);
    EXPECT_EQ(player_drawn, 1);
}

TEST_F(DrawMapTest, OneLayerShowsNoFigures) {
    make_map(4, 4, 16, 16, 1);
    npc_array_redim(npc, 1, 0, 0, 0);
    npc[0].y = 20;
    player.y = 30;
    DrawCapture cap;
    draw_map(0, 0, 0, 0, 64, 64, 0, 0);
    // A 4 x 4 map gives 16 tiles, and with a single layer no actor sprite is drawn at all.
    EXPECT_EQ(cap.sprites(tileset_sprite).size(), 16u);
    EXPECT_TRUE(cap.sprites(actor_sprite).empty());
    EXPECT_EQ(player_drawn, 0);
}

TEST_F(DrawMapTest, PlayerBelowTheLastBandIsNotDrawn) {
    // Height 448: the last band starts at 448 and ends at 464.
    make_map(100, 100, 16, 16, 2);
    for (int32_t y : {450, 464}) {
        SCOPED_TRACE(y);
        player.y = y;
        DrawCapture cap;
        draw_map(0, 0, 20, 20, 600, 448, 0, 0);
        // Rows run to 448, and that band covers y 448 to 463: a player at 450 is drawn, one at 464
        // is not.
        EXPECT_EQ(cap.sprites(actor_sprite).size(), y < 464 ? 1u : 0u);
    }
}

TEST_F(DrawMapTest, CellsDrawTheirGraphicsOrNothing) {
    // One row of cells, each showing one case.
    mapheader.mapwidth = 12;
    mapheader.mapheight = 1;
    mapheader.blockwidth = 10;
    mapheader.blockheight = 10;
    mapheader.numlayers = 1;
    auto block = [](int32_t bg, int32_t fg1, int32_t fg2, int32_t fg3) {
        Block b;
        b.bg = bg;
        b.fg1 = fg1;
        b.fg2 = fg2;
        b.fg3 = fg3;
        block_array_push(blockdata, b);
    };
    block(0, 0, 0, 0);
    block(3, 0, 5, 0);   // 1: fg1 0 and fg2 5
    block(0, 7, 0, 0);   // 2: no background, a foreground
    block(2, 4, 6, 8);   // 3: all four
    block(-5, 0, 0, 0);  // 4: a negative background
    auto anim = [](std::vector<int32_t> frames, int32_t cur) {
        Anim a;
        a.antype = 1;
        a.ancur = cur;
        for (int32_t f : frames) a.blocks.push(f);
        anim_array_push(anidata, a);
    };
    anim({21, 22, 23}, 1);  // animation 0: its current frame
    anim({21, 22, 23}, -1); // 1: -1 is the last entry
    anim({}, 0);            // 2: an empty frame list
    anim({21, 22, 23}, 3);  // 3: past the end
    anim({21, 22, 23}, -4); // 4: before the start
    anim({21, 0, 23}, 1);   // 5: a frame entry of 0
    // Positive values name blocks 1 to 4, negative values v name animation -v - 1, and -7 names
    // animation 6, which does not exist.
    const std::vector<double> cells = {1, 2, 3, 0, -1, -2, -3, -4, -5, -6, -7, 4};
    number_array_redim(mapdata, 12, 1, 1, 0);
    for (int32_t c = 0; c < 12; ++c) mapdata(c, 0, 0) = cells[static_cast<size_t>(c)];
    DrawCapture cap;
    draw_map(0, 0, 0, 0, 120, 10, 2, 2);
    std::vector<std::string> got;
    for (const DrawCall& s : cap.sprites(tileset_sprite))
        got.push_back(std::to_string(s.b) + "@" + std::to_string(s.c));
    // Each b is the graphic minus 1. Block 1 gives 2@0 and 4@0 (fg1 0 is skipped), block 2 gives
    // 6@10 and block 3 gives all four at 20. The empty cell at 30 draws nothing. -1 is animation 0
    // on frame 22, giving 21@40, and -2 is animation 1 on its last entry 23, giving 22@50. The
    // empty list, the positions past either end, the frame entry 0, the missing animation and the
    // negative background draw nothing.
    EXPECT_EQ(got, (std::vector<std::string>{"2@0", "4@0", "6@10", "1@20", "3@20", "5@20", "7@20", "21@40",
                                             "22@50"}));
}

TEST_F(DrawMapTest, LayersCoverFromTheBottomUp) {
    // A cell value of 0 on the upper layer lets the lower one show.
    make_map(2, 1, 16, 16, 2);
    mapdata(1, 0, 1) = 0;
    DrawCapture cap;
    draw_map(0, 0, 0, 0, 32, 16, 2, 2);
    std::vector<std::string> got;
    for (const DrawCall& s : cap.sprites(tileset_sprite))
        got.push_back(std::to_string(s.b) + "@" + std::to_string(s.c));
    // Layer 0 draws both cells; layer 1 draws only cell 0, so layer 0's graphic stays visible at x
    // 16.
    EXPECT_EQ(got, (std::vector<std::string>{"0@0", "1@16", "0@0"}));
}

}  // namespace
