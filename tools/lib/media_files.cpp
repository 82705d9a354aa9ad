// Writes the media of a deliverable into its folder, as the viewer finds them there.
#include "media_files.h"

#include <cstdio>

#include "demo_maps.h"
#include "fmp_writer.h"
#include "png_writer.h"
#include "sprites.h"
#include "tileset.h"

namespace fs = std::filesystem;

namespace {

// Creates every missing folder above the file; a folder that already exists leaves ec clear. On
// failure it prints the folder and the system's message to stderr and returns false.
bool make_parent(const fs::path& file) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) std::fprintf(stderr, "media: cannot create %s: %s\n", file.parent_path().c_str(), ec.message().c_str());
    return !ec;
}

// The && skips the PNG write when the folder cannot be made; write_png prints its own message when
// the write fails.
bool write_image(const fs::path& file, const RgbaImage& image) { return make_parent(file) && write_png(file.string(), image); }

}  // namespace

// The && chain stops at the first failure, so images after a failed one are not written.
bool write_media_images(const fs::path& dir) {
    return write_image(dir / "media/tilesets/Basis_test.png", tiles::draw_tileset()) &&
           write_image(dir / "media/guy.png", draw_guy()) && write_image(dir / "Media/smalfont.png", draw_font());
}

// early selects both the file name (test2.fmp) and the map (demo::early_map()); otherwise it is
// test2b.fmp with demo::main_map(). A folder failure is reported by make_parent, a failed save
// here.
bool write_demo_map(const fs::path& dir, bool early) {
    fs::path file = dir / (early ? "media/maps/test2.fmp" : "media/maps/test2b.fmp");
    if (!make_parent(file)) return false;
    if (fmp::save(file.string(), fmp::write_map(early ? demo::early_map() : demo::main_map()))) return true;
    std::fprintf(stderr, "media: cannot write %s\n", file.c_str());
    return false;
}
