// Fuzz target: one map file read by the viewer's set-up on file channel 5, then frames of
// the viewer and of the library over whatever was loaded: animation steps, map drawing at
// several scrolls (through the call recorder, without a window), movement tests around a
// few positions, block look-ups and the overlays.
//
// A fatal runtime error during the viewer's set-up, which reads the map (short read 3,
// out of memory 7, bounds 9), is a defined outcome: the fatal handler throws and the input
// ends there. A fatal error of any other code, or any fatal error in the frames after the
// set-up, is a finding (abort).
// The runtime's own messages on stderr are discarded unless TL_FUZZ_STDERR is set;
// sanitizer reports and the fuzzer's output still show.
#include <sanitizer/common_interface_defs.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "anim.h"
#include "drawing.h"
#include "errors.h"
#include "file_channel.h"
#include "gfx.h"
#include "main_body.h"
#include "model.h"
#include "move.h"
#include "overlay.h"

namespace {

struct FatalStop {
    int code;
};

int g_map_fd = -1;
std::string g_map_path;
std::vector<DrawCall> g_calls;
bool g_loading = false;

// The input becomes the whole content of an in-memory file, opened by path like any map.
bool put_map(const uint8_t* data, size_t size) {
    if (::ftruncate(g_map_fd, 0) != 0) return false;
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::pwrite(g_map_fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

struct Point {
    int64_t x, y;
};

int32_t clamp32(int64_t v) { return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); }

// Pixel positions worth probing: the player's start, the map's corners and middle, and
// just outside it.
std::vector<Point> probe_points() {
    const int64_t w = int64_t(mapheader.blockwidth) * mapheader.mapwidth;
    const int64_t h = int64_t(mapheader.blockheight) * mapheader.mapheight;
    return {{560, 211}, {0, 0}, {w - 1, h - 1}, {w / 2, h / 2}, {-5, -5}, {w + 5, h + 5}};
}

void set_arrows(int right, int left, int down, int up) {
    set_key_state(205, right);
    set_key_state(203, left);
    set_key_state(208, down);
    set_key_state(200, up);
}

// One frame of the viewer with the arrow keys given held.
void viewer_frame(int right, int left, int down, int up) {
    set_arrows(right, left, down, up);
    main_frame();
    g_calls.clear();
}

void probe_movement(const Point& p) {
    const double bw = mapheader.blockwidth, bh = mapheader.blockheight;
    const double steps[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {bw, 0}, {-bw, 0}, {0, bh}, {0, -bh}, {1, 1}};
    const double x = static_cast<double>(p.x), y = static_cast<double>(p.y);
    for (const auto& s : steps) move_blocked(x, y, x + s[0], y + s[1]);
}

void probe_lookups(const Point& p) {
    if (mapheader.blockwidth == 0 || mapheader.blockheight == 0) return;
    const int64_t cx = p.x / mapheader.blockwidth, cy = p.y / mapheader.blockheight;
    for (int64_t dy = -1; dy <= 1; ++dy)
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int32_t layer = -1; layer <= 8; ++layer) get_block_value(clamp32(cx + dx), clamp32(cy + dy), layer);
}

// Scrolls other than the viewer's: before the map, at its far end and far beyond, with
// and without wrapping.
void extra_draws() {
    const double w = double(mapheader.blockwidth) * mapheader.mapwidth;
    const double h = double(mapheader.blockheight) * mapheader.mapheight;
    const double scrolls[][2] = {{-100, -37}, {w - 300, h + 220}, {1e12, -1e12}};
    for (int wrap = 0; wrap <= 1; ++wrap)
        for (const auto& s : scrolls) {
            draw_map(s[0], s[1], 20, 20, sx - 40, sy - 40, wrap, wrap);
            g_calls.clear();
        }
}

// The viewer's set-up and first frames, then frames and probes with the player at each
// probe position, then the other scrolls.
void run_map() {
    g_loading = true;
    main_setup(g_map_path.c_str());
    g_loading = false;
    viewer_frame(0, 0, 0, 0);
    viewer_frame(1, 0, 1, 0);
    viewer_frame(0, 1, 0, 1);
    for (const Point& p : probe_points()) {
        probe_movement(p);
        probe_lookups(p);
        player.x = clamp32(p.x);
        player.y = clamp32(p.y);
        viewer_frame(1, 0, 1, 0);
    }
    extra_draws();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Quiet stderr through the fuzzer's own option, which keeps its output and the
    // sanitizers' reports on the original stream.
    if (!std::getenv("TL_FUZZ_STDERR")) {
        static std::vector<char*> args;
        args.assign(*argv, *argv + *argc);
        static char quiet[] = "-close_fd_mask=2";
        args.push_back(quiet);
        args.push_back(nullptr);
        *argc = static_cast<int>(args.size()) - 1;
        *argv = args.data();
    }
    g_map_fd = ::memfd_create("fuzz_map.fmp", MFD_CLOEXEC);
    if (g_map_fd < 0) {
        std::perror("memfd_create");
        std::exit(1);
    }
    g_map_path = "/proc/self/fd/" + std::to_string(g_map_fd);
    set_program_name("fmp_fuzz");
    set_fatal_handler([](int code, const std::string&) { throw FatalStop{code}; });
    set_draw_recorder(&g_calls);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!put_map(data, size)) {
        std::perror("writing the map");
        std::abort();
    }
    reset_map_model();
    try {
        run_map();
    } catch (const FatalStop& stop) {
        const bool defined = stop.code == kErrorShortRead || stop.code == kErrorOutOfMemory || stop.code == kErrorBounds;
        if (!g_loading || !defined) {
            // Only the map file's own reading may end the program; say what did, on the
            // stream the sanitizers report on.
            char line[96];
            std::snprintf(line, sizeof line, "fatal runtime error %d %s", stop.code,
                          g_loading ? "of an unexpected kind while loading" : "after the map was loaded");
            __sanitizer_report_error_summary(line);
            std::abort();
        }
    }
    set_arrows(0, 0, 0, 0);
    file_close_all();
    reset_map_model();
    set_last_error(0);
    g_calls.clear();
    g_loading = false;
    return 0;
}
