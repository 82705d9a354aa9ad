// Small maps built by hand in the map model's globals.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "model.h"

// A map of w x h cells of bw x bh pixels with `layers` empty layers and record 0 (a block
// with no flags) in blockdata, as a loaded map has.
inline void hand_map(int32_t w, int32_t h, int32_t layers, int32_t bw = 16, int32_t bh = 16) {
    mapheader.mapwidth = w;
    mapheader.mapheight = h;
    mapheader.blockwidth = bw;
    mapheader.blockheight = bh;
    mapheader.numlayers = layers;
    mapdata.redim(w, h, layers);
    block_array_push(blockdata, Block());
}

// A block with the given fields set to 1.
inline Block block_with(std::initializer_list<int32_t Block::*> flags) {
    Block b;
    for (auto f : flags) b.*f = 1;
    return b;
}

// Appends a block record; answers its number.
inline int32_t add_block(const Block& b) {
    block_array_push(blockdata, b);
    return block_array_bound(blockdata, 0) - 1;
}

// A block that every side test stops.
inline Block wall() {
    return block_with({&Block::solid_top, &Block::solid_right, &Block::solid_bottom, &Block::solid_left});
}
