// The viewer's project settings, set-up and frame loop.
#include "main_body.h"

#include <string>

#include "anim.h"
#include "drawing.h"
#include "errors.h"
#include "fmp.h"
#include "gfx.h"
#include "model.h"
#include "overlay.h"
#include "player_control.h"
#include "values.h"

#ifdef TL_EARLY
// TL_EARLY builds read test2.fmp and the others read test2b.fmp, the two maps media_maker writes
// with and without "early".
const char* const map_file = "media/maps/test2.fmp";
#else
const char* const map_file = "media/maps/test2b.fmp";
#endif

namespace {
constexpr int kFigures = 40;
// This is the limit main_setup passes to limit_frame_rate, separate from the frame_rate setting.
constexpr double kFrameRate = 75.0;
// This is the margin in pixels left around the map view on every side.
constexpr double kViewInset = 20;
}  // namespace

void project_settings() {
    RuntimeSettings& s = runtime_settings();
    s.screen_width = 640;
    s.screen_height = 480;
    s.fullscreen = 0;
    s.frame_rate = 60;
    s.debug_mode = 1;
    s.exclusive_mouse = 0;
    s.antialias_samples = 0;
    s.window_title = "Tarnel Loader";
}

#ifndef TL_EARLY
double set_global_defaults() {
    player_drawn = 0;
    return 0;
}
#endif

void main_setup(const char* map_path) {
#ifndef TL_EARLY
    set_global_defaults();
#endif
    set_screen_mode(640, 480, 0);
    limit_frame_rate(kFrameRate);
    auto_pause(1);

    npc_array_redim(npc, kFigures, 0, 0, 0);
    for (double i = 0; i <= npc_array_bound(npc, 0) - 1; i = i + 1) {
        Npc& f = npc[static_cast<int64_t>(i)];
        // Figure i stands at (i * 16 + 32, i + 96), so figure 0 is at (32, 96) and figure 39 is at
        // (656, 135): a shallow diagonal line.
        f.x = static_cast<int32_t>(i * 16 + 32);
        f.y = static_cast<int32_t>(i + 96);
        f.extra1 = static_cast<int32_t>(i * 100);
        f.extra2 = 1;
        f.speed = random_int(100) / 50;  // integer division: 0, 1 or 2
        f.height = 27;
        f.width = 16;
        // The anchor is the middle of the bottom edge, (8, 27).
        f.anchor_x = f.width / 2;
        f.anchor_y = f.height;
    }

    // The value starts as complete and is passed to the loader by pointer; fmp_map_shortfalls then
    // reads it together with the header.
    FmpLoadStop stop = FmpLoadStop::complete;
    load_fmp_map(RuntimeString(map_path), mapheader, blockdata, anidata, mapdata, &stop);
    // A map that gives nothing to draw still runs on, but the user learns why the view is empty.
    for (const std::string& lack : fmp_map_shortfalls(stop, mapheader))
        runtime_message("map '" + std::string(map_path) + "' " + lack + "; nothing to draw");
    anim_reset(anidata);
    debug_output(cstr_concat_int("x:", mapheader.blockwidth) + " y:" + mapheader.blockheight);

    // Both images after the map, so the map's colour key applies to them.
    load_sprite_animation("media/tilesets/Basis_test.png", tileset_sprite, mapheader.blockwidth, mapheader.blockheight);
    // These 16 x 27 frames match the player's width and height set below.
    load_sprite_animation("media/guy.png", actor_sprite, 16, 27);
    // main_frame_steps uses sx and sy to size the view, and the overlay uses them for right
    // alignment.
    get_screen_size(sx, sy);

    player.speed = 1.0;
    player.x = 560;
    player.y = 211;
    player.width = 16;
    player.height = 27;
    player.anchor_x = player.width / 2;
    player.anchor_y = player.height;
}

void main_frame_steps() {
    player_control();
    // The view is centred on the player: on a 640 x 480 screen it is 600 x 440 at (20, 20),
    // starting at map pixel (player.x - 300, player.y - 220).
    draw_map(player.x - (sx - 2 * kViewInset) * 0.5, player.y - (sy - 2 * kViewInset) * 0.5, kViewInset, kViewInset,
             sx - 2 * kViewInset, sy - 2 * kViewInset, 0, 0);
    // Animations advance only after the frame is drawn.
    anim_update(anidata);
    show_fps(0, 0, 0);
    debug_overlay();
}

void main_frame() {
    main_frame_steps();
    // main_frame_steps leaves the frame unshown so tests can read it back, and show_screen then
    // presents it.
    show_screen();
}

void main_program() {
    main_setup();
    for (;;) main_frame();
}
