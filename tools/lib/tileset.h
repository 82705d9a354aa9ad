// The world's tileset: graphic numbers (1-based, graphic n is tile n - 1 counted row by
// row) and the drawing of "media/tilesets/Basis_test.png".
#pragma once

#include "png_writer.h"

namespace tiles {

constexpr int kTileSize = 32;
constexpr int kTilesPerRow = 16;

enum Gfx : int {
    kNone = 0,
    // Ground.
    kGrass1, kGrass2, kGrassClover, kGrassTufts, kGrassStones, kForestFloor,
    kDirt, kDirtPebbles, kCobble, kCobbleMoss, kSand, kField,
    // Water: still water, ripples, a river running south and one running east.
    kWater, kRipple1, kRipple2, kRipple3, kRipple4,
    kFlowS1, kFlowS2, kFlowS3, kFlowS4,
    kFlowE1, kFlowE2, kFlowE3, kFlowE4,
    // Water cells with a grassy bank on the named side(s); "In" ones only at a corner.
    kShoreN, kShoreS, kShoreE, kShoreW, kShoreNE, kShoreNW, kShoreSE, kShoreSW,
    kShoreInNE, kShoreInNW, kShoreInSE, kShoreInSW,
    // Bridges: the deck with its far rail (over water or ground) and the near rails.
    kDeckH, kDeckHEndW, kDeckHEndE, kDeckV, kDeckVEndN, kDeckVEndS,
    kRailH, kRailHEndW, kRailHEndE, kRailV, kRailVEndN, kRailVEndS,
    // Stone walls: front face, top of a north-south run, gate pillar.
    kWallFront, kWallTop, kWallPillar,
    // Houses: walls and roofs (upper layer).
    kHouseWall, kHouseWindow, kHouseDoor,
    kRoofRedTL, kRoofRedT, kRoofRedTR, kRoofRedBL, kRoofRedB, kRoofRedBR, kRoofRedChimney,
    kRoofBlueTL, kRoofBlueT, kRoofBlueTR, kRoofBlueBL, kRoofBlueB, kRoofBlueBR, kRoofBlueChimney,
    // Trees: a 2 x 2 crown (upper layer) over a trunk of two cells.
    kCrownTL, kCrownTR, kCrownBL, kCrownBR,
    kAutumnTL, kAutumnTR, kAutumnBL, kAutumnBR,
    kTrunkL, kTrunkR,
    // Things standing on the ground.
    kBush, kRock, kBarrel, kCrate, kSign, kFenceH, kFenceV, kFlowers, kTallGrass, kStump,
    // Animation frames.
    kCrystal1, kCrystal2, kCrystal3, kCrystal4,
    kBloom1, kBloom2, kBloom3,
    kTorch1, kTorch2, kTorch3,
    kLantern1, kLantern2, kLantern3,
    kFountain1, kFountain2, kFountain3, kFountain4,
    kSway1, kSway2, kSway3,
    kGfxEnd  // one past the last graphic
};

constexpr int kGraphicCount = kGfxEnd - 1;

// Graphics drawn on the colour key, meant for the layers above the ground.
bool is_keyed(int gfx);

// The whole tileset image: kTilesPerRow tiles a row, as many rows as needed.
RgbaImage draw_tileset();

}  // namespace tiles
