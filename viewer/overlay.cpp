// Frame-rate counter and diagnostic overlay, in the runtime's bitmap font.
#include "overlay.h"

#include <cmath>
#include <cstdint>

#include "gfx.h"
#include "model.h"
#include "move.h"

namespace {

// Times of this and the previous call in ms (0: no previous call), and the last rate shown.
double fps_time = 0, fps_temp = 0, fps = 0;

void print_line(const RuntimeString& text, double x, double y) {
#ifdef TL_EARLY
    print_text(text, x, y);
#else
    print_text(text, x, y, 0);
#endif
}

// A line ending 20 pixels left of the screen's right edge.
void print_right(const RuntimeString& text, double font_w, double y) {
    print_line(text, sx - double(text.length()) * font_w - 20, y);
}

// The cell of a pixel position as text; "-" when the block size is 0.
RuntimeString cell_text(int32_t pos, int32_t size) {
    if (size == 0) return "-";
    return integer_text(pos / size);
}

}  // namespace

void show_fps(double x, double y, double decimals) {
    if (fps_temp == 0) fps_temp = get_elapsed_ms() - 50;
    fps_time = get_elapsed_ms();
    fps = 1000 / (fps_time - fps_temp);
    fps_temp = fps_time;
    print_line(RuntimeString("FPS: ") + format_number(2, decimals, fps), x, y);
}

void show_fps_reset() {
    fps_time = fps_temp = fps = 0;
}

void debug_overlay() {
    double font_w = 0, font_h = 0;
    get_font_size(font_w, font_h);
    int32_t bw = mapheader.blockwidth, bh = mapheader.blockheight;

    RuntimeString a_Str = RuntimeString("x:") + player.x + " y:" + player.y;
    a_Str = a_Str + " x:" + cell_text(player.x, bw) + " y:" + cell_text(player.y, bh);
    print_right(a_Str, font_w, 0);

#ifndef TL_EARLY
    a_Str = "Block under player: ";
    for (int32_t n = 0; n <= 1; ++n) {
        double value = NAN;
        if (bw != 0 && bh != 0) value = get_block_value(player.x / bw, player.y / bh, n);
        a_Str = std::isnan(value) ? a_Str + "-" : a_Str + value;
        a_Str = a_Str + "-";
    }
    print_right(a_Str, font_w, 10);  // fixed 10 pixels below, whatever the font's height
#endif
}
