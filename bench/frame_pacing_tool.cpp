// Frame pacing: the period between show_screen returns at a limit of 75 frames a second.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gfx.h"

int main() {
    if (!runtime_start()) return 1;
    constexpr int kFrames = 1000;
    constexpr double kRate = 75;
    limit_frame_rate(kRate);
    using Clock = std::chrono::steady_clock;
    std::vector<double> periods;
    periods.reserve(kFrames);
    show_screen();  // the first slot starts the measurement
    auto last = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
        show_screen();
        auto now = Clock::now();
        periods.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    runtime_shutdown();

    double mean = 0;
    for (double p : periods) mean += p / kFrames;
    std::sort(periods.begin(), periods.end());
    auto at = [&](double q) { return periods[std::min<size_t>(kFrames - 1, size_t(std::ceil(q * kFrames)) - 1)]; };
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    std::printf("video driver: %s, DISPLAY: %s\n", driver ? driver : "(default)", display ? display : "(none)");
    std::printf("frames: %d at %.0f per second (period %.3f ms)\n", kFrames, kRate, 1000 / kRate);
    std::printf("median %.3f ms, p99 %.3f ms, mean %.3f ms, min %.3f ms, max %.3f ms\n", at(0.5), at(0.99), mean,
                periods.front(), periods.back());
    return 0;
}
