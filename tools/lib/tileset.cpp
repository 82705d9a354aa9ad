// Draws the world's tileset: ground, water and banks, bridges, walls, houses, trees, the
// things standing about and the frames of the animated ones.
#include "tileset.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "paint.h"

namespace tiles {
namespace {

// Every tile-relative coordinate below is measured against T; cells are T x T pixels.
constexpr int T = kTileSize;
// One full turn in radians (2 pi).
constexpr double kTau = 6.283185307179586;

const uint32_t kGrass = rgb(88, 152, 62);
const uint32_t kForest = rgb(66, 116, 50);
const uint32_t kDirtBase = rgb(156, 116, 74);
const uint32_t kStone = rgb(160, 156, 148);
const uint32_t kMortar = rgb(96, 92, 86);
const uint32_t kWaterBase = rgb(50, 106, 182);
const uint32_t kWaterDark = rgb(38, 86, 158);
const uint32_t kWaterLight = rgb(112, 168, 224);
const uint32_t kFoam = rgb(214, 234, 244);
const uint32_t kBank = rgb(188, 166, 112);
const uint32_t kWood = rgb(150, 102, 58);
const uint32_t kWoodDark = rgb(98, 64, 36);
const uint32_t kWoodLight = rgb(186, 136, 84);
const uint32_t kTimber = rgb(104, 70, 42);
const uint32_t kPlaster = rgb(226, 212, 178);
const uint32_t kIron = rgb(58, 58, 64);
const uint32_t kOutline = rgb(36, 40, 30);
// outline() treats this exact colour as background, so stippled shadows get no outline drawn
// around them.
const uint32_t kShadow = rgb(38, 52, 32);
// Shadow under the decks of full bridge spans; outline() does not exclude it, so it is used only
// in cells that are not outlined.
const uint32_t kWaterShadow = rgb(30, 66, 124);

// The canvas of one graphic number within the tileset.
Canvas cell(RgbaImage& img, int gfx) {
    // Graphic numbers start at 1, so gfx 1 is the top-left cell and gfx kTilesPerRow + 1 starts
    // the second row.
    int f = gfx - 1;
    return Canvas{img, (f % kTilesPerRow) * T, (f / kTilesPerRow) * T, T, T};
}

// Copies the T x T piece at (sx, sy) of a larger picture into a tile.
void blit(Canvas& dst, const RgbaImage& src, int sx, int sy) {
    // Key pixels of the source are copied too, so keyed pictures give keyed tiles. A source pixel
    // outside the picture reads as 0.
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) dst.px(x, y, src.get(sx + x, sy + y));
}

// C++ % keeps the sign of a negative operand, so T is added before the second %. For example,
// wrap(-3) is T - 3 and wrap(T + 2) is 2.
int wrap(int v) { return ((v % T) + T) % T; }

// Stippled shadow on the key background (every other pixel), within an ellipse.
void shadow(Canvas& c, double cx, double cy, double rx, double ry, uint32_t colour = kShadow) {
    // Only pixels that are still key take the shadow, so callers draw it before the object it sits
    // under. The (x + y) parity gives a checkerboard stipple.
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            if (u * u + v * v <= 1.0 && (x + y) % 2 == 0 && c.at(x, y) == kKeyColour) c.px(x, y, colour);
        }
}

// Dark outline around every drawn shape: key pixels next to a drawn one.
void outline(Canvas& c, uint32_t colour = kOutline) {
    // Edge pixels are collected first and painted afterwards; painting inside the scan would make
    // new outline pixels count as drawn and thicken the outline.
    std::vector<std::pair<int, int>> edge;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            if (c.at(x, y) != kKeyColour) continue;
            auto drawn = [&](int i, int j) {
                uint32_t p = c.at(i, j);
                // Pixels outside the cell and shadow pixels do not count as drawn.
                return i >= 0 && j >= 0 && i < c.w && j < c.h && p != kKeyColour && p != kShadow;
            };
            // Only the four direct neighbours count, so diagonal contacts get no outline pixel.
            if (drawn(x - 1, y) || drawn(x + 1, y) || drawn(x, y - 1) || drawn(x, y + 1)) edge.push_back({x, y});
        }
    for (auto [x, y] : edge) c.px(x, y, colour);
}

// ---- ground ---------------------------------------------------------------------------

void grass(Canvas& c, uint32_t seed, uint32_t base = kGrass) {
    // A fixed seed per variant makes every run draw the same tile, and different seeds make grass1
    // and grass2 differ.
    Rng r(seed);
    c.fill(base);
    // Grain goes down before the blades, so the blades keep their exact shaded colours.
    c.grain(r, 0.05);
    for (int i = 0; i < 70; ++i) {
        int x = r.range(0, T - 1), y = r.range(0, T - 1);
        // About 55% of the blades are darker and the rest lighter than the base.
        uint32_t blade = r.chance(0.55) ? shade(base, 0.78) : shade(base, 1.2);
        // Each blade rises 1 to 3 pixels and leans at most one pixel either way.
        c.line(x, y, x + r.range(-1, 1), y - r.range(1, 3), blade);
    }
}

void grass_clover(Canvas& c, uint32_t seed) {
    grass(c, seed);
    // A second generator (seed + 1) places the extras, so the grass under them matches the plain
    // grass of the same seed.
    Rng r(seed + 1);
    for (int i = 0; i < 5; ++i) {
        int x = r.range(3, 28), y = r.range(3, 28);
        uint32_t leaf = rgb(116, 188, 84);
        // The comma operator draws four pixels: three light leaves and a darker centre.
        c.px(x, y - 1, leaf), c.px(x - 1, y, leaf), c.px(x + 1, y, leaf), c.px(x, y, shade(leaf, 0.8));
    }
    for (int i = 0; i < 4; ++i) {
        int x = r.range(2, 29), y = r.range(2, 29);
        c.px(x, y, rgb(246, 246, 236));
        c.px(x + 1, y, rgb(246, 230, 120));
    }
}

void grass_tufts(Canvas& c, uint32_t seed) {
    grass(c, seed);
    Rng r(seed + 1);
    for (int i = 0; i < 3; ++i) {
        int x = r.range(5, 26), y = r.range(8, 28);
        // Seven strokes fan out from (x, y). k = 0 rises 5 pixels and k = +-3 only 2. Odd k,
        // negative ones included (k % 2 is -1, still true), use the darker green.
        for (int k = -3; k <= 3; ++k) c.line(x, y, x + k, y - 5 + std::abs(k), k % 2 ? rgb(58, 112, 42) : rgb(74, 134, 52));
    }
}

void pebble(Canvas& c, int x, int y, double rx, double ry, uint32_t colour) {
    // The darker copy half a pixel lower shows as a rim under the stone; the highlight goes in the
    // upper-left.
    c.ellipse(x, y + 0.5, rx, ry, shade(colour, 0.7));
    c.ellipse(x, y, rx, ry, colour);
    c.px(int(x - rx / 2), int(y - ry / 2), shade(colour, 1.25));
}

void grass_stones(Canvas& c, uint32_t seed) {
    grass(c, seed);
    Rng r(seed + 1);
    // Horizontal radius 2 or 3 with vertical radius 2; centres 4..27 keep the stones in the cell.
    for (int i = 0; i < 3; ++i) pebble(c, r.range(4, 27), r.range(4, 27), r.range(2, 3), 2, rgb(150, 148, 140));
}

void forest_floor(Canvas& c, uint32_t seed) {
    grass(c, seed, kForest);
    Rng r(seed + 1);
    // Brown speckles over the darker forest grass suggest fallen leaves.
    c.speckle(r, 0, 0, T, T, 40, rgb(120, 88, 50));
    c.speckle(r, 0, 0, T, T, 25, rgb(150, 112, 60));
}

void dirt(Canvas& c, uint32_t seed, bool pebbles) {
    Rng r(seed);
    c.fill(kDirtBase);
    c.grain(r, 0.06);
    c.speckle(r, 0, 0, T, T, 60, rgb(128, 92, 58));
    c.speckle(r, 0, 0, T, T, 40, rgb(180, 142, 98));
    if (pebbles)
        for (int i = 0; i < 5; ++i) pebble(c, r.range(3, 28), r.range(3, 28), r.range(1, 2) + 0.5, 1.5, rgb(150, 145, 135));
}

// Rounded paving stones in four rows; the rows wrap around so the tiles join seamlessly.
void cobble(Canvas& c, uint32_t seed, bool moss) {
    Rng r(seed);
    c.fill(kMortar);
    for (int row = 0; row < 4; ++row) {
        // Rows are 8 pixels high. Odd rows start 5 pixels later, plus a random 0..2, so the joints
        // of neighbouring rows do not line up.
        int y0 = row * 8, start = (row % 2) * 5 + r.range(0, 2), x = start;
        // Stones fill exactly T pixels from start, with wrap() carrying them past the right edge
        // to the left edge.
        while (x < start + T) {
            int rest = start + T - x, w = r.range(7, 11);
            // Stretches the stone to the end of the row when a shorter remainder would be left.
            // With 17 left and w = 11, only 6 would remain, so w becomes 17. Every stone is
            // therefore at least 7 wide.
            if (rest - w < 7) w = rest;
            uint32_t stone = shade(kStone, 0.82 + r.unit() * 0.28);
            // Rows j = 1..6 and columns i = 1..w-1 leave row 0, row 7 and column 0 of each stone
            // as mortar.
            for (int j = 1; j <= 6; ++j)
                for (int i = 1; i < w; ++i) {
                    // Dropping the four corner pixels rounds each stone.
                    bool corner = (i == 1 || i == w - 1) && (j == 1 || j == 6);
                    if (corner) continue;
                    uint32_t p = stone;
                    if (j == 1 || i == 1) p = shade(stone, 1.14);
                    // Bottom and right edges are darkened and top and left lightened, giving light
                    // from the upper-left.
                    if (j == 6 || i == w - 1) p = shade(stone, 0.78);
                    c.px(wrap(x + i), y0 + j, p);
                }
            x += w;
        }
    }
    // Grain after the stones varies the mortar too.
    c.grain(r, 0.04);
    if (moss) c.speckle(r, 0, 0, T, T, 45, rgb(92, 134, 64));
}

void sand(Canvas& c, uint32_t seed) {
    Rng r(seed);
    c.fill(rgb(220, 200, 146));
    c.grain(r, 0.04);
    c.speckle(r, 0, 0, T, T, 40, rgb(196, 174, 124));
    c.speckle(r, 0, 0, T, T, 20, rgb(240, 226, 184));
}

// Ploughed earth with rows of young plants.
void field(Canvas& c, uint32_t seed) {
    Rng r(seed);
    c.fill(rgb(122, 88, 54));
    c.grain(r, 0.06);
    for (int row = 0; row < 4; ++row) {
        int y = row * 8;
        // Each 8-pixel row has a dark furrow at rows 5-6 and a light ridge at row 2.
        c.rect(0, y + 5, T, 2, rgb(96, 68, 42));
        c.rect(0, y + 2, T, 1, rgb(146, 108, 70));
        // Plants sit 8 pixels apart starting at x = 2, each with a darker stem pixel below.
        for (int x = 2; x < T; x += 8) {
            uint32_t leaf = rgb(96, 164, 70);
            c.px(x, y + 3, leaf), c.px(x - 1, y + 2, leaf), c.px(x + 1, y + 2, leaf), c.px(x, y + 4, shade(leaf, 0.7));
        }
    }
}

// ---- water ----------------------------------------------------------------------------

// A small crest of light with its shadow under it.
void wavelet(Canvas& c, int x, int y, int len, uint32_t top, uint32_t under) {
    for (int i = 0; i < len; ++i) {
        // The end pixels are raised one pixel, which bends the crest into a small arc. Both axes
        // wrap so crests can cross the cell edge.
        int lift = (i == 0 || i == len - 1) ? 1 : 0;
        c.px(wrap(x + i), wrap(y - lift), top);
        c.px(wrap(x + i), wrap(y + 1 - lift), under);
    }
}

// Still water whose crests grow and fade over the four phases.
void water(Canvas& c, int phase) {
    // Each site is x, y and a phase offset; different offsets keep the crests out of step.
    static const int sites[][3] = {{3, 5, 0}, {17, 3, 2}, {25, 13, 1}, {8, 15, 3}, {20, 22, 0}, {4, 26, 2}, {13, 29, 1}};
    c.fill(kWaterBase);
    // The fixed seed draws the same speckles in every phase, so only the crests change between
    // frames.
    Rng r(5);
    c.speckle(r, 0, 0, T, T, 50, shade(kWaterBase, 0.94));
    for (auto& s : sites) {
        // For example, phase 2 at a site with offset 3 gives stage 1, a crest 4 pixels long.
        int stage = (phase + s[2]) % 4;
        static const int len[4] = {2, 4, 6, 3};
        // Stage 3 is dimmed as the crest fades.
        uint32_t top = stage == 3 ? shade(kWaterLight, 0.85) : kWaterLight;
        // Starts len/2 to the left so the crest is centred on the site.
        wavelet(c, s[0] - len[stage] / 2, s[1], len[stage], top, kWaterDark);
    }
}

// Running water: streaks that move one quarter of the tile per frame along the flow.
void flow(Canvas& c, int frame, bool south) {
    // Each site is x, y and streak length.
    static const int sites[][3] = {{4, 2, 6}, {12, 18, 5}, {21, 9, 7}, {27, 25, 4}, {8, 27, 5}, {17, 30, 4}, {29, 4, 3}};
    c.fill(kWaterBase);
    // Fixed seed: the speckled background is identical in all four frames.
    Rng r(9);
    c.speckle(r, 0, 0, T, T, 50, shade(kWaterBase, 0.94));
    for (auto& s : sites) {
        for (int i = 0; i < s[2]; ++i) {
            // South: frame k lies 8k higher, so the frames played backwards run downstream.
            int along = south ? s[1] - 8 * frame + i : s[0] + 8 * frame + i;
            int across = south ? s[0] : s[1];
            // The two tail pixels are dark, the head pixel is foam and the rest are light.
            uint32_t col = i < 2 ? kWaterDark : (i == s[2] - 1 ? kFoam : kWaterLight);
            // Streaks are two pixels wide; the second pixel is 8% darker.
            if (south) c.px(wrap(across), wrap(along), col), c.px(wrap(across + 1), wrap(along), shade(col, 0.92));
            else c.px(wrap(along), wrap(across), col), c.px(wrap(along), wrap(across + 1), shade(col, 0.92));
        }
    }
}

// Bit values, so sides and corners can be ORed together.
enum Side { kN = 1, kS = 2, kE = 4, kW = 8 };
enum Corner { kNE = 1, kNW = 2, kSE = 4, kSW = 8 };

// Depth of the bank along a side, at position t along it; period 16 so banks line up.
double bank_depth(int side, double t) {
    // Each side has its own phase, so the banks are not mirror images. The depth varies between 5
    // and 8 pixels and repeats every 16 pixels along the edge.
    double phase = side == kN ? 0.0 : side == kS ? 1.3 : side == kE ? 2.1 : 3.4;
    return 6.5 + 1.5 * std::sin(kTau * t / 16.0 + phase);
}

// Whether the pixel centre (x, y) is land in a water cell with banks on `sides` and, for
// cells that touch land only diagonally, at the `corners`.
bool bank_land(int sides, int corners, double x, double y) {
    // North and south depths vary with x, east and west with y. For example, a pixel on the north
    // side is land when y < dn.
    double dn = bank_depth(kN, x), ds = bank_depth(kS, x), de = bank_depth(kE, y), dw = bank_depth(kW, y);
    if ((sides & kN) && y < dn) return true;
    if ((sides & kS) && y > T - ds) return true;
    if ((sides & kE) && x > T - de) return true;
    if ((sides & kW) && x < dw) return true;
    // Outer corners: round the water's corner off.
    const double R = 7;
    // True beyond the circle of radius R centred R inside both banks, in the quadrant toward the
    // shared corner (sx, sy). The water corner becomes a quarter circle.
    auto round_off = [&](double cx, double cy, int sx, int sy) {
        double u = x - cx, v = y - cy;
        return u * sx > 0 && v * sy > 0 && u * u + v * v > R * R;
    };
    // North-east: the centre is (T - de - R, dn + R), and pixels up and to the right of it farther
    // than 7 turn into land.
    if ((sides & kN) && (sides & kE) && round_off(T - de - R, dn + R, 1, -1)) return true;
    if ((sides & kN) && (sides & kW) && round_off(dw + R, dn + R, -1, -1)) return true;
    if ((sides & kS) && (sides & kE) && round_off(T - de - R, T - ds - R, 1, 1)) return true;
    if ((sides & kS) && (sides & kW) && round_off(dw + R, T - ds - R, -1, 1)) return true;
    // Inner corners: a quarter of an ellipse meeting the neighbouring banks.
    auto quarter = [&](double u, double v, double ru, double rv) { return (u / ru) * (u / ru) + (v / rv) * (v / rv) < 1; };
    // The land patch is an ellipse quarter at the cell corner, with radii equal to the bank depths
    // it meets, so it lines up with the straight banks of the neighbouring cells.
    if ((corners & kNE) && quarter(T - x, y, de, dn)) return true;
    if ((corners & kNW) && quarter(x, y, dw, dn)) return true;
    if ((corners & kSE) && quarter(T - x, T - y, de, ds)) return true;
    if ((corners & kSW) && quarter(x, T - y, dw, ds)) return true;
    return false;
}

void shore(Canvas& c, uint32_t seed, int sides, int corners) {
    // Grass and calm water are drawn into scratch images first; each pixel then takes one of them,
    // or a blend, by its distance to the other kind.
    RgbaImage land_img(T, T), water_img(T, T);
    Canvas land{land_img, 0, 0, T, T}, wet{water_img, 0, 0, T, T};
    grass(land, seed);
    // Phase 0 is what the kWater tile shows, so the water part joins plain water cells.
    water(wet, 0);
    // Land mask with a margin, so the distances see across the cell's edges.
    const int M = 4, S = T + 2 * M;
    std::vector<char> mask(S * S);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) mask[y * S + x] = bank_land(sides, corners, x - M + 0.5, y - M + 0.5);
    // Brute force over a (2M+1) square: the nearest mask pixel of the wanted kind. It returns 99
    // when there is none within the window.
    auto distance = [&](int x, int y, bool to_land) {
        double best = 99;
        for (int j = -M; j <= M; ++j)
            for (int i = -M; i <= M; ++i)
                if (bool(mask[(y + M + j) * S + x + M + i]) == to_land) best = std::min(best, std::sqrt(double(i * i + j * j)));
        return best;
    };
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            if (mask[(y + M) * S + x + M]) {
                double d = distance(x, y, false);
                uint32_t g = land_img.get(x, y);
                // Land 1 pixel from water (d = 1) becomes bank sand, up to 2 pixels a 45% blend,
                // and beyond that stays grass.
                c.px(x, y, d <= 1.0 ? kBank : d <= 2.0 ? mix(g, kBank, 0.45) : g);
            } else {
                double d = distance(x, y, true);
                uint32_t w = water_img.get(x, y);
                // Water next to land gets foam. The 2.3 and 3.7 limits include the diagonal
                // distances (sqrt 2, sqrt 5 = 2.24, sqrt 8 = 2.83) of the next rings. Farther
                // water keeps the scratch colour.
                c.px(x, y, d <= 1.0 ? kFoam : d <= 2.3 ? mix(kWaterBase, kWaterLight, 0.55) : d <= 3.7 ? mix(w, kWaterLight, 0.25) : w);
            }
        }
}

// ---- bridges --------------------------------------------------------------------------

// Vertical boards across a deck from x0 to x1 (exclusive), rows y0..y1.
void boards_across(Canvas& c, int x0, int x1, int y0, int y1, uint32_t seed) {
    Rng r(seed);
    // Boards are 5 pixels wide; the last one is cut at x1.
    for (int x = x0; x < x1; x += 5) {
        uint32_t b = shade(kWood, 0.9 + r.unit() * 0.2);
        for (int i = x; i < std::min(x + 5, x1); ++i)
            for (int y = y0; y < y1; ++y) c.px(i, y, i == x ? kWoodDark : (i == x + 1 ? shade(b, 1.12) : b));
        // Nails near the top and bottom of each board.
        c.px(x + 2, y0 + 1, kIron), c.px(x + 2, y1 - 2, kIron);
    }
    c.rect(x0, y0, x1 - x0, 1, kWoodLight);
    c.rect(x0, y1 - 1, x1 - x0, 1, kWoodDark);
}

void boards_along(Canvas& c, int x0, int x1, int y0, int y1, uint32_t seed) {
    Rng r(seed);
    for (int y = y0; y < y1; y += 5) {
        uint32_t b = shade(kWood, 0.9 + r.unit() * 0.2);
        for (int j = y; j < std::min(y + 5, y1); ++j)
            for (int x = x0; x < x1; ++x) c.px(x, j, j == y ? kWoodDark : (j == y + 1 ? shade(b, 1.12) : b));
        c.px(x0 + 1, y + 2, kIron), c.px(x1 - 2, y + 2, kIron);
    }
}

// A rail beam from (x0, y) to (x1, y) with posts at the given x positions.
void rail_h(Canvas& c, int x0, int x1, int y, std::initializer_list<int> posts, int post_top, int post_bottom) {
    // Posts are drawn first so the beam crosses over them.
    for (int px : posts) {
        c.rect(px, post_top, 3, post_bottom - post_top, kWoodDark);
        c.rect(px, post_top, 3, 2, kWoodLight);
    }
    c.rect(x0, y, x1 - x0, 3, kWood);
    c.rect(x0, y, x1 - x0, 1, kWoodLight);
    c.rect(x0, y + 2, x1 - x0, 1, kWoodDark);
}

// Unlike rail_h, the posts here are drawn after the beam, 5 wide and centred on it, so they sit on
// top.
void rail_v(Canvas& c, int x, int y0, int y1, std::initializer_list<int> posts) {
    c.rect(x, y0, 3, y1 - y0, kWood);
    c.rect(x, y0, 1, y1 - y0, kWoodLight);
    c.rect(x + 2, y0, 1, y1 - y0, kWoodDark);
    for (int py : posts) {
        c.rect(x - 1, py, 5, 4, kWoodDark);
        c.rect(x - 1, py, 5, 1, kWoodLight);
    }
}

// Deck of a bridge running east-west, with its far rail; x0..x1 is the deck's extent.
void deck_h(Canvas& c, int x0, int x1, uint32_t under) {
    // A key background makes the deck a see-through overlay; is_keyed includes these numbers.
    c.fill(kKeyColour);
    // Stippled shadow on rows 27-28, just below the boards that end at row 27.
    for (int y = 27; y < 29; ++y)
        for (int x = x0; x < x1; ++x)
            if ((x + y) % 2 == 0) c.px(x, y, under);
    // Every deck uses seed 41, so neighbouring deck cells have matching boards.
    boards_across(c, x0, x1, 7, 27, 41);
    // Full width uses posts at 3 and 19, the same as kRailH; a cut end moves the post to the
    // deck's end (x0, or x1 - 3).
    std::initializer_list<int> posts = {x0 == 0 ? 3 : x0, x1 == T ? 19 : x1 - 3};
    rail_h(c, x0, x1, 3, posts, 0, 9);
}

// The shadow columns 25..27 are drawn first, and the boards covering x 6..25 then hide column 25.
void deck_v(Canvas& c, int y0, int y1, uint32_t under) {
    c.fill(kKeyColour);
    for (int y = y0; y < y1; ++y)
        for (int x = 25; x < 28; ++x)
            if ((x + y) % 2 == 0) c.px(x, y, under);
    boards_along(c, 6, 26, y0, y1, 43);
}

// ---- walls and houses -----------------------------------------------------------------

// Rows of bricks from y0 to y1, in rows `rh` high; the bond wraps around the tile.
void bricks(Canvas& c, int y0, int y1, int rh, uint32_t stone, uint32_t seed) {
    Rng r(seed);
    c.rect(0, y0, T, y1 - y0, kMortar);
    for (int y = y0, row = 0; y < y1; y += rh, ++row) {
        // The widths sum to 32 and odd rows start 6 pixels later, giving a running bond; wrap()
        // carries bricks past the right edge.
        int start = (row % 2) * 6, widths[3] = {11, 11, 10};
        for (int k = 0, x = start; k < 3; x += widths[k], ++k) {
            uint32_t b = shade(stone, 0.84 + r.unit() * 0.26);
            // The last pixel row of each band is left as mortar, and the final band is cut at y1.
            for (int j = 0; j < std::min(rh - 1, y1 - y); ++j)
                for (int i = 0; i < widths[k] - 1; ++i) {
                    // The top row is lit and row rh-2 darkened.
                    uint32_t p = j == 0 ? shade(b, 1.15) : (j == rh - 2 ? shade(b, 0.8) : b);
                    c.px(wrap(x + i), y + j, p);
                }
        }
    }
}

void wall_front(Canvas& c) {
    // Brick courses cover rows 6..29 and the cap stones rows 0..5 above them.
    bricks(c, 6, 30, 6, rgb(140, 138, 134), 61);
    // The cap stones seen from above.
    for (int x = 0; x < T; x += 8) {
        c.rect(x, 0, 8, 6, rgb(178, 176, 170));
        c.rect(x, 0, 8, 1, rgb(204, 202, 196));
        c.rect(x + 7, 0, 1, 6, rgb(128, 126, 122));
    }
    c.rect(0, 5, T, 1, rgb(96, 94, 92));
    c.rect(0, 30, T, 2, rgb(70, 70, 66));
}

void wall_top(Canvas& c) {
    Rng r(62);
    c.fill(kMortar);
    for (int y = 0; y < T; y += 8)
        for (int x = 3; x < 29; x += 13) {
            uint32_t s = shade(rgb(176, 174, 168), 0.9 + r.unit() * 0.15);
            c.rect(x, y + 1, 12, 7, s);
            c.rect(x, y + 1, 12, 1, shade(s, 1.12));
            c.rect(x + 11, y + 1, 1, 7, shade(s, 0.8));
        }
    c.rect(0, 0, 3, T, rgb(118, 116, 112));
    c.rect(29, 0, 3, T, rgb(104, 102, 98));
    c.rect(0, 0, 1, T, rgb(80, 78, 76));
    c.rect(31, 0, 1, T, rgb(70, 68, 66));
}

void wall_pillar(Canvas& c) {
    c.fill(kKeyColour);
    // The shadow goes down while the cell is still all key, before the pillar is drawn.
    shadow(c, 17, 29, 13, 3);
    RgbaImage tmp(T, T);
    Canvas face{tmp, 0, 0, T, T};
    // The bricks go into a scratch image so that only the pillar's face, x 7..24 and y 8..29, is
    // copied onto the keyed cell.
    bricks(face, 0, T, 5, rgb(150, 146, 140), 63);
    for (int y = 8; y < 30; ++y)
        for (int x = 7; x < 25; ++x) c.px(x, y, tmp.get(x, y));
    c.rect(5, 2, 22, 7, rgb(184, 182, 176));
    c.rect(5, 2, 22, 1, rgb(210, 208, 202));
    c.rect(5, 8, 22, 1, rgb(100, 98, 94));
    c.rect(24, 9, 1, 21, rgb(96, 94, 90));
    // Outlined last, so the outline follows the finished pillar but not its shadow.
    outline(c);
}

// Plaster between timber beams, on a stone footing.
void house_base(Canvas& c, uint32_t seed) {
    Rng r(seed);
    c.fill(kPlaster);
    c.grain(r, 0.03);
    c.rect(0, 0, T, 4, kTimber);
    c.rect(0, 3, T, 1, shade(kTimber, 0.7));
    c.rect(0, 0, 3, 26, kTimber);
    c.rect(2, 4, 1, 22, shade(kTimber, 0.75));
    // The footing uses its own generator, so its stone colours do not depend on the draws made by
    // grain.
    Rng s(seed + 1);
    for (int x = 0; x < T; x += 8) {
        uint32_t st = shade(rgb(150, 146, 136), 0.9 + s.unit() * 0.2);
        c.rect(x, 26, 8, 6, st);
        c.rect(x, 26, 8, 1, shade(st, 1.15));
        c.rect(x + 7, 26, 1, 6, shade(st, 0.7));
    }
    c.rect(0, 31, T, 1, rgb(70, 66, 60));
}

void house_wall(Canvas& c) {
    house_base(c, 71);
    // 22 steps of a diagonal brace, from (4, 24) up to (25, 3).
    for (int i = 0; i < 22; ++i) {
        c.rect(4 + i, 24 - i, 3, 2, kTimber);
        c.px(4 + i, 25 - i, shade(kTimber, 0.7));
    }
}

void house_window(Canvas& c) {
    house_base(c, 72);
    const uint32_t shutter = rgb(66, 116, 84);
    for (int side : {5, 23}) {
        c.rect(side, 7, 4, 14, shutter);
        c.rect(side, 7, 4, 1, shade(shutter, 1.2));
        c.rect(side, 13, 4, 1, shade(shutter, 0.7));
    }
    c.rect(9, 6, 14, 16, kTimber);
    c.rect(10, 7, 12, 14, rgb(118, 164, 196));
    // Two-pixel-wide diagonal glare on the glass, drawn before the mullions cover part of it.
    for (int i = 0; i < 6; ++i) c.px(11 + i, 12 - i, rgb(196, 226, 240)), c.px(12 + i, 12 - i, rgb(160, 204, 228));
    c.rect(15, 7, 2, 14, kTimber);
    c.rect(10, 13, 12, 2, kTimber);
    c.rect(8, 22, 16, 2, rgb(176, 172, 164));
    c.rect(8, 23, 16, 1, rgb(120, 116, 110));
}

void house_door(Canvas& c) {
    house_base(c, 73);
    // Arch made of an ellipse top plus a rectangle; the inner ellipse and rectangle leave a timber
    // frame around the door.
    c.ellipse(16, 11, 8, 6, kTimber);
    c.rect(8, 11, 16, 15, kTimber);
    c.ellipse(16, 11.5, 6.5, 5, rgb(132, 86, 48));
    c.rect(10, 11, 13, 15, rgb(132, 86, 48));
    for (int x = 13; x < 23; x += 3) c.rect(x, 8, 1, 18, rgb(104, 66, 36));
    c.rect(19, 17, 2, 2, rgb(232, 196, 80));
    c.rect(7, 26, 18, 5, rgb(186, 182, 174));
    c.rect(7, 26, 18, 1, rgb(214, 210, 204));
}

// Three columns (left edge, repeating middle, right edge) of a roof two tiles deep.
RgbaImage roof_picture(uint32_t base, uint32_t seed) {
    // Three tiles wide and two deep: columns give the left edge, a repeating middle and the right
    // edge; rows give the top and bottom pieces.
    RgbaImage pic(3 * T, 2 * T);
    Canvas c{pic, 0, 0, 3 * T, 2 * T};
    Rng r(seed);
    c.fill(base);
    // Courses of 8 x 6 shingles from y = 5, shifted 4 pixels on alternate rows.
    for (int row = 0, y = 5; y < 2 * T - 4; y += 6, ++row)
        for (int x = (row % 2) * 4; x < 3 * T; x += 8) {
            uint32_t s = shade(base, 0.88 + r.unit() * 0.22);
            c.rect(x, y, 8, 6, s);
            c.rect(x, y + 4, 8, 2, shade(s, 0.72));
            c.rect(x, y, 1, 5, shade(s, 0.82));
            c.rect(x + 1, y, 6, 1, shade(s, 1.15));
        }
    // Ridge along the top and eaves along the bottom, drawn over the shingles.
    c.rect(0, 0, 3 * T, 5, shade(base, 0.7));
    c.rect(0, 1, 3 * T, 1, shade(base, 1.1));
    c.rect(0, 2 * T - 4, 3 * T, 2, shade(base, 0.55));
    c.rect(0, 2 * T - 2, 3 * T, 2, rgb(54, 38, 30));
    for (int edge : {0, 3 * T - 4}) {
        c.rect(edge, 0, 4, 2 * T, kTimber);
        // Dark line on the outer side of each verge: x = 0 on the left, edge + 3 on the right.
        c.rect(edge + (edge ? 3 : 0), 0, 1, 2 * T, shade(kTimber, 0.6));
    }
    return pic;
}

void chimney(Canvas& c) {
    // Drawn over the blitted middle-top roof piece, with the dark base row at 24..25 as the line
    // where it meets the roof.
    c.rect(17, 0, 11, 24, rgb(150, 84, 62));
    for (int y = 3; y < 24; y += 4) c.rect(17, y, 11, 1, rgb(112, 60, 46));
    c.rect(16, 0, 13, 3, rgb(90, 88, 86));
    c.rect(27, 3, 1, 21, rgb(100, 54, 40));
    c.rect(16, 24, 13, 2, rgb(60, 40, 32));
}

// ---- trees and things -----------------------------------------------------------------

// A round crown of leaves two tiles wide, with the top of the trunk under it.
RgbaImage crown_picture(uint32_t leaf, uint32_t seed) {
    RgbaImage pic(2 * T, 2 * T, kKeyColour);
    Canvas c{pic, 0, 0, 2 * T, 2 * T};
    // The top of the trunk is drawn first so the leaves cover its upper part.
    c.rect(27, 46, 10, 18, rgb(104, 72, 44));
    c.rect(27, 46, 2, 18, rgb(132, 96, 60));
    Rng r(seed);
    // The outline of the crown is built in a separate mask: an ellipse plus lumps around it give a
    // bumpy rim before any shading.
    RgbaImage mask(2 * T, 2 * T, kKeyColour);
    Canvas m{mask, 0, 0, 2 * T, 2 * T};
    m.ellipse(32, 29, 27, 24, leaf);
    for (int i = 0; i < 14; ++i) {
        // 14 lumps evenly spaced around the crown, each turned by up to 0.2 radians.
        double a = kTau * i / 14 + r.unit() * 0.2;
        m.disc(32 + std::cos(a) * 23, 29 + std::sin(a) * 20, 6 + r.unit() * 3, leaf);
    }
    for (int y = 0; y < 2 * T; ++y)
        for (int x = 0; x < 2 * T; ++x) {
            if (mask.get(x, y) == kKeyColour) continue;
            // Light from the upper-left, measured from the centre (32, 29). At (10, 8), light is
            // (12.1 + 16.8) / 34 = 0.85, so leaves there get a factor of about 1.30 plus up to 4%
            // noise.
            double light = (-(x - 32) * 0.55 - (y - 29) * 0.8) / 34.0;
            c.px(x, y, shade(leaf, 1.0 + light * 0.35 + (r.unit() - 0.5) * 0.08));
        }
    // Clusters of leaves: a shadow under each and a lit top.
    for (int i = 0; i < 34; ++i) {
        double x = r.range(10, 54), y = r.range(8, 50);
        // Clusters are placed only where the mask has leaves.
        if (mask.get(int(x), int(y)) == kKeyColour) continue;
        double light = (-(x - 32) * 0.55 - (y - 29) * 0.8) / 34.0;
        uint32_t base = shade(leaf, 1.0 + light * 0.35);
        c.disc(x, y + 1.5, 3.5, shade(base, 0.78));
        c.disc(x, y, 3, base);
        c.px(int(x) - 1, int(y) - 1, shade(base, 1.22));
    }
    // The outline uses a dark shade of the leaf colour; it also rings the trunk top, since that
    // borders key pixels.
    outline(c, shade(leaf, 0.42));
    return pic;
}

RgbaImage trunk_picture() {
    // Two tiles wide; kTrunkL and kTrunkR take its halves.
    RgbaImage pic(2 * T, T, kKeyColour);
    Canvas c{pic, 0, 0, 2 * T, T};
    shadow(c, 32, 25, 22, 6);
    const uint32_t bark = rgb(104, 72, 44);
    for (int y = 0; y < 26; ++y) {
        // The trunk widens by one pixel per side for each row below 18, flaring at its foot.
        int spread = y > 18 ? (y - 18) : 0;
        for (int x = 27 - spread; x < 37 + spread; ++x) c.px(x, y, bark);
    }
    c.rect(27, 0, 2, 22, rgb(132, 96, 60));
    for (int x : {30, 33, 35}) c.line(x, 2, x, 20, rgb(78, 52, 30));
    // Two short roots from the base.
    c.line(24, 25, 21, 27, bark), c.line(40, 25, 43, 27, bark);
    outline(c, rgb(52, 36, 22));
    return pic;
}

void bush(Canvas& c) {
    c.fill(kKeyColour);
    shadow(c, 16, 27, 14, 4);
    const uint32_t leaf = rgb(64, 134, 56);
    Rng r(81);
    static const double lumps[][3] = {{10, 18, 8}, {22, 18, 8}, {16, 13, 9}, {16, 20, 9}};
    for (auto& l : lumps) c.disc(l[0], l[1], l[2], leaf);
    for (int i = 0; i < 18; ++i) {
        double x = r.range(8, 24), y = r.range(7, 24);
        // Clusters whose centres fall outside the lumps are skipped.
        if (c.at(int(x), int(y)) == kKeyColour) continue;
        double light = (-(x - 16) - (y - 16)) / 20.0;
        c.disc(x, y + 1, 2.5, shade(leaf, 0.8 + light * 0.2));
        c.disc(x, y, 2, shade(leaf, 1.05 + light * 0.3));
    }
    // Three red berries.
    c.px(12, 14, rgb(200, 40, 50)), c.px(20, 17, rgb(200, 40, 50)), c.px(15, 21, rgb(200, 40, 50));
    outline(c, rgb(30, 66, 28));
}

void rock(Canvas& c) {
    c.fill(kKeyColour);
    shadow(c, 17, 26, 14, 4);
    const uint32_t stone = rgb(146, 144, 138);
    // The dark ellipse lies lower and to the right of the body, showing as the shaded side.
    c.ellipse(16, 18, 12, 9, shade(stone, 0.7));
    c.ellipse(15.5, 17, 11, 8, stone);
    c.ellipse(13, 14, 6, 4, shade(stone, 1.18));
    c.line(18, 12, 21, 17, shade(stone, 0.7));
    c.line(21, 17, 20, 21, shade(stone, 0.7));
    outline(c);
}

void barrel(Canvas& c) {
    c.fill(kKeyColour);
    shadow(c, 17, 28, 11, 3);
    for (int y = 9; y < 28; ++y) {
        // Rows 13..24 bulge one pixel each way.
        int bulge = (y > 12 && y < 25) ? 1 : 0;
        for (int x = 8 - bulge; x < 24 + bulge; ++x) {
            // Lit from the left: the factor falls from 1.15 at x = 8 to 0.75 at x = 24.
            double light = 1.15 - (x - 8) * 0.025;
            // Every fourth column is a dark stave joint.
            c.px(x, y, shade(x % 4 == 0 ? kWoodDark : kWood, light));
        }
    }
    for (int y : {12, 23}) c.rect(7, y, 18, 2, kIron);
    c.ellipse(16, 9, 8, 3, kWoodLight);
    c.ellipse(16, 9, 6, 2, shade(kWoodLight, 0.85));
    outline(c);
}

void crate(Canvas& c) {
    c.fill(kKeyColour);
    shadow(c, 17, 28, 13, 3);
    c.rect(5, 4, 22, 6, kWoodLight);
    c.rect(5, 10, 22, 18, kWood);
    for (int y = 12; y < 28; y += 5) c.rect(5, y, 22, 1, kWoodDark);
    c.line(6, 11, 25, 26, kWoodDark), c.line(6, 12, 25, 27, shade(kWoodLight, 0.95));
    c.rect(5, 10, 22, 1, kWoodDark);
    c.rect(5, 4, 2, 24, kWoodDark), c.rect(25, 4, 2, 24, kWoodDark);
    outline(c);
}

void sign(Canvas& c) {
    c.fill(kKeyColour);
    shadow(c, 16, 29, 6, 2);
    c.rect(15, 14, 3, 16, kWoodDark);
    c.rect(4, 5, 24, 11, kWood);
    c.rect(4, 5, 24, 1, kWoodLight);
    c.rect(4, 15, 24, 1, kWoodDark);
    // Two lines of writing: 17 pixels long at row 8 and 12 at row 11.
    for (int y : {8, 11}) c.rect(7, y, y == 8 ? 17 : 12, 1, rgb(70, 46, 26));
    outline(c);
}

void fence_h(Canvas& c) {
    c.fill(kKeyColour);
    // One shadow under each post, drawn first on the all-key cell.
    for (int px : {4, 20}) shadow(c, px + 3, 28, 5, 2);
    for (int y : {13, 21}) {
        c.rect(0, y, T, 3, kWood);
        c.rect(0, y, T, 1, kWoodLight);
        c.rect(0, y + 2, T, 1, kWoodDark);
    }
    for (int px : {4, 20}) {
        c.rect(px, 10, 4, 18, kWoodDark);
        c.rect(px + 1, 10, 2, 17, kWood);
        // Post tips stand one pixel above the posts.
        c.px(px + 1, 9, kWood), c.px(px + 2, 9, kWood);
    }
}

void fence_v(Canvas& c) {
    c.fill(kKeyColour);
    c.rect(14, 0, 4, T, kWood);
    c.rect(14, 0, 1, T, kWoodLight);
    c.rect(17, 0, 1, T, kWoodDark);
    for (int py : {2, 18}) {
        c.rect(13, py, 6, 10, kWoodDark);
        c.rect(14, py, 4, 9, kWood);
        c.rect(14, py, 4, 2, kWoodLight);
    }
}

void blossom(Canvas& c, int x, int y, uint32_t petal) {
    // Four petals around a yellow centre.
    c.px(x, y - 1, petal), c.px(x - 1, y, petal), c.px(x + 1, y, petal), c.px(x, y + 1, petal);
    c.px(x, y, rgb(250, 220, 90));
}

void flowers(Canvas& c) {
    c.fill(kKeyColour);
    const uint32_t colours[] = {rgb(226, 60, 64), rgb(250, 230, 100), rgb(244, 244, 244), rgb(170, 90, 210)};
    Rng r(91);
    for (int i = 0; i < 8; ++i) {
        // A 4 x 2 grid, jittered by -1..1 in x and -1..2 in y.
        int x = 4 + (i % 4) * 7 + r.range(-1, 1), y = 8 + (i / 4) * 12 + r.range(-1, 2);
        c.line(x, y + 1, x, y + 6, rgb(60, 120, 46));
        c.px(x - 1, y + 4, rgb(80, 150, 60)), c.px(x + 1, y + 5, rgb(80, 150, 60));
        blossom(c, x, y, colours[i % 4]);
    }
}

void tall_grass(Canvas& c) {
    c.fill(kKeyColour);
    Rng r(92);
    for (int i = 0; i < 26; ++i) {
        // Stalks grow upward from bases at rows 14..30.
        int x = r.range(3, 28), y = r.range(14, 30), h = r.range(6, 11);
        uint32_t col = r.chance(0.5) ? rgb(74, 140, 52) : rgb(104, 170, 66);
        c.line(x, y, x + r.range(-2, 2), y - h, col);
    }
}

void stump(Canvas& c) {
    c.fill(kKeyColour);
    shadow(c, 17, 25, 13, 4);
    c.rect(8, 14, 16, 10, rgb(104, 72, 44));
    c.rect(8, 14, 3, 10, rgb(132, 96, 60));
    c.line(5, 24, 9, 20, rgb(104, 72, 44)), c.line(26, 24, 22, 20, rgb(104, 72, 44));
    // Three nested ellipses give the rings of the cut face.
    c.ellipse(16, 14, 8, 4, rgb(214, 180, 126));
    c.ellipse(16, 14, 5, 2.5, rgb(190, 152, 100));
    c.ellipse(16, 14, 2, 1, rgb(214, 180, 126));
    outline(c, rgb(52, 36, 22));
}

// ---- animated things ------------------------------------------------------------------

void star(Canvas& c, int x, int y, int arm) {
    const uint32_t white = rgb(255, 255, 240);
    // A plus of arm length arm; arms longer than 1 also get the four diagonal pixels.
    for (int i = -arm; i <= arm; ++i) c.px(x + i, y, white), c.px(x, y + i, white);
    if (arm > 1) c.px(x - 1, y - 1, white), c.px(x + 1, y + 1, white), c.px(x + 1, y - 1, white), c.px(x - 1, y + 1, white);
}

void crystal(Canvas& c, int frame) {
    c.fill(kKeyColour);
    shadow(c, 17, 27, 13, 3);
    c.ellipse(16, 24, 12, 5, rgb(122, 120, 116));
    c.ellipse(15, 23, 10, 3, rgb(150, 148, 142));
    const uint32_t gem = rgb(104, 140, 230);
    auto spike = [&](int x, int top, int w, int bottom) {
        for (int y = top; y < bottom; ++y) {
            // Width grows by one pixel every two rows up to w: with top = 4 and w = 3, row 4 has
            // half 1, row 8 has half 3, and later rows stay at 3.
            int half = std::min(w, (y - top) / 2 + 1);
            // Left half lit, right edge dark, the rest the gem colour.
            for (int i = -half; i <= half; ++i) c.px(x + i, y, i < 0 ? shade(gem, 1.25) : (i == half ? shade(gem, 0.7) : gem));
        }
    };
    spike(16, 4, 3, 23), spike(10, 11, 2, 23), spike(22, 12, 2, 23);
    outline(c, rgb(30, 40, 90));
    // Frame 0 shows no glint, so its row is not read.
    static const int glint[4][3] = {{0, 0, 0}, {16, 6, 1}, {15, 7, 3}, {10, 13, 2}};
    // The glint comes after the outline, so it is not outlined.
    if (frame > 0) star(c, glint[frame][0], glint[frame][1], glint[frame][2]);
}

void bloom(Canvas& c, int frame) {
    c.fill(kKeyColour);
    for (auto [x, y] : {std::pair{8, 12}, {22, 9}, {15, 22}}) {
        const uint32_t stem = rgb(60, 124, 48);
        c.line(x, y, x, y + 9, stem);
        c.px(x - 1, y + 6, stem), c.px(x - 2, y + 5, stem), c.px(x + 1, y + 7, stem), c.px(x + 2, y + 6, stem);
        const uint32_t pink = rgb(236, 110, 160);
        // Frame 0 is a bud, 1 a larger bud with a pink tip, and 2 or any later frame an open
        // flower.
        if (frame == 0) {
            c.ellipse(x + 0.5, y, 1.5, 2.5, rgb(92, 160, 64));
        } else if (frame == 1) {
            c.ellipse(x + 0.5, y, 2, 3, rgb(92, 160, 64));
            c.rect(x, y - 3, 1, 3, pink);
        } else {
            for (int k = 0; k < 5; ++k) {
                // Starting at -tau/4 puts the first petal straight up (y grows downward).
                double a = kTau * k / 5 - kTau / 4;
                c.disc(x + 0.5 + std::cos(a) * 2.8, y + 0.5 + std::sin(a) * 2.8, 1.8, pink);
            }
            c.disc(x + 0.5, y + 0.5, 1.2, rgb(250, 214, 80));
        }
    }
}

void flame(Canvas& c, double cx, double base, double h, double w) {
    // Red outer, orange middle and a pale core in the lower part.
    c.ellipse(cx, base - h / 2, w, h / 2, rgb(230, 80, 30));
    c.ellipse(cx, base - h / 2 + 1, w * 0.65, h / 2 - 1.5, rgb(250, 170, 40));
    c.ellipse(cx, base - h / 4, w * 0.35, h / 4, rgb(255, 240, 150));
}

void torch(Canvas& c, int frame) {
    c.fill(kKeyColour);
    shadow(c, 17, 29, 6, 2);
    c.rect(15, 13, 3, 17, kWoodDark);
    c.rect(15, 13, 1, 17, kWood);
    c.rect(11, 10, 11, 4, kIron);
    c.rect(12, 13, 9, 1, shade(kIron, 0.7));
    // Per-frame flame height and sideways offset; frame must be 0..2.
    static const double h[3] = {8, 11, 9}, dx[3] = {-0.5, 0.5, 1.0};
    flame(c, 16.5 + dx[frame], 11, h[frame], 4);
    // A spark one pixel above the flame top. With h = 11 it lands on row -1 and is clipped, so
    // frame 1 shows none.
    c.px(14 + frame, 11 - int(h[frame]) - 1, rgb(250, 170, 40));
}

void lantern(Canvas& c, int frame) {
    c.fill(kKeyColour);
    shadow(c, 17, 29, 6, 2);
    static const double halo[3] = {0.15, 0.3, 0.5};
    // The halo dots are random, with a different seed per frame.
    Rng r(95 + frame);
    for (int y = 0; y < 20; ++y)
        for (int x = 4; x < 29; ++x) {
            double d = std::hypot(x + 0.5 - 16, y + 0.5 - 9);
            // A dot is drawn with probability halo[frame] * (11 - d) / 6. For example, frame 2 at
            // d = 5.5 gives 0.46, falling to 0 at d = 11.
            if (d > 5 && d < 11 && r.chance(halo[frame] * (11 - d) / 6)) c.px(x, y, rgb(255, 236, 150));
        }
    c.rect(15, 14, 3, 16, kIron);
    c.rect(15, 14, 1, 16, rgb(96, 96, 104));
    c.rect(12, 3, 9, 11, kIron);
    static const uint32_t glass[3] = {rgb(232, 160, 60), rgb(246, 200, 90), rgb(255, 240, 170)};
    c.rect(13, 5, 7, 7, glass[frame]);
    c.rect(16, 5, 1, 7, kIron);
    c.rect(11, 2, 11, 2, rgb(40, 40, 46));
    c.px(16, 1, rgb(40, 40, 46));
}

void fountain(Canvas& c, int frame) {
    c.fill(kKeyColour);
    const uint32_t rim = rgb(176, 172, 164);
    c.ellipse(16, 21, 15, 9, shade(rim, 0.7));
    c.ellipse(16, 20, 15, 9, rim);
    c.ellipse(16, 20, 12, 6.5, kWaterBase);
    c.ellipse(16, 21, 10, 5, shade(kWaterBase, 0.9));
    // Rings on the water move outwards with the frames.
    double ring = 4 + frame * 1.7;
    for (int a = 0; a < 48; ++a) {
        double t = kTau * a / 48;
        int x = int(16 + std::cos(t) * ring), y = int(20 + std::sin(t) * ring * 0.5);
        // Every third dot is left out, and which ones shifts with the frame.
        if ((a + frame) % 3) c.px(x, y, kWaterLight);
    }
    c.rect(14, 10, 5, 10, rgb(160, 156, 148));
    c.rect(14, 10, 1, 10, rgb(196, 192, 184));
    c.rect(13, 9, 7, 2, rim);
    // The jet and its falling drops.
    int top = 1 + (frame % 2);
    c.rect(16, top, 1, 9 - top, kWaterLight);
    c.px(15, top + 1, kFoam);
    // Offsets of the drops from the jet: x to each side, y down from the jet's top.
    static const int drop[4][2] = {{3, 4}, {5, 7}, {7, 10}, {9, 13}};
    for (int k = 0; k < 4; ++k) {
        int phase = (k + frame) % 4, x = drop[phase][0], y = drop[phase][1];
        c.px(16 - x, top + y, kWaterLight), c.px(16 + x, top + y, kWaterLight);
        c.px(16 - x, top + y - 1, kFoam), c.px(16 + x, top + y - 1, kFoam);
    }
}

void sway(Canvas& c, int frame) {
    c.fill(kKeyColour);
    const uint32_t petals[] = {rgb(250, 214, 60), rgb(226, 70, 70), rgb(120, 120, 240), rgb(250, 250, 250)};
    static const int spots[][2] = {{6, 26}, {13, 28}, {20, 25}, {27, 29}, {10, 18}, {24, 17}};
    // Frames 0, 1, 2 give lean -1, 0, 1.
    int lean = frame - 1;
    for (int i = 0; i < 6; ++i) {
        int x = spots[i][0], y = spots[i][1], h = 9 + (i % 3) * 2;
        // The heads move 2 or 3 pixels per step of lean while the bases stay put.
        int tx = x + lean * (2 + i % 2), ty = y - h;
        c.line(x, y, tx, ty, rgb(60, 124, 48));
        c.px(x + 1, y - 3, rgb(84, 150, 58)), c.px(x - 1, y - 4, rgb(84, 150, 58));
        blossom(c, tx, ty, petals[i % 4]);
    }
}

}  // namespace

bool is_keyed(int gfx) {
    // Uses the enum's order: kDeckH through kRailVEndS, kWallPillar, and every number from
    // kCrownTL up to kGfxEnd count as keyed. These are the graphics drawn onto a key background.
    return (gfx >= kDeckH && gfx <= kRailVEndS) || gfx == kWallPillar || (gfx >= kCrownTL && gfx < kGfxEnd);
}

RgbaImage draw_tileset() {
    // Ceiling division, so a partly filled last row still gets a row of cells.
    int rows = (kGraphicCount + kTilesPerRow - 1) / kTilesPerRow;
    // The key fill leaves any cell past the last graphic see-through.
    RgbaImage img(kTilesPerRow * T, rows * T, kKeyColour);
    // The multi-tile pictures are built once and cut into cells by blit. Separate seeds give the
    // two roofs and two crowns different patterns.
    RgbaImage red_roof = roof_picture(rgb(178, 64, 50), 101), blue_roof = roof_picture(rgb(80, 98, 138), 102);
    RgbaImage green_crown = crown_picture(rgb(70, 142, 58), 111), autumn_crown = crown_picture(rgb(214, 128, 48), 112);
    RgbaImage trunk = trunk_picture();
    // Runs from 1, matching cell(); numbers with no case stay key.
    for (int g = 1; g < kGfxEnd; ++g) {
        Canvas c = cell(img, g);
        switch (g) {
            case kGrass1: grass(c, 1); break;
            case kGrass2: grass(c, 2); break;
            case kGrassClover: grass_clover(c, 3); break;
            case kGrassTufts: grass_tufts(c, 4); break;
            case kGrassStones: grass_stones(c, 5); break;
            case kForestFloor: forest_floor(c, 6); break;
            case kDirt: dirt(c, 7, false); break;
            case kDirtPebbles: dirt(c, 8, true); break;
            case kCobble: cobble(c, 9, false); break;
            case kCobbleMoss: cobble(c, 10, true); break;
            case kSand: sand(c, 11); break;
            case kField: field(c, 12); break;
            case kWater: water(c, 0); break;
            // The frame comes from the offset within each run, so kRipple1..4 get phases 0..3.
            case kRipple1: case kRipple2: case kRipple3: case kRipple4: water(c, g - kRipple1); break;
            case kFlowS1: case kFlowS2: case kFlowS3: case kFlowS4: flow(c, g - kFlowS1, true); break;
            case kFlowE1: case kFlowE2: case kFlowE3: case kFlowE4: flow(c, g - kFlowE1, false); break;
            case kShoreN: shore(c, 21, kN, 0); break;
            case kShoreS: shore(c, 22, kS, 0); break;
            case kShoreE: shore(c, 23, kE, 0); break;
            case kShoreW: shore(c, 24, kW, 0); break;
            case kShoreNE: shore(c, 25, kN | kE, 0); break;
            case kShoreNW: shore(c, 26, kN | kW, 0); break;
            case kShoreSE: shore(c, 27, kS | kE, 0); break;
            case kShoreSW: shore(c, 28, kS | kW, 0); break;
            case kShoreInNE: shore(c, 29, 0, kNE); break;
            case kShoreInNW: shore(c, 30, 0, kNW); break;
            case kShoreInSE: shore(c, 31, 0, kSE); break;
            case kShoreInSW: shore(c, 32, 0, kSW); break;
            // Full spans over water use kWaterShadow. End pieces are cut 5 pixels short on the
            // land side and use kShadow.
            case kDeckH: deck_h(c, 0, T, kWaterShadow); break;
            case kDeckHEndW: deck_h(c, 5, T, kShadow); break;
            case kDeckHEndE: deck_h(c, 0, T - 5, kShadow); break;
            case kDeckV: deck_v(c, 0, T, kWaterShadow); break;
            case kDeckVEndN: deck_v(c, 5, T, kShadow); break;
            case kDeckVEndS: deck_v(c, 0, T - 5, kShadow); break;
            // Rails are foreground pieces on a key fill; the comma operator runs both calls.
            case kRailH: c.fill(kKeyColour), rail_h(c, 0, T, 26, {3, 19}, 22, 31); break;
            case kRailHEndW: c.fill(kKeyColour), rail_h(c, 5, T, 26, {5, 19}, 20, 31); break;
            case kRailHEndE: c.fill(kKeyColour), rail_h(c, 0, T - 5, 26, {3, T - 8}, 20, 31); break;
            case kRailV: c.fill(kKeyColour), rail_v(c, 3, 0, T, {4, 20}), rail_v(c, 26, 0, T, {4, 20}); break;
            case kRailVEndN: c.fill(kKeyColour), rail_v(c, 3, 5, T, {5, 20}), rail_v(c, 26, 5, T, {5, 20}); break;
            case kRailVEndS: c.fill(kKeyColour), rail_v(c, 3, 0, T - 5, {4, T - 9}), rail_v(c, 26, 0, T - 5, {4, T - 9}); break;
            case kWallFront: wall_front(c); break;
            case kWallTop: wall_top(c); break;
            case kWallPillar: wall_pillar(c); break;
            case kHouseWall: house_wall(c); break;
            case kHouseWindow: house_window(c); break;
            case kHouseDoor: house_door(c); break;
            case kRoofRedTL: case kRoofRedT: case kRoofRedTR: case kRoofRedBL: case kRoofRedB: case kRoofRedBR:
                // The offset from TL picks the piece: % 3 gives the column and / 3 the row. For
                // example, kRoofRedB (offset 4) takes column 1, row 1.
                blit(c, red_roof, (g - kRoofRedTL) % 3 * T, (g - kRoofRedTL) / 3 * T);
                break;
            // The chimney sits on the middle-top roof piece.
            case kRoofRedChimney: blit(c, red_roof, T, 0), chimney(c); break;
            case kRoofBlueTL: case kRoofBlueT: case kRoofBlueTR: case kRoofBlueBL: case kRoofBlueB: case kRoofBlueBR:
                blit(c, blue_roof, (g - kRoofBlueTL) % 3 * T, (g - kRoofBlueTL) / 3 * T);
                break;
            case kRoofBlueChimney: blit(c, blue_roof, T, 0), chimney(c); break;
            case kCrownTL: case kCrownTR: case kCrownBL: case kCrownBR:
                // The crowns are 2 x 2 tiles: % 2 gives the column and / 2 the row.
                blit(c, green_crown, (g - kCrownTL) % 2 * T, (g - kCrownTL) / 2 * T);
                break;
            case kAutumnTL: case kAutumnTR: case kAutumnBL: case kAutumnBR:
                blit(c, autumn_crown, (g - kAutumnTL) % 2 * T, (g - kAutumnTL) / 2 * T);
                break;
            case kTrunkL: blit(c, trunk, 0, 0); break;
            case kTrunkR: blit(c, trunk, T, 0); break;
            case kBush: bush(c); break;
            case kRock: rock(c); break;
            case kBarrel: barrel(c); break;
            case kCrate: crate(c); break;
            case kSign: sign(c); break;
            case kFenceH: fence_h(c); break;
            case kFenceV: fence_v(c); break;
            case kFlowers: flowers(c); break;
            case kTallGrass: tall_grass(c); break;
            case kStump: stump(c); break;
            case kCrystal1: case kCrystal2: case kCrystal3: case kCrystal4: crystal(c, g - kCrystal1); break;
            case kBloom1: case kBloom2: case kBloom3: bloom(c, g - kBloom1); break;
            case kTorch1: case kTorch2: case kTorch3: torch(c, g - kTorch1); break;
            case kLantern1: case kLantern2: case kLantern3: lantern(c, g - kLantern1); break;
            case kFountain1: case kFountain2: case kFountain3: case kFountain4: fountain(c, g - kFountain1); break;
            case kSway1: case kSway2: case kSway3: sway(c, g - kSway1); break;
            default: break;
        }
    }
    return img;
}

}  // namespace tiles
