// Map and figure drawing: the depth sort of the figures, the figures of one row band,
// the player, and the visible window of the layered map.
#pragma once

#include <cstdint>

#include "model.h"

// Sorts the figures low to high of `array` by ascending y, in place. Returns 0.
double sort_npcs(NpcArray& array, double low, double high);

// Draws, in view coordinates, the figures from npc_index on while their y lies above the
// band's bottom edge (scroll_y + end_y), slotting the player in once per frame. Returns
// the index of the first figure not drawn.
double draw_npc_rows(double scroll_x, double scroll_y, NpcArray& npc, double npc_index,
                     double start_y, double end_y, double player_x, double player_y);

// Draws the player's sprite and anchor pixel at (px, py) in view coordinates. Returns 0.
double draw_player(double px, double py);

// Draws the map's window seen by the view at (sx, sy) of size width x height, showing map
// pixel (scroll_x, scroll_y) at its top-left; the figures go between the rows of layer 1;
// a border is drawn around the view last. Returns 0.
double draw_map(double scroll_x, double scroll_y, double sx, double sy, double width,
                double height, double wrap_x, double wrap_y);
