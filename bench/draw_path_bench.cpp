// The runtime's draw path: the tile draws of one demo-map frame through draw_sprite_frame,
// against the same SDL_RenderCopy calls issued straight to the same renderer with the same
// texture. The renderer is the one the runtime opens: SDL_VIDEODRIVER=dummy gives the
// software renderer, a display (e.g. Xvfb) the OpenGL one.
//   Issue:          the calls alone; the renderer's batch is flushed between timed batches.
//   IssueAndFlush:  the calls and the flush that rasterizes them.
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
    SDL_Texture* texture = nullptr;  // the tileset, made here for the direct calls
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
            RgbaPixels image;
            std::string why;
            if (!decode_image("media/tilesets/Basis_test.png", image, why)) {
                error = why;
                return;
            }
            key_out_colour(image, uint8_t(mapheader.ckeyr), uint8_t(mapheader.ckeyg), uint8_t(mapheader.ckeyb));
            texture = make_texture(image, why);
            if (!texture) error = why;
            image_width = image.width;
        });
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

    static void flush() {
        SDL_RenderFlush(gfx_renderer());
        SDL_SetRenderDrawColor(gfx_renderer(), 0, 0, 0, 255);
        SDL_RenderClear(gfx_renderer());
        SDL_RenderFlush(gfx_renderer());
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

// Times each batch with its own clock readings (manual time), so that the flush between
// batches stays out of the figure unless asked for.
template <void (*Draw)(const Fixture&)>
void run(benchmark::State& state, bool flush_timed) {
    using Clock = std::chrono::steady_clock;
    Fixture& f = fixture();
    if (!f.error.empty()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    for (auto _ : state) {
        auto start = Clock::now();
        Draw(f);
        if (flush_timed) SDL_RenderFlush(gfx_renderer());
        auto stop = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        Fixture::flush();
    }
    state.SetLabel(f.renderer_name);
    state.counters["tiles"] = double(f.tiles.size());
}

// A fixed number of batches: each flush rasterizes a whole frame of tiles, which in software
// takes far longer than the calls themselves.
constexpr int kBatches = 1000;

void BM_IssueRuntime(benchmark::State& state) { run<through_runtime>(state, false); }
void BM_IssueDirect(benchmark::State& state) { run<direct>(state, false); }
void BM_IssueAndFlushRuntime(benchmark::State& state) { run<through_runtime>(state, true); }
void BM_IssueAndFlushDirect(benchmark::State& state) { run<direct>(state, true); }

BENCHMARK(BM_IssueRuntime)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(kBatches);
BENCHMARK(BM_IssueDirect)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(kBatches);
BENCHMARK(BM_IssueAndFlushRuntime)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(kBatches);
BENCHMARK(BM_IssueAndFlushDirect)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(kBatches);

}  // namespace

BENCHMARK_MAIN();
