/*
 * Checks move_blocked, the collision test between two pixel positions on a map built by hand_map,
 * and get_block_value. Each test builds cells with add_block and block_with, calls
 * move_blocked(from_x, from_y, to_x, to_y), and compares its 0 or 1 answer with the debug texts
 * captured by DebugCapture. Layers are tested from the top down, each x test announced by
 * "layer:N" and followed by collide or bridge texts. Expected texts pass through sent, so one list
 * serves both builds. restart clears the model and the captured texts between cases of one test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "move.h"
#include "support/debug_capture.h"
#include "support/hand_map.h"

namespace {

// The collision texts the newer build sends; the earlier build sends none.
std::vector<std::string> sent(std::vector<std::string> texts) {
#ifdef TL_EARLY
    texts.clear();
#endif
    return texts;
}

class MoveTest : public ::testing::Test {
protected:
    void SetUp() override { reset_map_model(); }
    void restart() {
        reset_map_model();
        // Captured texts must be cleared together with the model, or a case would see the texts of
        // the one before.
        debug.texts.clear();
    }
    DebugCapture debug;
};

TEST_F(MoveTest, MoveWithinOneCellIsFreeAndSilent) {
    hand_map(2, 2, 1);
    Block all = wall();
    all.bridge = 1;
    mapdata(0, 0, 0) = add_block(all);
    // Each pair stays inside cell (0, 0): -15 / 16 truncates to column 0 just as 15 does. So even
    // a block solid on every side with a bridge answers 0 and sends no text.
    const double moves[][4] = {{1, 1, 15, 15}, {0, 0, 15, 0}, {15, 15, 0, 0}, {-15, -15, 15, 15}, {7, 7, 7, 7}};
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << m[0] << "," << m[1] << " -> " << m[2] << "," << m[3]);
        EXPECT_EQ(move_blocked(m[0], m[1], m[2], m[3]), 0);
    }
    EXPECT_TRUE(debug.texts.empty());
}

// Which side of which block stops a move: every flag is tried alone on the old and on
// the new block of a one-layer map.
TEST_F(MoveTest, EachDirectionTestsOneSideOfEachBlock) {
    struct Dir {
        const char* name;
        double to_x, to_y;  // target pixel from the old cell (1, 1) at (24, 24)
        // Member pointers pick which flag of the old and the new block faces the move.
        int32_t Block::*old_side;
        int32_t Block::*new_side;
        bool x_axis;
    };
    const Dir dirs[] = {
        {"right", 40, 24, &Block::solid_right, &Block::solid_left, true},
        {"left", 8, 24, &Block::solid_left, &Block::solid_right, true},
        {"down", 24, 40, &Block::solid_bottom, &Block::solid_top, false},
        {"up", 24, 8, &Block::solid_top, &Block::solid_bottom, false},
    };
    int32_t Block::*const sides[] = {&Block::solid_top, &Block::solid_right, &Block::solid_bottom,
                                     &Block::solid_left};
    const char* const side_names[] = {"top", "right", "bottom", "left"};
    for (const Dir& d : dirs) {
        for (int on_new = 0; on_new < 2; ++on_new) {
            for (int s = 0; s < 4; ++s) {
                auto side = sides[s];
                restart();
                hand_map(3, 3, 1);
                int32_t plain = add_block(Block());
                int32_t flagged = add_block(block_with({side}));
                mapdata(1, 1, 0) = on_new ? plain : flagged;
                // The target cell comes from the pixel by integer division: (40, 24) is column 2,
                // row 1.
                mapdata(int64_t(d.to_x) / 16, int64_t(d.to_y) / 16, 0) = on_new ? flagged : plain;
                // Two of the eight cases per direction block: the facing side of the old block
                // (right when moving right) and the opposite side of the new block (left when
                // moving right).
                bool blocks = side == (on_new ? d.new_side : d.old_side);
                SCOPED_TRACE(testing::Message() << d.name << (on_new ? " new" : " old") << " side "
                                                << side_names[s]);

                EXPECT_EQ(move_blocked(24, 24, d.to_x, d.to_y), blocks ? 1 : 0);
                std::vector<std::string> texts;
                // Only x moves announce the layer. A y move sends nothing unless it collides, and
                // then it sends "\ncollide y0".
                if (d.x_axis) texts.push_back("layer:0");
                if (blocks) texts.push_back(d.x_axis ? "\ncollide x0" : "\ncollide y0");
                EXPECT_EQ(debug.texts, sent(texts));
            }
        }
    }
}

TEST_F(MoveTest, BridgeOnLowerLayerClearsCollisionAbove) {
    hand_map(2, 1, 2);
    mapdata(1, 0, 1) = add_block(block_with({&Block::solid_left}));
    mapdata(1, 0, 0) = add_block(block_with({&Block::bridge}));
    EXPECT_EQ(move_blocked(8, 8, 16, 8), 0);
    // Layer 1 collides first, then layer 0's bridge clears it, so the answer is 0 and both texts
    // appear.
    EXPECT_EQ(debug.texts, sent({"layer:1", "\ncollide x1", "layer:0", "\nbridge x0"}));
}

TEST_F(MoveTest, BridgeOnUpperLayerEndsTestsBelow) {
    hand_map(2, 1, 2);
    mapdata(1, 0, 1) = add_block(block_with({&Block::bridge}));
    mapdata(1, 0, 0) = add_block(block_with({&Block::solid_left}));
    EXPECT_EQ(move_blocked(8, 8, 16, 8), 0);
    // The top layer's bridge answers before layer 0 is read, so layer 0's solid_left never counts.
    EXPECT_EQ(debug.texts, sent({"layer:1", "\nbridge x1"}));
}

TEST_F(MoveTest, BridgeIsIgnoredWhereTheExitSideIsSolidAndLowerLayersGoOn) {
    hand_map(2, 1, 2);
    mapdata(0, 0, 1) = add_block(block_with({&Block::solid_right}));
    mapdata(1, 0, 1) = add_block(block_with({&Block::bridge}));
    int32_t plain = add_block(Block());
    mapdata(0, 0, 0) = plain;
    mapdata(1, 0, 0) = plain;
    // Layer 1's old cell is solid on the right, so the bridge in its new cell is passed over and
    // layer 0 is still tested. With plain blocks there the move stays blocked.
    EXPECT_EQ(move_blocked(8, 8, 16, 8), 1);
    EXPECT_EQ(debug.texts, sent({"layer:1", "\ncollide x1", "layer:0"}));

    // A bridge below lets the move through after all.
    debug.texts.clear();
    mapdata(1, 0, 0) = add_block(block_with({&Block::bridge}));
    EXPECT_EQ(move_blocked(8, 8, 16, 8), 0);
    EXPECT_EQ(debug.texts, sent({"layer:1", "\ncollide x1", "layer:0", "\nbridge x0"}));
}

// The answer is one flag for both axes: a bridge on y clears a collision on x.
TEST_F(MoveTest, DiagonalMoveSharesOneAnswerAndReadsOnlyTheDiagonalCell) {
    hand_map(2, 2, 1);
    mapdata(0, 0, 0) = add_block(block_with({&Block::solid_right}));
    mapdata(1, 1, 0) = add_block(block_with({&Block::bridge}));
    int32_t w = add_block(wall());
    mapdata(1, 0, 0) = w;
    mapdata(0, 1, 0) = w;
    // From (8, 8) to (24, 24) only cells (0, 0) and (1, 1) are read, so the walls in (1, 0) and
    // (0, 1) play no part. The x collision from solid_right is then cleared by the bridge found on
    // the y test.
    EXPECT_EQ(move_blocked(8, 8, 24, 24), 0);
    EXPECT_EQ(debug.texts, sent({"layer:0", "\ncollide x0", "\nbridge y0"}));
}

// Layers whose two cells hold no block (empty or animated) are skipped without a text.
TEST_F(MoveTest, LayerWithoutBlocksIsSkipped) {
    hand_map(2, 1, 3);
    // Layer 1 holds only animated values, so no "layer:1" text is expected.
    mapdata(0, 0, 1) = -1;
    mapdata(1, 0, 1) = -1;
    mapdata(0, 0, 0) = add_block(block_with({&Block::solid_right}));
    EXPECT_EQ(move_blocked(8, 8, 16, 8), 1);
    EXPECT_EQ(debug.texts, sent({"layer:0", "\ncollide x0"}));
}

// Beside a block, an empty or animated cell presents the flags of record 0.
TEST_F(MoveTest, EmptyAndAnimatedCellsReadRecordZero) {
    struct Case {
        double new_value;
        double answer;
    };
    // New values 0 (empty) and -1 (animated) both read record 0's solid_left and block. Value 2 is
    // a real record without flags, so that move passes.
    for (Case c : {Case{0, 1}, Case{-1, 1}, Case{2, 0}}) {
        restart();
        hand_map(2, 1, 1);
        blockdata[0].solid_left = 1;
        mapdata(0, 0, 0) = add_block(Block());
        add_block(Block());  // record 2: no flags
        Anim a;
        a.blocks.push(1);
        anim_array_push(anidata, a);
        mapdata(1, 0, 0) = c.new_value;
        SCOPED_TRACE(c.new_value);
        EXPECT_EQ(move_blocked(8, 8, 16, 8), c.answer);
    }
}

TEST_F(MoveTest, PositionsLessThanOneBlockLeftOfTheEdgeFallInColumnZero) {
    hand_map(3, 1, 1);
    mapdata(0, 0, 0) = add_block(block_with({&Block::solid_right}));
    // Every x from -15 to 15 truncates to column 0, so moving to x 16 leaves through its solid
    // right side. A move from 16 to 31 stays in column 1 and is free.
    for (int x = -15; x <= 15; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(move_blocked(x, 0, 16, 0), 1);
    }
    EXPECT_EQ(move_blocked(16, 0, 31, 0), 0);
}

// Cells that do not exist read as empty, records that do not exist have no flags, and
// nothing ends the program.
TEST_F(MoveTest, MissingCellsAndRecordsNeverStopTheProgram) {
    struct Case {
        const char* name;
        std::function<void()> build;
        double from_x, to_x, answer;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {"no layers", [] { hand_map(2, 1, 0); }, 8, 16, 0, {}},
        {"column -1 is off the map, not the last column",
         [] {
             hand_map(2, 1, 1);
             mapdata(0, 0, 0) = add_block(Block());
             mapdata(1, 0, 0) = add_block(block_with({&Block::solid_right}));
         },
         -20, 0, 0, {"layer:0"}},
        {"column beyond the right edge",
         [] {
             hand_map(2, 1, 1);
             mapdata(1, 0, 0) = add_block(block_with({&Block::solid_right}));
         },
         24, 40, 1, {"layer:0", "\ncollide x0"}},
        {"cell values without records",
         [] {
             hand_map(2, 1, 1);
             // With no records, values 5 and 6 point at nothing and carry no flags.
             block_array_redim(blockdata, 0, 0, 0, 0);
             mapdata(0, 0, 0) = 5;
             mapdata(1, 0, 0) = 6;
         },
         8, 16, 0, {"layer:0"}},
        {"more layers in the header than in the map",
         [] {
             hand_map(2, 1, 1);
             // The header claims three layers but only one exists; the missing layers send no text
             // and add no collision.
             mapheader.numlayers = 3;
             mapdata(1, 0, 0) = add_block(block_with({&Block::solid_left}));
         },
         8, 16, 1, {"layer:0", "\ncollide x0"}},
        {"block size 0",
         [] {
             // With block size 0 nothing is tested at all: no layer text, and the answer is 0.
             hand_map(2, 1, 1, 0, 0);
             mapdata(0, 0, 0) = add_block(wall());
         },
         8, 16, 0, {}},
        {"no map at all", [] {}, 8, 16, 0, {}},
    };
    for (const Case& c : cases) {
        restart();
        c.build();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(move_blocked(c.from_x, 8, c.to_x, 8), c.answer);
        EXPECT_EQ(debug.texts, sent(c.texts));
    }
}

#ifndef TL_EARLY
TEST_F(MoveTest, BlockValueOfEveryKindOfCell) {
    hand_map(2, 1, 1);
    blockdata[0].bg = 7;
    Block b;
    b.bg = 12;
    b.fg1 = 99;
    int32_t twelve = add_block(b);
    auto anim = [](std::vector<int32_t> frames, int32_t cur) {
        Anim a;
        for (int32_t f : frames) a.blocks.push(f);
        a.ancur = cur;
        anim_array_push(anidata, a);
    };
    // ancur 1 makes this animation show frame 31.
    anim({30, 31, 32}, 1);
    anim({40, 41, 42}, -1);  // a negative index counts from the end of the frame list
    anim({50}, 5);
    anim({}, 0);

    struct Case {
        double value;
        int32_t x, layer;
        double expected;
    };
    // Value -n names animation n - 1. So -1 gives 31 and -2 gives the last frame, 42. An
    // out-of-range ancur (-3), an empty list (-4), a missing animation (-9) and a missing record
    // (5) all give NaN.
    const Case cases[] = {
        {0, 0, 0, 7},          {double(twelve), 0, 0, 12}, {-1, 0, 0, 31}, {-2, 0, 0, 42},
        {-3, 0, 0, NAN},       {-4, 0, 0, NAN},            {-9, 0, 0, NAN}, {5, 0, 0, NAN},
        {double(twelve), 2, 0, NAN},   // right of the map: no block
        {double(twelve), -1, 0, NAN},  // left of the map: no block, not the last column
        {double(twelve), 0, 1, NAN},   // above the top layer: no block
    };
    for (const Case& c : cases) {
        mapdata(0, 0, 0) = c.value;
        // Column 1 keeps block twelve, so a NaN for x 2 or -1 shows that no neighbouring column is
        // read.
        mapdata(1, 0, 0) = twelve;
        SCOPED_TRACE(testing::Message() << "value " << c.value << " x " << c.x << " layer " << c.layer);
        double got = get_block_value(c.x, 0, c.layer);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(got)) << got;
        else
            EXPECT_EQ(got, c.expected);
    }
}

TEST_F(MoveTest, BlockValueWithoutAnyMapHasNoValue) {
    // Without any map, every lookup has no value, whatever the coordinates.
    EXPECT_TRUE(std::isnan(get_block_value(0, 0, 0)));
    EXPECT_TRUE(std::isnan(get_block_value(17, 6, 1)));
}
#endif

}  // namespace
