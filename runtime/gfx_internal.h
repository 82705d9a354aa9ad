// What the window, drawing, image, text and keyboard modules share inside the runtime.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx.h"

// Decoded image: rows from the top, 4 bytes a pixel in the order R G B A.
struct RgbaPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// gfx_window.cpp
SDL_Renderer* gfx_renderer();  // nullptr while no window exists
bool gfx_window_focused();
void gfx_restore_full_viewport();

// gfx_image.cpp: decodes a PNG, JPEG or BMP file (told apart by their first bytes).
// On failure returns false and says why in `why`.
bool decode_image(const std::string& path, RgbaPixels& out, std::string& why);
// Pixels whose colour is exactly r, g, b become fully transparent.
void key_out_colour(RgbaPixels& image, uint8_t r, uint8_t g, uint8_t b);
// A blending texture of the image for the current renderer, or nullptr with `why`.
SDL_Texture* make_texture(const RgbaPixels& image, std::string& why);

// gfx_draw.cpp
// The recorder set_draw_recorder set, or nullptr; drawing calls build their record only
// while one is set.
extern std::vector<DrawCall>* draw_recorder;
inline void record_draw_call(DrawCall&& call) {
    if (draw_recorder) draw_recorder->push_back(std::move(call));
}
void release_sprites();
// The texture of a sprite slot, or nullptr (measuring programs draw with it directly).
SDL_Texture* sprite_texture(int slot);

// gfx_text.cpp
void load_default_font();
void release_font();

// gfx_keys.cpp: one poll of the event queue into the key table; what else it saw.
struct PollResult {
    bool quit = false;
    bool focus_lost = false;
    bool focus_gained = false;
};
PollResult poll_events();
// Handles one event while the program is paused (same effects as in a poll).
void handle_event(const SDL_Event& event, PollResult& result);
// Escape, or Alt with F4, down in the key table.
bool exit_keys_down();
void clear_keys();
