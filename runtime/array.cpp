// Failure paths of RuntimeArray.
#include "array.h"

#include <sstream>

namespace {
// Puts single spaces between the first n values, with none at either end, so n of 0 gives an empty
// string; for example {3, 0, 7} with n 3 gives "3 0 7".
std::string join(const int64_t* v, int n) {
    std::ostringstream s;
    for (int d = 0; d < n; ++d) s << (d ? " " : "") << v[d];
    return s.str();
}
}  // namespace

void array_bounds_failure(const char* name, const int32_t extents[4], int count, const int64_t indices[4]) {
    // Widens the extents to 64 bits so that join can print them; all four are printed, and an
    // absent dimension shows as 0.
    int64_t ext[4] = {extents[0], extents[1], extents[2], extents[3]};
#ifndef TL_EARLY
    // The debugger gets these lines first because runtime_fatal does not return.
    debug_output(RuntimeString("bounds: ") + RuntimeString(join(ext, 4)) + "\n");
    debug_output(RuntimeString("access: ") + RuntimeString(join(indices, count)) + "\n");
#endif
    runtime_fatal(kErrorBounds, "index [" + join(indices, count) + "] outside array '" + name + "' of extents [" +
                                    join(ext, 4) + "]");
}

void array_out_of_memory(const char* name, int64_t records) {
    runtime_fatal(kErrorOutOfMemory,
                  "out of memory: array '" + std::string(name) + "' of " + std::to_string(records) + " elements");
}

void array_append_multidim(const char* name) {
    runtime_fatal(kErrorAppendMultiDim, "append to array '" + std::string(name) + "', which has a second dimension");
}
