// The whole viewer in-process on SDL's dummy video driver: set-up, whole frames read back
// from the screen, scripted keys, missing images and the end by Escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_maps.h"
#include "drawing.h"
#include "errors.h"
#include "gfx.h"
#include "main_body.h"
#include "media_files.h"
#include "model.h"
#include "overlay.h"
#include "paint.h"
#include "png_writer.h"
#include "sprites.h"
#include "support/hand_map.h"
#include "support/temp_dir.h"
#include "tileset.h"

namespace {

namespace fs = std::filesystem;

// What differs between the two builds where a frame or the set-up shows it.
struct BuildCase {
    const char* name;
    fmp::Map (*map)();
    demo::EastRoute route;
    int overlay_lines;
};
const BuildCase kBuilds[] = {
    {"tarnel_loader", demo::main_map, demo::kMainRoute, 2},
    {"tarnel_loader_early", demo::early_map, demo::kEarlyRoute, 1},
};
#ifdef TL_EARLY
const BuildCase& kThis = kBuilds[1];
const BuildCase& kOther = kBuilds[0];
#else
const BuildCase& kThis = kBuilds[0];
const BuildCase& kOther = kBuilds[1];
#endif

constexpr int kRight = 205;
constexpr uint32_t kBorder = 0xC0C080;  // 0x80C0C0 as the screen reads it: 0xRRGGBB
constexpr int kView = 20;               // the view's inset; it spans 20..619 x 20..459
constexpr int kViewW = 600, kViewH = 440;

const fmp::Map& this_map() {
    static const fmp::Map map = kThis.map();
    return map;
}
const RgbaImage& tileset() {
    static const RgbaImage image = tiles::draw_tileset();
    return image;
}
uint32_t screen_colour(uint32_t rgba) { return rgba == kKeyColour ? 0 : rgba >> 8; }

struct Screen {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

Screen screen() {
    Screen s;
    EXPECT_TRUE(read_screen_pixels(s.pixels, s.width, s.height));
    return s;
}

void print_line(const std::string& text, int x, int y) {
#ifdef TL_EARLY
    print_text(RuntimeString(text), x, y);
#else
    print_text(RuntimeString(text), x, y, 0);
#endif
}

// Whether `s` shows `text` at (x, y): the same pixels as the text printed alone on a
// cleared screen, over the text's cells. Ends the frame twice to get that screen.
::testing::AssertionResult shows_text(const Screen& s, const std::string& text, int x, int y) {
    show_screen();
    print_line(text, x, y);
    Screen alone = screen();
    show_screen();
    int lit = 0, differing = 0;
    for (int py = y; py < y + kGlyphCell; ++py)
        for (int px = x; px < x + int(text.size()) * kGlyphCell; ++px) {
            lit += alone.at(px, py) != 0;
            differing += alone.at(px, py) != s.at(px, py);
        }
    if (lit > 0 && differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" at " << x << "," << y << ": " << differing
                                         << " pixels differ, " << lit << " lit";
}

// The first overlay line for a player position on the demo map's 32-pixel cells.
std::string position_line(int x, int y) {
    return "x:" + std::to_string(x) + " y:" + std::to_string(y) + " x:" + std::to_string(x / demo::kCell) +
           " y:" + std::to_string(y / demo::kCell);
}
int right_aligned(const std::string& text) { return 640 - int(text.size()) * kGlyphCell - 20; }

// Screen pixels that the figures and the player may cover: their sprites and the anchor
// pixel one row below.
std::vector<bool> figure_mask(int scroll_x, int scroll_y) {
    std::vector<bool> mask(640 * 480, false);
    auto cover = [&](int x, int y, int ax, int ay) {
        for (int py = y - ay; py <= y; ++py)
            for (int px = x - ax; px < x - ax + kGuyWidth; ++px) {
                int qx = kView + px - scroll_x, qy = kView + py - scroll_y;
                if (qx >= 0 && qx < 640 && qy >= 0 && qy < 480) mask[size_t(qy) * 640 + qx] = true;
            }
    };
    for (int i = 0; i < npc_array_bound(npc, 0); ++i) cover(npc[i].x, npc[i].y, npc[i].anchor_x, npc[i].anchor_y);
    cover(player.x, player.y, player.anchor_x, player.anchor_y);
    return mask;
}

// The anchor pixels of the figures and the player, on the screen for a scroll.
std::vector<bool> anchor_mask(int scroll_x, int scroll_y) {
    std::vector<bool> mask(640 * 480, false);
    auto mark = [&](int x, int y) {
        int qx = kView + x - scroll_x, qy = kView + y - scroll_y;
        if (qx >= 0 && qx < 640 && qy >= 0 && qy < 480) mask[size_t(qy) * 640 + qx] = true;
    };
    for (int i = 0; i < npc_array_bound(npc, 0); ++i) mark(npc[i].x, npc[i].y);
    mark(player.x, player.y);
    return mask;
}

// Compares the view with the demo map's ground tiles for a scroll, wherever a cell holds
// only a ground graphic (no foreground graphic, no animation, nothing on the layers above)
// and the mask leaves the pixel free. The border's top and left lines are left out.
struct GroundCheck {
    int compared = 0, differing = 0;
};
GroundCheck compare_ground(const Screen& s, int scroll_x, int scroll_y, const std::vector<bool>& skip) {
    const fmp::Map& map = this_map();
    const int w = map.header.width, h = map.header.height, cell = demo::kCell;
    const int per_row = tileset().width / cell;
    GroundCheck r;
    for (int vy = 1; vy < kViewH; ++vy)
        for (int vx = 1; vx < kViewW; ++vx) {
            int qx = kView + vx, qy = kView + vy;
            if (skip[size_t(qy) * 640 + qx]) continue;
            int mx = scroll_x + vx, my = scroll_y + vy;
            if (mx < 0 || my < 0 || mx >= w * cell || my >= h * cell) continue;
            int col = mx / cell, row = my / cell;
            int v = map.layers[0][row * w + col];
            if (v <= 0) continue;
            bool above = false;
            for (size_t l = 1; l < map.layers.size(); ++l) above |= map.layers[l][row * w + col] != 0;
            const fmp::BlockRec& b = map.blocks[v];
            if (above || b.fg1 || b.fg2 || b.fg3 || b.bg <= 0) continue;
            int frame = b.bg - 1;
            uint32_t want = screen_colour(tileset().get(frame % per_row * cell + mx % cell, frame / per_row * cell + my % cell));
            ++r.compared;
            r.differing += s.at(qx, qy) != want;
        }
    return r;
}

// Each test runs in a folder of its own holding the images and both demo maps; each build
// reads its own map from there.
class ViewerFrames : public ::testing::Test {
protected:
    void SetUp() override {
        old_dir_ = fs::current_path();
        fs::current_path(dir_.path());
        ASSERT_TRUE(write_media_images(dir_.path()));
        ASSERT_TRUE(write_demo_map(dir_.path(), false));
        ASSERT_TRUE(write_demo_map(dir_.path(), true));
        reset_map_model();
        show_fps_reset();
    }
    void TearDown() override {
        runtime_shutdown();
        reset_map_model();
        fs::current_path(old_dir_);
    }
    // The runtime (it loads the font from the current folder), then the viewer's set-up;
    // frames then run unpaced so that long walks take no longer than their drawing.
    void start_viewer() {
        ASSERT_TRUE(runtime_start());
        main_setup();
        limit_frame_rate(0);
    }
    TempDir dir_;
    fs::path old_dir_;
};

TEST_F(ViewerFrames, SetUpPlacesTheFiguresAndThePlayerAndReadsTheScreenSize) {
    start_viewer();
    ASSERT_EQ(npc_array_bound(npc, 0), 40);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE("figure " + std::to_string(i));
        const Npc& f = npc[i];
        EXPECT_EQ(f.x, i * 16 + 32);
        EXPECT_EQ(f.y, i + 96);
        EXPECT_EQ(f.extra1, i * 100);
        EXPECT_EQ(f.extra2, 1);
        EXPECT_EQ(f.width, 16);
        EXPECT_EQ(f.height, 27);
        EXPECT_EQ(f.anchor_x, 8);
        EXPECT_EQ(f.anchor_y, 27);
        EXPECT_EQ(f.dx, 0);
        EXPECT_EQ(f.dy, 0);
        EXPECT_TRUE(f.speed == 0 || f.speed == 1 || f.speed == 2) << f.speed;
    }
    EXPECT_EQ(player.x, 560);
    EXPECT_EQ(player.y, 211);
    EXPECT_EQ(player.speed, 1.0);
    EXPECT_EQ(player.width, 16);
    EXPECT_EQ(player.height, 27);
    EXPECT_EQ(player.anchor_x, 8);
    EXPECT_EQ(player.anchor_y, 27);
    EXPECT_EQ(player.dx, 0);
    EXPECT_EQ(player.dy, 0);
    EXPECT_EQ(player_drawn, 0);
    EXPECT_EQ(sx, 640);
    EXPECT_EQ(sy, 480);
}

// The loader's header texts carry this build's map; the block-size text follows them once,
// as the last text of the set-up, while neither image has been loaded yet.
TEST_F(ViewerFrames, SetUpSendsTheMapHeaderThenTheBlockSizeOnceBeforeTheImagesLoad) {
    ASSERT_TRUE(runtime_start());
    std::vector<std::string> texts;
    int lit_at_block_size = -1;
    set_debug_sink([&](const std::string& t) {
        texts.push_back(t);
        if (t != "x:32 y:32") return;
        // Whatever the two sprite slots hold now would show on the screen.
        draw_sprite_frame(tileset_sprite, 0, 0, 100);
        draw_sprite_frame(actor_sprite, 0, 40, 100);
        Screen s = screen();
        lit_at_block_size = 0;
        for (uint32_t p : s.pixels) lit_at_block_size += p != 0;
    });
    main_setup();
    set_debug_sink(nullptr);

    const fmp::Header& h = this_map().header;
    const std::vector<std::string> header = {
        "mapheader.mapverhigh=" + std::to_string(h.verhigh) + "\n",
        "mapheader.mapverlow=" + std::to_string(h.verlow) + "\n",
        "mapheader.lsb=" + std::to_string(h.lsb) + "\n",
        "mapheader.maptype=" + std::to_string(h.maptype) + "\n",
        "mapheader.mapwidth=" + std::to_string(h.width) + "\n",
        "mapheader.mapheight=" + std::to_string(h.height) + "\n",
        "mapheader.blockwidth=32\n",
        "mapheader.blockheight=32\n",
        "mapheader.blockdepth=" + std::to_string(h.blockdepth) + "\n",
        "mapheader.blockstrsize=" + std::to_string(h.blockstrsize) + "\n",
        "mapheader.numblockstr=" + std::to_string(this_map().blocks.size()) + "\n",
        "mapheader.numblockgfx=" + std::to_string(h.numblockgfx) + "\n",
        "mapheader.ckey8bit: 255 0 255\n",
    };
    ASSERT_GT(texts.size(), header.size());
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + header.size()), header);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "x:32 y:32"), 1);
    EXPECT_EQ(texts.back(), "x:32 y:32");
    EXPECT_EQ(lit_at_block_size, 0) << "a sprite was loaded before the block-size text";

    // The same two draws show both images once the set-up is done.
    show_screen();
    draw_sprite_frame(tileset_sprite, 0, 0, 100);
    draw_sprite_frame(actor_sprite, 0, 40, 100);
    Screen after = screen();
    EXPECT_NE(after.at(16, 116), 0u);
    EXPECT_NE(after.at(48, 115), 0u);
}

// The first frame: no key held, the player at (560, 211), the scroll asked for is
// (260, -9) and the map drawing clamps it to (260, 0).
TEST_F(ViewerFrames, FirstFrameShowsTheMapAtScroll260x0InsideTheBorder) {
    start_viewer();
    main_frame_steps();
    Screen s = screen();

    struct Point {
        int x, y;
        uint32_t colour;
    } points[] = {
        {20, 20, kBorder},   {320, 20, kBorder},  {620, 20, kBorder},  {620, 240, kBorder},
        {620, 460, kBorder}, {320, 460, kBorder}, {20, 460, kBorder},  {20, 240, kBorder},
        {19, 240, 0},        {621, 240, 0},       {320, 461, 0},       {320, 470, 0},
    };
    for (const Point& p : points) EXPECT_EQ(s.at(p.x, p.y), p.colour) << p.x << "," << p.y;

    GroundCheck g = compare_ground(s, 260, 0, figure_mask(260, 0));
    EXPECT_GT(g.compared, 50000);
    EXPECT_EQ(g.differing, 0);
    // The comparison sees a scroll one pixel off, and the figures over the ground.
    EXPECT_GT(compare_ground(s, 261, 0, figure_mask(261, 0)).differing, 0);
    EXPECT_GT(compare_ground(s, 260, 0, std::vector<bool>(640 * 480, false)).differing, 0);
    EXPECT_GT(compare_ground(s, 260, -9, figure_mask(260, -9)).differing, 0);
}

// The two builds load their own map file and show their own overlay lines.
TEST_F(ViewerFrames, ThisBuildLoadsItsOwnMapAndShowsItsOverlayLines) {
    SCOPED_TRACE(kThis.name);
    start_viewer();
    const fmp::Map& map = this_map();
    const int w = map.header.width, h = map.header.height;
    ASSERT_EQ(mapheader.numlayers, int(map.layers.size()));
    int differing = 0, differing_other = 0;
    const fmp::Map other = kOther.map();
    for (int l = 0; l < mapheader.numlayers; ++l)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                differing += mapdata(x, y, l) != map.layers[l][y * w + x];
                differing_other += mapdata(x, y, l) != other.layers[l][y * w + x];
            }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(differing_other, 0);

    main_frame_steps();
    Screen s = screen();
    const std::string first = position_line(560, 211);
    EXPECT_TRUE(shows_text(s, first, right_aligned(first), 0));
    if (kThis.overlay_lines == 2) {
        auto block = [&](int layer) {
            int v = map.layers[layer][demo::kStartRow * w + demo::kStartCol];
            EXPECT_GE(v, 0) << "the start cell holds no animation";
            return std::to_string(map.blocks[std::max(v, 0)].bg);
        };
        const std::string second = "Block under player: " + block(0) + "-" + block(1) + "-";
        EXPECT_TRUE(shows_text(s, second, right_aligned(second), 10));
    } else {
        int lit = 0;
        for (int y = 10; y < 18; ++y)
            for (int x = 0; x < 640; ++x) lit += s.at(x, y) != 0;
        EXPECT_EQ(lit, 0) << "nothing below the position line";
    }
}

TEST_F(ViewerFrames, AnAnimatedCellChangesFrameAfterItsDelayPlusOneFrames) {
    start_viewer();
    // An animated ground cell in full view, nothing above it and no figure over it.
    const fmp::Map& map = this_map();
    const int w = map.header.width, cell = demo::kCell;
    std::vector<bool> figures = figure_mask(260, 0);
    int col = -1, row = -1, anim = -1;
    for (int r = 1; r < kViewH / cell && anim < 0; ++r)
        for (int c = 260 / cell + 1; c < (260 + kViewW) / cell && anim < 0; ++c) {
            int v = map.layers[0][r * w + c];
            if (v >= 0) continue;
            bool free = true;
            for (size_t l = 1; l < map.layers.size(); ++l) free &= map.layers[l][r * w + c] == 0;
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x)
                    free &= !figures[size_t(kView + r * cell + y) * 640 + kView + c * cell - 260 + x];
            if (free) col = c, row = r, anim = -v - 1;
        }
    ASSERT_GE(anim, 0) << "no animated cell in the first view";
    const fmp::AnimRec& a = map.anims[anim];
    ASSERT_GE(a.frames.size(), 2u);

    // Which entry of the frame list the cell shows, -1 for none.
    auto shown = [&](const Screen& s) {
        const int per_row = tileset().width / cell;
        for (size_t k = 0; k < a.frames.size(); ++k) {
            const int f = a.frames[k] - 1;
            bool same = true;
            for (int y = 0; y < cell && same; ++y)
                for (int x = 0; x < cell && same; ++x)
                    same = s.at(kView + col * cell - 260 + x, kView + row * cell + y) ==
                           screen_colour(tileset().get(f % per_row * cell + x, f / per_row * cell + y));
            if (same) return int(k);
        }
        return -1;
    };
    int first = -1;
    for (int frame = 1; frame <= a.delay + 2; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame) + ", delay " + std::to_string(a.delay));
        main_frame_steps();
        Screen s = screen();
        show_screen();
        const int k = shown(s);
        ASSERT_GE(k, 0);
        if (frame == 1) first = k;
        if (frame <= a.delay + 1) EXPECT_EQ(k, first);
        else EXPECT_NE(k, first);
    }
}

// Holding the right arrow walks the player one pixel a frame, the view following, over
// the bridge and up to the wall, where it stops.
TEST_F(ViewerFrames, HoldingRightWalksOverTheBridgeToTheWallWithTheViewFollowing) {
    SCOPED_TRACE(kThis.name);
    start_viewer();
    ASSERT_TRUE(inject_key_event("Right", true));
    main_frame();  // the first poll sees the key; this frame has not moved yet
    EXPECT_EQ(player.x, 560);
    EXPECT_EQ(key_down(kRight), 1);
    for (int i = 0; i < 10; ++i) main_frame();
    EXPECT_EQ(player.x, 570);

    main_frame_steps();
    EXPECT_EQ(player.x, 571);
    Screen s = screen();
    show_screen();
    GroundCheck g = compare_ground(s, 271, 0, figure_mask(271, 0));
    EXPECT_GT(g.compared, 50000);
    EXPECT_EQ(g.differing, 0) << "the view follows the player";

    const demo::EastRoute& route = kThis.route;
    const int steps = route.stop_x() - 571;
    int moved_by_one = 0;
    for (int i = 0; i < steps + 30; ++i) {
        int before = player.x;
        main_frame();
        moved_by_one += player.x == before + 1;
        ASSERT_EQ(player.y, 211);
    }
    EXPECT_GT(route.stop_x(), route.bridge_last_x()) << "the wall lies beyond the bridge";
    EXPECT_EQ(player.x, route.stop_x());
    EXPECT_EQ(moved_by_one, steps) << "one pixel a frame until the wall, then none";
    EXPECT_EQ(key_down(kRight), 1);

    main_frame_steps();
    Screen at_wall = screen();
    const int scroll = route.stop_x() - kViewW / 2;
    GroundCheck w = compare_ground(at_wall, scroll, 0, figure_mask(scroll, 0));
    EXPECT_GT(w.compared, 20000);
    EXPECT_EQ(w.differing, 0);
    const std::string line = position_line(route.stop_x(), 211);
    EXPECT_TRUE(shows_text(at_wall, line, right_aligned(line), 0));
}

// A scroll asked of the map drawing and the one it draws, on a map of 16-pixel cells whose
// every cell shows pixel column 14 red, column 15 green and the rest blue.
struct ClampCase {
    int map_width;
    double asked;
    int drawn;
};

TEST_F(ViewerFrames, TheScrollIsClampedAtTheMapsEdges) {
    ASSERT_TRUE(runtime_start());
    constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
    RgbaImage tile(16, 16, 0x0000FFFF);
    for (int y = 0; y < 16; ++y) {
        tile.set(14, y, 0xFF0000FF);
        tile.set(15, y, 0x00FF00FF);
    }
    ASSERT_TRUE(write_png("columns.png", tile));
    ASSERT_EQ(load_sprite_animation("columns.png", tileset_sprite, 16, 16), 1);
    const ClampCase cases[] = {
        {100, 2000, 999}, {100, -30, 0}, {100, 12.9, 12}, {100, 0, 0}, {30, 2000, -121}, {30, 0, -121},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE("map " + std::to_string(c.map_width) + " cells, scroll " + std::to_string(c.asked));
        reset_map_model();
        npc_array_redim(npc, 1, 0, 0, 0);  // one layer: no figure is drawn
        hand_map(c.map_width, 30, 1);
        Block columns;
        columns.bg = 1;
        const int b = add_block(columns);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < c.map_width; ++x) mapdata(x, y, 0) = b;
        draw_map(c.asked, 0, 20, 20, 600, 440, 0, 0);
        Screen s = screen();
        show_screen();
        int differing = 0;
        for (int x = 21; x < 620; ++x) {
            int m = c.drawn + x - 20;
            uint32_t want = m < 0 || m >= c.map_width * 16 ? 0 : m % 16 == 14 ? kRed : m % 16 == 15 ? kGreen : kBlue;
            differing += s.at(x, 100) != want;
        }
        EXPECT_EQ(differing, 0);
    }
}

// A figure stands in row 6 of a map of 16-pixel cells, its sprite reaching up into row 4.
// Ground lies under it, a layer-1 tile of the row above lies under it, the layer-1 tile
// of its own row covers it, and a layer-2 tile covers it.
TEST_F(ViewerFrames, FiguresGoOverLayer0AndTheLayer1RowsAboveThemAndUnderTheRest) {
    ASSERT_TRUE(runtime_start());
    constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;
    RgbaImage tiles(48, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 48; ++x) tiles.set(x, y, x < 16 ? 0x0000FFFF : x < 32 ? 0x00FF00FF : 0xFFFF00FF);
    ASSERT_TRUE(write_png("tiles.png", tiles));
    ASSERT_TRUE(write_png("guy.png", RgbaImage(16, 27, 0xFF0000FF)));
    set_transparent_colour(0xFF00FF);
    ASSERT_EQ(load_sprite_animation("tiles.png", tileset_sprite, 16, 16), 1);
    ASSERT_EQ(load_sprite_animation("guy.png", actor_sprite, 16, 27), 1);

    hand_map(40, 30, 3);
    Block ground, wall, roof;
    ground.bg = 1;
    wall.bg = 2;
    roof.bg = 3;
    const int g = add_block(ground), l1 = add_block(wall), l2 = add_block(roof);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) mapdata(x, y, 0) = g;
    mapdata(6, 5, 1) = l1;  // the row above the figure's: x 96..111, y 80..95
    mapdata(5, 6, 1) = l1;  // the figure's own row: x 80..95, y 96..111
    mapdata(6, 4, 2) = l2;  // x 96..111, y 64..79
    npc_array_redim(npc, 1, 0, 0, 0);
    npc[0].x = 100;
    npc[0].y = 100;  // sprite x 92..107, y 73..99
    npc[0].anchor_x = 8;
    npc[0].anchor_y = 27;
    player.y = 100000;  // below the map: not drawn

    draw_map(0, 0, 20, 20, 600, 440, 0, 0);
    Screen s = screen();
    struct Probe {
        int mx, my;
        uint32_t colour;
        const char* what;
    } probes[] = {
        {93, 80, kRed, "figure over ground (layer 0)"},
        {100, 85, kRed, "figure over the layer-1 tile of the row above"},
        {93, 97, kGreen, "layer-1 tile of the figure's own row over the figure"},
        {100, 75, kYellow, "layer-2 tile over the figure"},
        {91, 85, kBlue, "ground beside the figure"},
        {112, 85, kBlue, "ground beside the layer-1 tile"},
    };
    for (const Probe& p : probes) EXPECT_EQ(s.at(20 + p.mx, 20 + p.my), p.colour) << p.what;
}

// Without the character image the figures and the player leave only their anchor pixels
// on the ground; the program runs on.
TEST_F(ViewerFrames, WithoutTheCharacterImageOnlyTheAnchorPixelsShow) {
    fs::remove("media/guy.png");
    start_viewer();
    int anchors_off_ground = 0;
    for (int frame = 0; frame < 3; ++frame) {
        main_frame_steps();
        Screen s = screen();
        show_screen();
        std::vector<bool> anchors = anchor_mask(260, 0);
        GroundCheck g = compare_ground(s, 260, 0, anchors);
        EXPECT_GT(g.compared, 50000);
        EXPECT_EQ(g.differing, 0) << "frame " << frame;
        // The anchor pixels in random colours: compared alone, they differ from the ground.
        std::vector<bool> others(anchors.size());
        for (size_t i = 0; i < anchors.size(); ++i) others[i] = !anchors[i];
        anchors_off_ground += compare_ground(s, 260, 0, others).differing;
    }
    EXPECT_GT(anchors_off_ground, 0);
    for (int frame = 0; frame < 3; ++frame) main_frame();
}

// Without the tileset no cell is drawn; the figures, the border and the overlays are.
TEST_F(ViewerFrames, WithoutTheTilesetNoCellIsDrawnButFiguresBorderAndOverlaysAre) {
    fs::remove("media/tilesets/Basis_test.png");
    start_viewer();
    main_frame_steps();
    Screen s = screen();
    std::vector<bool> figures = figure_mask(260, 0);
    int lit_outside = 0, lit_figures = 0;
    for (int y = 21; y < 460; ++y)
        for (int x = 21; x < 620; ++x) (figures[size_t(y) * 640 + x] ? lit_figures : lit_outside) += s.at(x, y) != 0;
    EXPECT_EQ(lit_outside, 0);
    EXPECT_GT(lit_figures, 1000);
    EXPECT_EQ(s.at(20, 20), kBorder);
    EXPECT_EQ(s.at(620, 460), kBorder);
    const std::string first = position_line(560, 211);
    EXPECT_TRUE(shows_text(s, first, right_aligned(first), 0));
    for (int frame = 0; frame < 3; ++frame) main_frame();
}

using ViewerFramesDeathTest = ViewerFrames;

TEST_F(ViewerFramesDeathTest, EscapeEndsTheProgramWithStatus0DuringAFrame) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            start_viewer();
            main_frame();
            // The child ends without its fixture's clean-up: its folder goes first.
            fs::current_path(old_dir_);
            fs::remove_all(dir_.path());
            inject_key_event("Escape", true);
            main_frame();
            std::fprintf(stderr, "still running\n");
        },
        ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
