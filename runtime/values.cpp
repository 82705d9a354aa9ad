// Runtime values: number texts, string comparisons, int_mod, random numbers, format_number.
#include "values.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

std::string integer_text(int32_t v) {
    return std::to_string(v);
}

std::string number_text(double v) {
    // -0.0 compares equal to 0, so it prints "0" rather than the "-0" that %g gives.
    if (v == 0) return "0";  // also -0.0
    char buf[40];
    // %.10g drops trailing zeros. 0.1 + 0.2 prints "0.3", and 1e15 prints "1e+15".
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

bool string_differs(const RuntimeString& a, const RuntimeString& b) {
    // strcmp stops at the first NUL. For "a\0b" against "a", string_differs gives false but
    // string_equals also gives false.
    return std::strcmp(a.c_str(), b.c_str()) != 0;
}

bool string_differs_cstr(const RuntimeString& a, const char* b) {
    return std::strcmp(a.c_str(), b) != 0;
}

bool string_equals(const RuntimeString& a, const RuntimeString& b) {
    return a.str() == b.str();
}

int32_t int_mod(int32_t a, int32_t b) {
    if (b == 0 || b == -1) return 0;  // -1: every remainder is 0, and INT_MIN % -1 would trap
    // C++ % truncates toward zero: int_mod(-7, 3) is -1 and int_mod(7, -3) is 1.
    return a % b;
}

namespace {
std::mt19937_64& generator() {
    // Seed 0 until random_seed is called, so runs repeat unless seeded.
    static std::mt19937_64 gen(0);
    return gen;
}
}  // namespace

void random_seed(uint64_t seed) {
    generator().seed(seed);
}

void random_seed_from_clock() {
    random_seed(static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

int32_t random_int(int32_t max) {
    if (max < 1) return 0;
    // Both bounds are included: max 6 gives seven possible values, 0 to 6.
    std::uniform_int_distribution<int32_t> dist(0, max);
    return dist(generator());
}

RuntimeString format_number(double width, double decimals, double value) {
    // Truncate toward zero; keep the field and the decimals within sane limits.
    auto clamp_trunc = [](double d, int hi) {
        // !(d > 0) also catches NaN. A width of 7.9 becomes 7, and decimals of 1e9 become 30.
        if (!(d > 0)) return 0;
        return d > hi ? hi : static_cast<int>(d);
    };
    int w = clamp_trunc(width, 256);
    int dec = clamp_trunc(decimals, 30);
    char buf[400];
    std::snprintf(buf, sizeof buf, "%*.*f", w, dec, value);
    return RuntimeString(buf);
}
