/*
 * Checks the images drawn at run time: the tileset, the guy sprite sheet and the font. Each test
 * renders one image and checks its size against the header constants. It then walks each cell
 * pixel by pixel, reading 32-bit colours whose low byte is alpha and comparing them with
 * kKeyColour. tile_pixels turns one graphic into a string so the animation test can compare two
 * frames with a single equality check.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "demo_maps.h"
#include "paint.h"
#include "sprites.h"
#include "tileset.h"

namespace {

using tiles::kTileSize;

// The pixels of one graphic of the tileset, as a string of 0xRRGGBBAA values.
std::string tile_pixels(const RgbaImage& set, int gfx) {
    std::string s;
    // Graphic numbers start at 1, so f is the 0-based slot. If kTilesPerRow were 8 and tiles 16
    // pixels, graphic 10 would be slot 9, column 1, row 1, with its origin at (16, 16).
    int f = gfx - 1, ox = (f % tiles::kTilesPerRow) * kTileSize, oy = (f / tiles::kTilesPerRow) * kTileSize;
    for (int y = 0; y < kTileSize; ++y)
        for (int x = 0; x < kTileSize; ++x) s += std::to_string(set.get(ox + x, oy + y)) + ",";
    return s;
}

TEST(Tileset, GraphicsAreDrawnOpaqueOrAroundTheColourKey) {
    RgbaImage set = tiles::draw_tileset();
    ASSERT_EQ(set.width, tiles::kTilesPerRow * kTileSize);
    ASSERT_EQ(set.height % kTileSize, 0);
    // The sheet only has to hold at least kGraphicCount slots; slots past the last graphic are
    // never checked.
    ASSERT_GE(set.height / kTileSize * tiles::kTilesPerRow, tiles::kGraphicCount);
    for (int g = 1; g <= tiles::kGraphicCount; ++g) {
        int f = g - 1, ox = (f % tiles::kTilesPerRow) * kTileSize, oy = (f / tiles::kTilesPerRow) * kTileSize;
        int key = 0;
        for (int y = 0; y < kTileSize; ++y)
            for (int x = 0; x < kTileSize; ++x) {
                uint32_t c = set.get(ox + x, oy + y);
                ASSERT_EQ(c & 0xFF, 0xFFu) << "graphic " << g << " is not opaque";
                // Keyed graphics must contain some key pixels and more than 30 drawn ones; unkeyed
                // graphics must contain none.
                key += c == kKeyColour;
            }
        if (tiles::is_keyed(g)) {
            EXPECT_GT(key, 0) << "graphic " << g;
            EXPECT_GT(kTileSize * kTileSize - key, 30) << "graphic " << g << " is almost empty";
        } else {
            EXPECT_EQ(key, 0) << "graphic " << g;
        }
    }
}

TEST(Tileset, EveryAnimationMovesFromFrameToFrame) {
    RgbaImage set = tiles::draw_tileset();
    for (const fmp::AnimRec& a : demo::main_map().anims)
        for (size_t i = 1; i < a.frames.size(); ++i)
            EXPECT_NE(tile_pixels(set, a.frames[i - 1]), tile_pixels(set, a.frames[i])) << "frame " << a.frames[i];
}

TEST(Guy, EachFrameIsAFigureStandingOnItsFootPointOverTheKey) {
    RgbaImage guy = draw_guy();
    ASSERT_EQ(guy.width, kGuyWidth * kGuyFrames);
    ASSERT_EQ(guy.height, kGuyHeight);
    for (int f = 0; f < kGuyFrames; ++f) {
        int drawn = 0, lowest = -1;
        double sum_x = 0;
        for (int y = 0; y < kGuyHeight; ++y)
            for (int x = 0; x < kGuyWidth; ++x)
                if (guy.get(f * kGuyWidth + x, y) != kKeyColour) ++drawn, sum_x += x + 0.5, lowest = y;
        // Both top corners of each frame must stay key colour, so no frame is filled edge to edge.
        EXPECT_EQ(guy.get(f * kGuyWidth, 0), kKeyColour);
        EXPECT_EQ(guy.get(f * kGuyWidth + kGuyWidth - 1, 0), kKeyColour);
        // More than a third of each frame's area must be drawn.
        EXPECT_GT(drawn, kGuyWidth * kGuyHeight / 3) << "frame " << f;
        // Centred on the anchor x 8 and reaching down to the foot line at y 27.
        EXPECT_NEAR(sum_x / drawn, 8.0, 1.0) << "frame " << f;
        // The figure must reach one of the frame's two bottom rows.
        EXPECT_GE(lowest, kGuyHeight - 2) << "frame " << f;
    }
}

TEST(Font, PrintableGlyphsAreDistinctWhiteShapesOnBlack) {
    RgbaImage font = draw_font();
    ASSERT_EQ(font.width, 16 * kGlyphCell);
    ASSERT_EQ(font.height, 16 * kGlyphCell);
    const uint32_t black = rgb(0, 0, 0), white = rgb(255, 255, 255);
    std::set<std::string> shapes;
    for (int code = 0; code < 256; ++code) {
        std::string shape;
        int lit = 0;
        for (int y = 0; y < kGlyphCell; ++y)
            for (int x = 0; x < kGlyphCell; ++x) {
                uint32_t c = font.get((code % 16) * kGlyphCell + x, (code / 16) * kGlyphCell + y);
                // Every font pixel must be pure black or pure white; any other colour ends the
                // test at once.
                ASSERT_TRUE(c == black || c == white) << "code " << code;
                shape += c == white ? '#' : '.';
                lit += c == white;
            }
        // Codes 0 to 32 (control codes and space) must be blank, and every higher code needs at
        // least one lit pixel.
        if (code <= 32) EXPECT_EQ(lit, 0) << "code " << code;
        else EXPECT_GT(lit, 0) << "code " << code;
        // Uniqueness is only checked for printable ASCII 33 to 126, so codes from 127 up may share
        // shapes.
        if (code > 32 && code < 127) {
            EXPECT_TRUE(shapes.insert(shape).second) << "code " << code << " repeats a glyph";
        }
    }
}

}  // namespace
