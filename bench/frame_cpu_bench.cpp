// The viewer's own work per frame (player control, map drawing with its sort and figures,
// animation step, frame-rate and diagnostic overlays), with no window: the drawing calls
// stop before the renderer, so no pixel is rasterized. scripts/bench.sh sets the times against
// the frame budget of 1000 / 75 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench_scene.h"
#include "gfx.h"
#include "main_body.h"

namespace {

// The player walks right for 300 frames, then left for 300, and so on.
void hold_arrows(int64_t frame) {
    bool right = (frame / 300) % 2 == 0;
    set_key_state(205, right ? 1 : 0);
    set_key_state(203, right ? 0 : 1);
}

// record: the calls go into a recorder whose vector is reserved once and emptied after
// every frame; else no recorder is set and the calls are dropped.
void run_frames(benchmark::State& state, const fmp::Map& map, bool record) {
    scene::Media media(map);
    if (!media.ok) {
        state.SkipWithError("no media");
        return;
    }
    scene::viewer_setup(media);
    std::vector<DrawCall> calls;
    calls.reserve(1 << 16);
    if (record) set_draw_recorder(&calls);
    int64_t frame = 0;
    for (auto _ : state) {
        hold_arrows(frame++);
        main_frame_steps();
        calls.clear();
        benchmark::ClobberMemory();
    }
    // One more frame, recorded, for the number of drawing calls a frame makes.
    set_draw_recorder(&calls);
    hold_arrows(frame);
    main_frame_steps();
    state.counters["draw_calls"] = double(calls.size());
    set_draw_recorder(nullptr);
    set_key_state(205, 0);
    set_key_state(203, 0);
}

void BM_FrameDemoMap(benchmark::State& state) { run_frames(state, demo::main_map(), false); }
void BM_FrameDemoMapRecorded(benchmark::State& state) { run_frames(state, demo::main_map(), true); }
void BM_FrameDense8Layers(benchmark::State& state) { run_frames(state, scene::dense_map(), false); }
void BM_FrameDense8LayersRecorded(benchmark::State& state) { run_frames(state, scene::dense_map(), true); }

BENCHMARK(BM_FrameDemoMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameDemoMapRecorded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameDense8Layers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameDense8LayersRecorded)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
