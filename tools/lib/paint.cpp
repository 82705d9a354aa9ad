// Drawing helpers for the media maker.
#include "paint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Takes one 8-bit channel of a 0xRRGGBBAA colour: shift 24 is red, 16 green, 8 blue.
int channel(uint32_t c, int shift) { return int((c >> shift) & 255); }
// Rounds to the nearest integer and clamps, so a 240 channel shaded by 1.2 gives 255 rather than
// 288.
int clamp255(double v) { return std::clamp(int(std::lround(v)), 0, 255); }
}  // namespace

// Alpha is dropped and rgb() sets it to 0xFF again. For example, shade(rgb(100, 50, 200), 0.5)
// gives rgb(50, 25, 100).
uint32_t shade(uint32_t c, double f) {
    return rgb(clamp255(channel(c, 24) * f), clamp255(channel(c, 16) * f), clamp255(channel(c, 8) * f));
}

// A t outside 0..1 extrapolates, and clamp255 keeps each channel in range.
uint32_t mix(uint32_t a, uint32_t b, double t) {
    auto m = [&](int shift) { return clamp255(channel(a, shift) * (1 - t) + channel(b, shift) * t); };
    return rgb(m(24), m(16), m(8));
}

// Xorshift with shifts 13, 17 and 5. Each call advances s_, so every value depends on how many
// draws came before it; that is why each tile builds its own Rng from a fixed seed.
uint32_t Rng::next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
}

// Reduces by modulo, so hi must not be below lo. For example, range(-1, 1) is -1 + next() % 3.
int Rng::range(int lo, int hi) { return lo + int(next() % uint32_t(hi - lo + 1)); }

// Keeps the top 24 bits and divides by 2^24, giving a value in [0, 1) that a double holds exactly.
double Rng::unit() { return (next() >> 8) / double(1 << 24); }

// Coordinates are relative to the window and are clipped to w x h, so a shape drawn near the edge
// of a cell cannot spill into the next cell.
void Canvas::px(int x, int y, uint32_t c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    img.set(ox + x, oy + y, c);
}

// Anything outside the window reads as the colour key, so darken and outline treat beyond the edge
// as empty.
uint32_t Canvas::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return kKeyColour;
    return img.get(ox + x, oy + y);
}

// A zero or negative width or height draws nothing; each pixel is clipped by px.
void Canvas::rect(int x, int y, int rw, int rh, uint32_t c) {
    for (int j = y; j < y + rh; ++j)
        for (int i = x; i < x + rw; ++i) px(i, j, c);
}

void Canvas::box(int x, int y, int rw, int rh, uint32_t c) {
    rect(x, y, rw, 1, c);
    rect(x, y + rh - 1, rw, 1, c);
    rect(x, y, 1, rh, c);
    rect(x + rw - 1, y, 1, rh, c);
}

// Integer Bresenham line; both endpoints are drawn. err holds the combined error of the x and y
// steps.
void Canvas::line(int x0, int y0, int x1, int y1, uint32_t c) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        px(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

// A pixel is inside when its centre (x + 0.5, y + 0.5) falls within the ellipse. Only the
// floor/ceil bounding box is scanned.
void Canvas::ellipse(double cx, double cy, double rx, double ry, uint32_t c) {
    if (rx <= 0 || ry <= 0) return;
    for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
        for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
            double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            if (u * u + v * v <= 1.0) px(x, y, c);
        }
}

// Key pixels are left as they are, so see-through areas stay see-through.
void Canvas::darken(int x, int y, double f) {
    uint32_t c = at(x, y);
    if (c != kKeyColour) px(x, y, shade(c, f));
}

void Canvas::speckle(Rng& rng, int x, int y, int rw, int rh, int n, uint32_t c) {
    // Positions may repeat, so fewer than n distinct pixels can change.
    for (int i = 0; i < n; ++i) px(x + rng.range(0, rw - 1), y + rng.range(0, rh - 1), c);
}

// Each pixel gets a factor in [1 - amount, 1 + amount). One unit() is drawn for every pixel, key
// pixels included, so the draws that follow depend only on the window size.
void Canvas::grain(Rng& rng, double amount) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) darken(x, y, 1.0 + (rng.unit() * 2 - 1) * amount);
}
