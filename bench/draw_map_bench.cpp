// CPU time of one draw_map of the demo map in the viewer's first frame, headless: once into
// the draw-call recorder (no rasterizing), once on SDL's dummy driver (software renderer),
// where the queued drawing runs at the end of the frame, with the end of frame alone as
// the baseline.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench_scene.h"
#include "drawing.h"
#include "gfx.h"

namespace {

// The viewer's first frame: the player at its start, the scroll as the main body asks it.
void draw_first_view() { draw_map(260, -9, 20, 20, 600, 440, 0, 0); }

void BM_DrawMapRecorded(benchmark::State& state) {
    reset_map_model();
    main_setup();  // no window: the sprites keep their sizes and draw only into the recorder
    std::vector<DrawCall> calls;
    calls.reserve(4096);
    set_draw_recorder(&calls);
    for (auto _ : state) {
        calls.clear();
        draw_first_view();
        benchmark::DoNotOptimize(calls.data());
    }
    set_draw_recorder(nullptr);
    state.counters["draw_calls"] = double(calls.size());
}
BENCHMARK(BM_DrawMapRecorded);

// The dummy driver's frame: draw_map, then show_screen, which rasterizes and clears.
void BM_DrawMapDummyRenderer(benchmark::State& state) {
    if (!runtime_start()) {
        state.SkipWithError("no window on the dummy driver");
        return;
    }
    reset_map_model();
    main_setup();
    limit_frame_rate(0);
    for (auto _ : state) {
        draw_first_view();
        show_screen();
    }
    runtime_shutdown();
}
BENCHMARK(BM_DrawMapDummyRenderer)->Unit(benchmark::kMicrosecond);

void BM_ShowScreenOnlyDummyRenderer(benchmark::State& state) {
    if (!runtime_start()) {
        state.SkipWithError("no window on the dummy driver");
        return;
    }
    limit_frame_rate(0);
    for (auto _ : state) show_screen();
    runtime_shutdown();
}
BENCHMARK(BM_ShowScreenOnlyDummyRenderer)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    int status = 0;
    {
        scene::Media media{demo::main_map()};
        if (!media.ok) return 1;
        scene::in_folder(media, [&] {
            benchmark::Initialize(&argc, argv);
            if (benchmark::ReportUnrecognizedArguments(argc, argv))
                status = 1;
            else
                benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            reset_map_model();
        });
    }
    return status;
}
