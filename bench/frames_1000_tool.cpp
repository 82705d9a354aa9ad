// A thousand frames of the whole viewer with scripted arrow keys, headless, for a leak
// check under a memory checker:  frames_1000_tool [paced]
// The media are written into a temporary folder first. Without "paced" the frames run
// as fast as they are drawn; with it at the viewer's own 75 a second.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench_scene.h"
#include "gfx.h"

namespace {

constexpr int kFrames = 1000;
constexpr int kRight = 205, kLeft = 203, kDown = 208, kUp = 200;

// The keys held in a frame: right, down, left, up, then right and down together.
void hold_keys(int frame) {
    const int phase = frame / 200;
    set_key_state(kRight, phase == 0 || phase == 4);
    set_key_state(kDown, phase == 1 || phase == 4);
    set_key_state(kLeft, phase == 2);
    set_key_state(kUp, phase == 3);
}

}  // namespace

int main(int argc, char** argv) {
    const bool paced = argc > 1 && std::strcmp(argv[1], "paced") == 0;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    int status = 1;
    {
        scene::Media media{demo::main_map()};
        if (!media.ok) return 1;
        scene::in_folder(media, [&] {
            if (!runtime_start()) return;
            main_setup();
            if (!paced) limit_frame_rate(0);
            auto start = std::chrono::steady_clock::now();
            for (int frame = 0; frame < kFrames; ++frame) {
                hold_keys(frame);
                main_frame();
            }
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            std::printf("%d frames in %.0f ms (%.3f ms a frame), player at (%d, %d)\n", kFrames, ms, ms / kFrames,
                        player.x, player.y);
            runtime_shutdown();
            status = 0;
        });
        reset_map_model();
    }
    return status;
}
