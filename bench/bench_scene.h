// Scenes for the frame benchmarks: the viewer's media in a temporary folder (the demo map,
// or a dense map of 8 layers of 16 x 16 blocks), and the viewer's set-up run over them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "demo_maps.h"
#include "fmp_writer.h"
#include "main_body.h"
#include "media_files.h"
#include "model.h"
#include "overlay.h"
#include "support/temp_dir.h"

namespace scene {

// A map of width x height cells of 16 x 16 pixels, every cell filled on all 8 layers: one
// cell in eight animated, the others blocks with a background and up to three foreground
// graphics; no solid sides, so the player walks anywhere. The frame benchmarks use 128 x 96
// cells (2048 x 1536 pixels, larger than the view both ways), the loader 1024 x 1024.
inline fmp::Map dense_map(int width = 128, int height = 96) {
    constexpr int kLayers = 8, kBlocks = 48;
    fmp::Map m;
    m.header.width = static_cast<uint16_t>(width);
    m.header.height = static_cast<uint16_t>(height);
    m.header.blockwidth = 16;
    m.header.blockheight = 16;
    m.header.numblockgfx = 64;
    m.blocks.resize(kBlocks);  // record 0 stays the empty block
    for (int i = 1; i < kBlocks; ++i) {
        m.blocks[i].bg = 1 + i % 60;
        if (i % 2) m.blocks[i].fg1 = 1 + (i * 7) % 60;
        if (i % 3 == 0) m.blocks[i].fg2 = 1 + (i * 11) % 60;
        if (i % 5 == 0) m.blocks[i].fg3 = 1 + (i * 13) % 60;
    }
    for (int k = 0; k < 8; ++k) {
        fmp::AnimRec a;
        a.type = static_cast<uint8_t>(1 + k);  // every type that steps
        a.delay = static_cast<uint8_t>(k % 3);
        for (int f = 0; f < 4; ++f) a.frames.push_back(1 + (k * 4 + f) % 60);
        m.anims.push_back(a);
    }
    for (int l = 0; l < kLayers; ++l) {
        std::vector<int16_t> cells(size_t(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int n = x * 31 + y * 17 + l * 7;
                cells[size_t(y) * width + x] = n % 8 == 0 ? static_cast<int16_t>(-(1 + (n / 8) % 8))
                                                          : static_cast<int16_t>(1 + n % (kBlocks - 1));
            }
        m.layers.push_back(std::move(cells));
    }
    return m;
}

// The viewer's media around one map, in a folder that lives as long as the scene.
struct Media {
    TempDir dir;

    bool ok = false;

    explicit Media(const fmp::Map& map) {
        std::filesystem::create_directories(dir.path() / "media/maps");
        ok = write_media_images(dir.path()) && fmp::save(dir.file(map_file), fmp::write_map(map));
        if (!ok) std::fprintf(stderr, "cannot write the media into %s\n", dir.path().c_str());
    }
};

// Runs `fn` with the scene's folder as the current directory.
template <class Fn>
void in_folder(const Media& media, Fn fn) {
    std::filesystem::path back = std::filesystem::current_path();
    std::filesystem::current_path(media.dir.path());
    fn();
    std::filesystem::current_path(back);
}

// A fresh model and the viewer's set-up over the scene's map and images.
inline void viewer_setup(const Media& media) {
    reset_map_model();
    show_fps_reset();
    in_folder(media, [] { main_setup(); });
}

}  // namespace scene
