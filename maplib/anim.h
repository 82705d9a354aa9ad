// Block animations: the start state after loading and one tick per frame.
#pragma once

#include "model.h"

// Puts every animation into its start state. Returns 0.
double anim_reset(AnimArray& anidata);
// Advances every animation by one tick. Returns 0.
double anim_update(AnimArray& anidata);
