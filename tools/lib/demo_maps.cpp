// Builds the two demo maps: a village by a river, a walled garden, a lake, fields and
// woods, laid out so that the viewer's start and figures stand on open ground.
#include "demo_maps.h"

#include <map>
#include <string>
#include <stdexcept>
#include <tuple>

#include "paint.h"
#include "tileset.h"

namespace demo {
namespace {

using namespace tiles;

constexpr int W = kMapWidth, H = kMapHeight;

enum WaterKind : char { kLand, kStill, kRiverSouth, kRiverEast };

std::vector<fmp::AnimRec> animations() {
    auto anim = [](uint8_t type, uint8_t delay, int first, int count) {
        fmp::AnimRec a;
        a.type = type;
        a.delay = delay;
        for (int i = 0; i < count; ++i) a.frames.push_back(first + i);
        return a;
    };
    std::vector<fmp::AnimRec> list(kAnimCount);
    list[kAnimRipple] = anim(1, 12, kRipple1, 4);
    list[kAnimFlowSouth] = anim(2, 5, kFlowS1, 4);
    list[kAnimFlowEast] = anim(1, 5, kFlowE1, 4);
    list[kAnimCrystal] = anim(3, 8, kCrystal1, 4);
    list[kAnimBloom] = anim(4, 45, kBloom1, 3);
    list[kAnimTorch] = anim(5, 6, kTorch1, 3);
    list[kAnimLantern] = anim(6, 14, kLantern1, 3);
    list[kAnimFountain] = anim(7, 6, kFountain1, 4);
    list[kAnimSway] = anim(8, 16, kSway1, 3);
    return list;
}

// A map under construction: block records are made on first use of a combination of
// graphics and flags, so record 0 stays the empty block.
class Builder {
public:
    explicit Builder(uint32_t seed) : rng_(seed), water_(W * H, kLand) {
        fmp::Header& h = map_.header;
        h.width = W;
        h.height = H;
        h.numblockgfx = kGraphicCount;
        map_.blocks.push_back(fmp::BlockRec{});
        map_.anims = animations();
        map_.layers.assign(kLayerCount, std::vector<int16_t>(W * H, 0));
        meadow(0, 0, W - 1, H - 1);
    }

    fmp::Map take() { return std::move(map_); }

    int16_t block(int bg, int fg1 = 0, uint8_t flags = 0) {
        auto key = std::make_tuple(bg, fg1, flags);
        auto it = index_.find(key);
        if (it != index_.end()) return it->second;
        fmp::BlockRec b;
        b.bg = bg;
        b.fg1 = fg1;
        b.flags = flags;
        map_.blocks.push_back(b);
        int16_t n = int16_t(map_.blocks.size() - 1);
        index_[key] = n;
        return n;
    }

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H; }
    int16_t get(int layer, int x, int y) const { return map_.layers[layer][y * W + x]; }
    void put(int layer, int x, int y, int16_t v) {
        if (inside(x, y)) map_.layers[layer][y * W + x] = v;
    }
    const fmp::BlockRec& ground_block(int x, int y) const { return map_.blocks[std::max<int16_t>(get(0, x, y), 0)]; }

    // ---- ground ----
    void ground(int x0, int y0, int x1, int y1, int gfx) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) put(kGroundLayer, x, y, block(gfx));
    }
    // Grass with a little variety.
    void meadow(int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                double u = rng_.unit();
                int g = u < 0.55 ? kGrass1 : u < 0.8 ? kGrass2 : u < 0.88 ? kGrassClover : u < 0.95 ? kGrassTufts : kGrassStones;
                put(kGroundLayer, x, y, block(g));
            }
    }
    void path(int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) put(kGroundLayer, x, y, block(rng_.chance(0.2) ? kDirtPebbles : kDirt));
    }
    void paving(int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) put(kGroundLayer, x, y, block(rng_.chance(0.15) ? kCobbleMoss : kCobble));
    }
    // The ground under a thing that stops the player: the same graphic, solid.
    void make_solid(int x, int y) {
        if (!inside(x, y)) return;
        const fmp::BlockRec& b = ground_block(x, y);
        put(kGroundLayer, x, y, block(b.bg, b.fg1, fmp::kSolidAll));
    }

    // ---- water ----
    void water(int x0, int y0, int x1, int y1, WaterKind kind) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (inside(x, y)) water_[y * W + x] = kind;
    }
    bool wet(int x, int y) const { return !inside(x, y) || water_[y * W + x] != kLand; }
    // Turns the marked water into cells: banks where land touches it, all of them solid,
    // and running or rippling water inside.
    void finish_water() {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                if (!wet(x, y)) continue;
                int n = !wet(x, y - 1), s = !wet(x, y + 1), e = !wet(x + 1, y), w = !wet(x - 1, y);
                int ne = !wet(x + 1, y - 1), nw = !wet(x - 1, y - 1), se = !wet(x + 1, y + 1), sw = !wet(x - 1, y + 1);
                int gfx = 0;
                if ((n && s) || (e && w)) fail("water one cell wide", x, y);
                // A bank covers the corners at its own ends; only the far corner can stray.
                if (n && e) gfx = kShoreNE, ne = nw = se = 0;
                else if (n && w) gfx = kShoreNW, ne = nw = sw = 0;
                else if (s && e) gfx = kShoreSE, ne = se = sw = 0;
                else if (s && w) gfx = kShoreSW, nw = se = sw = 0;
                else if (n) gfx = kShoreN, ne = nw = 0;
                else if (s) gfx = kShoreS, se = sw = 0;
                else if (e) gfx = kShoreE, ne = se = 0;
                else if (w) gfx = kShoreW, nw = sw = 0;
                int corners = ne + nw + se + sw;
                if (gfx && corners) fail("bank with a stray corner", x, y);
                if (!gfx && corners > 1) fail("water between two corners", x, y);
                if (!gfx && corners) gfx = ne ? kShoreInNE : nw ? kShoreInNW : se ? kShoreInSE : kShoreInSW;
                if (gfx) put(kGroundLayer, x, y, block(gfx, 0, fmp::kSolidAll));
                else put(kGroundLayer, x, y, anim_cell(water_anim(x, y)));
            }
    }
    [[noreturn]] static void fail(const char* what, int x, int y) {
        throw std::logic_error(std::string(what) + " at " + std::to_string(x) + "," + std::to_string(y));
    }
    int water_anim(int x, int y) const {
        char k = water_[y * W + x];
        return k == kRiverSouth ? kAnimFlowSouth : k == kRiverEast ? kAnimFlowEast : kAnimRipple;
    }
    // The still graphic of a water or ground cell, for a bridge deck laid over it.
    int still_gfx(int x, int y) const {
        int16_t v = get(kGroundLayer, x, y);
        if (v > 0) return map_.blocks[v].bg;
        int a = water_anim(x, y);
        return a == kAnimFlowSouth ? kFlowS1 : a == kAnimFlowEast ? kFlowE1 : kWater;
    }

    // ---- bridges: the deck on the ground layer, the rails with the bridge flag above ----
    void bridge_h(int row, int west, int east) {
        for (int x = west; x <= east; ++x) {
            bool end_w = x == west, end_e = x == east;
            int deck = end_w ? kDeckHEndW : end_e ? kDeckHEndE : kDeckH;
            int rail = end_w ? kRailHEndW : end_e ? kRailHEndE : kRailH;
            bool water = wet(x, row);
            put(kGroundLayer, x, row, block(still_gfx(x, row), deck, water ? fmp::kSolidAll : 0));
            put(kMiddleLayer, x, row, block(rail, 0, fmp::kBridge | fmp::kSolidTop | fmp::kSolidBottom));
        }
    }
    void bridge_v(int col, int north, int south) {
        for (int y = north; y <= south; ++y) {
            bool end_n = y == north, end_s = y == south;
            int deck = end_n ? kDeckVEndN : end_s ? kDeckVEndS : kDeckV;
            int rail = end_n ? kRailVEndN : end_s ? kRailVEndS : kRailV;
            bool water = wet(col, y);
            put(kGroundLayer, col, y, block(still_gfx(col, y), deck, water ? fmp::kSolidAll : 0));
            put(kMiddleLayer, col, y, block(rail, 0, fmp::kBridge | fmp::kSolidLeft | fmp::kSolidRight));
        }
    }

    // ---- things ----
    void thing(int x, int y, int gfx, bool solid) { put(kMiddleLayer, x, y, block(gfx, 0, solid ? fmp::kSolidAll : 0)); }
    // An animated thing; a solid one stops the player through the ground under it.
    void animated(int x, int y, int anim, bool solid) {
        put(kMiddleLayer, x, y, anim_cell(anim));
        if (solid) make_solid(x, y);
    }
    // A bed of animated flowers on dug earth; the player may walk through it.
    void bed(int x0, int y0, int x1, int y1, int anim) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) put(kGroundLayer, x, y, block(kDirt)), animated(x, y, anim, false);
    }
    bool tree_fits(int x, int trunk_row) const {
        for (int y = trunk_row - 2; y <= trunk_row; ++y)
            for (int i = x; i <= x + 1; ++i) {
                if (!inside(i, y)) {
                    if (y == trunk_row || i >= W || i < 0) return false;
                    continue;
                }
                if (wet(i, y) || get(kMiddleLayer, i, y) || get(kUpperLayer, i, y)) return false;
            }
        return true;
    }
    // Whether a neighbour on the middle layer is animated: such a cell has no block record,
    // so a block beside it would make the movement test look one up.
    bool beside_animation(int x, int y) const {
        static const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& d : dirs)
            if (inside(x + d[0], y + d[1]) && get(kMiddleLayer, x + d[0], y + d[1]) < 0) return true;
        return false;
    }
    // A tree: its crown two cells wide over the figures, its trunk in the row below.
    void tree(int x, int trunk_row, bool autumn) {
        int tl = autumn ? kAutumnTL : kCrownTL;
        put(kUpperLayer, x, trunk_row - 2, block(tl));
        put(kUpperLayer, x + 1, trunk_row - 2, block(tl + 1));
        put(kUpperLayer, x, trunk_row - 1, block(tl + 2));
        put(kUpperLayer, x + 1, trunk_row - 1, block(tl + 3));
        thing(x, trunk_row, kTrunkL, true);
        thing(x + 1, trunk_row, kTrunkR, true);
    }
    // Trees on a loose grid over forest floor, wherever they fit.
    void forest(int x0, int y0, int x1, int y1, double autumn_share) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (!wet(x, y) && get(kMiddleLayer, x, y) == 0) put(kGroundLayer, x, y, block(kForestFloor));
        for (int row = y0 + 2, k = 0; row <= y1; row += 3, ++k)
            for (int x = x0 + (k % 2) * 2; x + 1 <= x1; x += 3 + rng_.range(0, 1))
                if (rng_.chance(0.9) && tree_fits(x, row)) tree(x, row, rng_.chance(autumn_share));
        // Undergrowth in the gaps.
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                if (wet(x, y) || get(kMiddleLayer, x, y) || get(kUpperLayer, x, y) || beside_animation(x, y) ||
                    !rng_.chance(0.1))
                    continue;
                double u = rng_.unit();
                if (u < 0.45) thing(x, y, kTallGrass, false);
                else if (u < 0.75) thing(x, y, kBush, true);
                else if (u < 0.9) thing(x, y, kStump, true);
                else thing(x, y, kRock, true);
            }
    }
    // A house: two rows of roof (upper layer) over a front wall with a door and windows.
    void house(int x, int roof_top, int width, bool blue, int door, int chimney) {
        int tl = blue ? kRoofBlueTL : kRoofRedTL;
        for (int i = 0; i < width; ++i) {
            int col = i == 0 ? 0 : i == width - 1 ? 2 : 1;
            int top = (i == chimney) ? (blue ? kRoofBlueChimney : kRoofRedChimney) : tl + col;
            put(kUpperLayer, x + i, roof_top, block(top));
            put(kUpperLayer, x + i, roof_top + 1, block(tl + 3 + col));
            int front = i == door ? kHouseDoor : (i % 2 == (door + 1) % 2) ? kHouseWindow : kHouseWall;
            thing(x + i, roof_top + 2, front, true);
        }
    }
    void wall_h(int row, int x0, int x1) {
        for (int x = x0; x <= x1; ++x) thing(x, row, kWallFront, true);
    }
    void wall_v(int col, int y0, int y1) {
        for (int y = y0; y <= y1; ++y) thing(col, y, kWallTop, true);
    }
    void fence_box(int x0, int y0, int x1, int y1) {
        for (int x = x0; x <= x1; ++x) thing(x, y0, kFenceH, true), thing(x, y1, kFenceH, true);
        for (int y = y0 + 1; y < y1; ++y) thing(x0, y, kFenceV, true), thing(x1, y, kFenceV, true);
    }

    Rng& rng() { return rng_; }

private:
    fmp::Map map_;
    Rng rng_;
    std::vector<char> water_;
    std::map<std::tuple<int, int, uint8_t>, int16_t> index_;
};

}  // namespace

fmp::Map main_map() {
    Builder b(2401);
    const EastRoute& r = kMainRoute;

    // The village west of the river. The figures stand on the lane (rows 3 and 4); the
    // road along the start row leads east to the bridge.
    b.path(0, 3, 15, 4);
    b.path(16, 3, 20, 7);
    b.path(0, 6, 4, 6);
    b.path(r.bridge_first_col, kStartRow, r.bridge_first_col, kStartRow);
    b.paving(4, 5, 15, 9);
    b.house(1, 0, 4, false, 2, 1);
    b.house(14, 0, 5, true, 2, 3);
    b.tree(6, 4, false);              // its crown hides some of the figures
    b.house(9, 2, 4, false, 1, 99);   // and so does this roof
    b.animated(5, 2, kAnimLantern, true);
    b.thing(8, 2, kFlowers, false);
    b.thing(13, 2, kFlowers, false);
    b.thing(19, 2, kTallGrass, false);
    b.thing(4, 4, kBarrel, true);
    b.thing(5, 4, kCrate, true);
    b.thing(14, 4, kSign, true);
    b.animated(9, 7, kAnimFountain, true);
    b.animated(4, 5, kAnimLantern, true);
    b.animated(15, 9, kAnimLantern, true);
    b.thing(4, 9, kBarrel, true);
    b.thing(12, 9, kCrate, true);

    // Houses south of the square, a path down to the lake and a fenced flower garden.
    b.path(7, 10, 7, 31);
    b.path(1, 14, 14, 14);
    b.house(2, 11, 4, true, 1, 2);
    b.house(9, 11, 5, false, 2, 3);
    b.fence_box(15, 11, 19, 14);
    b.bed(16, 12, 18, 13, kAnimSway);

    // Meadow with trees between the village and the lake.
    b.tree(1, 18, false);
    b.tree(4, 21, true);
    b.tree(10, 18, false);
    b.tree(14, 22, false);
    b.tree(17, 19, true);
    b.tree(1, 26, false);
    b.tree(19, 26, false);
    b.thing(9, 23, kBush, true);
    b.thing(12, 25, kBush, true);
    b.thing(17, 24, kRock, true);
    b.thing(10, 21, kStump, true);
    b.thing(3, 16, kTallGrass, false);
    b.thing(15, 17, kTallGrass, false);
    b.thing(20, 15, kBush, true);
    b.thing(20, 10, kTallGrass, false);

    // East bank: a path from the bridge along the garden wall to the second bridge.
    b.path(r.bridge_last_col, kStartRow, 30, kStartRow);
    b.path(30, 7, 30, 23);
    b.path(31, 23, 44, 23);
    b.path(42, 21, 42, 22);
    b.path(44, 24, 44, 25);

    // The river: south from the top edge, then east to the right edge. A lake with a bay.
    b.water(22, 0, 25, 30, kRiverSouth);
    b.water(22, 27, W - 1, 30, kRiverEast);
    b.water(4, 32, 16, 41, kStill);
    b.water(8, 30, 12, 31, kStill);
    b.water(2, 35, 3, 39, kStill);
    b.water(10, 42, 14, 43, kStill);
    b.finish_water();
    b.bridge_h(kStartRow, r.bridge_first_col, r.bridge_last_col);
    b.bridge_v(44, 26, 31);

    // Around the lake: reeds, a glinting crystal and trees.
    b.thing(3, 34, kTallGrass, false);
    b.thing(17, 37, kTallGrass, false);
    b.thing(13, 29, kTallGrass, false);
    b.animated(19, 36, kAnimCrystal, true);
    b.thing(19, 35, kRock, true);
    b.tree(0, 31, true);
    b.tree(19, 33, false);
    b.tree(1, 46, false);
    b.tree(12, 46, true);
    b.tree(18, 42, false);
    b.thing(8, 45, kBush, true);
    b.thing(20, 46, kRock, true);

    // East bank: trees and bushes by the path from the bridge along the garden wall.
    b.tree(27, 2, false);
    b.tree(29, 2, true);
    b.tree(26, 12, false);
    b.tree(26, 18, true);
    b.thing(28, 9, kBush, true);
    b.thing(27, 21, kBush, true);
    b.thing(28, 15, kRock, true);
    b.thing(31, 8, kSign, true);

    // The walled garden; its west wall is what stops the player on the start row.
    b.wall_h(2, r.wall_col, 52);
    b.wall_v(r.wall_col, 3, 19);
    b.wall_v(52, 3, 19);
    b.wall_h(20, r.wall_col, 39);
    b.wall_h(20, 45, 52);
    b.thing(40, 20, kWallPillar, true);
    b.thing(44, 20, kWallPillar, true);
    b.animated(40, 21, kAnimTorch, true);
    b.animated(44, 21, kAnimTorch, true);
    b.path(33, 11, 51, 11);
    b.path(42, 3, 42, 19);
    b.paving(41, 10, 43, 12);
    b.animated(42, 11, kAnimFountain, true);
    b.bed(36, 5, 39, 7, kAnimBloom);
    b.bed(45, 15, 48, 17, kAnimBloom);
    b.bed(45, 5, 48, 7, kAnimSway);
    b.bed(36, 15, 39, 17, kAnimSway);
    b.animated(40, 9, kAnimLantern, true);
    b.animated(44, 13, kAnimLantern, true);
    b.tree(33, 5, true);
    b.tree(50, 5, true);
    b.tree(33, 19, false);
    b.tree(50, 19, false);
    b.thing(33, 9, kBush, true);
    b.thing(51, 13, kBush, true);

    // North-east woods, and the meadow between the garden and the river.
    b.forest(54, 0, W - 1, 25, 0.3);
    b.tree(35, 1, false);
    b.tree(46, 1, false);
    b.tree(34, 26, true);
    b.tree(49, 26, false);
    b.thing(38, 25, kRock, true);
    b.thing(43, 25, kSign, true);
    b.thing(56, 26, kBush, true);

    // South of the river: fenced fields, woods and a clearing with a crystal.
    b.path(44, 32, 44, 40);
    b.path(30, 40, 43, 40);
    b.path(45, 40, 58, 40);
    b.fence_box(46, 32, 58, 39);
    b.ground(47, 33, 57, 38, kField);
    b.animated(32, 44, kAnimCrystal, true);
    b.thing(31, 44, kRock, true);
    b.forest(23, 32, 42, 38, 0.4);
    b.forest(23, 42, 63, 47, 0.25);
    b.forest(60, 31, 63, 39, 0.2);
    return b.take();
}

fmp::Map early_map() {
    Builder b(1907);
    const EastRoute& r = kEarlyRoute;

    // A street where the figures stand, houses on both sides, a road east to the bridge.
    b.paving(0, 3, 20, 4);
    b.path(16, 5, 20, 7);
    b.path(0, 6, 15, 6);
    b.path(r.bridge_first_col, kStartRow, r.bridge_first_col, kStartRow);
    b.house(0, 0, 4, true, 1, 2);
    b.house(7, 2, 4, false, 2, 0);     // its roof hides some figures
    b.tree(12, 4, true);               // and so does this crown
    b.house(15, 0, 4, false, 1, 3);
    b.animated(5, 2, kAnimLantern, true);
    b.animated(19, 2, kAnimLantern, true);
    b.thing(4, 4, kCrate, true);
    b.thing(5, 4, kBarrel, true);
    b.thing(14, 4, kBarrel, true);
    b.thing(11, 2, kFlowers, false);
    b.house(2, 8, 5, false, 2, 1);
    b.house(10, 8, 4, true, 1, 99);
    b.path(0, 11, 20, 11);
    b.fence_box(15, 13, 20, 16);
    b.bed(16, 14, 19, 15, kAnimBloom);

    // East of the river: a road to the keep's wall and round it to its gate.
    b.path(r.bridge_last_col, kStartRow, r.wall_col - 1, kStartRow);
    b.path(27, 7, 27, 18);
    b.path(27, 18, 37, 18);

    // The river runs south through the whole map, a stream joins it from the lake; a second
    // bridge further down.
    b.water(r.water_first_col, 0, r.water_last_col, H - 1, kRiverSouth);
    b.water(2, 30, 15, 42, kStill);
    b.water(5, 28, 10, 29, kStill);
    b.water(16, 33, r.water_first_col - 1, 35, kRiverEast);  // a stream from the lake
    b.finish_water();
    b.bridge_h(kStartRow, r.bridge_first_col, r.bridge_last_col);
    b.bridge_h(36, 21, 25);

    // The keep east of the river: its west wall stops the player on the start row.
    b.wall_h(1, r.wall_col, 46);
    b.wall_v(r.wall_col, 2, 15);
    b.wall_v(46, 2, 15);
    b.wall_h(16, r.wall_col, 35);
    b.wall_h(16, 39, 46);
    b.thing(36, 16, kWallPillar, true);
    b.thing(38, 16, kWallPillar, true);
    b.animated(36, 17, kAnimTorch, true);
    b.animated(38, 17, kAnimTorch, true);
    b.paving(30, 2, 45, 15);
    b.path(37, 16, 37, 17);
    b.animated(37, 8, kAnimFountain, true);
    b.animated(33, 4, kAnimTorch, true);
    b.animated(42, 4, kAnimTorch, true);
    b.animated(33, 12, kAnimLantern, true);
    b.animated(42, 12, kAnimLantern, true);
    b.bed(31, 6, 32, 10, kAnimSway);
    b.bed(43, 6, 44, 10, kAnimSway);
    b.thing(31, 14, kBarrel, true);
    b.thing(44, 14, kCrate, true);
    b.thing(44, 2, kBarrel, true);
    b.tree(26, 2, false);
    b.tree(25, 11, true);

    // Around: woods to the east and south, a lake to the south-west with a crystal.
    b.forest(48, 0, W - 1, 20, 0.35);
    b.forest(27, 22, W - 1, 34, 0.2);
    b.forest(27, 38, W - 1, H - 1, 0.3);
    b.forest(0, 44, 20, H - 1, 0.1);
    b.animated(18, 26, kAnimCrystal, true);
    b.thing(17, 26, kRock, true);
    b.tree(1, 20, false);
    b.tree(6, 22, true);
    b.tree(12, 19, false);
    b.tree(17, 22, false);
    b.thing(3, 25, kBush, true);
    b.thing(9, 17, kTallGrass, false);
    b.thing(14, 25, kStump, true);
    return b.take();
}

}  // namespace demo
