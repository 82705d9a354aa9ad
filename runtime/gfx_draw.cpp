// 2D drawing: sprite slots and their frames, lines, pixels, the viewport and the call recorder.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "gfx_internal.h"

namespace {

struct Sprite {
    SDL_Texture* texture = nullptr;  // nullptr while no window exists
    int width = 0;
    int height = 0;
    int frame_width = 0;
    int frame_height = 0;
};

std::map<int, Sprite> g_sprites;
std::vector<DrawCall>* g_recorder = nullptr;
bool g_have_key = false;
int32_t g_key_colour = 0;

void set_draw_colour(SDL_Renderer* renderer, int32_t colour) {
    SDL_SetRenderDrawColor(renderer, uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), 255);
}

void empty_slot(int slot) {
    auto it = g_sprites.find(slot);
    if (it == g_sprites.end()) return;
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    g_sprites.erase(it);
}

SDL_Rect current_viewport(SDL_Renderer* renderer) {
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    return viewport;
}

}  // namespace

void record_draw_call(DrawCall call) {
    if (g_recorder) g_recorder->push_back(std::move(call));
}

void set_draw_recorder(std::vector<DrawCall>* recorder) { g_recorder = recorder; }

void release_sprites() {
    for (auto& entry : g_sprites)
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
    g_sprites.clear();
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
        gfx_message("image " + path.str() + " not loaded: " + why);
        return 0;
    }
    if (g_have_key) key_out_colour(image, uint8_t(g_key_colour), uint8_t(g_key_colour >> 8), uint8_t(g_key_colour >> 16));
    Sprite sprite;
    sprite.width = image.width;
    sprite.height = image.height;
    sprite.frame_width = frame_width;
    sprite.frame_height = frame_height;
    if (gfx_renderer()) {
        sprite.texture = make_texture(image, why);
        if (!sprite.texture) {
            gfx_message("image " + path.str() + " not loaded: " + why);
            return 0;
        }
    }
    g_sprites[slot] = sprite;
    return 1;
}

void draw_sprite_frame(int sprite, int frame, int x, int y) {
    record_draw_call({DrawCall::Sprite, sprite, frame, x, y, 0, {}});
    SDL_Renderer* renderer = gfx_renderer();
    auto it = g_sprites.find(sprite);
    if (!renderer || it == g_sprites.end() || !it->second.texture) return;
    const Sprite& s = it->second;
    if (s.frame_width <= 0 || s.frame_height <= 0) return;
    const int per_row = s.width / s.frame_width;
    const int rows = s.height / s.frame_height;
    // A frame number outside the image (a damaged map can name any) draws nothing.
    if (frame < 0 || per_row == 0 || int64_t(frame) >= int64_t(per_row) * rows) return;
    SDL_Rect src{frame % per_row * s.frame_width, frame / per_row * s.frame_height, s.frame_width, s.frame_height};
    SDL_Rect dst{x, y, s.frame_width, s.frame_height};
    SDL_RenderCopy(renderer, s.texture, &src, &dst);
}

void draw_line(int x1, int y1, int x2, int y2, int32_t colour) {
    record_draw_call({DrawCall::Line, x1, y1, x2, y2, colour, {}});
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
    std::vector<SDL_Point> points;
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
        points.push_back({int(px), int(py)});
    }
    if (points.empty()) return;
    set_draw_colour(renderer, colour);
    SDL_RenderDrawPoints(renderer, points.data(), int(points.size()));
}

void set_pixel(int x, int y, int32_t colour) {
    record_draw_call({DrawCall::Pixel, x, y, colour, 0, 0, {}});
    SDL_Renderer* renderer = gfx_renderer();
    if (!renderer) return;
    set_draw_colour(renderer, colour);
    SDL_RenderDrawPoint(renderer, x, y);
}

void set_viewport(int x, int y, int w, int h) {
    record_draw_call({DrawCall::Viewport, x, y, w, h, 0, {}});
    SDL_Renderer* renderer = gfx_renderer();
    if (!renderer) return;
    if (w <= 0 || h <= 0) {
        gfx_restore_full_viewport();
        return;
    }
    SDL_Rect rect{x, y, w, h};
    SDL_RenderSetViewport(renderer, &rect);
}
