// The animation chunk: payload bytes in memory, records read backwards from the end, frame
// lists from the start. Its 32-bit values are little-endian whatever the map header says.
#include <algorithm>
#include <cstdint>

#include "errors.h"
#include "file_channel.h"
#include "fmp.h"

namespace {

// A value composed unsigned, stored in a signed 32-bit field: 2^31 and above do not fit.
int32_t to_field(double v) { return v >= 2147483648.0 ? INT32_MIN : number_to_int32(v); }

int32_t byte_at(NumberArray& a, int64_t p) { return number_to_int32(a[p]); }

// Frame-list entries a whole chunk may take beyond one per 4 payload bytes. Lists that do
// not overlap never come near it; lists that share entries may, up to this many.
constexpr int64_t kSharedEntryAllowance = int64_t(1) << 20;

void send_record_texts(const Anim& ani) {
    debug_output(string_concat_cstr(cstr_concat_int("ani.antype: ", ani.antype), "\n"));
    debug_output(string_concat_cstr(cstr_concat_int("ani.andelay: ", ani.andelay), "\n"));
    debug_output(string_concat_cstr(cstr_concat_int("ani.ancount: ", ani.ancount), "\n"));
    debug_output(string_concat_cstr(cstr_concat_int("ani.anuser: ", ani.anuser), "\n"));
    debug_output(string_concat_cstr(cstr_concat_int("ani.ancur: ", ani.ancur), "\n"));
    debug_output(string_concat_cstr(cstr_concat_int("ani.anstart: ", ani.anstart), "\n"));
    debug_output(string_concat_cstr(cstr_concat_int("ani.anend: ", ani.anend), "\n"));
}

}  // namespace

double get_long_from_array(NumberArray& a, double n) {
    double number = 0;
    if (number_array_bound(a, 0) >= n + 4) {
        number = a[number_to_int32(n)] + a[number_to_int32(n + 1)] * 256 + a[number_to_int32(n + 2)] * 65536 +
                 a[number_to_int32(n + 3)] * 16777216;
    }
    return number;
}

double get_short_from_array(NumberArray& a, double n) {
    double number = 0;
    if (number_array_bound(a, 0) >= n + 2) number = a[number_to_int32(n)] + a[number_to_int32(n + 1)] * 256;
    return number;
}

double read_andt(double filenr, double length, AnimArray& anidata) {
    int channel = number_to_int32(filenr);
    // Only the bytes that are there: a length running past the end of the file counts
    // as far as the end.
    int64_t size = std::min<int64_t>(number_to_int32(length), file_remaining(channel));
    NumberArray a("andt");
    number_array_redim(a, static_cast<int32_t>(std::max<int64_t>(size, 0)), 0, 0, 0);
    int64_t n = 0;
    while (!file_at_end(channel) && n < size) {
        int32_t b = 0;
        file_read_ubyte(channel, b);
        a[n] = b;
        ++n;
    }
    decode_andt(a, anidata);
    return 0;
}

double decode_andt(NumberArray& a, AnimArray& anidata) {
    int64_t size = number_array_bound(a, 0);
    int64_t per_list = size / 4;  // no list takes more entries than the payload holds
    int64_t budget = size / 4 + kSharedEntryAllowance;
    int lastanim = 0;
    int64_t andtpos = size;
    Anim ani;
    // The texts of a long frame list cost far more than the list; without a debugger (or
    // a test's sink) to take them, they are not made at all.
    const bool texts = debug_listening();
    // A payload whose length is not a multiple of 16 and holds no end record stops at its
    // start rather than taking a partial record.
    while (lastanim == 0 && andtpos >= 16) {
        andtpos -= 16;
        ani.antype = byte_at(a, andtpos);
        ani.andelay = byte_at(a, andtpos + 1);
        ani.ancount = byte_at(a, andtpos + 2);
        ani.anuser = byte_at(a, andtpos + 3);
        ani.ancur = to_field(get_long_from_array(a, static_cast<double>(andtpos + 4)));
        ani.anstart = to_field(get_long_from_array(a, static_cast<double>(andtpos + 8)));
        ani.anend = to_field(get_long_from_array(a, static_cast<double>(andtpos + 12)));
        if (texts) send_record_texts(ani);

        // Emptied with its storage let go, so that the copies appended below hold only
        // room for their own entries, not a previous record's longer list.
        ani.blocks = IntegerArray("blocks");
        // The bounds in 4-byte units, as 32-bit products that wrap around.
        int64_t first = static_cast<int32_t>(static_cast<uint32_t>(ani.anstart) * 4u);
        int64_t last = static_cast<int32_t>(static_cast<uint32_t>(ani.anend) * 4u - 4u);
        int64_t entries = last >= first ? (last - first) / 4 + 1 : 0;
        entries = std::min({entries, per_list, budget});
        budget -= entries;
        for (int64_t i = 0; i < entries; ++i) {
            double b = static_cast<double>(first + 4 * i);
            if (texts) debug_output(string_concat_cstr(cstr_concat_number("b: ", b), ", "));
            ani.blocks.push(to_field(get_long_from_array(a, b)));
        }
        for (int32_t i = 0; texts && i < integer_array_bound(ani.blocks, 0); ++i)
            debug_output(string_concat_cstr(cstr_concat_int("ani.blocks: ", ani.blocks[i]), "\n"));

        if (ani.antype == 255) lastanim = 1;
        anim_array_push(anidata, ani);
    }
    return 0;
}
