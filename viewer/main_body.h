// The viewer's project settings, set-up and frame loop.
#pragma once

// Writes the fixed project settings into the runtime's settings before it starts.
void project_settings();
#ifndef TL_EARLY
// player_drawn = 0; the first act of the main body.
double set_global_defaults();
#endif
// Set-up, then the endless frame loop; never returns.
void main_program();

// The map file of this build.
extern const char* const map_file;

// The set-up steps of main_program, and one pass of its frame loop (tests drive them; the
// fuzz target has the map read from a file of its own).
void main_setup(const char* map_path = map_file);
void main_frame();
// One pass of the frame loop up to the runtime's end of frame: the frame is drawn and not
// yet shown (tests read it back here).
void main_frame_steps();
