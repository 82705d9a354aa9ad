// Block animations: the start state after loading and one tick per frame.
#include "anim.h"

double anim_reset(AnimArray& anidata) {
    int32_t count = anim_array_bound(anidata, 0);
    for (int32_t k = 0; k < count; ++k) {
        Anim& a = anidata[k];
        // Files store the ping-pong legs and the finished one-shot as 7, 8 and 9.
        if (a.antype == 8) a.antype = 5;
        if (a.antype == 7) a.antype = 6;
        if (a.antype == 9) a.antype = 3;
        int32_t n = integer_array_bound(a.blocks, 0);
        bool backward = a.antype == 2 || a.antype == 6;
        a.ancur = (backward && a.anstart != a.anend) ? n - 1 : 0;
        a.ancount = a.andelay;
    }
    return 0;
}

namespace {

// One step of a forward ping-pong leg; `turned` is the type after the turn.
// Positions are computed in 64 bits so that a file's extreme values cannot overflow.
void step_forward_leg(Anim& a, int64_t n, int32_t turned) {
    int64_t cur = int64_t(a.ancur) + 1;
    if (cur > n - 1) {
        cur -= 2;
        a.antype = turned;
        if (cur < 0 && n > 1) cur = 1;
    }
    a.ancur = static_cast<int32_t>(cur);
}

// One step of a backward ping-pong leg; `turned` is the type after the turn.
void step_backward_leg(Anim& a, int64_t n, int32_t turned) {
    int64_t cur = int64_t(a.ancur) - 1;
    if (cur < 0) {
        cur += 2;
        a.antype = turned;
        if (cur > n - 1) cur = n - 1;
    }
    a.ancur = static_cast<int32_t>(cur);
}

}  // namespace

double anim_update(AnimArray& anidata) {
    int32_t count = anim_array_bound(anidata, 0);
    for (int32_t k = 0; k < count; ++k) {
        Anim& a = anidata[k];
        if (a.antype == 0 || a.antype == 255) continue;
        int64_t left = int64_t(a.ancount) - 1;
        if (left >= 0) {
            a.ancount = static_cast<int32_t>(left);
            continue;
        }
        a.ancount = a.andelay;
        if (a.anstart == a.anend) continue;

        int64_t n = integer_array_bound(a.blocks, 0);
        int64_t cur = a.ancur;
        switch (a.antype) {
        case 1:  // loop forward
            cur = cur + 1 > n - 1 ? 0 : cur + 1;
            a.ancur = static_cast<int32_t>(cur);
            break;
        case 2:  // loop backward
            cur = cur - 1 < 0 ? n - 1 : cur - 1;
            a.ancur = static_cast<int32_t>(cur);
            break;
        case 3:  // once forward, then rest on the first entry as type 9
            if (cur + 1 > n - 1) {
                a.ancur = 0;
                a.antype = 9;
            } else {
                a.ancur = static_cast<int32_t>(cur + 1);
            }
            break;
        case 4:  // once forward, then hold the last entry
            if (cur < n - 1) a.ancur = static_cast<int32_t>(cur + 1);
            break;
        case 5: step_forward_leg(a, n, 6); break;
        case 6: step_backward_leg(a, n, 5); break;
        case 7: step_backward_leg(a, n, 8); break;
        case 8: step_forward_leg(a, n, 7); break;
        default: break;  // 9 and 10 to 254: the counter runs, nothing else
        }
    }
    return 0;
}
