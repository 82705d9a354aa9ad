// The character image "media/guy.png" and the font image "smalfont.png".
#pragma once

#include "png_writer.h"

constexpr int kGuyWidth = 16;
constexpr int kGuyHeight = 27;
constexpr int kGuyFrames = 3;

// kGuyFrames frames of kGuyWidth x kGuyHeight in a row, on the colour key: standing, then
// two steps.
RgbaImage draw_guy();

constexpr int kGlyphCell = 8;

// 16 x 16 cells of kGlyphCell pixels holding the character codes 0..255 row by row: white
// glyphs on black; codes 127..255 show a small box, control codes are blank.
RgbaImage draw_font();

// The 8 rows of the printable character `code` (32..126), bit 4 the leftmost of 5 columns.
const unsigned char* glyph_rows(int code);
