// Inputs the fuzz target found faults with, kept as fixtures: each loads its map and runs
// the part of the viewer or the library that went wrong.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "errors.h"
#include "file_channel.h"
#include "fmp.h"
#include "gfx.h"
#include "lib/fmp_writer.h"
#include "model.h"
#include "player_control.h"
#include "support/debug_capture.h"
#include "support/temp_dir.h"

namespace {

class FuzzRegressionTest : public ::testing::Test {
protected:
    void SetUp() override { reset_map_model(); }
    void TearDown() override {
        file_close(5);
        for (int key : {200, 203, 205, 208}) set_key_state(key, 0);
    }
    void load(const std::string& bytes) {
        load_fmp_map(dir.write("map.fmp", bytes), mapheader, blockdata, anidata, mapdata);
    }
    TempDir dir;
};

// 65535 cells of 65535 pixels: the map is wider than a 32-bit position reaches, so the
// right edge never stops the player. At the last position the field holds, a step right
// used to convert 2^31 into the field (undefined; in practice the player jumped to -2^31).
TEST_F(FuzzRegressionTest, PlayerAtTheEndOfThe32BitRangeStaysThere) {
    fmp::Map m;
    m.header.width = 65535;
    m.header.height = 2;
    m.header.blockwidth = 65535;
    m.header.blockheight = 16;
    m.blocks = {fmp::BlockRec{}};
    load(fmp::write_map(m));
    ASSERT_EQ(mapheader.mapwidth, 65535);
    player.width = 16;
    player.height = 27;
    player.speed = 1.0;
    player.x = INT32_MAX;
    player.y = 0;
    set_key_state(205, 1);
    player_control();
    EXPECT_EQ(player.x, INT32_MAX);
    EXPECT_EQ(player.y, 0);
}

// An animation chunk of 986 records that each ask for every entry of the payload: over a
// million entries in all and, with texts made for each, two million debugger texts,
// which took half a second per load with nobody to read them. The texts are now made
// only for a listener; the animations come out the same either way.
TEST_F(FuzzRegressionTest, LongSharedFrameListsDecodeTheSameWithoutAListener) {
    const int records = 986;
    std::string payload;
    for (int i = 0; i < records; ++i)
        payload += fmp::u8(1 + i % 8) + fmp::u8(0) + fmp::u8(0) + fmp::u8(0) + fmp::u32(0, true) + fmp::u32(0, true) +
                   fmp::u32(records * 4, true);
    auto decode = [&] {
        AnimArray out("anidata");
        NumberArray a("andt");
        number_array_redim(a, static_cast<int32_t>(payload.size()), 0, 0, 0);
        for (size_t i = 0; i < payload.size(); ++i) a[static_cast<int64_t>(i)] = static_cast<unsigned char>(payload[i]);
        decode_andt(a, out);
        return out;
    };

    ASSERT_FALSE(debug_listening());
    AnimArray quiet = decode();
    size_t texts = 0;
    set_debug_sink([&texts](const std::string&) { ++texts; });
    ASSERT_TRUE(debug_listening());
    AnimArray heard = decode();
    set_debug_sink(nullptr);

    ASSERT_EQ(anim_array_bound(quiet, 0), records);
    ASSERT_EQ(anim_array_bound(heard, 0), records);
    int64_t entries = 0;
    for (int k = 0; k < records; ++k) {
        EXPECT_EQ(quiet[k].antype, heard[k].antype);
        ASSERT_EQ(integer_array_bound(quiet[k].blocks, 0), integer_array_bound(heard[k].blocks, 0)) << k;
        for (int32_t i = 0; i < integer_array_bound(quiet[k].blocks, 0); ++i)
            ASSERT_EQ(quiet[k].blocks[i], heard[k].blocks[i]);
        entries += integer_array_bound(quiet[k].blocks, 0);
    }
    // Each list is capped at the payload's entries and the chunk at its own entries plus
    // 2^20; every record sends seven texts and every entry two.
    EXPECT_EQ(entries, records * 4 + (int64_t(1) << 20));
    EXPECT_EQ(texts, size_t(records) * 7 + size_t(entries) * 2);
}

}  // namespace
