// Renders a demo map the way the viewer layers it, for looking at the world:
//   map_preview OUT.png [early]
// Layers from the bottom up, the figures and the player drawn during layer 1's pass before
// the layer-1 tiles of their row, animations on their first frame.
#include <cstdio>
#include <cstring>

#include "demo_maps.h"
#include "paint.h"
#include "png_writer.h"
#include "sprites.h"
#include "tileset.h"

namespace {

// Graphic numbers are 1-based and count tiles row by row, so gfx 18 gives f = 17, sx = (17 % 16) *
// 32 = 32 and sy = (17 / 16) * 32 = 32: the second tile of the second row. Pixels in the key
// colour are skipped, so lower layers show through, and gfx 0 or below draws nothing.
void draw_graphic(RgbaImage& out, const RgbaImage& set, int gfx, int x0, int y0) {
    if (gfx < 1) return;
    int f = gfx - 1, sx = (f % tiles::kTilesPerRow) * tiles::kTileSize, sy = (f / tiles::kTilesPerRow) * tiles::kTileSize;
    for (int y = 0; y < tiles::kTileSize; ++y)
        for (int x = 0; x < tiles::kTileSize; ++x) {
            uint32_t c = set.get(sx + x, sy + y);
            if (c != kKeyColour) out.set(x0 + x, y0 + y, c);
        }
}

// (x, y) is the figure's anchor: the sprite's top-left goes 8 pixels left of it and 27 pixels
// above it.
void draw_figure(RgbaImage& out, const RgbaImage& guy, int x, int y) {
    for (int j = 0; j < kGuyHeight; ++j)
        for (int i = 0; i < kGuyWidth; ++i) {
            uint32_t c = guy.get(i, j);
            if (c != kKeyColour) out.set(x - 8 + i, y - 27 + j, c);
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: map_preview OUT.png [early]\n");
        return 2;
    }
    // Any second argument other than "early" selects the main map, and further arguments are
    // ignored.
    bool early = argc > 2 && std::strcmp(argv[2], "early") == 0;
    fmp::Map map = early ? demo::early_map() : demo::main_map();
    RgbaImage set = tiles::draw_tileset(), guy = draw_guy();
    const int w = map.header.width, h = map.header.height, cell = demo::kCell;
    RgbaImage out(w * cell, h * cell, rgb(0, 0, 0));
    // Both persist across rows, so each figure is drawn once; figures are taken in index order and
    // the scan stops at the first one not yet reached, so they show in their own row only when
    // sorted by y.
    int next_figure = 0;
    bool player_drawn = false;
    for (size_t layer = 0; layer < map.layers.size(); ++layer)
        for (int row = 0; row < h; ++row) {
            if (layer == 1) {
                // With cell 32, row 3 has bottom 128, so a figure at y 120 is drawn just before
                // row 3's layer-1 tiles, which then cover it.
                int bottom = (row + 1) * cell;
                for (; next_figure < demo::kFigureCount && demo::figure_y(next_figure) < bottom; ++next_figure)
                    draw_figure(out, guy, demo::figure_x(next_figure), demo::figure_y(next_figure));
                if (!player_drawn && demo::kStartY < bottom) draw_figure(out, guy, demo::kStartX, demo::kStartY), player_drawn = true;
            }
            for (int col = 0; col < w; ++col) {
                // A positive value is a block index, a negative value v means animation -v - 1,
                // and 0 draws nothing.
                int16_t v = map.layers[layer][row * w + col];
                if (v > 0) {
                    const fmp::BlockRec& b = map.blocks[v];
                    for (int g : {b.bg, b.fg1, b.fg2, b.fg3}) draw_graphic(out, set, g, col * cell, row * cell);
                } else if (v < 0) {
                    // For example, v = -1 uses anims[0], and only its first frame is drawn.
                    draw_graphic(out, set, map.anims[-v - 1].frames.front(), col * cell, row * cell);
                }
            }
        }
    // The exit code is 0 on success, 1 when writing fails and 2 on a usage error.
    return write_png(argv[1], out) ? 0 : 1;
}
