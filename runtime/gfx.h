// Window, frame pacing, 2D drawing, bitmap-font text and keyboard of the runtime.
// Colours are 0xBBGGRR. Coordinates are pixels, origin top left, relative to the viewport.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "values.h"

// Settings the program writes before the runtime starts.
struct RuntimeSettings {
    int screen_width = 640;
    int screen_height = 480;
    int fullscreen = 0;
    double frame_rate = 60;
    int debug_mode = 0;
    int exclusive_mouse = 0;
    int antialias_samples = 0;
    std::string window_title = "Runtime";
};
RuntimeSettings& runtime_settings();
const char* window_title();

// Runs the program: settings(), runtime start-up (window and renderer, current directory
// set to the executable's directory, log restarted, default font, random seed, last error
// cleared, frames paced at the settings' rate), then main_program(); end_program() if it
// ever returns. Without a display it says "<program>: cannot open a window: <why>" and
// exits with status 1. SDL's drawing-nowhere drivers (dummy, offscreen) are used only
// when SDL_VIDEODRIVER names them.
[[noreturn]] void runtime_run(const char* argv0, void (*settings)(), void (*main_program)());

// Start-up without the program around it, for tests and tools: opens the window (on SDL's
// dummy driver when SDL_VIDEODRIVER=dummy, with the software renderer) and loads the
// default font from the current directory; frames are not paced until limit_frame_rate.
// Returns false with a message on failure.
bool runtime_start();
// Destroys the sprites, the font, the renderer and the window; end_program calls it.
void runtime_shutdown();

void set_screen_mode(int width, int height, int fullscreen);
// Paces show_screen at fps frames a second (0 or below: no limit).
void limit_frame_rate(double fps);
// Pause while the window is inactive; not acted on in debug mode.
void auto_pause(int on);
// Ends the frame: polls keyboard and window messages (Escape, Alt+F4 or a closed window
// end the program), resets the viewport, presents, clears to black, waits for the next slot.
void show_screen();
// Milliseconds since the end of start-up, with fractions.
double get_elapsed_ms();

// Loads an image (PNG, JPEG, BMP) into a sprite slot with a frame size; the transparent
// colour in force becomes transparent. A missing or unreadable file leaves the slot empty
// and says so in one line on stderr. Returns 1 when loaded, else 0.
int load_sprite_animation(const RuntimeString& path, int slot, int frame_width, int frame_height);
// Pixels of exactly this colour are transparent in the images loaded from now on
// (no colour is, until this is first called).
void set_transparent_colour(int32_t colour);
// Test support: the transparent colour last set.
int32_t transparent_colour();
// Frame f of a slot: the tile in column f mod k, row f div k, k = image width / frame width.
// Draws nothing for an empty slot, a frame size of 0 or below, or a frame outside the image.
void draw_sprite_frame(int sprite, int frame, int x, int y);
void draw_line(int x1, int y1, int x2, int y2, int32_t colour);
void set_pixel(int x, int y, int32_t colour);
// Clips to the rectangle and makes its top-left the origin; w or h <= 0: the whole screen.
void set_viewport(int x, int y, int w, int h);
// Text in the default font, white, the first glyph cell's top-left at (ceil(x), ceil(y));
// each character advances by the glyph cell width plus kerning. Nothing without a font.
#ifdef TL_EARLY
void print_text(const RuntimeString& text, double x, double y);
#else
void print_text(const RuntimeString& text, double x, double y, double kerning);
#endif
// The glyph cell size; 0 x 0 without a font.
void get_font_size(double& width, double& height);
void get_screen_size(double& width, double& height);

// 1 while the key with this DirectInput scan code is down, as of the last poll; else 0.
// A key pressed and released between two polls reads as down until the next poll.
// The early build reads the keyboard afresh at each call while the window has the focus.
int key_down(int scancode);

// Test support: every drawing call is appended to the recorder while one is set; with no
// window (runtime_start not called) the calls are only recorded, get_font_size reports a
// nominal 8 x 8 cell and show_screen does nothing.
struct DrawCall {
    enum Kind { Sprite, Line, Pixel, Viewport, Text } kind;
    int a, b, c, d, e;  // Sprite: sprite, frame, x, y; Line: x1, y1, x2, y2, colour;
                        // Pixel: x, y, colour; Viewport: x, y, w, h; Text: x, y
    std::string text;
};
void set_draw_recorder(std::vector<DrawCall>* recorder);
// Test support: replaces the clock behind get_elapsed_ms (nullptr: the real clock).
void set_elapsed_ms_source(double (*source)());
// Test support: sets a key of the keyboard table as if the last poll had seen it.
void set_key_state(int scancode, int down);
// Test support: queues an SDL key event by SDL's key name ("Escape", "Up", "Left Alt", "F4",
// "Keypad 7"...), seen by the next poll. False without a window or for an unknown name.
bool inject_key_event(const char* key_name, bool down);
// Test support: queues the message of a closed window.
bool inject_window_close();
// Test support: reads the screen as 0xRRGGBB values, row by row from the top left. Read
// after drawing and before show_screen, which presents the frame and clears it.
bool read_screen_pixels(std::vector<uint32_t>& out, int& width, int& height);
