// 2D drawing: sprite slots and their frames, lines, pixels, the viewport and the call recorder.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "errors.h"
#include "gfx_internal.h"

namespace {

struct Sprite {
    bool loaded = false;
    SDL_Texture* texture = nullptr;    // nullptr while no window exists
    SDL_Renderer* renderer = nullptr;  // the texture's
    int width = 0;
    int height = 0;
    int frame_width = 0;
    int frame_height = 0;
    int per_row = 0;          // frames a row: width / frame_width
    int64_t frame_count = 0;  // frames in the image: per_row * (height / frame_height)
};

// Slots 0 to kDirectSlots - 1 are found by their number, drawing being the hot path; any
// other slot number is kept in a map.
constexpr int kDirectSlots = 64;
Sprite g_direct_sprites[kDirectSlots];
std::map<int, Sprite> g_other_sprites;
bool g_have_key = false;
int32_t g_key_colour = 0;

bool direct_slot(int slot) { return slot >= 0 && slot < kDirectSlots; }

// The sprite of a slot, or nullptr for an empty one.
const Sprite* find_sprite(int slot) {
    if (direct_slot(slot)) return g_direct_sprites[slot].loaded ? &g_direct_sprites[slot] : nullptr;
    auto it = g_other_sprites.find(slot);
    return it == g_other_sprites.end() ? nullptr : &it->second;
}

void store_sprite(int slot, const Sprite& sprite) {
    if (direct_slot(slot))
        g_direct_sprites[slot] = sprite;
    else
        g_other_sprites[slot] = sprite;
}

void set_draw_colour(SDL_Renderer* renderer, int32_t colour) {
    SDL_SetRenderDrawColor(renderer, uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), 255);
}

void destroy(Sprite& sprite) {
    if (sprite.texture) SDL_DestroyTexture(sprite.texture);
    sprite = Sprite();
}

void empty_slot(int slot) {
    if (direct_slot(slot)) {
        destroy(g_direct_sprites[slot]);
        return;
    }
    auto it = g_other_sprites.find(slot);
    if (it == g_other_sprites.end()) return;
    destroy(it->second);
    g_other_sprites.erase(it);
}

// Pixels and lines are drawn as copies of a white 1 x 1 texture tinted to their colour, so
// that all drawing of a frame takes the same texture path as the sprites: with OpenGL one
// pipeline state serves the whole frame, which spares a second shader set-up at the first
// frame and state changes within every frame.
SDL_Texture* g_white = nullptr;

SDL_Texture* white_texture(SDL_Renderer* renderer) {
    if (g_white) return g_white;
    const uint32_t white = 0xFFFFFFFF;
    g_white = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (g_white && (SDL_UpdateTexture(g_white, nullptr, &white, 4) != 0 ||
                    SDL_SetTextureBlendMode(g_white, SDL_BLENDMODE_BLEND) != 0)) {
        SDL_DestroyTexture(g_white);
        g_white = nullptr;
    }
    return g_white;
}

// Sets the pixels of the rectangle (view coordinates) to the colour.
void fill_pixels(SDL_Renderer* renderer, const SDL_Rect& rect, int32_t colour) {
    SDL_Texture* white = white_texture(renderer);
    if (!white) {
        set_draw_colour(renderer, colour);
        SDL_RenderFillRect(renderer, &rect);
        return;
    }
    SDL_SetTextureColorMod(white, uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16));
    SDL_RenderCopy(renderer, white, nullptr, &rect);
}

SDL_Rect current_viewport(SDL_Renderer* renderer) {
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    return viewport;
}

}  // namespace

std::vector<DrawCall>* draw_recorder = nullptr;

void set_draw_recorder(std::vector<DrawCall>* recorder) { draw_recorder = recorder; }

void release_sprites() {
    for (Sprite& sprite : g_direct_sprites) destroy(sprite);
    for (auto& entry : g_other_sprites) destroy(entry.second);
    g_other_sprites.clear();
    if (g_white) SDL_DestroyTexture(g_white);
    g_white = nullptr;
}

SDL_Texture* sprite_texture(int slot) {
    const Sprite* s = find_sprite(slot);
    return s ? s->texture : nullptr;
}

void set_transparent_colour(int32_t colour) {
    g_have_key = true;
    g_key_colour = colour;
}

int32_t transparent_colour() { return g_key_colour; }

int load_sprite_animation(const RuntimeString& path, int slot, int frame_width, int frame_height) {
    empty_slot(slot);
    RgbaPixels image;
    std::string why;
    if (!decode_image(path.str(), image, why)) {
        runtime_message("image " + path.str() + " not loaded: " + why);
        return 0;
    }
    if (g_have_key) key_out_colour(image, uint8_t(g_key_colour), uint8_t(g_key_colour >> 8), uint8_t(g_key_colour >> 16));
    Sprite sprite;
    sprite.loaded = true;
    sprite.width = image.width;
    sprite.height = image.height;
    sprite.frame_width = frame_width;
    sprite.frame_height = frame_height;
    if (frame_width > 0 && frame_height > 0) {
        sprite.per_row = image.width / frame_width;
        sprite.frame_count = int64_t(sprite.per_row) * (image.height / frame_height);
    }
    if (gfx_renderer()) {
        sprite.texture = make_texture(image, why);
        sprite.renderer = gfx_renderer();
        if (!sprite.texture) {
            runtime_message("image " + path.str() + " not loaded: " + why);
            return 0;
        }
    }
    store_sprite(slot, sprite);
    return 1;
}

void draw_sprite_frame(int sprite, int frame, int x, int y) {
    if (draw_recorder) record_draw_call({DrawCall::Sprite, sprite, frame, x, y, 0, {}});
    const Sprite* s = find_sprite(sprite);
    // Nothing for an empty slot, a frame size of 0, or a frame outside the image (a
    // damaged map can name any).
    if (!s || !s->texture || frame < 0 || frame >= s->frame_count) return;
    const SDL_Rect src{frame % s->per_row * s->frame_width, frame / s->per_row * s->frame_height, s->frame_width,
                       s->frame_height};
    const SDL_Rect dst{x, y, s->frame_width, s->frame_height};
    SDL_RenderCopy(s->renderer, s->texture, &src, &dst);
}

void draw_line(int x1, int y1, int x2, int y2, int32_t colour) {
    if (draw_recorder) record_draw_call({DrawCall::Line, x1, y1, x2, y2, colour, {}});
    SDL_Renderer* renderer = gfx_renderer();
    if (!renderer) return;
    // One pixel per step along the longer axis, both end pixels included, with the
    // other coordinate rounded from the exact slope. Only the steps inside the viewport
    // are visited, so a line with far-off ends costs no more than one across the screen.
    const SDL_Rect view = current_viewport(renderer);
    const bool steep = std::abs(int64_t(y2) - y1) > std::abs(int64_t(x2) - x1);
    const int64_t a1 = steep ? y1 : x1, a2 = steep ? y2 : x2;  // the longer axis
    const int64_t b1 = steep ? x1 : y1, b2 = steep ? x2 : y2;
    const int64_t extent = steep ? view.h : view.w;
    const int64_t da = a2 - a1, db = b2 - b1;
    const int64_t step = da < 0 ? -1 : 1;
    const int64_t lo = std::max<int64_t>(std::min(a1, a2), 0), hi = std::min<int64_t>(std::max(a1, a2), extent - 1);
    // The pixels go out as runs: steps that stay on the same row (column, for a steep
    // line) make one rectangle.
    SDL_Rect run{0, 0, 0, 0};
    for (int64_t a = lo; a <= hi; ++a) {
        int64_t b = b1;
        if (da != 0) {
            // b1 + round((a - a1) * db / da), halves rounded up, in exact integers.
            __int128 num = __int128(a - a1) * step * db * 2 + da * step;
            __int128 den = 2 * da * step;
            __int128 q = num / den;
            if ((num % den != 0) && ((num < 0) != (den < 0))) --q;
            b = b1 + int64_t(q);
        }
        const int64_t px = steep ? b : a, py = steep ? a : b;
        if (px < 0 || py < 0 || px >= view.w || py >= view.h) continue;
        const bool extends = run.w > 0 && (steep ? run.x == px && run.y + run.h == py : run.y == py && run.x + run.w == px);
        if (extends) {
            (steep ? run.h : run.w) += 1;
            continue;
        }
        if (run.w > 0) fill_pixels(renderer, run, colour);
        run = {int(px), int(py), 1, 1};
    }
    if (run.w > 0) fill_pixels(renderer, run, colour);
}

void set_pixel(int x, int y, int32_t colour) {
    if (draw_recorder) record_draw_call({DrawCall::Pixel, x, y, colour, 0, 0, {}});
    SDL_Renderer* renderer = gfx_renderer();
    if (!renderer) return;
    fill_pixels(renderer, {x, y, 1, 1}, colour);
}

void set_viewport(int x, int y, int w, int h) {
    if (draw_recorder) record_draw_call({DrawCall::Viewport, x, y, w, h, 0, {}});
    SDL_Renderer* renderer = gfx_renderer();
    if (!renderer) return;
    if (w <= 0 || h <= 0) {
        gfx_restore_full_viewport();
        return;
    }
    SDL_Rect rect{x, y, w, h};
    SDL_RenderSetViewport(renderer, &rect);
}
