// The demo maps of the two deliverables, built in memory: "media/maps/test2b.fmp" for
// tarnel_loader and "media/maps/test2.fmp" for tarnel_loader_early. Both are drawn with
// the tileset of tileset.h and fit the viewer's player start and its forty figures.
#pragma once

#include "fmp_writer.h"

namespace demo {

constexpr int kCell = 32;
constexpr int kMapWidth = 64;
constexpr int kMapHeight = 48;

// The viewer's player start, and the cell it stands in.
constexpr int kStartX = 560;
constexpr int kStartY = 211;
constexpr int kStartCol = kStartX / kCell;  // 17
constexpr int kStartRow = kStartY / kCell;  // 6

// The viewer's forty figures stand at (i * 16 + 32, i + 96), i = 0..39.
constexpr int kFigureCount = 40;
constexpr int figure_x(int i) { return i * 16 + 32; }
constexpr int figure_y(int i) { return i + 96; }

// What walking right from the start meets along the start row: open ground, a bridge over
// a river whose end blocks stand on the banks, open ground again, then a wall.
struct EastRoute {
    int bridge_first_col;  // west end of the bridge, on the bank
    int water_first_col;   // first water cell under the bridge
    int water_last_col;    // last water cell under the bridge
    int bridge_last_col;   // east end of the bridge, on the bank
    int wall_col;          // the first cell that stops the player

    constexpr int bridge_first_x() const { return bridge_first_col * kCell; }
    constexpr int bridge_last_x() const { return (bridge_last_col + 1) * kCell - 1; }
    constexpr int wall_x() const { return wall_col * kCell; }
    // The furthest x the player reaches walking right: the last pixel before the wall.
    constexpr int stop_x() const { return wall_col * kCell - 1; }
};

constexpr EastRoute kMainRoute{21, 22, 25, 26, 32};
constexpr EastRoute kEarlyRoute{21, 22, 24, 25, 29};

// Layers: ground and water; the things among the figures; tree crowns and roofs over them.
enum Layer { kGroundLayer, kMiddleLayer, kUpperLayer, kLayerCount };

// The animations of both maps; a cell value -(k + 1) shows animation k.
enum AnimIndex {
    kAnimRipple,    // type 1: still water
    kAnimFlowSouth, // type 2: a river running south
    kAnimFlowEast,  // type 1: a river running east
    kAnimCrystal,   // type 3: a glint, once
    kAnimBloom,     // type 4: flowers opening, then staying open
    kAnimTorch,     // type 5: torch flames
    kAnimLantern,   // type 6: lantern glow
    kAnimFountain,  // type 7: a fountain
    kAnimSway,      // type 8: flowers in the wind
    kAnimCount
};

// The value a cell holds to show animation k.
constexpr int16_t anim_cell(int k) { return int16_t(-(k + 1)); }

fmp::Map main_map();   // test2b.fmp
fmp::Map early_map();  // test2.fmp

}  // namespace demo
