// The visible window of the layered map, the figures between the rows of layer 1,
// and the border around the view.
#include "drawing.h"

#include <cmath>

#include "gfx.h"

namespace {

constexpr int32_t kBorderColour = 0x80C0C0;

// Holds scroll within 0 .. map_pixels - view - 1, the lower limit first, so that a map
// smaller than the view ends at the upper limit.
double clamp_scroll(double scroll, int32_t block_size, int32_t map_cells, double view) {
    if (scroll < 0) scroll = 0;
    double limit = static_cast<double>(int64_t(block_size) * map_cells) - view - 1;
    if (scroll > limit) scroll = limit;
    return scroll;
}

// One correction toward the map on a wrapping axis.
double wrap_cell(double cell, int32_t map_cells) {
    if (cell < 0) cell += map_cells;
    if (cell >= map_cells) cell -= map_cells;
    return cell;
}

// Graphic numbers are 1-based: graphic n is frame n - 1 of the tileset; numbers of 0 or
// below name no frame and draw nothing.
void draw_graphic(int32_t graphic, int32_t x, int32_t y) {
    if (graphic > 0) draw_sprite_frame(tileset_sprite, graphic - 1, x, y);
}

// A cell holding v at view position (x, y).
void draw_cell(double v, int32_t x, int32_t y) {
    if (v > 0) {
        const Block& b = blockdata[number_to_int32(v)];
        draw_graphic(b.bg, x, y);
        draw_graphic(b.fg1, x, y);
        draw_graphic(b.fg2, x, y);
        draw_graphic(b.fg3, x, y);
    } else if (v < 0) {
        // An animated cell shows its animation's current frame; a cell naming no
        // animation, or a position outside the frame list, has nothing to show.
        double block = std::fabs(v) - 1;
        if (block < 0 || !anidata.contains(number_to_int32(block))) return;
        const Anim& a = anidata[number_to_int32(block)];
        if (!a.blocks.contains(a.ancur)) return;
        draw_graphic(a.blocks[a.ancur], x, y);
    }
}

}  // namespace

double draw_map(double scroll_x, double scroll_y, double sx, double sy, double width,
                double height, double wrap_x, double wrap_y) {
    scroll_x = std::trunc(scroll_x);
    scroll_y = std::trunc(scroll_y);
    sx = std::trunc(sx);
    sy = std::trunc(sy);
    width = std::trunc(width);
    height = std::trunc(height);

    set_viewport(number_to_int32(sx), number_to_int32(sy), number_to_int32(width), number_to_int32(height));
    sort_npcs(npc, 0, npc_array_bound(npc, 0) - 1);

    const MapHeader& h = mapheader;
    if (wrap_x == 0) scroll_x = clamp_scroll(scroll_x, h.blockwidth, h.mapwidth, width);
    if (wrap_y == 0) scroll_y = clamp_scroll(scroll_y, h.blockheight, h.mapheight, height);

    double npc_index = 0;
    player_drawn = 0;

    // Block sizes are the loops' steps: without them there are no cells to visit.
    if (h.blockwidth > 0 && h.blockheight > 0) {
        const double bw = h.blockwidth, bh = h.blockheight;
        // The first row and column start one cell before the one holding the view's
        // first pixel; the remainder keeps the sign of the scroll, as int_mod does.
        const double first_y = -std::fmod(scroll_y, bh) - bh;
        const double first_x = -std::fmod(scroll_x, bw) - bw;
        for (int32_t layer = 0; layer < h.numlayers; ++layer) {
            for (double scr_y = first_y; scr_y <= height; scr_y += bh) {
                if (layer == 1)
                    npc_index = draw_npc_rows(scroll_x, scroll_y, npc, npc_index, scr_y, scr_y + bh,
                                              player.x, player.y);
                double map_y = (scroll_y + scr_y) / bh;
                if (wrap_y == 1) map_y = wrap_cell(map_y, h.mapheight);
                if (map_y < 0 || map_y >= mapdata.bound(1)) continue;
                // The cells of one row of a layer lie together in the grid, x varying
                // fastest: the first cell drawn is read with its indices checked, the others
                // at their distance from it. scroll_x + scr_x is a whole multiple of the
                // block width, so the column is one more at every step.
                const double* row = nullptr;
                double column = (scroll_x + first_x) / bw;
                for (double scr_x = first_x; scr_x <= width; scr_x += bw, column += 1) {
                    double map_x = column;
                    if (wrap_x == 1) map_x = wrap_cell(map_x, h.mapwidth);
                    if (map_x < 0 || map_x >= mapdata.bound(0)) continue;
                    const int32_t cell_x = number_to_int32(map_x);
                    if (!row) row = &mapdata(cell_x, number_to_int32(map_y), layer) - cell_x;
                    draw_cell(row[cell_x], number_to_int32(scr_x), number_to_int32(scr_y));
                }
            }
        }
    }

    set_viewport(0, 0, 0, 0);
    const int32_t left = number_to_int32(sx), top = number_to_int32(sy);
    const int32_t right = number_to_int32(sx + width), bottom = number_to_int32(sy + height);
    draw_line(left, top, right, top, kBorderColour);
    draw_line(right, top, right, bottom, kBorderColour);
    draw_line(right, bottom, left, bottom, kBorderColour);
    draw_line(left, bottom, left, top, kBorderColour);
    return 0;
}
