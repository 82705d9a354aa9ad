// Loading a 1024 x 1024 map of 8 layers against reading the same file into memory, each
// done once in a fresh child process (fork), as the viewer loads its one map at start:
// both then pay for the memory they fill. The file is in the page cache for both.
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

#include "errors.h"
#include "file_channel.h"
#include "fmp.h"
#include "fmp_writer.h"
#include "model.h"
#include "support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

// The same map as the loader benchmark's: 64 blocks, two animations, every layer filled.
std::string write_big_map(const TempDir& dir) {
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
    std::string path = dir.file("big.fmp");
    return fmp::save(path, fmp::write_map(m)) ? path : std::string();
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
    std::vector<double> load, read;
    for (int i = 0; i < runs; ++i) {
        read.push_back(in_child(read_once, path));
        load.push_back(in_child(load_once, path));
        if (read.back() < 0 || load.back() < 0) {
            std::fprintf(stderr, "loader_ratio_tool: a run failed\n");
            return 1;
        }
    }
    std::printf("map 1024 x 1024, 8 layers, file %lld bytes; first load in a fresh process (median of %d)\n",
                static_cast<long long>(std::ifstream(path, std::ios::binary | std::ios::ate).tellg()), runs);
    std::printf("load_fmp_map %.2f ms, reading the file into memory %.2f ms, ratio %.2f\n", median(load), median(read),
                median(load) / median(read));
    return 0;
}
