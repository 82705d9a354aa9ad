// Runtime start-up and shutdown, the window and renderer, the end of a frame and frame pacing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "errors.h"
#include "file_channel.h"
#include "gfx_internal.h"

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

RuntimeSettings g_settings;
SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
bool g_screen_set = false;
int g_screen_width = 0;
int g_screen_height = 0;

Clock::time_point g_start = Clock::now();
double (*g_clock)() = nullptr;

// Frame pacing: an absolute deadline that moves on by one period a frame.
Clock::duration g_period{};
Clock::time_point g_deadline{};

bool g_auto_pause = false;
bool g_active = true;  // false between losing and regaining the input focus

// Reads the Linux /proc/self/exe link; on any error the result is empty, and runtime_run then
// takes the program name from argv0 and leaves the working directory unchanged.
std::string executable_path() {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

// The deadline is absolute, so the rate holds on average. At 50 fps the period is 20 ms: a frame
// that took 5 ms sleeps about 14 ms and yields the last 1. A frame that ends 8 ms past its
// deadline does not wait, and the next frame gets only 12 ms.
void wait_for_frame_slot() {
    if (g_period <= Clock::duration::zero()) return;
    g_deadline += g_period;
    auto now = Clock::now();
    // After a 100 ms stall at a 20 ms period, keeping the old deadline would run the following
    // frames back to back until they caught up; moving the deadline to now drops that burst.
    if (now - g_deadline > g_period) {  // more than a frame behind: start afresh from now
        g_deadline = now;
        return;
    }
    // Sleep for most of the wait; the last millisecond is spent yielding, as a sleep
    // may overshoot by that much.
    const auto margin = std::chrono::milliseconds(1);
    if (g_deadline - now > margin) std::this_thread::sleep_for(g_deadline - now - margin);
    while (Clock::now() < g_deadline) std::this_thread::yield();
}

// With the debug mode off, a window that lost the focus waits for it to come back.
void pause_while_inactive() {
    // Blocks the whole program. Each wait gives up after 100 ms and the condition is checked
    // again. A quit event still ends the program while paused, and only a focus-gained event
    // leaves the loop.
    while (g_auto_pause && !g_settings.debug_mode && !g_active) {
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, 100)) continue;
        PollResult result;
        handle_event(event, result);
        if (result.quit) end_program();
        if (result.focus_gained) g_active = true;
    }
}

// All hints are set before SDL_Init and before the renderer is made, which is when SDL reads them.
// Vsync is off so that wait_for_frame_slot alone paces frames. On false, SDL's error text holds
// the reason, and start_window prints it.
bool create_window() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_LINE_METHOD, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // Without a display SDL falls back to drivers that draw nowhere (and its probing prints
    // noise); those are taken only when asked for by name, as the headless tests do.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // Fails before SDL_Init unless a driver is named or DISPLAY or WAYLAND_DISPLAY is set.
    if (!(asked && *asked) && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        SDL_SetError("no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        return false;
    }
    // Past the check above, an unnamed driver without WAYLAND_DISPLAY means DISPLAY is set, so X11
    // is chosen.
    if (!(asked && *asked) && !SDL_getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    const std::string driver = SDL_GetCurrentVideoDriver();
    const bool dummy = driver == "dummy" || driver == "offscreen";
    // A fallback to the dummy or offscreen driver is accepted only when SDL_VIDEODRIVER contains
    // that driver's name, for example "dummy".
    if (dummy && !(asked && std::string(asked).find(driver) != std::string::npos)) {
        SDL_SetError("no display found");
        return false;
    }
    // Multisampling must be requested before the window is created, and only for an OpenGL window.
    if (!dummy && g_settings.antialias_samples > 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, g_settings.antialias_samples);
    }
    Uint32 flags = dummy ? 0 : SDL_WINDOW_OPENGL;
    if (g_settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
    g_window = SDL_CreateWindow(g_settings.window_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                g_settings.screen_width, g_settings.screen_height, flags);
    if (!g_window) return false;
    // The dummy drivers get a software renderer. Otherwise OpenGL is tried first, and software is
    // used after one message if OpenGL fails.
    if (dummy) {
        g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_SOFTWARE);
    } else {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_ACCELERATED);
        if (!g_renderer) {
            runtime_message(std::string("no OpenGL renderer (") + SDL_GetError() + "), drawing in software");
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
            g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!g_renderer) return false;
    if (g_settings.exclusive_mouse) SDL_SetRelativeMouseMode(SDL_TRUE);
    // The screen size starts as the settings' size. The first frame is cleared to black so that it
    // matches what show_screen leaves between frames.
    g_screen_width = g_settings.screen_width;
    g_screen_height = g_settings.screen_height;
    g_screen_set = true;
    SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_renderer);
    return true;
}

// The window and renderer, and the shutdown work end_program runs; false (with one line
// on stderr) when no window can be had.
bool start_window() {
    // runtime_shutdown undoes a partial start: SDL_Init, the window, or both. The shutdown hook is
    // registered only once a window exists.
    if (!create_window()) {
        runtime_message(std::string("cannot open a window: ") + SDL_GetError());
        runtime_shutdown();
        return false;
    }
    set_shutdown_hook([] {
        runtime_shutdown();
        file_close_all();
    });
    return true;
}

}  // namespace

SDL_Renderer* gfx_renderer() { return g_renderer; }

bool gfx_window_focused() { return g_window && (SDL_GetWindowFlags(g_window) & SDL_WINDOW_INPUT_FOCUS); }

void gfx_restore_full_viewport() {
    if (g_renderer) SDL_RenderSetViewport(g_renderer, nullptr);
}

RuntimeSettings& runtime_settings() { return g_settings; }
const char* window_title() { return g_settings.window_title.c_str(); }

// Returns at once when a window already exists. It does not run a settings callback, set a frame
// rate, change directory or seed the generator, as runtime_run does.
bool runtime_start() {
    if (g_window) return true;
    if (!start_window()) return false;
    load_default_font();
    g_start = Clock::now();
    return true;
}

// The order matters. settings() runs before start_window because create_window reads g_settings.
// The working directory moves next to the executable before load_default_font, so relative Media/
// paths are found there. The clock restarts just before main_program, so elapsed time starts at 0
// there. A failed window exits with status 1.
void runtime_run(const char* argv0, void (*settings)(), void (*main_program)()) {
    std::string exe = executable_path();
    std::string name = std::filesystem::path(exe.empty() ? (argv0 ? argv0 : "") : exe).filename().string();
    if (!name.empty()) set_program_name(name);
    settings();
    set_debug_mode(g_settings.debug_mode != 0);
    if (!start_window()) std::exit(1);
    limit_frame_rate(g_settings.frame_rate);
    if (!exe.empty()) {
        std::error_code ec;
        std::filesystem::current_path(std::filesystem::path(exe).parent_path(), ec);
        if (ec) runtime_message("cannot change to the program's directory: " + ec.message());
    }
    log_restart();
    load_default_font();
    random_seed_from_clock();
    set_last_error(0);
    g_start = Clock::now();
    main_program();
    end_program();
}

// The font and sprite textures are released before the renderer that owns them is destroyed.
// Resetting g_active and the period means a later runtime_start begins unpaused and unpaced.
// SDL_Quit comes last.
void runtime_shutdown() {
    release_font();
    release_sprites();
    clear_keys();
    if (g_renderer) SDL_DestroyRenderer(g_renderer);
    if (g_window) SDL_DestroyWindow(g_window);
    g_renderer = nullptr;
    g_window = nullptr;
    g_active = true;
    g_period = {};
    SDL_Quit();
}

// A width or height below 1 is ignored entirely. The size is recorded even without a window, so
// get_screen_size reports it.
void set_screen_mode(int width, int height, int fullscreen) {
    if (width < 1 || height < 1) return;
    g_screen_width = width;
    g_screen_height = height;
    g_screen_set = true;
    if (!g_window) return;
    // A window that already has this size and is not fullscreen is left alone: asking the
    // window system again costs round trips at start-up and changes nothing.
    int current_w = 0, current_h = 0;
    SDL_GetWindowSize(g_window, &current_w, &current_h);
    const bool is_fullscreen = (SDL_GetWindowFlags(g_window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!fullscreen && !is_fullscreen && current_w == width && current_h == height) return;
    // For fullscreen, the window size and display mode are set before the switch. Leaving
    // fullscreen happens before the resize.
    if (fullscreen) {
        SDL_DisplayMode mode{};
        mode.w = width;
        mode.h = height;
        SDL_SetWindowSize(g_window, width, height);
        SDL_SetWindowDisplayMode(g_window, &mode);
        SDL_SetWindowFullscreen(g_window, SDL_WINDOW_FULLSCREEN);
    } else {
        SDL_SetWindowFullscreen(g_window, 0);
        SDL_SetWindowSize(g_window, width, height);
    }
}

// 50 fps gives a 20 ms period. Zero, a negative value or NaN fails fps > 0 and gives a zero
// period, which turns pacing off. The deadline restarts from now.
void limit_frame_rate(double fps) {
    g_period = fps > 0 ? std::chrono::duration_cast<Clock::duration>(Millis(1000.0 / fps)) : Clock::duration{};
    g_deadline = Clock::now();
}

void auto_pause(int on) { g_auto_pause = on != 0; }

// Events are polled first, so the key table and the exit keys reflect this frame. When focus is
// lost and regained in the same poll, the later check wins and the window stays active. The full
// viewport is restored before presenting, and the next frame starts black and paced.
void show_screen() {
    if (!g_renderer) return;
    PollResult polled = poll_events();
    if (exit_keys_down()) end_program();
    if (polled.quit) end_program();
    if (polled.focus_lost) g_active = false;
    if (polled.focus_gained) g_active = true;
    pause_while_inactive();
    gfx_restore_full_viewport();
    SDL_RenderPresent(g_renderer);
    SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_renderer);
    wait_for_frame_slot();
}

double get_elapsed_ms() {
    if (g_clock) return g_clock();
    return Millis(Clock::now() - g_start).count();
}

void get_screen_size(double& width, double& height) {
    width = g_screen_set ? g_screen_width : g_settings.screen_width;
    height = g_screen_set ? g_screen_height : g_settings.screen_height;
}

void set_elapsed_ms_source(double (*source)()) { g_clock = source; }

// The current viewport is saved and the whole output is read, then the viewport is put back. The
// row pitch is w * 4 bytes for ARGB8888. On failure the vector is empty and both sizes are 0.
bool read_screen_pixels(std::vector<uint32_t>& out, int& width, int& height) {
    out.clear();
    width = height = 0;
    if (!g_renderer) return false;
    SDL_Rect viewport;
    SDL_RenderGetViewport(g_renderer, &viewport);
    SDL_RenderSetViewport(g_renderer, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(g_renderer, &w, &h);
    out.assign(size_t(w) * h, 0);
    bool ok = w > 0 && h > 0 && SDL_RenderReadPixels(g_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4) == 0;
    SDL_RenderSetViewport(g_renderer, &viewport);
    if (!ok) {
        out.clear();
        return false;
    }
    // Alpha is masked off, so pixels compare as 0xRRGGBB and unlit pixels read 0.
    for (auto& p : out) p &= 0xFFFFFF;
    width = w;
    height = h;
    return true;
}
