// Player control: arrow keys, the map's edges, the movement test per pixel step, the move.
#include "player_control.h"

#include <cstdint>

#include "gfx.h"
#include "model.h"
#include "move.h"
#include "values.h"

void player_control() {
    player.dx = key_down(205) - key_down(203);  // right, left
    player.dy = key_down(208) - key_down(200);  // down, up

    // The allowed area, from the map's pixel size. Computed in 64 bits: the product of a
    // block size and a map size may not fit in 32.
    int64_t max_x = int64_t(mapheader.blockwidth) * mapheader.mapwidth - player.width;
    int64_t max_y = int64_t(mapheader.blockheight) * mapheader.mapheight - player.height;

    // The clamps look one step ahead; each sees what the earlier ones left. The upper
    // tests come last, so a map smaller than the player puts it on a negative limit.
    if (int64_t(player.x) + player.dx < 0) {
        player.x = 0;
        player.dx = 0;
    }
    if (int64_t(player.y) + player.dy < 0) {
        player.y = 0;
        player.dy = 0;
    }
    if (int64_t(player.x) + player.dx > max_x) {
        player.x = static_cast<int32_t>(max_x);
        player.dx = 0;
    }
    if (int64_t(player.y) + player.dy > max_y) {
        player.y = static_cast<int32_t>(max_y);
        player.dy = 0;
    }

    // Test every pixel step of this frame from the unmoved position; a blocked step stops
    // its axis for the whole frame.
    double x = player.x, y = player.y;
    double collide_x = 0, collide_y = 0;
    for (double n = 1; n <= player.speed; ++n) {
        if (player.dx != 0 && collide_x == 0 && move_blocked(x, y, x + player.dx * n, y) != 0) {
            player.dx = 0;
            collide_x = 1;
        }
        if (player.dy != 0 && collide_y == 0 && move_blocked(x, y, x, y + player.dy * n) != 0) {
            player.dy = 0;
            collide_y = 1;
        }
    }

    // Truncated toward zero into the 32-bit fields; a move past their range (a map wider
    // than they reach) stops at its end.
    player.x = number_to_int32(player.x + player.dx * player.speed);
    player.y = number_to_int32(player.y + player.dy * player.speed);
}
