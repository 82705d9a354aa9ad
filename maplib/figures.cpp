// The figures: depth sort by y, the figures of one row band, the player.
#include "drawing.h"

#include "gfx.h"

namespace {

// Quicksort with the pivot at the high end. Equal keys are exchanged too, so the order of
// figures with equal y changes from one sort to the next.
void sort_range(NpcArray& array, int64_t low, int64_t high) {
    int64_t lo = low, hi = high;
    int32_t piv = array[high].y;
    do {
        while (array[lo].y < piv) ++lo;
        while (array[hi].y > piv) --hi;
        if (lo <= hi) {
            Npc t = array[lo];
            array[lo] = array[hi];
            array[hi] = t;
            ++lo;
            --hi;
        }
    } while (lo <= hi);
    if (low < hi) sort_range(array, low, hi);
    if (lo < high) sort_range(array, lo, high);
}

// Sets the pixel at (x, y) in a colour drawn at random, red first.
void draw_anchor_pixel(double x, double y) {
    int32_t r = random_int(255);
    int32_t g = random_int(255);
    int32_t b = random_int(255);
    set_pixel(number_to_int32(x), number_to_int32(y), r + g * 256 + b * 65536);
}

}  // namespace

double sort_npcs(NpcArray& array, double low, double high) {
    // An empty range (the figure array is empty) has no pivot to read.
    if (high < low) return 0;
    sort_range(array, number_to_int32(low), number_to_int32(high));
    return 0;
}

double draw_player(double px, double py) {
    draw_sprite_frame(actor_sprite, 0, number_to_int32(px - player.anchor_x), number_to_int32(py - player.anchor_y));
    draw_anchor_pixel(px, py);
    return 0;
}

double draw_npc_rows(double scroll_x, double scroll_y, NpcArray& npc, double npc_index,
                     double /*start_y*/, double end_y, double player_x, double player_y) {
    double bottom = scroll_y + end_y;
    int32_t count = npc_array_bound(npc, 0);
    double i = npc_index;
    while (i < count && npc[number_to_int32(i)].y < bottom) {
        const Npc& f = npc[number_to_int32(i)];
        if (f.y >= player_y && player_drawn == 0) {
            draw_player(player_x - scroll_x, player_y - scroll_y);
            player_drawn = 1;
        }
        // The sprite's top-left in map pixels, as a 32-bit integer, then into the view.
        int32_t left = static_cast<int32_t>(int64_t(f.x) - f.anchor_x);
        int32_t top = static_cast<int32_t>(int64_t(f.y) - f.anchor_y);
        draw_sprite_frame(actor_sprite, 0, number_to_int32(left - scroll_x), number_to_int32(top - scroll_y));
        draw_anchor_pixel(f.x - scroll_x, f.y - scroll_y);
        i = i + 1;
    }
    if (i >= count && player_y < bottom && player_drawn == 0) {
        draw_player(player_x - scroll_x, player_y - scroll_y);
        player_drawn = 1;
    }
    return i;
}
