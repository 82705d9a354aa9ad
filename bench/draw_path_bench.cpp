// The runtime's draw path: the tile draws of one demo-map frame through draw_sprite_frame,
// against the same SDL_RenderCopy calls issued straight to the same renderer with the
// runtime's own tileset texture. The renderer is the one the runtime opens: SDL_VIDEODRIVER=dummy gives the
// software renderer, a display (e.g. Xvfb) the OpenGL one.
//   Issue:          the calls alone; the renderer's batch is flushed between timed batches.
//   IssueAndFlush:  the calls and the flush that rasterizes them.
// The benchmarks' times are of both ways together; the counters hold each and the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_scene.h"
#include "drawing.h"
#include "gfx.h"
#include "gfx_internal.h"

namespace {

struct Tile {
    int frame, x, y;
};

struct Fixture {
    scene::Media media{demo::main_map()};
    std::vector<Tile> tiles;
    SDL_Texture* texture = nullptr;  // the runtime's tileset texture, for the direct calls
    int image_width = 0, frame_width = 0, frame_height = 0;
    std::string renderer_name;
    std::string error;

    Fixture() {
        scene::in_folder(media, [this] {
            if (!runtime_start()) {
                error = "no window";
                return;
            }
            reset_map_model();
            main_setup();
        });
        texture = sprite_texture(tileset_sprite);
        if (!error.empty()) return;
        if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &image_width, nullptr) != 0) {
            error = "no tileset texture";
            return;
        }
        frame_width = mapheader.blockwidth;
        frame_height = mapheader.blockheight;
        // The tiles that the viewer's first frame draws, in its order.
        std::vector<DrawCall> calls;
        set_draw_recorder(&calls);
        draw_map(player.x - 300, player.y - 220, 20, 20, 600, 440, 0, 0);
        set_draw_recorder(nullptr);
        for (const DrawCall& c : calls)
            if (c.kind == DrawCall::Sprite && c.a == tileset_sprite) tiles.push_back({c.b, c.c, c.d});
        SDL_RendererInfo info{};
        if (gfx_renderer() && SDL_GetRendererInfo(gfx_renderer(), &info) == 0) renderer_name = info.name;
        flush();
    }

    // Runs what the renderer has queued and clears the screen; reading a pixel back waits
    // until the OpenGL driver's threads have finished, so no drawing of one batch runs
    // on during the next one's timing.
    static void flush() {
        SDL_Renderer* renderer = gfx_renderer();
        SDL_RenderFlush(renderer);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_Rect one{0, 0, 1, 1};
        uint32_t pixel = 0;
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// The view's clip and origin, as draw_map sets them around its tiles.
void set_view(SDL_Renderer* renderer) {
    SDL_Rect view{20, 20, 600, 440};
    SDL_RenderSetViewport(renderer, &view);
}

void through_runtime(const Fixture& f) {
    set_viewport(20, 20, 600, 440);
    for (const Tile& t : f.tiles) draw_sprite_frame(tileset_sprite, t.frame, t.x, t.y);
}

void direct(const Fixture& f) {
    SDL_Renderer* renderer = gfx_renderer();
    set_view(renderer);
    const int per_row = f.image_width / f.frame_width;
    for (const Tile& t : f.tiles) {
        SDL_Rect src{t.frame % per_row * f.frame_width, t.frame / per_row * f.frame_height, f.frame_width,
                     f.frame_height};
        SDL_Rect dst{t.x, t.y, f.frame_width, f.frame_height};
        SDL_RenderCopy(renderer, f.texture, &src, &dst);
    }
}

// Each iteration draws the batch both ways, in alternating order, each timed with its own
// clock readings and followed by a flush outside the timing, so that the two see the same
// state of the machine; the counters give the mean time of a batch each way and their ratio.
void run(benchmark::State& state, bool flush_timed) {
    using Clock = std::chrono::steady_clock;
    Fixture& f = fixture();
    if (!f.error.empty()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    auto timed = [&](void (*draw)(const Fixture&)) {
        auto start = Clock::now();
        draw(f);
        if (flush_timed) SDL_RenderFlush(gfx_renderer());
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        Fixture::flush();
        return seconds;
    };
    double runtime_s = 0, direct_s = 0;
    bool runtime_first = true;
    for (auto _ : state) {
        double r = 0, d = 0;
        if (runtime_first) {
            r = timed(through_runtime);
            d = timed(direct);
        } else {
            d = timed(direct);
            r = timed(through_runtime);
        }
        runtime_first = !runtime_first;
        runtime_s += r;
        direct_s += d;
        state.SetIterationTime(r + d);
    }
    const double n = double(state.iterations());
    state.SetLabel(f.renderer_name);
    state.counters["tiles"] = double(f.tiles.size());
    state.counters["runtime_us"] = runtime_s / n * 1e6;
    state.counters["direct_us"] = direct_s / n * 1e6;
    state.counters["ratio"] = direct_s > 0 ? runtime_s / direct_s : 0;
}

// A fixed number of iterations: each flush rasterizes a whole frame of tiles, which in
// software takes far longer than the calls themselves.
constexpr int kBatches = 3000;

void BM_Issue(benchmark::State& state) { run(state, false); }
void BM_IssueAndFlush(benchmark::State& state) { run(state, true); }

BENCHMARK(BM_Issue)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(kBatches);
BENCHMARK(BM_IssueAndFlush)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(kBatches);

}  // namespace

BENCHMARK_MAIN();
