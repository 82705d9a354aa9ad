// Runtime values: texts, the text of numbers, integer helpers and the random generator.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

// An integer as decimal digits, "-" first when negative.
std::string integer_text(int32_t v);
// A number with at most 10 significant digits and no trailing decimal point,
// so whole numbers read like integers.
std::string number_text(double v);

// Text with its length; NUL bytes are kept. Copied on assignment.
class RuntimeString {
public:
    RuntimeString() = default;
    RuntimeString(const char* text) : text_(text ? text : "") {}
    RuntimeString(std::string text) : text_(std::move(text)) {}
    RuntimeString(const char* data, std::size_t n) : text_(data, n) {}

    const char* c_str() const { return text_.c_str(); }
    const char* data() const { return text_.data(); }
    std::size_t length() const { return text_.size(); }
    const std::string& str() const { return text_; }

    RuntimeString& operator+=(const RuntimeString& b) { text_ += b.text_; return *this; }
    RuntimeString& operator+=(const char* b) { text_ += b; return *this; }
    RuntimeString& operator+=(int32_t v) { text_ += integer_text(v); return *this; }
    RuntimeString& operator+=(double v) { text_ += number_text(v); return *this; }

    bool operator==(const RuntimeString& b) const { return text_ == b.text_; }
    bool operator!=(const RuntimeString& b) const { return text_ != b.text_; }

private:
    std::string text_;
};

// Joins: a text with a text, an integer (decimal digits) or a number (number_text).
inline RuntimeString operator+(RuntimeString a, const RuntimeString& b) { return a += b; }
inline RuntimeString operator+(RuntimeString a, const char* b) { return a += b; }
inline RuntimeString operator+(RuntimeString a, int32_t v) { return a += v; }
inline RuntimeString operator+(RuntimeString a, double v) { return a += v; }

inline RuntimeString cstr_concat_int(const char* s, int32_t v) { return RuntimeString(s) + v; }
inline RuntimeString cstr_concat_number(const char* s, double v) { return RuntimeString(s) + v; }
inline RuntimeString string_concat_int(RuntimeString a, int32_t v) { return a += v; }
inline RuntimeString string_concat_cstr(RuntimeString a, const char* s) { return a += s; }

// Compared as NUL-terminated texts: bytes after a NUL do not count.
bool string_differs(const RuntimeString& a, const RuntimeString& b);
bool string_differs_cstr(const RuntimeString& a, const char* b);
// Same length and same bytes.
bool string_equals(const RuntimeString& a, const RuntimeString& b);

// A number as a 32-bit integer, truncated toward zero; out-of-range values stop at the
// range's ends and NaN gives 0, so any number can be used as an index, a field or a
// screen position.
inline int32_t number_to_int32(double v) {
    if (std::isnan(v)) return 0;
    if (v <= -2147483648.0) return INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(v);
}

// Remainder of a truncating division, with the sign of a; 0 when b is 0.
int32_t int_mod(int32_t a, int32_t b);

// A whole number from 0 to max inclusive (0 when max < 1).
int32_t random_int(int32_t max);
// Seeds the generator; start-up seeds it from the clock.
void random_seed(uint64_t seed);
void random_seed_from_clock();

// Fixed-point text of value with `decimals` digits after the point (no point with 0),
// right-aligned in a field at least `width` characters wide. Both are truncated.
RuntimeString format_number(double width, double decimals, double value);
