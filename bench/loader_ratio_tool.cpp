// Loading a 1024 x 1024 map of 8 layers (the dense map of the frame benchmarks at that
// size) against reading the same file into memory, each done once in a fresh child process
// (fork), as the viewer loads its one map at start: both then pay for the memory they fill.
// The file is in the page cache for both.
//   loader_ratio_tool [RUNS]
// Runs alternate between the two; the medians and their ratio are printed.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench_scene.h"
#include "errors.h"
#include "fmp.h"

namespace {

using Clock = std::chrono::steady_clock;

// Keeps the compiler from dropping work whose result is not used.
void benchmark_keep(const void* p) { asm volatile("" : : "r"(p) : "memory"); }

std::string write_big_map(const TempDir& dir) {
    std::string path = dir.file("big.fmp");
    return fmp::save(path, fmp::write_map(scene::dense_map(1024, 1024))) ? path : std::string();
}

double load_once(const std::string& path) {
    set_debug_sink([](const std::string&) {});
    auto start = Clock::now();
    load_fmp_map(path, mapheader, blockdata, anidata, mapdata);
    auto stop = Clock::now();
    if (mapheader.numlayers != 8) return -1;
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

double read_once(const std::string& path) {
    auto start = Clock::now();
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    auto stop = Clock::now();
    if (!in) return -1;
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

// For reference: taking and zeroing the memory of the loaded grid (8 x 1024 x 1024 numbers).
double zero_grid_once(const std::string&) {
    auto start = Clock::now();
    std::vector<double> grid(size_t(8) * 1024 * 1024);
    benchmark_keep(grid.data());
    auto stop = Clock::now();
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

// Runs fn in a child process; its result in ms, or -1.
double in_child(double (*fn)(const std::string&), const std::string& path) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        double ms = fn(path);
        if (write(fds[1], &ms, sizeof ms) != sizeof ms) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    double ms = -1;
    if (pid < 0 || read(fds[0], &ms, sizeof ms) != sizeof ms) ms = -1;
    close(fds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 11);
    TempDir dir;
    const std::string path = write_big_map(dir);
    if (path.empty()) {
        std::fprintf(stderr, "loader_ratio_tool: cannot write the map\n");
        return 1;
    }
    read_once(path);  // into the page cache
    std::vector<double> load, read, grid;
    for (int i = 0; i < runs; ++i) {
        read.push_back(in_child(read_once, path));
        load.push_back(in_child(load_once, path));
        grid.push_back(in_child(zero_grid_once, path));
        if (read.back() < 0 || load.back() < 0) {
            std::fprintf(stderr, "loader_ratio_tool: a run failed\n");
            return 1;
        }
    }
    std::printf("map 1024 x 1024, 8 layers, file %lld bytes; first load in a fresh process (median of %d)\n",
                static_cast<long long>(std::ifstream(path, std::ios::binary | std::ios::ate).tellg()), runs);
    std::printf("load_fmp_map %.2f ms, reading the file into memory %.2f ms, ratio %.2f\n", median(load), median(read),
                median(load) / median(read));
    std::printf("for reference: taking and zeroing the grid's memory (64 MiB of numbers) alone %.2f ms\n", median(grid));
    return 0;
}
