// Placeholder drawing layer: records calls for tests; the SDL window comes next.
#include "gfx.h"

#include <chrono>
#include <cstdlib>

#include "errors.h"

namespace {
RuntimeSettings g_settings;
std::vector<DrawCall>* g_recorder = nullptr;
double (*g_clock)() = nullptr;
int g_keys[256] = {};
int32_t g_transparent = 0;
auto g_start = std::chrono::steady_clock::now();
void record(DrawCall c) {
    if (g_recorder) g_recorder->push_back(std::move(c));
}
}  // namespace

RuntimeSettings& runtime_settings() { return g_settings; }
const char* window_title() { return g_settings.window_title.c_str(); }
void runtime_run(const char*, void (*settings)(), void (*main_program)()) {
    settings();
    main_program();
    end_program();
}
bool runtime_start() { return true; }
void runtime_shutdown() {}
void set_screen_mode(int, int, int) {}
void limit_frame_rate(double) {}
void auto_pause(int) {}
void show_screen() {}
double get_elapsed_ms() {
    if (g_clock) return g_clock();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start).count();
}
int load_sprite_animation(const RuntimeString&, int, int, int) { return 0; }
void set_transparent_colour(int32_t colour) { g_transparent = colour; }
int32_t transparent_colour() { return g_transparent; }
void draw_sprite_frame(int sprite, int frame, int x, int y) { record({DrawCall::Sprite, sprite, frame, x, y, 0, {}}); }
void draw_line(int x1, int y1, int x2, int y2, int32_t colour) { record({DrawCall::Line, x1, y1, x2, y2, colour, {}}); }
void set_pixel(int x, int y, int32_t colour) { record({DrawCall::Pixel, x, y, colour, 0, 0, {}}); }
void set_viewport(int x, int y, int w, int h) { record({DrawCall::Viewport, x, y, w, h, 0, {}}); }
#ifdef TL_EARLY
void print_text(const RuntimeString& text, double x, double y) {
#else
void print_text(const RuntimeString& text, double x, double y, double) {
#endif
    record({DrawCall::Text, int(x), int(y), 0, 0, 0, text.str()});
}
void get_font_size(double& w, double& h) { w = 8; h = 8; }
void get_screen_size(double& w, double& h) { w = g_settings.screen_width; h = g_settings.screen_height; }
int key_down(int scancode) { return (scancode >= 0 && scancode < 256) ? g_keys[scancode] : 0; }
void set_draw_recorder(std::vector<DrawCall>* recorder) { g_recorder = recorder; }
void set_elapsed_ms_source(double (*source)()) { g_clock = source; }
void set_key_state(int scancode, int down) {
    if (scancode >= 0 && scancode < 256) g_keys[scancode] = down ? 1 : 0;
}
