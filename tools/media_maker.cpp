// Draws the media of one deliverable into its folder:
//   media_maker OUTDIR [early]
// writes OUTDIR/media/tilesets/Basis_test.png, OUTDIR/media/guy.png,
// OUTDIR/Media/smalfont.png and OUTDIR/media/maps/test2b.fmp (test2.fmp with "early").
#include <cstdio>
#include <cstring>

#include "media_files.h"

int main(int argc, char** argv) {
    bool early = argc == 3 && std::strcmp(argv[2], "early") == 0;
    if (argc < 2 || argc > 3 || (argc == 3 && !early)) {
        std::fprintf(stderr, "usage: media_maker OUTDIR [early]\n");
        return 2;
    }
    return write_media_images(argv[1]) && write_demo_map(argv[1], early) ? 0 : 1;
}
