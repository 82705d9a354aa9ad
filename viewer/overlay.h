// Text overlays: the frame-rate counter and the position and block-under-player lines.
#pragma once

// Prints "FPS: " and the rate of the last frame at (x, y) with `decimals` digits after the
// point. The first call takes the previous frame as 50 ms earlier.
void show_fps(double x, double y, double decimals);

// Prints the player's position and cell, and (newer build) the block values under the
// player on layers 0 and 1, right-aligned at the top right of the screen. A value it does
// not have (no block size, no block record) shows as "-".
void debug_overlay();

// Test support: forgets the previous frame's time, as at program start.
void show_fps_reset();
