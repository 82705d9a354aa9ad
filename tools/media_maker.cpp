// Draws the media of one deliverable into its folder:
//   media_maker OUTDIR [early]
// writes OUTDIR/media/tilesets/Basis_test.png, OUTDIR/media/guy.png,
// OUTDIR/Media/smalfont.png and OUTDIR/media/maps/test2b.fmp (test2.fmp with "early").
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "demo_maps.h"
#include "fmp_writer.h"
#include "png_writer.h"
#include "sprites.h"
#include "tileset.h"

namespace fs = std::filesystem;

namespace {

bool make_parent(const fs::path& file) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) std::fprintf(stderr, "media_maker: cannot create %s: %s\n", file.parent_path().c_str(), ec.message().c_str());
    return !ec;
}

bool write_image(const fs::path& file, const RgbaImage& image) { return make_parent(file) && write_png(file.string(), image); }

bool write_map(const fs::path& file, const fmp::Map& map) {
    if (!make_parent(file)) return false;
    if (fmp::save(file.string(), fmp::write_map(map))) return true;
    std::fprintf(stderr, "media_maker: cannot write %s\n", file.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    bool early = argc == 3 && std::strcmp(argv[2], "early") == 0;
    if (argc < 2 || argc > 3 || (argc == 3 && !early)) {
        std::fprintf(stderr, "usage: media_maker OUTDIR [early]\n");
        return 2;
    }
    fs::path out = argv[1];
    bool ok = write_image(out / "media/tilesets/Basis_test.png", tiles::draw_tileset()) &&
              write_image(out / "media/guy.png", draw_guy()) && write_image(out / "Media/smalfont.png", draw_font()) &&
              (early ? write_map(out / "media/maps/test2.fmp", demo::early_map())
                     : write_map(out / "media/maps/test2b.fmp", demo::main_map()));
    return ok ? 0 : 1;
}
