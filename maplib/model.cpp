// The map model's globals and record-array operations.
#include "model.h"

// The globals start zeroed and empty; reset_map_model returns them to this state.
MapHeader mapheader;
BlockArray blockdata("blockdata");
AnimArray anidata("anidata");
MapGrid mapdata("mapdata");
Player player;
NpcArray npc("npc");
double player_drawn = 0;
double sx = 0, sy = 0;

// Arrays are replaced by new ones under the same names rather than resized, so their elements go
// with them, as do the frame lists that each Anim record owns.
void reset_map_model() {
    mapheader = MapHeader();
    blockdata = BlockArray("blockdata");
    anidata = AnimArray("anidata");
    mapdata = MapGrid("mapdata");
    player = Player();
    npc = NpcArray("npc");
    player_drawn = 0;
    sx = sy = 0;
}

// These are free-function forms of the RuntimeArray members, one set per record type. The loader
// sizes and fills the block and animation arrays through them, and reads the block count through
// block_array_bound.
void npc_array_redim(NpcArray& a, int32_t s0, int32_t s1, int32_t s2, int32_t s3) { a.redim(s0, s1, s2, s3); }
void anim_array_redim(AnimArray& a, int32_t s0, int32_t s1, int32_t s2, int32_t s3) { a.redim(s0, s1, s2, s3); }
void block_array_redim(BlockArray& a, int32_t s0, int32_t s1, int32_t s2, int32_t s3) { a.redim(s0, s1, s2, s3); }
void npc_array_dim(NpcArray& a, int32_t s0, int32_t s1, int32_t s2, int32_t s3) { a.dim(s0, s1, s2, s3); }
void anim_array_dim(AnimArray& a, int32_t s0, int32_t s1, int32_t s2, int32_t s3) { a.dim(s0, s1, s2, s3); }
void block_array_dim(BlockArray& a, int32_t s0, int32_t s1, int32_t s2, int32_t s3) { a.dim(s0, s1, s2, s3); }
void anim_array_push(AnimArray& a, const Anim& record) { a.push(record); }
void block_array_push(BlockArray& a, const Block& record) { a.push(record); }
int32_t npc_array_bound(const NpcArray& a, int d) { return a.bound(d); }
int32_t anim_array_bound(const AnimArray& a, int d) { return a.bound(d); }
int32_t block_array_bound(const BlockArray& a, int d) { return a.bound(d); }

#ifndef TL_EARLY
// This is 0 until something sets numlayers, and again after reset_map_model.
double get_layer_count() { return mapheader.numlayers; }
#endif
