// Drawing helpers for the media maker: colours, a fixed-seed noise source and simple
// shapes drawn into one cell of an image.
#pragma once

#include <cstdint>

#include "png_writer.h"

// Colours are 0xRRGGBBAA, as RgbaImage stores them; every pixel we draw is opaque.
constexpr uint32_t rgb(int r, int g, int b) {
    return uint32_t(r & 255) << 24 | uint32_t(g & 255) << 16 | uint32_t(b & 255) << 8 | 0xFFu;
}
// The colour key of the tileset and the character: pixels of exactly this colour are see-through.
constexpr uint32_t kKeyColour = rgb(255, 0, 255);

// Scales the colour's channels by f (clamped to 0..255).
uint32_t shade(uint32_t c, double f);
// Linear mix: t = 0 gives a, t = 1 gives b.
uint32_t mix(uint32_t a, uint32_t b, double t);

// Small deterministic generator (xorshift), so every run draws the same media.
class Rng {
public:
    explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 0x9E3779B9u) { next(); }
    uint32_t next();
    int range(int lo, int hi);  // lo..hi inclusive
    double unit();              // 0 <= u < 1
    bool chance(double p) { return unit() < p; }

private:
    uint32_t s_;
};

// A drawing window onto an image: coordinates are relative to (ox, oy) and clipped to w x h.
struct Canvas {
    RgbaImage& img;
    int ox, oy, w, h;

    void px(int x, int y, uint32_t c);
    uint32_t at(int x, int y) const;
    void fill(uint32_t c) { rect(0, 0, w, h, c); }
    void rect(int x, int y, int rw, int rh, uint32_t c);
    // Outline of a rectangle, one pixel wide.
    void box(int x, int y, int rw, int rh, uint32_t c);
    void line(int x0, int y0, int x1, int y1, uint32_t c);
    // Filled ellipse with centre (cx, cy) and radii rx, ry (pixel centres inside it).
    void ellipse(double cx, double cy, double rx, double ry, uint32_t c);
    void disc(double cx, double cy, double r, uint32_t c) { ellipse(cx, cy, r, r, c); }
    // Multiplies the pixel's colour by f where it is not the colour key.
    void darken(int x, int y, double f);
    // Sprinkles n pixels of the colour over the rectangle.
    void speckle(Rng& rng, int x, int y, int rw, int rh, int n, uint32_t c);
    // Varies the brightness of every non-key pixel by up to +-amount.
    void grain(Rng& rng, double amount);
};
