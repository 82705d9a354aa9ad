/*
 * Checks the helpers in values.h: number and integer text, joining and comparing RuntimeString,
 * the truncating int_mod, the seeded random_int and format_number. Each test runs a table of
 * inputs against expected results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "values.h"

TEST(NumberText, IntegersAndNumbers) {
    // Whole values print without a fraction and -0.0 prints as "0". The other cases match ten
    // significant digits with trailing zeros dropped, switching to exponent form for very large or
    // very small values.
    struct Case { double v; const char* text; } cases[] = {
        {0, "0"}, {-0.0, "0"}, {17, "17"}, {-42, "-42"}, {2147483647.0, "2147483647"},
        {-2147483648.0, "-2147483648"}, {0.5, "0.5"}, {59.94, "59.94"}, {1.0 / 3.0, "0.3333333333"},
        {123456789012.0, "1.23456789e+11"}, {1e-5, "1e-05"},
    };
    for (const auto& c : cases) EXPECT_EQ(number_text(c.v), c.text) << c.v;
    EXPECT_EQ(integer_text(-7), "-7");
    EXPECT_EQ(integer_text(std::numeric_limits<int32_t>::min()), "-2147483648");
}

TEST(RuntimeString, JoinsKeepNulAndCompare) {
    RuntimeString s = RuntimeString("x:") + int32_t(560) + " y:" + 211.0 + " n:" + 2.5;
    EXPECT_EQ(s.str(), "x:560 y:211 n:2.5");
    EXPECT_EQ(cstr_concat_int("layer:", -3).str(), "layer:-3");
    EXPECT_EQ(cstr_concat_number("layer:", 2).str(), "layer:2");

    // The explicit length of 4 keeps the embedded NUL.
    RuntimeString with_nul("AB\0D", 4);
    EXPECT_EQ(with_nul.length(), 4u);
    RuntimeString ab("AB");
    // Compared as NUL-terminated texts they agree; as whole texts they differ.
    EXPECT_FALSE(string_differs(with_nul, ab));
    EXPECT_FALSE(string_equals(with_nul, ab));
    EXPECT_TRUE(string_equals(RuntimeString("FORM"), RuntimeString("FORM")));
    EXPECT_TRUE(string_differs_cstr(RuntimeString("FORX"), "FORM"));
}

TEST(IntMod, TruncatingRemainder) {
    struct Case { int32_t a, b, r; } cases[] = {
        {5, 16, 5}, {-5, 16, -5}, {37, 16, 5}, {-37, 16, -5}, {7, 0, 0}, {-2147483647 - 1, -1, 0}, {32, 16, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(int_mod(c.a, c.b), c.r) << c.a << " mod " << c.b;
}

TEST(RandomInt, StaysInRangeAndReachesBothEnds) {
    random_seed(1234);
    bool seen0 = false, seen_max = false;
    for (int i = 0; i < 5000; ++i) {
        // 5000 draws from a seeded generator must reach both 0 and 255, so the upper bound is
        // inclusive.
        int32_t v = random_int(255);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 255);
        seen0 |= v == 0;
        seen_max |= v == 255;
    }
    EXPECT_TRUE(seen0 && seen_max);
    EXPECT_EQ(random_int(0), 0);
}

TEST(FormatNumber, WidthAndDecimals) {
    struct Case { double w, d, v; const char* text; } cases[] = {
        {2, 0, 75.0, "75"}, {2, 0, 8.0, " 8"}, {2, 0, 120.0, "120"}, {2, 2, 59.94, "59.94"},
        {2, 0, 19.98, "20"}, {2.9, 0.7, 3.0, " 3"}, {-1, -2, 4.0, "4"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_number(c.w, c.d, c.v).str(), c.text) << c.v;
    EXPECT_EQ(format_number(2, 0, std::numeric_limits<double>::infinity()).str(), "inf");
}
