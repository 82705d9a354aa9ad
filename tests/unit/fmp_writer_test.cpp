/*
 * Checks that fmp::write_map turns a one-cell map into exactly the expected bytes. The file is a
 * FORM/FMAP container holding MPHD, BKDT, ANDT and BODY in that order. The test checks it first in
 * the default byte order and then, at sampled offsets, with lsb 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "lib/fmp_writer.h"

namespace {

std::string zeros(size_t n) { return std::string(n, '\0'); }
// Each int becomes one char, so 0 to 255 give the raw byte values.
std::string bytes(std::initializer_list<int> v) {
    std::string s;
    for (int b : v) s += static_cast<char>(b);
    return s;
}

TEST(FmpWriter, WritesTheWholeFileByteForByte) {
    fmp::Map m;
    m.header.width = 1;
    m.header.height = 1;
    fmp::BlockRec b;
    b.bg = 1;
    b.flags = fmp::kSolidTop | fmp::kBridge;
    m.blocks = {b};
    fmp::AnimRec a;
    a.type = 3;
    a.frames = {7};
    m.anims = {a};
    m.layers = {{-1}};

    std::string mphd = "MPHD" + bytes({0, 0, 0, 40}) + bytes({1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 32, 0, 32, 0, 32, 0,
                                                              32, 0, 1, 0, 0, 0, 0, 255, 0, 255}) + zeros(12);
    std::string bkdt = "BKDT" + bytes({0, 0, 0, 32, 1, 0, 0, 0}) + zeros(20) + zeros(4) + bytes({0, 0, 0, 0x81});
    std::string andt = "ANDT" + bytes({0, 0, 0, 36, 7, 0, 0, 0}) + bytes({255}) + zeros(15) +
                       bytes({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    std::string body = "BODY" + bytes({0, 0, 0, 2, 255, 255});
    // 146 is the container length after its 8-byte header: FMAP 4 + MPHD 48 + BKDT 40 + ANDT 44 +
    // BODY 10.
    std::string expected = "FORM" + bytes({146, 0, 0, 0}) + "FMAP" + mphd + bkdt + andt + body;
    EXPECT_EQ(fmp::write_map(m), expected);

    // Big-endian maps turn every 16- and 32-bit value round, chunk lengths excepted.
    m.header.lsb = 0;
    std::string be = fmp::write_map(m);
    // The container length follows the map's byte order; only the chunk lengths stay fixed.
    EXPECT_EQ(be.substr(4, 4), bytes({0, 0, 0, 146}));
    // 12 skips FORM, its length and FMAP, and 8 more skip the MPHD chunk header.
    EXPECT_EQ(be.substr(12 + 8, 6), bytes({1, 0, 0, 0, 0, 1}));
    // MPHD takes 8 + 40 = 48 bytes, so BKDT starts at 12 + 48 with its length bytes unchanged.
    EXPECT_EQ(be.substr(12 + 48, 8), "BKDT" + bytes({0, 0, 0, 32}));
    EXPECT_EQ(be.substr(12 + 48 + 8, 4), bytes({0, 0, 0, 1}));
}

}  // namespace
