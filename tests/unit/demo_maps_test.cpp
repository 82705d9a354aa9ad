/*
 * Checks the two demo maps from demo::main_map and demo::early_map; a parameterized suite runs
 * every test once per entry of kMaps. The helpers read an fmp::Map directly: cell indexes a layer
 * row by row, step_blocked applies the movement rule between neighbouring cells, and is_water,
 * has_bridge and open_on_every_layer classify cells. The tests check header and record consistency
 * and where the start and the figures stand. They check that walking right from the start crosses
 * the bridge and stops at the wall given by the map's EastRoute, flood-fill every reachable cell,
 * and load fmp::write_map output back into the model's globals with load_fmp_map.
 */
#include <gtest/gtest.h>

#include <queue>
#include <set>
#include <vector>

#include "demo_maps.h"
#include "fmp.h"
#include "support/temp_dir.h"
#include "tileset.h"

namespace {

using demo::kCell;

struct MapCase {
    const char* name;
    // The builder the fixture calls for a fresh map; route holds the columns the walking tests
    // expect along the start row.
    fmp::Map (*build)();
    demo::EastRoute route;
};

const MapCase kMaps[] = {{"main", demo::main_map, demo::kMainRoute}, {"early", demo::early_map, demo::kEarlyRoute}};

// Gives the instantiated tests the suffixes main and early; PrintTo makes gtest print a parameter
// by its name.
std::string case_name(const ::testing::TestParamInfo<MapCase>& info) { return info.param.name; }
void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

// Cells are stored row by row at y * width + x; a positive value names a block record, a negative
// value v names animation -v - 1, and 0 names the empty record 0.
int16_t cell(const fmp::Map& m, int layer, int x, int y) { return m.layers[layer][y * m.header.width + x]; }

// The movement rule between two neighbouring cells, read from the map's own cells: layers
// from the top; the side flags of the left and entered blocks (the left one first); a
// bridge on the entered block, on a layer whose sides let the step through, frees it.
// `needs_anim_flags` is set when the rule would have to read the flags of an animated
// cell, which has no block record.
bool step_blocked(const fmp::Map& m, int ox, int oy, int nx, int ny, bool& needs_anim_flags) {
    int dx = nx - ox, dy = ny - oy;
    // Stepping right tests the SolidRight side of the left cell and the SolidLeft side of the
    // entered cell; the other three directions pair their sides the same way.
    uint8_t out = dx > 0 ? fmp::kSolidRight : dx < 0 ? fmp::kSolidLeft : dy > 0 ? fmp::kSolidBottom : fmp::kSolidTop;
    uint8_t in = dx > 0 ? fmp::kSolidLeft : dx < 0 ? fmp::kSolidRight : dy > 0 ? fmp::kSolidTop : fmp::kSolidBottom;
    auto flag = [&](int16_t v, uint8_t bit) {
        // An animated cell has no block record, so its flags read as unset and the caller is told
        // through needs_anim_flags.
        if (v < 0) {
            needs_anim_flags = true;
            return false;
        }
        return (m.blocks[v].flags & bit) != 0;
    };
    bool collide = false;
    for (int l = int(m.layers.size()) - 1; l >= 0; --l) {
        int16_t o = cell(m, l, ox, oy), d = cell(m, l, nx, ny);
        // A layer is skipped when neither cell holds a value above 0; for two empty cells this
        // changes nothing, since record 0 has no flags, but two animated cells are skipped without
        // setting needs_anim_flags.
        if (o <= 0 && d <= 0) continue;
        // The left cell is tested first; if it blocks, the entered cell's flags are not read on
        // that layer. A bridge on a layer that lets the step through returns free at once and
        // discards any block found on a higher layer: a wall on layer 2 above a bridge on layer 1
        // still lets the step through.
        if (flag(o, out) || flag(d, in)) collide = true;
        else if (flag(d, fmp::kBridge)) return false;
    }
    // With no bridge reached, one blocking layer is enough to stop the step.
    return collide;
}

bool is_water_graphic(int g) { return g >= tiles::kWater && g <= tiles::kShoreInSW; }

// Water on the ground layer: a block drawn as water, or an animation of water frames.
bool is_water(const fmp::Map& m, int x, int y) {
    int16_t v = cell(m, demo::kGroundLayer, x, y);
    // An empty cell passes graphic 0; an animated cell is judged by its first frame only.
    return is_water_graphic(v > 0 ? m.blocks[v].bg : v < 0 ? m.anims[-v - 1].frames.front() : 0);
}

bool has_bridge(const fmp::Map& m, int x, int y) {
    for (size_t l = 0; l < m.layers.size(); ++l) {
        int16_t v = cell(m, int(l), x, y);
        if (v > 0 && (m.blocks[v].flags & fmp::kBridge)) return true;
    }
    return false;
}

bool open_on_every_layer(const fmp::Map& m, int x, int y) {
    for (size_t l = 0; l < m.layers.size(); ++l) {
        int16_t v = cell(m, int(l), x, y);
        // Record 0 has no flags, so empty cells pass; any animated cell or any solid side fails.
        if (v < 0 || (m.blocks[v].flags & fmp::kSolidAll)) return false;
    }
    return true;
}

class DemoMapTest : public ::testing::TestWithParam<MapCase> {
protected:
    // Each test builds its own copy of the map, so the no_bridge changes and the loads cannot leak
    // into other tests.
    DemoMapTest() : map(GetParam().build()), route(GetParam().route) {}
    fmp::Map map;
    demo::EastRoute route;
};

TEST_P(DemoMapTest, HeaderLayersAndRecordsAreConsistent) {
    const fmp::Header& h = map.header;
    EXPECT_GE(h.width, 64);
    EXPECT_GE(h.height, 48);
    EXPECT_EQ(h.blockwidth, kCell);
    EXPECT_EQ(h.blockheight, kCell);
    EXPECT_EQ(h.verhigh, 1);
    EXPECT_EQ(h.verlow, 0);
    EXPECT_EQ(h.lsb, 1);
    EXPECT_EQ((std::vector<int>{h.ckeyr, h.ckeyg, h.ckeyb}), (std::vector<int>{255, 0, 255}));
    ASSERT_GE(map.layers.size(), 3u);
    // Every layer holds exactly one value per cell.
    for (const auto& layer : map.layers) ASSERT_EQ(layer.size(), size_t(h.width) * h.height);

    // Record 0 is what empty cells read: nothing drawn, no flags.
    const fmp::BlockRec& empty = map.blocks.at(0);
    EXPECT_EQ(empty.bg | empty.fg1 | empty.fg2 | empty.fg3, 0);
    EXPECT_EQ(empty.flags, 0);
    for (size_t i = 1; i < map.blocks.size(); ++i) {
        const fmp::BlockRec& b = map.blocks[i];
        // A block must draw a background within the tileset; its foregrounds may be 0 for none.
        EXPECT_TRUE(b.bg >= 1 && b.bg <= tiles::kGraphicCount) << "block " << i;
        for (int fg : {b.fg1, b.fg2, b.fg3}) EXPECT_TRUE(fg >= 0 && fg <= tiles::kGraphicCount) << "block " << i;
    }

    std::set<int> types;
    for (const fmp::AnimRec& a : map.anims) {
        types.insert(a.type);
        EXPECT_FALSE(a.frames.empty());
        for (int f : a.frames) EXPECT_TRUE(f >= 1 && f <= tiles::kGraphicCount) << "frame " << f;
    }
    // All eight animation types, 1 to 8, must appear in each map.
    EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    // Every cell names a block record or an animation, and every animation is shown.
    std::set<int> shown;
    for (const auto& layer : map.layers)
        for (int16_t v : layer) {
            // A cell value must be a valid record index or an animation from -1 down to minus the
            // animation count.
            ASSERT_LT(v, int(map.blocks.size()));
            ASSERT_GE(v, -int(map.anims.size()));
            if (v < 0) shown.insert(-v - 1);
        }
    EXPECT_EQ(shown.size(), map.anims.size());
}

TEST_P(DemoMapTest, StartAndFiguresStandOnOpenGroundSomeBehindCrownsAndRoofs) {
    EXPECT_TRUE(open_on_every_layer(map, demo::kStartCol, demo::kStartRow));
    EXPECT_EQ(cell(map, demo::kMiddleLayer, demo::kStartCol, demo::kStartRow), 0);
    int hidden = 0;
    for (int i = 0; i < demo::kFigureCount; ++i) {
        // Figure positions are in pixels; dividing by kCell gives the cell the figure stands on.
        int x = demo::figure_x(i) / kCell, y = demo::figure_y(i) / kCell;
        EXPECT_TRUE(open_on_every_layer(map, x, y)) << "figure " << i;
        // Nothing of the middle layer in the figure's own cell, which would be drawn over it.
        EXPECT_EQ(cell(map, demo::kMiddleLayer, x, y), 0) << "figure " << i;
        if (cell(map, demo::kUpperLayer, x, y) != 0) ++hidden;
    }
    EXPECT_GT(hidden, 0);
    // Some figures, but fewer than half, stand under a cell of the upper layer.
    EXPECT_LT(hidden, demo::kFigureCount / 2);
}

TEST_P(DemoMapTest, WalkingRightCrossesTheBridgeAndStopsAtTheWall) {
    const int row = demo::kStartRow;
    ASSERT_LT(demo::kStartCol, route.bridge_first_col);
    // The wall must lie at most 20 columns east of the start.
    ASSERT_LE(route.wall_col - demo::kStartCol, 20);
    for (int x = route.bridge_first_col; x <= route.bridge_last_col; ++x) EXPECT_TRUE(has_bridge(map, x, row)) << x;
    for (int x = route.water_first_col; x <= route.water_last_col; ++x) EXPECT_TRUE(is_water(map, x, row)) << x;
    EXPECT_FALSE(is_water(map, route.bridge_first_col, row));
    EXPECT_FALSE(is_water(map, route.bridge_last_col, row));
    // The bridge reaches one column past the water on each bank.
    EXPECT_EQ(route.water_first_col, route.bridge_first_col + 1);
    EXPECT_EQ(route.water_last_col, route.bridge_last_col - 1);

    bool anim = false;
    int x = demo::kStartCol;
    while (x + 1 < map.header.width && !step_blocked(map, x, row, x + 1, row, anim)) ++x;
    // x ends on the last free cell, so the next column is the wall.
    EXPECT_EQ(x + 1, route.wall_col);
    EXPECT_EQ(route.stop_x(), route.wall_x() - 1);
    EXPECT_FALSE(anim);

    // Without the bridge flags the river stops the player on its bank.
    fmp::Map no_bridge = map;
    // Clears the bridge flag in a copy only; the fixture's map keeps it for the later checks.
    for (auto& b : no_bridge.blocks) b.flags &= uint8_t(~fmp::kBridge);
    EXPECT_TRUE(step_blocked(no_bridge, route.bridge_first_col, row, route.water_first_col, row, anim));

    // Left and up from the start, the first steps are free.
    EXPECT_FALSE(step_blocked(map, demo::kStartCol, row, (demo::kStartX - 20) / kCell, row, anim));
    EXPECT_FALSE(step_blocked(map, demo::kStartCol, row, demo::kStartCol, (demo::kStartY - 20) / kCell, anim));
}

TEST_P(DemoMapTest, EverywhereThePlayerCanWalkKeepsOutOfWaterAndNeverNeedsAnAnimatedCellsFlags) {
    const int w = map.header.width, h = map.header.height;
    // seen marks cell (x, y) at y * w + x, as the layers do.
    std::vector<char> seen(w * h, 0);
    std::queue<std::pair<int, int>> todo;
    todo.push({demo::kStartCol, demo::kStartRow});
    seen[demo::kStartRow * w + demo::kStartCol] = 1;
    int reached = 0;
    while (!todo.empty()) {
        auto [x, y] = todo.front();
        todo.pop();
        ++reached;
        // A walkable cell may lie on water only where a bridge crosses it.
        EXPECT_TRUE(!is_water(map, x, y) || has_bridge(map, x, y)) << "in the water at " << x << "," << y;
        static const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& d : dirs) {
            int nx = x + d[0], ny = y + d[1];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            bool anim = false;
            bool blocked = step_blocked(map, x, y, nx, ny, anim);
            EXPECT_FALSE(anim) << "step " << x << "," << y << " to " << nx << "," << ny;
            // Each cell is queued once, the first time a free step reaches it.
            if (!blocked && !seen[ny * w + nx]) seen[ny * w + nx] = 1, todo.push({nx, ny});
        }
    }
    // Both banks and the land beyond the wall are part of the walkable world.
    EXPECT_GT(reached, w * h / 2);
    // The cell just past the bridge's east end and the cell just past the wall must both have been
    // reached.
    EXPECT_TRUE(seen[demo::kStartRow * w + route.bridge_last_col + 1]);
    EXPECT_TRUE(seen[demo::kStartRow * w + route.wall_col + 1]);
}

TEST_P(DemoMapTest, TheWrittenFileLoadsIntoTheMapModel) {
    TempDir dir;
    // The map is written to a file in a temporary directory that TempDir removes at the end of the
    // test.
    std::string path = dir.write("map.fmp", fmp::write_map(map));
    reset_map_model();
    load_fmp_map(RuntimeString(path), mapheader, blockdata, anidata, mapdata);
    EXPECT_EQ(mapheader.mapwidth, map.header.width);
    EXPECT_EQ(mapheader.mapheight, map.header.height);
    ASSERT_EQ(mapheader.numlayers, int(map.layers.size()));
    ASSERT_EQ(block_array_bound(blockdata, 0), int(map.blocks.size()));
    ASSERT_EQ(anim_array_bound(anidata, 0), int(map.anims.size()) + 1);  // and the end record
    for (size_t k = 0; k < map.anims.size(); ++k) {
        EXPECT_EQ(anidata(int64_t(k)).antype, map.anims[k].type);
        // blocks(0) is the animation's first frame in the loaded record.
        EXPECT_EQ(anidata(int64_t(k)).blocks(0), map.anims[k].frames.front());
    }
    for (size_t l = 0; l < map.layers.size(); ++l)
        for (int y = 0; y < map.header.height; ++y)
            for (int x = 0; x < map.header.width; ++x)
                ASSERT_EQ(mapdata(x, y, int64_t(l)), cell(map, int(l), x, y)) << x << "," << y << " layer " << l;
    // Resets the globals again after the load, so the loaded map is not left in them.
    reset_map_model();
}

INSTANTIATE_TEST_SUITE_P(Maps, DemoMapTest, ::testing::ValuesIn(kMaps), case_name);

TEST(DemoMaps, TheTwoMapsDiffer) { EXPECT_NE(demo::main_map().layers, demo::early_map().layers); }

}  // namespace
