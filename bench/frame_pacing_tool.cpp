// Frame pacing: the period between show_screen returns at a limit of 75 frames a second.
//   frame_pacing_tool          empty frames: show_screen alone
//   frame_pacing_tool viewer   the viewer's frames over the demo map (main_frame, which
//                              ends in show_screen), the player walking right and left
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_scene.h"
#include "gfx.h"
#include "gfx_internal.h"
#include "main_body.h"

// Measures frame pacing: starts the runtime inside the demo map's media folder, caps the rate at
// 75 frames a second, runs one untimed frame and then 1000 timed ones, keeping each period between
// successive frame returns in milliseconds. With "viewer" each frame holds scripted arrow keys and
// runs main_frame over the viewer's set-up; otherwise it is show_screen alone. The sorted periods
// give the printed percentiles.
int main(int argc, char** argv) {
    const bool viewer = argc > 1 && std::strcmp(argv[1], "viewer") == 0;
    scene::Media media(demo::main_map());
    bool started = false;
    scene::in_folder(media, [&] {
        started = runtime_start();
        if (started && viewer) scene::viewer_setup(media);
    });
    if (!started) return 1;
    constexpr int kFrames = 1000;
    constexpr double kRate = 75;
    limit_frame_rate(kRate);
    using Clock = std::chrono::steady_clock;
    std::vector<double> periods;
    periods.reserve(kFrames);
    auto frame = [&](int i) {
        if (!viewer) return show_screen();
        // Keys 205 and 203 swap every 300 frames: i = 0 to 299 holds 205, 300 to 599 holds 203,
        // and so on.
        set_key_state(205, (i / 300) % 2 == 0 ? 1 : 0);
        set_key_state(203, (i / 300) % 2 == 0 ? 0 : 1);
        main_frame();
    };
    // Without this frame, the first period would start at an arbitrary moment rather than at a
    // paced return.
    frame(0);  // the first slot starts the measurement
    auto last = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
        frame(i + 1);
        auto now = Clock::now();
        periods.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    SDL_RendererInfo info{};
    // The renderer is queried here, before runtime_shutdown.
    const char* renderer = SDL_GetRendererInfo(gfx_renderer(), &info) == 0 ? info.name : "?";
    runtime_shutdown();

    double mean = 0;
    for (double p : periods) mean += p / kFrames;
    std::sort(periods.begin(), periods.end());
    // Nearest rank: index ceil(q * 1000) - 1, capped at 999; q = 0.5 gives index 499.
    auto at = [&](double q) { return periods[std::min<size_t>(kFrames - 1, size_t(std::ceil(q * kFrames)) - 1)]; };
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    std::printf("video driver: %s, DISPLAY: %s, renderer: %s, frames: %s\n", driver ? driver : "(default)",
                display ? display : "(none)", renderer, viewer ? "the viewer's over the demo map" : "empty");
    std::printf("frames: %d at %.0f per second (period %.3f ms)\n", kFrames, kRate, 1000 / kRate);
    std::printf("median %.3f ms, p99 %.3f ms, mean %.3f ms, min %.3f ms, max %.3f ms\n", at(0.5), at(0.99), mean,
                periods.front(), periods.back());
    return 0;
}
