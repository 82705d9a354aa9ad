// Movement test and block look-up over the loaded map model. Both only read the model and
// never index outside its arrays: a missing cell is empty and a missing block has no flags.
#include "move.h"

#include <cmath>
#include <limits>

#include "errors.h"
#include "model.h"

namespace {

// Cell index of a pixel position: the quotient truncated toward zero; -1 (no cell) for a
// block size of 0.
int64_t cell_of(double pos, int32_t size) {
    if (size == 0) return -1;
    double q = std::trunc(pos / size);
    if (!(std::fabs(q) < 1e15)) return -1;
    return static_cast<int64_t>(q);
}

// Value of a cell on one layer, truncated; a cell outside mapdata (a negative column
// included) counts as empty.
int32_t cell_value(int64_t x, int64_t y, int64_t layer) {
    if (x < 0 || !mapdata.contains(x, y, layer)) return 0;
    return static_cast<int32_t>(mapdata(x, y, layer));
}

// The block record the movement test reads for a cell value: the value's own record for a
// block, record 0 for an empty or animated cell (which has no record of its own). A record
// that does not exist is a block with no flags.
const Block& block_for(int32_t value) {
    static const Block no_flags;
    int32_t index = value > 0 ? value : 0;
    return blockdata.contains(index) ? blockdata[index] : no_flags;
}

void send(const char* text, int32_t layer) {
#ifndef TL_EARLY
    debug_output(cstr_concat_number(text, layer));
#else
    (void)text;
    (void)layer;
#endif
}

// One axis on one layer after its side test: a blocked move sets the answer; a free one
// onto a bridge clears it and ends this axis's tests, whatever lies above or below.
void decide(bool blocked, const Block& to, int32_t layer, const char* collide_text,
            const char* bridge_text, int32_t& collide, int32_t& done) {
    if (blocked) {
        collide = 1;
        send(collide_text, layer);
    } else if (to.bridge != 0) {
        collide = 0;
        done = 1;
        send(bridge_text, layer);
    }
}

}  // namespace

double move_blocked(double old_x, double old_y, double new_x, double new_y) {
    int64_t old_cx = cell_of(old_x, mapheader.blockwidth);
    int64_t old_cy = cell_of(old_y, mapheader.blockheight);
    int64_t new_cx = cell_of(new_x, mapheader.blockwidth);
    int64_t new_cy = cell_of(new_y, mapheader.blockheight);
    int64_t dir_x = new_cx - old_cx;
    int64_t dir_y = new_cy - old_cy;

    // One flag for both axes: the last decision wins, layers from the top, x before y.
    int32_t collide = 0, done_x = 0, done_y = 0;
    for (int32_t layer = mapheader.numlayers - 1; layer >= 0; --layer) {
        int32_t old = cell_value(old_cx, old_cy, layer);
        int32_t dst = cell_value(new_cx, new_cy, layer);
        if (old <= 0 && dst <= 0) continue;
        const Block& from = block_for(old);
        const Block& to = block_for(dst);

        if (dir_x != 0 && done_x == 0) {
            send("layer:", layer);
            bool blocked = dir_x > 0 ? (from.solid_right != 0 || to.solid_left != 0)
                                     : (from.solid_left != 0 || to.solid_right != 0);
            decide(blocked, to, layer, "\ncollide x", "\nbridge x", collide, done_x);
        }
        if (dir_y != 0 && done_y == 0) {
            bool blocked = dir_y > 0 ? (from.solid_bottom != 0 || to.solid_top != 0)
                                     : (from.solid_top != 0 || to.solid_bottom != 0);
            decide(blocked, to, layer, "\ncollide y", "\nbridge y", collide, done_y);
        }
    }
    return collide;
}

#ifndef TL_EARLY
double get_block_value(int32_t x, int32_t y, int32_t layer) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    // A cell outside the map has no block to show.
    if (x < 0 || !mapdata.contains(x, y, layer)) return none;
    int32_t v = cell_value(x, y, layer);
    if (v >= 0) return blockdata.contains(v) ? blockdata[v].bg : none;
    // An animated cell shows its animation's current frame.
    int64_t a = -int64_t(v) - 1;
    if (!anidata.contains(a)) return none;
    const Anim& anim = anidata[a];
    if (!anim.blocks.contains(anim.ancur)) return none;
    return anim.blocks[anim.ancur];
}
#endif
