/*
 * Checks the array helpers of the map model on the global arrays npc, blockdata and anidata:
 * redim, push, dim and bound. The tests cover that new or reused records come back zeroed and that
 * each Anim record keeps its own frame list. The fixture resets the model before each test, so
 * every case starts from empty arrays.
 */
#include <gtest/gtest.h>

#include "model.h"

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override { reset_map_model(); }
};

TEST_F(ModelTest, NpcRedimOnEmptyArrayGivesFortyZeroRecords) {
    npc_array_redim(npc, 40, 0, 0, 0);
    // Bound on dimension 0 is the element count here, 40 after the redim.
    ASSERT_EQ(npc_array_bound(npc, 0), 40);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(npc[i].x, 0);
        EXPECT_EQ(npc[i].speed, 0.0);
        EXPECT_EQ(npc[i].anchor_y, 0);
    }
}

TEST_F(ModelTest, RedimToZeroThenPushLeavesNoTraceOfEarlierRecords) {
    for (int i = 0; i < 5; ++i) {
        Block b;
        b.bg = 10 + i;
        b.bridge = 1;
        block_array_push(blockdata, b);
    }
    // Redim to zero must drop all five records. The next push then lands at index 0 and must not
    // show bg 10 or bridge 1 from the earlier pushes.
    block_array_redim(blockdata, 0, 0, 0, 0);
    EXPECT_EQ(block_array_bound(blockdata, 0), 0);
    Block fresh;
    fresh.fg2 = 9;
    block_array_push(blockdata, fresh);
    ASSERT_EQ(block_array_bound(blockdata, 0), 1);
    EXPECT_EQ(blockdata[0].bg, 0);
    EXPECT_EQ(blockdata[0].fg2, 9);
    EXPECT_EQ(blockdata[0].bridge, 0);
}

TEST_F(ModelTest, AnimCopiesOwnTheirFrameLists) {
    Anim working;
    working.antype = 1;
    working.blocks.push(4);
    working.blocks.push(5);
    anim_array_push(anidata, working);

    // The working record is reused for the next animation.
    integer_array_redim(working.blocks, 0, 0, 0, 0);
    working.blocks.push(99);
    anim_array_push(anidata, working);

    ASSERT_EQ(anim_array_bound(anidata, 0), 2);
    ASSERT_EQ(integer_array_bound(anidata[0].blocks, 0), 2);
    EXPECT_EQ(anidata[0].blocks[0], 4);
    EXPECT_EQ(anidata[0].blocks[1], 5);
    EXPECT_EQ(anidata[1].blocks[0], 99);
    // anextra is never set, so both copies must read zero.
    EXPECT_EQ(anidata[0].anextra, 0);
    EXPECT_EQ(anidata[1].anextra, 0);

    // Growing the array past its storage copies every record with its own list.
    for (int i = 0; i < 70; ++i) anim_array_push(anidata, working);
    anidata[0].blocks[0] = 1;
    EXPECT_EQ(anidata[0].blocks[0], 1);
    EXPECT_EQ(anidata[71].blocks[0], 99);
}

TEST_F(ModelTest, AnimArrayDimResetsRecordsInReusedStorage) {
    Anim a;
    a.antype = 3;
    a.blocks.push(7);
    anim_array_push(anidata, a);
    // Dim over storage that still holds the pushed record must reset it to defaults: antype 0 and
    // an empty list.
    anim_array_dim(anidata, 1, 0, 0, 0);
    EXPECT_EQ(anidata[0].antype, 0);
    EXPECT_EQ(integer_array_bound(anidata[0].blocks, 0), 0);
}

#ifndef TL_EARLY
// With numlayers reset to 0 the count is 0. It then follows the header field directly.
TEST_F(ModelTest, LayerCountIsZeroBeforeAnyLoad) {
    EXPECT_EQ(get_layer_count(), 0.0);
    mapheader.numlayers = 3;
    EXPECT_EQ(get_layer_count(), 3.0);
}
#endif
