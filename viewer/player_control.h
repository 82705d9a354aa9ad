// Player control: the arrow keys move the player over the map under the movement test.
#pragma once

// One frame's movement: reads the arrow keys into the player's steps, keeps the player
// inside the map's pixel area, tests each moving axis and moves the player.
void player_control();
