// The map model: map header, block records, block animations, the layered cell grid,
// the player and the non-player figures, and the operations on arrays of these records.
#pragma once

#include <cstdint>

#include "array.h"
#include "values.h"

struct MapHeader {
    int32_t mapverhigh = 0, mapverlow = 0, lsb = 0, maptype = 0;
    int32_t mapwidth = 0, mapheight = 0, mphdpad1 = 0, mphdpad2 = 0;
    int32_t blockwidth = 0, blockheight = 0, blockdepth = 0, blockgfxsize = 0;
    int32_t blockstrsize = 0, numblockstr = 0, numblockgfx = 0, ckey8bit = 0;
    int32_t ckeyr = 0, ckeyg = 0, ckeyb = 0;
    int32_t mphdtail1 = 0, mphdtail2 = 0, mphdtail3 = 0, mphdtail4 = 0, mphdtail5 = 0, mphdtail6 = 0;
    int32_t numlayers = 0;
};

struct Block {
    int32_t bg = 0, fg1 = 0, fg2 = 0, fg3 = 0;  // graphic numbers, 1-based
    int32_t user1 = 0, user2 = 0, user3 = 0, user4 = 0, user5 = 0, user6 = 0, user7 = 0;
    int32_t solid_top = 0, solid_right = 0, solid_bottom = 0, solid_left = 0;
    int32_t flag4 = 0, flag5 = 0, flag6 = 0;
    int32_t bridge = 0;
};

struct Anim {
    int32_t antype = 0, andelay = 0, ancount = 0, anuser = 0;
    int32_t ancur = 0, anstart = 0, anend = 0;
    IntegerArray blocks{"blocks"};  // frame list of graphic numbers, owned by the record
    int32_t anextra = 0;
};

// Cell values indexed [x][y][layer]: above 0 a block, below 0 an animation, 0 empty.
using MapGrid = NumberArray;

struct Player {
    int32_t x = 0, y = 0, dx = 0, dy = 0;
    double speed = 0.0;
    int32_t width = 0, height = 0, anchor_x = 0, anchor_y = 0;
};

struct Npc {
    int32_t x = 0, y = 0, dx = 0, dy = 0;
    double speed = 0.0;
    int32_t width = 0, height = 0, extra1 = 0, extra2 = 0, anchor_x = 0, anchor_y = 0;
};

using BlockArray = RuntimeArray<Block>;
using AnimArray = RuntimeArray<Anim>;
using NpcArray = RuntimeArray<Npc>;

// Sprite slots of the tileset and of the character image.
constexpr int tileset_sprite = 1;
constexpr int actor_sprite = 2;

extern MapHeader mapheader;
extern BlockArray blockdata;
extern AnimArray anidata;
extern MapGrid mapdata;
extern Player player;
extern NpcArray npc;
extern double player_drawn;
extern double sx, sy;  // screen size

// Puts every global back into its start state (tests load several maps in one process).
void reset_map_model();

void npc_array_redim(NpcArray& a, int32_t s0, int32_t s1, int32_t s2, int32_t s3);
void anim_array_redim(AnimArray& a, int32_t s0, int32_t s1, int32_t s2, int32_t s3);
void block_array_redim(BlockArray& a, int32_t s0, int32_t s1, int32_t s2, int32_t s3);
void npc_array_dim(NpcArray& a, int32_t s0, int32_t s1, int32_t s2, int32_t s3);
void anim_array_dim(AnimArray& a, int32_t s0, int32_t s1, int32_t s2, int32_t s3);
void block_array_dim(BlockArray& a, int32_t s0, int32_t s1, int32_t s2, int32_t s3);
void anim_array_push(AnimArray& a, const Anim& record);
void block_array_push(BlockArray& a, const Block& record);
int32_t npc_array_bound(const NpcArray& a, int d);
int32_t anim_array_bound(const AnimArray& a, int d);
int32_t block_array_bound(const BlockArray& a, int d);

#ifndef TL_EARLY
// numlayers of the map header.
double get_layer_count();
#endif
