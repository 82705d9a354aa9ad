// Movement test of a figure against the blocks' side and bridge flags, and the look-up of
// the block value under a cell.
#pragma once

#include <cstdint>

// 1 when a figure may not move from (old_x, old_y) to (new_x, new_y) in pixels, else 0.
// Every layer is tested from the top down; a position outside the map, or with a block
// size of 0, lies in no cell and reads as an empty cell. The newer build sends its
// collision decisions to the debugger.
double move_blocked(double old_x, double old_y, double new_x, double new_y);

#ifndef TL_EARLY
// Background graphic number of the block in cell (x, y) on `layer`; for an animated cell the
// graphic of the animation's current frame. NaN when there is no value: the cell lies outside
// the map, or its block record, animation or frame does not exist.
double get_block_value(int32_t x, int32_t y, int32_t layer);
#endif
