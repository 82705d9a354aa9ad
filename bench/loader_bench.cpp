// Loading a 1024 x 1024 map of 8 layers, against reading the same file into memory.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "errors.h"
#include "file_channel.h"
#include "fmp.h"
#include "fmp_writer.h"
#include "model.h"
#include "support/temp_dir.h"

namespace {

const std::string& map_path() {
    static TempDir dir;
    static std::string path = [] {
        fmp::Map m;
        m.header.width = 1024;
        m.header.height = 1024;
        m.blocks.resize(64);
        for (int i = 0; i < 64; ++i) m.blocks[i].bg = i + 1;
        fmp::AnimRec a;
        a.frames = {1, 2, 3, 4};
        m.anims = {a, a};
        for (int l = 0; l < 8; ++l) {
            std::vector<int16_t> cells(1024 * 1024);
            for (size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<int16_t>((i * 7 + l) % 66) - 2;
            m.layers.push_back(std::move(cells));
        }
        std::string p = dir.file("bench.fmp");
        fmp::save(p, fmp::write_map(m));
        return p;
    }();
    return path;
}

// Loads the map again and again, over the model it loaded before (as a second map would
// be loaded: the grid keeps its storage) or into an emptied model each time (every load
// then takes its grid's 64 MiB afresh from the system, more than the allocator keeps).
void load_repeatedly(benchmark::State& state, bool empty_first) {
    const std::string& path = map_path();
    set_debug_sink([](const std::string&) {});
    reset_map_model();
    for (auto _ : state) {
        if (empty_first) reset_map_model();
        load_fmp_map(path, mapheader, blockdata, anidata, mapdata);
        benchmark::DoNotOptimize(mapdata.data());
    }
    file_close(5);
    set_debug_sink(nullptr);
    if (mapheader.numlayers != 8) state.SkipWithError("the map did not load");
}

void BM_LoadMap(benchmark::State& state) { load_repeatedly(state, false); }
BENCHMARK(BM_LoadMap)->Unit(benchmark::kMillisecond);

void BM_LoadMapIntoEmptyModel(benchmark::State& state) { load_repeatedly(state, true); }
BENCHMARK(BM_LoadMapIntoEmptyModel)->Unit(benchmark::kMillisecond);

void BM_ReadFileIntoMemory(benchmark::State& state) {
    const std::string& path = map_path();
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        std::vector<char> bytes(static_cast<size_t>(in.tellg()));
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ReadFileIntoMemory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
