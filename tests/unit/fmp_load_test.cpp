/*
 * Drives load_fmp_map end to end. Each test builds a map file with the fmp writer helpers, writes
 * it into a temporary directory and loads it into the global mapheader, blockdata, anidata and
 * mapdata model. It then checks the model, the transparent colour, the debugger texts, the
 * reported stop or the exit message. sample_map gives one map whose every header field, block and
 * cell is known, and expect_sample_loaded checks all of them, so write_map and sample_reversed are
 * held to one expectation. fill_model plants sentinel values before loads that must stop early.
 * The loader leaves its file open on channel 5.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "file_channel.h"
#include "fmp.h"
#include "gfx.h"
#include "lib/fmp_writer.h"
#include "model.h"
#include "support/debug_capture.h"
#include "support/temp_dir.h"

namespace {

using fmp::chunk;
using fmp::chunk_with_length;

// A 3 x 2 map of two layers with three blocks and one animation.
fmp::Map sample_map(uint8_t lsb) {
    fmp::Map m;
    fmp::Header& h = m.header;
    h.lsb = lsb;
    h.maptype = 2;
    h.width = 3;
    h.height = 2;
    h.pad1 = 7;
    h.pad2 = 8;
    h.blockwidth = 16;
    h.blockheight = 16;
    h.blockdepth = 32;
    h.blockstrsize = 20;  // not the record size: records are read 32 bytes apart all the same
    h.numblockgfx = 5;
    h.ckey8bit = 9;
    h.ckeyr = 255, h.ckeyg = 0, h.ckeyb = 255;
    // The six tail fields get distinct values, 1000 to 1005, so the mphdtail1 and mphdtail6 checks
    // would catch a swapped or shifted field.
    for (int i = 0; i < 6; ++i) h.tail[i] = static_cast<uint16_t>(1000 + i);
    fmp::BlockRec b0;
    // User fields hold a negative, a value past 16 bits and 65535; expect_sample_loaded wants each
    // back unchanged.
    b0.bg = 1, b0.fg1 = 2, b0.fg2 = 3, b0.fg3 = 4, b0.user1 = -5, b0.user2 = 70000;
    b0.user3 = 65535, b0.user4 = 2, b0.user5 = 250, b0.user6 = 6, b0.user7 = 7, b0.flags = 0x81;
    fmp::BlockRec b1;
    b1.bg = 2, b1.flags = fmp::kSolidAll;
    fmp::BlockRec b2;
    b2.bg = 3, b2.flags = fmp::kFlag5 | fmp::kSolidRight;
    m.blocks = {b0, b1, b2};
    fmp::AnimRec a;
    a.type = 1, a.delay = 2, a.frames = {1, 3};
    m.anims = {a};
    // Each layer is 3 x 2 cells stored row by row. The 5 is not below the three block records and
    // loads as 0, while -1 and -32768 are kept.
    m.layers = {{1, 2, 0, 2, -1, 5}, {0, 0, 1, -32768, 0, 2}};
    return m;
}

// The chunks of write_map in another order: layers first, the header last.
std::string sample_reversed(const fmp::Map& m) {
    // Only lsb 1 writes little-endian; lsb 0 and 2 both give big-endian payloads, which is how the
    // loader reads them.
    bool little = m.header.lsb == 1;
    fmp::Header h = m.header;
    // The chunks are assembled by hand here, so the block count is set to the three records, as
    // expect_sample_loaded wants numblockstr 3.
    h.numblockstr = static_cast<uint16_t>(m.blocks.size());
    std::string chunks;
    // Walks the layers from last to first, so LYR1 precedes BODY in the file.
    for (int l = static_cast<int>(m.layers.size()) - 1; l >= 0; --l)
        chunks += chunk(fmp::layer_id(l), fmp::layer_payload(m.layers[l], little));
    chunks += chunk("ANDT", fmp::andt_payload(m.anims)) + chunk("BKDT", fmp::bkdt_payload(m.blocks, little));
    // With the header last, the loader must search for each chunk by id rather than read them in
    // file order.
    return fmp::container(chunks + chunk("MPHD", fmp::mphd_payload(h)), "FORM", "FMAP", little);
}

// Fixture that loads byte strings from a temporary file into the global model and collects the
// debugger texts sent meanwhile.
class FmpLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_map_model();
        // No sample map sets this colour, so a test can tell whether the load applied the map's
        // colour key.
        set_transparent_colour(0x123456);
    }
    // The loader keeps the map file open on channel 5; closing it frees the channel for the next
    // test.
    void TearDown() override { file_close(5); }

    // Writes the bytes to map.fmp and loads them into the global model, returning the loader's
    // result, which is expected to be 0 wherever it is checked.
    double load(const std::string& bytes) {
        path = dir.write("map.fmp", bytes);
        return load_fmp_map(path, mapheader, blockdata, anidata, mapdata);
    }
    double cell(int x, int y, int layer) { return mapdata(x, y, layer); }

    // A model that a load must leave alone or replace.
    void fill_model() {
        // Sentinels that no test map produces: width 77, three layers, one block with bg 99, one
        // animation of type 42 and a 1 x 1 x 1 grid holding 5.
        mapheader.mapwidth = 77;
        mapheader.numlayers = 3;
        Block b;
        b.bg = 99;
        block_array_push(blockdata, b);
        Anim a;
        a.antype = 42;
        anim_array_push(anidata, a);
        number_array_redim(mapdata, 1, 1, 1, 0);
        mapdata(0, 0, 0) = 5;
    }
    void expect_blocks_and_anims_untouched() {
        ASSERT_EQ(block_array_bound(blockdata, 0), 1);
        EXPECT_EQ(blockdata[0].bg, 99);
        ASSERT_EQ(anim_array_bound(anidata, 0), 1);
        EXPECT_EQ(anidata[0].antype, 42);
    }
    void expect_grid_untouched() {
        ASSERT_EQ(mapdata.bound(0), 1);
        EXPECT_EQ(cell(0, 0, 0), 5);
    }

    // blockgfxsize 1024 is 16 x 16 pixels at 32 / 8 = 4 bytes each. The colour key 255, 0, 255
    // becomes the transparent colour 0xFF00FF.
    void expect_sample_loaded(uint8_t lsb) {
        const MapHeader& h = mapheader;
        EXPECT_EQ(h.mapverhigh, 1);
        EXPECT_EQ(h.mapverlow, 0);
        EXPECT_EQ(h.lsb, lsb);
        EXPECT_EQ(h.maptype, 2);
        EXPECT_EQ(h.mapwidth, 3);
        EXPECT_EQ(h.mapheight, 2);
        EXPECT_EQ(h.mphdpad1, 7);
        EXPECT_EQ(h.mphdpad2, 8);
        EXPECT_EQ(h.blockwidth, 16);
        EXPECT_EQ(h.blockheight, 16);
        EXPECT_EQ(h.blockdepth, 32);
        EXPECT_EQ(h.blockgfxsize, 1024);
        EXPECT_EQ(h.blockstrsize, 20);
        EXPECT_EQ(h.numblockstr, 3);
        EXPECT_EQ(h.numblockgfx, 5);
        EXPECT_EQ(h.ckey8bit, 9);
        EXPECT_EQ(h.ckeyr, 255);
        EXPECT_EQ(h.ckeyg, 0);
        EXPECT_EQ(h.ckeyb, 255);
        EXPECT_EQ(h.mphdtail1, 1000);
        EXPECT_EQ(h.mphdtail6, 1005);
        EXPECT_EQ(h.numlayers, 2);
        EXPECT_EQ(transparent_colour(), 0xFF00FF);

        ASSERT_EQ(block_array_bound(blockdata, 0), 3);
        const Block& b = blockdata[0];
        EXPECT_EQ(b.bg, 1);
        EXPECT_EQ(b.fg1, 2);
        EXPECT_EQ(b.fg2, 3);
        EXPECT_EQ(b.fg3, 4);
        EXPECT_EQ(b.user1, -5);
        EXPECT_EQ(b.user2, 70000);
        EXPECT_EQ(b.user3, 65535);
        EXPECT_EQ(b.user4, 2);
        EXPECT_EQ(b.user5, 250);
        EXPECT_EQ(b.user6, 6);
        EXPECT_EQ(b.user7, 7);
        // Flags 0x81: the top side and the bridge.
        EXPECT_EQ((std::vector<int32_t>{b.solid_top, b.solid_right, b.solid_bottom, b.solid_left, b.flag4, b.flag5,
                                        b.flag6, b.bridge}),
                  (std::vector<int32_t>{1, 0, 0, 0, 0, 0, 0, 1}));
        const Block& b1 = blockdata[1];
        EXPECT_EQ(b1.bg, 2);
        EXPECT_EQ((std::vector<int32_t>{b1.solid_top, b1.solid_right, b1.solid_bottom, b1.solid_left, b1.bridge}),
                  (std::vector<int32_t>{1, 1, 1, 1, 0}));
        const Block& b2 = blockdata[2];
        EXPECT_EQ(b2.bg, 3);
        EXPECT_EQ((std::vector<int32_t>{b2.solid_right, b2.flag5, b2.solid_top, b2.bridge}),
                  (std::vector<int32_t>{1, 1, 0, 0}));

        // One animation record was written, yet anidata holds two entries; the extra one has
        // antype 255.
        ASSERT_EQ(anim_array_bound(anidata, 0), 2);
        EXPECT_EQ(anidata[0].antype, 1);
        EXPECT_EQ(anidata[0].andelay, 2);
        ASSERT_EQ(integer_array_bound(anidata[0].blocks, 0), 2);
        EXPECT_EQ(anidata[0].blocks[0], 1);
        EXPECT_EQ(anidata[0].blocks[1], 3);
        EXPECT_EQ(anidata[1].antype, 255);

        // The grid is width x height x layers, here 3 x 2 x 2.
        ASSERT_EQ(mapdata.bound(0), 3);
        ASSERT_EQ(mapdata.bound(1), 2);
        ASSERT_EQ(mapdata.bound(2), 2);
        // Row by row; 5 names no block and becomes 0; negative values stay.
        const double body[6] = {1, 2, 0, 2, -1, 0};
        const double lyr1[6] = {0, 0, 1, -32768, 0, 2};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                EXPECT_EQ(cell(x, y, 0), body[y * 3 + x]) << x << "," << y;
                EXPECT_EQ(cell(x, y, 1), lyr1[y * 3 + x]) << x << "," << y;
            }
    }

    TempDir dir;
    std::string path;
    // Collects every debugger text sent while the fixture lives, which lets tests count or compare
    // them.
    DebugCapture debug;
};

// lsb 2 is neither 0 nor 1. It is read as big-endian yet kept as 2 in mapheader.
TEST_F(FmpLoadTest, LoadsEveryChunkInEitherByteOrder) {
    for (uint8_t lsb : {0, 1, 2}) {
        SCOPED_TRACE(::testing::Message() << "lsb " << int(lsb));
        // Each iteration starts from an empty model, not from the previous iteration's map.
        reset_map_model();
        EXPECT_EQ(load(fmp::write_map(sample_map(lsb))), 0);
        expect_sample_loaded(lsb);
    }
    // The map file stays open on channel 5.
    file_seek(5, -1e9, 1);
    RuntimeString id;
    file_read_string(5, id, 4);
    EXPECT_EQ(id.str(), "FORM");
}

// The reversed file must load into exactly the same model, which holds only if chunks are found by
// id.
TEST_F(FmpLoadTest, ChunkOrderDoesNotMatter) {
    for (uint8_t lsb : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "lsb " << int(lsb));
        reset_map_model();
        EXPECT_EQ(load(sample_reversed(sample_map(lsb))), 0);
        expect_sample_loaded(lsb);
    }
}

// A width of 100 with one 100-cell layer keeps the map whole without animations. The comparison is
// exact, so the block records and the layer send no texts. The colour key text carries r, g and b,
// not the 8-bit key 9.
TEST_F(FmpLoadTest, HeaderTextsGoToTheDebuggerInOrder) {
    fmp::Map m = sample_map(1);
    m.header.width = 100;
    m.header.height = 1;
    m.anims.clear();
    m.layers = {std::vector<int16_t>(100, 1)};
    load(fmp::write_map(m));
    EXPECT_EQ(debug.texts,
              (std::vector<std::string>{"mapheader.mapverhigh=1\n", "mapheader.mapverlow=0\n", "mapheader.lsb=1\n",
                                        "mapheader.maptype=2\n", "mapheader.mapwidth=100\n",
                                        "mapheader.mapheight=1\n", "mapheader.blockwidth=16\n",
                                        "mapheader.blockheight=16\n", "mapheader.blockdepth=32\n",
                                        "mapheader.blockstrsize=20\n", "mapheader.numblockstr=3\n",
                                        "mapheader.numblockgfx=5\n", "mapheader.ckey8bit: 255 0 255\n"}));
}

// Each case must leave the model as fill_model made it, keep the fixture's transparent colour and
// send no debugger text.
TEST_F(FmpLoadTest, WrongContainerOrNoHeaderChangesNothing) {
    // One valid header chunk, reused where a case needs the header present but unreachable.
    const std::string mphd = chunk("MPHD", fmp::mphd_payload(sample_map(0).header));
    const std::pair<const char*, std::string> cases[] = {
        {"form type", fmp::container(mphd, "FORM", "XMAP")},
        {"container id", fmp::container(mphd, "FOR1", "FMAP")},
        {"no MPHD", fmp::container(chunk("BKDT", "") + chunk("BODY", "xx"))},
        {"MPHD behind a negative length", fmp::container(chunk_with_length("JUNK", "", -2) + mphd)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        reset_map_model();
        fill_model();
        EXPECT_EQ(load(c.second), 0);
        EXPECT_EQ(mapheader.mapwidth, 77);
        EXPECT_EQ(mapheader.numlayers, 3);
        expect_blocks_and_anims_untouched();
        expect_grid_untouched();
        EXPECT_EQ(transparent_colour(), 0x123456);
    }
    EXPECT_TRUE(debug.texts.empty());
}

// Without BKDT the loader applies the header and colour key and sends its 13 header texts, then
// stops. ANDT and BODY are present, yet the animations, the grid and numlayers stay as fill_model
// left them.
TEST_F(FmpLoadTest, NoBlockChunkStopsAfterTheHeaderAndColourKey) {
    fmp::Map m = sample_map(1);
    fill_model();
    std::string chunks = chunk("MPHD", fmp::mphd_payload(m.header)) + chunk("ANDT", fmp::andt_payload(m.anims)) +
                         chunk("BODY", fmp::layer_payload(m.layers[0], true));
    EXPECT_EQ(load(fmp::container(chunks)), 0);
    EXPECT_EQ(mapheader.mapwidth, 3);
    EXPECT_EQ(mapheader.blockgfxsize, 1024);
    EXPECT_EQ(mapheader.numlayers, 3);  // not reached
    EXPECT_EQ(transparent_colour(), 0xFF00FF);
    EXPECT_EQ(debug.texts.size(), 13u);
    expect_blocks_and_anims_untouched();
    expect_grid_untouched();
}

// A missing ANDT does not stop the load: the old animations are cleared while blocks and layers
// still load.
TEST_F(FmpLoadTest, NoAnimationChunkEmptiesTheAnimations) {
    fmp::Map m = sample_map(0);
    m.anims.clear();
    fill_model();
    EXPECT_EQ(load(fmp::write_map(m)), 0);
    EXPECT_EQ(anim_array_bound(anidata, 0), 0);
    EXPECT_EQ(block_array_bound(blockdata, 0), 3);
    EXPECT_EQ(mapheader.numlayers, 2);
}

// BODY, LYR2 and LYR4 carry cells. LYR3 has length 0, LYR5 has a negative length, and there is no
// LYR1. Loaded layers are numbered in the order found, with no gaps, giving three.
TEST_F(FmpLoadTest, MissingAndEmptyLayerChunksAreSkipped) {
    fmp::Map m = sample_map(1);
    // Set by hand because write_map is not used, so that the three block records are read and cell
    // values below 3 survive.
    m.header.numblockstr = 3;
    std::string chunks = chunk("MPHD", fmp::mphd_payload(m.header)) + chunk("BKDT", fmp::bkdt_payload(m.blocks, true)) +
                         chunk("BODY", fmp::layer_payload({1, 1, 1, 1, 1, 1}, true)) +
                         chunk("LYR2", fmp::layer_payload({2, 2, 2, 2, 2, 2}, true)) +
                         chunk_with_length("LYR3", "", 0) +
                         chunk("LYR4", fmp::layer_payload({0, 1, 2, 0, 1, 2}, true)) +
                         chunk_with_length("LYR5", "", -4);
    EXPECT_EQ(load(fmp::container(chunks)), 0);
    EXPECT_EQ(mapheader.numlayers, 3);
    ASSERT_EQ(mapdata.bound(2), 3);
    // Cell (2,1) is index 5 of each six-cell layer: 1 from BODY, 2 from LYR2 and 2 from LYR4. Cell
    // (1,1) is index 4, which is 1 in LYR4.
    EXPECT_EQ(cell(2, 1, 0), 1);
    EXPECT_EQ(cell(2, 1, 1), 2);  // LYR2 becomes layer 1
    EXPECT_EQ(cell(2, 1, 2), 2);  // and LYR4 layer 2
    EXPECT_EQ(cell(1, 1, 2), 1);
}

// With width 0 the grid ends up with no cells at all, yet the one layer chunk still sets numlayers
// to 1.
TEST_F(FmpLoadTest, ZeroWidthEmptiesTheGridAndStillCountsTheLayer) {
    fmp::Map m = sample_map(0);
    m.header.width = 0;
    m.layers = {{1, 2}};
    fill_model();
    EXPECT_EQ(load(fmp::write_map(m)), 0);
    EXPECT_EQ(mapdata.bound(0), 0);
    EXPECT_EQ(mapdata.count(), 0);
    EXPECT_EQ(mapheader.numlayers, 1);
}

TEST_F(FmpLoadTest, HeaderChunkOfLengthZeroOrBelowReadsTheFollowingBytes) {
    // The 40 header bytes start at the next chunk's id: "ZZZZ", then its length 00 00 00 20
    // as width 0 and height 32 (big-endian, since lsb is 'Z'), then its 32-byte payload.
    fmp::Header h = sample_map(0).header;
    // Drops the first 8 payload bytes, whose place the ZZZZ id and length take. The 32 bytes left
    // become ZZZZ's payload, so fields from offset 8 on, such as blockwidth 16, read as written.
    std::string rest = fmp::mphd_payload(h).substr(8);
    std::string chunks = chunk_with_length("MPHD", "", 0) + chunk("ZZZZ", rest) + chunk("BKDT", "") + chunk("TAIL", "x");
    EXPECT_EQ(load(fmp::container(chunks)), 0);
    EXPECT_EQ(mapheader.mapverhigh, 'Z');
    EXPECT_EQ(mapheader.lsb, 'Z');
    EXPECT_EQ(mapheader.mapwidth, 0);
    EXPECT_EQ(mapheader.mapheight, 32);
    EXPECT_EQ(mapheader.blockwidth, 16);
    // TAIL is not a layer chunk, so no layer is counted.
    EXPECT_EQ(mapheader.numlayers, 0);

    // Only -1 means missing: a negative length counts as found too, though it hides
    // every chunk after it from later searches.
    reset_map_model();
    fill_model();
    chunks = chunk_with_length("MPHD", "", -16) + chunk("ZZZZ", rest) + chunk("BKDT", "") + chunk("TAIL", "x");
    EXPECT_EQ(load(fmp::container(chunks)), 0);
    EXPECT_EQ(mapheader.mapverhigh, 'Z');
    EXPECT_EQ(mapheader.mapheight, 32);
    // BKDT lies behind the negative length, so the load ends after the header, as with no BKDT at
    // all.
    expect_blocks_and_anims_untouched();
}

// One header version and block format, with the blockgfxsize, block 1's bg and the six cells
// expected after loading.
struct FormatCase {
    const char* name;
    uint8_t verhigh, verlow;
    uint16_t depth, strsize;
    int32_t gfxsize, bg;
    std::vector<double> cells;
};

// Version 0.9 (verhigh 0, verlow 9) is treated as old; 0.10 and 1.0 are not. In an old map, block
// 1's bg of 4096 is divided by blockgfxsize: 4096 / 1024 = 4. With 15 bits per pixel, blockgfxsize
// is 16 x 16 x (15 / 8 rounded down to 1) = 256, so bg becomes 16. A blockgfxsize of 0 keeps 4096.
TEST_F(FmpLoadTest, OldFormatDividesGraphicNumbersAndCellValues) {
    const std::vector<int16_t> input = {96, 100, -16, -40, -8, 3};
    // Old positive cells are divided by blockstrsize: 96 / 32 = 3, 100 / 32 = 3 and 3 / 32 = 0;
    // negatives are divided as well, -40 giving -2. With blockstrsize 0, 96 and 100 stay, reach
    // past the five block records and load as 0.
    const FormatCase cases[] = {
        {"0.9 is old", 0, 9, 32, 32, 1024, 4, {3, 3, -1, -2, 0, 0}},
        {"0.10 is not", 0, 10, 32, 32, 1024, 4096, {0, 0, -16, -40, -8, 3}},
        {"1.0 is not", 1, 0, 32, 32, 1024, 4096, {0, 0, -16, -40, -8, 3}},
        {"15 bits per pixel", 0, 9, 15, 32, 256, 16, {3, 3, -1, -2, 0, 0}},
        {"zero divisors keep the value", 0, 9, 4, 0, 0, 4096, {0, 0, -1, -2, 0, 3}},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset_map_model();
        fmp::Map m;
        m.header.verhigh = c.verhigh;
        m.header.verlow = c.verlow;
        m.header.lsb = 0;
        m.header.width = 6;
        m.header.height = 1;
        m.header.blockwidth = m.header.blockheight = 16;
        m.header.blockdepth = c.depth;
        m.header.blockstrsize = c.strsize;
        // Five block records, so divided cells up to 4 stay and larger ones become 0.
        m.blocks.resize(5);
        m.blocks[1].bg = 4096;
        m.layers = {input};
        EXPECT_EQ(load(fmp::write_map(m)), 0);
        EXPECT_EQ(mapheader.blockgfxsize, c.gfxsize);
        EXPECT_EQ(blockdata[1].bg, c.bg);
        for (int x = 0; x < 6; ++x) EXPECT_EQ(cell(x, 0, 0), c.cells[x]) << "x " << x;
    }
}

// A cell equal to or above the number of block records loads as 0. Zero and negative cells stay
// whatever the count, so with no records 9 becomes 0 but -1 and -32768 remain.
TEST_F(FmpLoadTest, CellValuesBeyondTheBlockRecordsBecomeZero) {
    const std::vector<int16_t> input = {9, 10, -1, 0, -32768, 32767};
    struct {
        size_t blocks;
        std::vector<double> cells;
    } cases[] = {
        {10, {9, 0, -1, 0, -32768, 0}},
        {0, {0, 0, -1, 0, -32768, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks);
        reset_map_model();
        fmp::Map m;
        m.header.width = 6;
        m.header.height = 1;
        m.blocks.resize(c.blocks);
        m.layers = {input};
        load(fmp::write_map(m));
        // The block array takes exactly the number of records written, including none.
        EXPECT_EQ(block_array_bound(blockdata, 0), int32_t(c.blocks));
        for (int x = 0; x < 6; ++x) EXPECT_EQ(cell(x, 0, 0), c.cells[x]) << "x " << x;
    }
}

// Layers are read in runs of many cells: every cell must land at its place in either byte
// order, for widths that leave odd tails, and when a map is loaded over a bigger one.
TEST_F(FmpLoadTest, EveryCellOfLargeLayersInEitherByteOrder) {
    struct Size {
        uint16_t width, height, layers;
    };
    // 1 x 40000 is a single column of 40000 cells. 257 x 129 x 3 is followed by 17 x 5 x 2 with no
    // reset in between, so a smaller map loads over a bigger one.
    const Size sizes[] = {{1, 1, 1}, {9, 3, 2}, {1, 40000, 1}, {257, 129, 3}, {17, 5, 2}};
    for (uint8_t lsb : {0, 1}) {
        for (const Size& z : sizes) {
            SCOPED_TRACE(::testing::Message() << "lsb " << int(lsb) << ", " << z.width << " x " << z.height << " x "
                                              << z.layers);
            fmp::Map m;
            m.header.lsb = lsb;
            m.header.width = z.width;
            m.header.height = z.height;
            m.blocks.resize(50);
            // The seed depends on the size and byte order, so each case gets its own cells, and
            // the same ones on every run.
            uint32_t seed = z.width * 7919u + z.height + lsb;
            for (int l = 0; l < z.layers; ++l) {
                std::vector<int16_t> cells(size_t(z.width) * z.height);
                for (auto& c : cells) {
                    seed = seed * 1103515245u + 12345u;
                    c = static_cast<int16_t>(seed >> 16);
                }
                // The lowest 16-bit value is always present, a negative cell that must load
                // unchanged.
                cells[0] = -32768;
                m.layers.push_back(cells);
            }
            load(fmp::write_map(m));
            ASSERT_EQ(mapheader.numlayers, z.layers);
            ASSERT_EQ(mapdata.bound(2), z.layers);
            int wrong = 0;
            for (int l = 0; l < z.layers; ++l)
                for (int y = 0; y < z.height; ++y)
                    for (int x = 0; x < z.width; ++x) {
                        int v = m.layers[l][size_t(y) * z.width + x];
                        // With fifty block records, cells above 49 load as 0; the rest, every
                        // negative included, load as written.
                        double want = v > 49 ? 0 : v;
                        // Only the first three wrong cells are reported one by one; the count
                        // still takes in every one.
                        if (cell(x, y, l) != want && ++wrong <= 3)
                            ADD_FAILURE() << "cell " << x << "," << y << "," << l << ": " << cell(x, y, l)
                                          << ", expected " << want;
                    }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// Where the load ends, and what the map then lacks for a view: the texts the viewer reports.
TEST_F(FmpLoadTest, WhereTheLoadEndsNamesWhatTheMapLacks) {
    // Texts fmp_map_shortfalls can return; each case lists the ones it expects, in order.
    const std::string not_fmp = "is not an FMP map (no FORM/FMAP container header)";
    const std::string no_header = "has no map header (no MPHD chunk)";
    const std::string no_blocks = "has no block records (no BKDT chunk)";
    const std::string no_layer = "has no layer (no BODY or LYR1 to LYR7 chunk with cells)";
    fmp::Map m = sample_map(1);
    fmp::Header zero_width = m.header;
    // No numblockstr is needed, since this header is used only without a BKDT chunk.
    zero_width.blockwidth = 0;
    fmp::Header zero_height = m.header;
    zero_height.blockheight = 0;
    // This header is paired with the real three-record BKDT, so it must claim three records.
    zero_height.numblockstr = 3;
    const std::string mphd = chunk("MPHD", fmp::mphd_payload(m.header));
    const std::string bkdt = chunk("BKDT", fmp::bkdt_payload(m.blocks, true));
    fmp::Map no_layers = m;
    no_layers.layers.clear();
    fmp::Map narrow = m;
    narrow.header.blockwidth = 0;
    // Each case gives the file bytes, where the load must stop and the shortfalls then reported. A
    // block size text precedes a missing-chunk text, and a whole map reports none.
    const struct {
        const char* name;
        std::string bytes;
        FmpLoadStop stop;
        std::vector<std::string> lacks;
    } cases[] = {
        {"text", "This is a text file, not a map.\n", FmpLoadStop::no_container, {not_fmp}},
        {"another form type", fmp::container(mphd, "FORM", "ILBM"), FmpLoadStop::no_container, {not_fmp}},
        {"container without a header chunk", fmp::container(bkdt + chunk("BODY", "xx")), FmpLoadStop::no_header,
         {no_header}},
        {"header without a block chunk", fmp::container(mphd), FmpLoadStop::no_blocks, {no_blocks}},
        {"header of width 0 without a block chunk", fmp::container(chunk("MPHD", fmp::mphd_payload(zero_width))),
         FmpLoadStop::no_blocks, {"gives a block size of 0 x 16 pixels", no_blocks}},
        {"no layer chunk", fmp::write_map(no_layers), FmpLoadStop::complete, {no_layer}},
        {"only an empty layer chunk", fmp::container(mphd + chunk_with_length("BODY", "", 0) + bkdt),
         FmpLoadStop::complete, {no_layer}},
        {"block width 0", fmp::write_map(narrow), FmpLoadStop::complete, {"gives a block size of 0 x 16 pixels"}},
        {"block height 0 and no layer", fmp::container(chunk("MPHD", fmp::mphd_payload(zero_height)) + bkdt),
         FmpLoadStop::complete, {"gives a block size of 16 x 0 pixels", no_layer}},
        {"a whole map", fmp::write_map(m), FmpLoadStop::complete, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_map_model();
        // Starts at another value, so that the loader is seen to write it.
        FmpLoadStop stop = c.stop == FmpLoadStop::complete ? FmpLoadStop::no_header : FmpLoadStop::complete;
        path = dir.write("map.fmp", c.bytes);
        // The optional last argument receives where the load stopped; the return value is 0
        // whatever the stop.
        EXPECT_EQ(load_fmp_map(path, mapheader, blockdata, anidata, mapdata, &stop), 0);
        EXPECT_EQ(stop, c.stop);
        EXPECT_EQ(fmp_map_shortfalls(stop, mapheader), c.lacks);
    }
}

using FmpLoadDeathTest = FmpLoadTest;

// Each short file must end the process with exit code 3 and a message starting "fatal error 3: ".
// Messages are regular expressions, so '.*' matches the temporary directory part of the path.
TEST_F(FmpLoadDeathTest, ShortFilesEndTheProgramWithError3) {
    fmp::Map m = sample_map(1);
    std::string mphd = chunk("MPHD", fmp::mphd_payload(m.header));
    // The header claims three records, but BKDT is cut after its 8-byte header and 64 bytes, which
    // is two 32-byte records.
    fmp::Header three = m.header;
    three.numblockstr = 3;
    // A 65535 x 65535 layer of 2-byte cells needs 65535 x 65535 x 2 = 8589672450 bytes, more than
    // 32 bits can count. The message must report that full size against the 4 bytes held.
    fmp::Header huge = m.header;
    huge.width = huge.height = 65535;
    const std::string body = chunk("BODY", fmp::layer_payload(m.layers[0], true));
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"nothing but the container", fmp::container(""), "short read of '.*map.fmp' at byte 12 of 12"},
        {"fewer block records than the header says",
         fmp::container(chunk("MPHD", fmp::mphd_payload(three)) + chunk("BKDT", fmp::bkdt_payload(m.blocks, true)).substr(0, 8 + 64)),
         "short read of '.*map.fmp'"},
        {"a 65535 x 65535 layer in a small file",
         fmp::container(chunk("MPHD", fmp::mphd_payload(huge)) + chunk("BKDT", "") + chunk("BODY", "abcd")),
         "map file '.*map.fmp': layer BODY needs 8589672450 bytes, the file holds 4"},
        {"a second layer cut short",
         fmp::container(mphd + chunk("BKDT", fmp::bkdt_payload(m.blocks, true)) + body +
                        chunk_with_length("LYR1", "ab", 12)),
         "map file .*: layer LYR1 needs 12 bytes, the file holds 2 after its header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string p = dir.write("map.fmp", c.bytes);
        EXPECT_EXIT(load_fmp_map(p, mapheader, blockdata, anidata, mapdata), ::testing::ExitedWithCode(3),
                    std::string("fatal error 3: ") + c.message);
    }
    // A file that does not exist fails when channel 5 is opened, with the same exit code.
    std::string missing = dir.file("missing.fmp");
    EXPECT_EXIT(load_fmp_map(missing, mapheader, blockdata, anidata, mapdata), ::testing::ExitedWithCode(3),
                "fatal error 3: read from file channel 5: cannot open '.*missing.fmp'");
}

}  // namespace
