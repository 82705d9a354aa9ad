// The runtime's window, drawing, text and keyboard on SDL's dummy video driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx.h"
#include "png_writer.h"
#include "support/temp_dir.h"

namespace {

// The draw calls take 0xBBGGRR, so fill(..., 0xFF0000) reads back as this value.
constexpr uint32_t kBlue = 0x0000FF;  // as the screen reads it: 0xRRGGBB

// The screen as read back after drawing.
struct Screen {
    // Row-major, width * height entries. at() does no bounds check.
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
    // The screen is cleared to black each frame, so this counts the pixels drawn since the last
    // show_screen.
    int lit() const {
        int n = 0;
        for (uint32_t p : pixels) n += p != 0;
        return n;
    }
};

// EXPECT rather than ASSERT, so a failed read is reported and the test goes on with an empty
// Screen.
Screen screen() {
    Screen s;
    EXPECT_TRUE(read_screen_pixels(s.pixels, s.width, s.height));
    return s;
}

// Low byte first, the order BMP headers use.
void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char(v >> (8 * i));
}

// A 24-bit BMP file of the image (alpha dropped); width and height may be overridden to
// make a header that promises more than the file holds.
std::string bmp_bytes(const RgbaImage& image, int32_t width, int32_t height) {
    // BMP rows are padded to a multiple of 4 bytes. Width 4 gives 12 bytes, and width 1 gives 3
    // rounded up to 4.
    const uint32_t row = (uint32_t(image.width) * 3 + 3) & ~3u;
    std::string s = "BM";
    // 54 = 14-byte file header + 40-byte info header. The size uses the real image height, so
    // huge.bmp's header claims 60000 x 60000 over one padded row.
    put32(s, 54 + row * image.height);
    put32(s, 0);
    put32(s, 54);
    put32(s, 40);
    put32(s, uint32_t(width));
    put32(s, uint32_t(height));
    // Packs two 16-bit fields, planes = 1 and bits per pixel = 24, into one little-endian write.
    put32(s, 1 | 24 << 16);  // planes, bits per pixel
    for (int i = 0; i < 6; ++i) put32(s, 0);
    // Rows go bottom-up, last image row first, as a positive height requires.
    for (int y = image.height - 1; y >= 0; --y) {
        std::string line;
        for (int x = 0; x < image.width; ++x) {
            // image.get gives 0xRRGGBBAA, and BMP stores blue, green, red, hence the shifts by 8,
            // 16 and 24.
            uint32_t p = image.get(x, y);
            line += char(p >> 8);
            line += char(p >> 16);
            line += char(p >> 24);
        }
        line.resize(row, '\0');
        s += line;
    }
    return s;
}

// An 8 x 8 JPEG of one colour, red 200, green 100, blue 50.
std::string jpeg_bytes() {
    const char* hex =
        "ffd8ffdb0043000201010101010201010102020202020403020202020504040304060506060605060606070908060709"
        "070606080b08090a0a0a0a0a06080b0c0b0a0c090a0a0affdb004301020202020202050303050a0706070a0a0a0a0a0a"
        "0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a"
        "0affc00011080008000803012200021101031101ffc4001500010100000000000000000000000000000005ffc4001410"
        "0100000000000000000000000000000000ffc40014010100000000000000000000000000000008ffc400141101000000"
        "00000000000000000000000000ffda000c03010002110311003f009e00ae6c3fffd9";
    std::string s;
    // Takes each pair of hex digits as one byte and stops when fewer than two characters remain.
    for (const char* p = hex; p[0] && p[1]; p += 2) s += char(std::strtol(std::string(p, 2).c_str(), nullptr, 16));
    return s;
}

// Colours of the four 4 x 2 frames of the test sprite, in frame order.
const uint32_t kFrameColours[4] = {0x11AA11, 0x22BB22, 0x33CC33, 0x44DD44};

// An 8 x 4 image of 4 x 2 frames: frames 0, 1 on the top row, 2, 3 below. Frame 3 holds
// the key colour (red 0x10, green 0x20, blue 0x30) at (1, 0) and the same bytes in the
// other order at (2, 0).
RgbaImage frames_image() {
    RgbaImage image(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) image.set(x, y, kFrameColours[(y / 2) * 2 + x / 4] << 8 | 0xFF);
    // (5, 2) and (6, 2) are frame 3's pixels (1, 0) and (2, 0).
    image.set(5, 2, 0x102030FF);
    image.set(6, 2, 0x302010FF);
    return image;
}

// Font of 4 x 5 glyph cells: "A" is a full white cell but for a black top-left pixel,
// "B" a single white pixel at (1, 2); everything else is black.
RgbaImage font_image() {
    // 64 x 80 is 16 x 16 cells of 4 x 5. Code 65 sits at column 1, row 4, so it starts at (4, 20);
    // code 66 starts at (8, 20).
    RgbaImage font(64, 80, 0x000000FF);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 4; ++x) font.set(4 + x, 20 + y, 0xFFFFFFFF);
    font.set(4, 20, 0x000000FF);
    font.set(8 + 1, 20 + 2, 0xFFFFFFFF);
    return font;
}

// Runs each test inside its own directory, where the runtime looks for its font.
class RuntimeGfx : public ::testing::Test {
protected:
    // load_default_font searches relative paths, so each test's smalfont.png and sprite files live
    // in the test's own directory.
    void SetUp() override {
        old_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
    }
    // Shutdown comes first, because runtime_start returns early while a window exists and the next
    // test needs a fresh one.
    void TearDown() override {
        runtime_shutdown();
        std::filesystem::current_path(old_dir_);
    }
    // The font is loaded only at start, so it must be written before runtime_start.
    void start(bool with_font = true) {
        if (with_font) {
            ASSERT_TRUE(write_png("smalfont.png", font_image()));
        }
        ASSERT_TRUE(runtime_start());
    }
    void fill(int x, int y, int w, int h, int32_t colour) {
        for (int row = y; row < y + h; ++row) draw_line(x, row, x + w - 1, row, colour);
    }
    TempDir dir_;
    std::filesystem::path old_dir_;
};

TEST_F(RuntimeGfx, SpriteFramesRowByRowWithTheColourKeyTransparent) {
    start();
    ASSERT_TRUE(write_png("sprite.png", frames_image()));
    set_transparent_colour(0x302010);
    ASSERT_EQ(load_sprite_animation("sprite.png", 1, 4, 2), 1);
    draw_sprite_frame(1, 3, 10, 10);
    draw_sprite_frame(1, 1, 20, 10);
    draw_sprite_frame(1, 2, 30, 10);
    Screen s = screen();
    EXPECT_EQ(s.at(10, 10), kFrameColours[3]);
    EXPECT_EQ(s.at(11, 10), 0u) << "the key colour stays transparent";
    EXPECT_EQ(s.at(12, 10), 0x302010u) << "the same bytes in the other order are drawn";
    EXPECT_EQ(s.at(13, 11), kFrameColours[3]);
    EXPECT_EQ(s.at(14, 10), 0u);
    EXPECT_EQ(s.at(10, 12), 0u);
    EXPECT_EQ(s.at(20, 10), kFrameColours[1]);
    EXPECT_EQ(s.at(23, 11), kFrameColours[1]);
    EXPECT_EQ(s.at(30, 10), kFrameColours[2]);
    // Each 4 x 2 frame has 8 pixels; frame 3 loses its one keyed pixel.
    EXPECT_EQ(s.lit(), 8 + 8 + 7);
}

TEST_F(RuntimeGfx, FramesThatDoNotExistDrawNothing) {
    start();
    ASSERT_TRUE(write_png("sprite.png", frames_image()));
    ASSERT_EQ(load_sprite_animation("sprite.png", 1, 4, 2), 1);
    // Frames of 0 x 0 make none, 9 wide is wider than the 8-pixel image, and 4 x 3 fits one row of
    // two frames into height 4.
    ASSERT_EQ(load_sprite_animation("sprite.png", 2, 0, 0), 1);
    ASSERT_EQ(load_sprite_animation("sprite.png", 3, 9, 2), 1);
    ASSERT_EQ(load_sprite_animation("sprite.png", 4, 4, 3), 1);  // one row of 2 frames, 1 pixel row spare
    struct Case {
        int sprite, frame;
    } cases[] = {{1, 4}, {1, -1}, {1, 2000000000}, {2, 0}, {3, 0}, {4, 2}, {7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("sprite " + std::to_string(c.sprite) + " frame " + std::to_string(c.frame));
        draw_sprite_frame(c.sprite, c.frame, 5, 5);
        EXPECT_EQ(screen().lit(), 0);
    }
}

TEST_F(RuntimeGfx, BmpAndJpegImagesLoad) {
    start();
    RgbaImage image(4, 2, 0x336699FF);
    image.set(3, 1, 0xFF00FFFF);
    dir_.write("sprite.bmp", bmp_bytes(image, 4, 2));
    dir_.write("sprite.jpg", jpeg_bytes());
    // 0xFF00FF reads the same in both byte orders, so it matches the BMP pixel (3, 1).
    set_transparent_colour(0xFF00FF);
    ASSERT_EQ(load_sprite_animation("sprite.bmp", 1, 4, 2), 1);
    ASSERT_EQ(load_sprite_animation("sprite.jpg", 2, 8, 8), 1);
    draw_sprite_frame(1, 0, 0, 0);
    draw_sprite_frame(2, 0, 10, 0);
    Screen s = screen();
    EXPECT_EQ(s.at(0, 0), 0x336699u);
    EXPECT_EQ(s.at(2, 1), 0x336699u);
    EXPECT_EQ(s.at(3, 1), 0u) << "the key applies to BMP images too";
    // JPEG is lossy, hence a tolerance of 6 per channel.
    for (int y = 0; y < 8; ++y)
        for (int x = 10; x < 18; ++x) {
            uint32_t p = s.at(x, y);
            EXPECT_NEAR(int(p >> 16), 200, 6);
            EXPECT_NEAR(int(p >> 8 & 0xFF), 100, 6);
            EXPECT_NEAR(int(p & 0xFF), 50, 6);
        }
}

TEST_F(RuntimeGfx, MissingOrBadImageLeavesTheSlotEmptyAndSaysWhy) {
    start();
    ASSERT_TRUE(write_png("good.png", frames_image()));
    std::string png = read_file("good.png");
    dir_.write("garbage.png", "this is not an image");
    dir_.write("empty.png", "");
    dir_.write("cut.png", png.substr(0, png.size() / 2));
    dir_.write("cut.jpg", jpeg_bytes().substr(0, 200));
    dir_.write("huge.bmp", bmp_bytes(RgbaImage(1, 1), 60000, 60000));
    for (const char* name : {"missing.png", "garbage.png", "empty.png", "cut.png", "cut.jpg", "huge.bmp"}) {
        SCOPED_TRACE(name);
        // The good image is loaded into slot 5 each time, so a failed load is seen to empty an
        // occupied slot.
        ASSERT_EQ(load_sprite_animation("good.png", 5, 4, 2), 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(load_sprite_animation(name, 5, 4, 2), 0);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(name), std::string::npos) << said;
        // Exactly one newline, and it is the last character.
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
        draw_sprite_frame(5, 0, 0, 0);
        EXPECT_EQ(screen().lit(), 0);
    }
}

TEST_F(RuntimeGfx, ViewportClipsAndMovesTheOrigin) {
    start();
    ASSERT_TRUE(write_png("sprite.png", frames_image()));
    ASSERT_EQ(load_sprite_animation("sprite.png", 1, 4, 2), 1);
    // Coordinates are now relative to (50, 40). (20, 0) and (-1, 0) fall outside and are clipped.
    // The sprite frame at (18, 3) covers columns 18 to 21 and rows 3 to 4, of which 4 pixels show.
    // The line at row 5 gives screen row 45.
    set_viewport(50, 40, 20, 10);
    set_pixel(0, 0, 0x0000FF);
    set_pixel(19, 9, 0x0000FF);
    set_pixel(20, 0, 0x0000FF);
    set_pixel(-1, 0, 0x0000FF);
    draw_line(-5, 5, 100, 5, 0x00FF00);
    draw_sprite_frame(1, 1, 18, 3);
    Screen s = screen();
    EXPECT_EQ(s.at(50, 40), 0xFF0000u);
    EXPECT_EQ(s.at(69, 49), 0xFF0000u);
    EXPECT_EQ(s.at(68, 43), kFrameColours[1]);
    EXPECT_EQ(s.at(69, 44), kFrameColours[1]);
    for (int x = 50; x < 70; ++x) EXPECT_EQ(s.at(x, 45), 0x00FF00u) << x;
    EXPECT_EQ(s.lit(), 2 + 20 + 4) << "nothing outside the viewport";

    for (int w : {0, -3}) {
        SCOPED_TRACE(w);
        // A width or height of zero or below returns drawing to the whole screen with no offset.
        set_viewport(5, 5, w, 4);
        set_pixel(1, 0, 0xFFFFFF);
        EXPECT_EQ(screen().at(1, 0), 0xFFFFFFu) << "the whole screen again";
        set_viewport(5, 5, 4, w);
        set_pixel(2, 0, 0xFFFFFF);
        EXPECT_EQ(screen().at(2, 0), 0xFFFFFFu);
    }

    // After show_screen, (0, 0) is the screen corner again, not (100, 100).
    set_viewport(100, 100, 10, 10);
    show_screen();
    set_pixel(0, 0, 0x0000FF);
    Screen after = screen();
    EXPECT_EQ(after.at(0, 0), 0xFF0000u) << "show_screen restores the whole screen";
    EXPECT_EQ(after.lit(), 1) << "and clears it";
}

TEST_F(RuntimeGfx, LinesSetBothEndPixelsAndOnePixelPerStep) {
    start();
    struct Case {
        int x1, y1, x2, y2;
    } cases[] = {{3, 4, 12, 7}, {12, 7, 3, 4}, {5, 5, 7, 15}, {30, 2, 20, 12}, {8, 8, 8, 8}, {0, 9, 40, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " - " + std::to_string(c.x2) + "," +
                     std::to_string(c.y2));
        draw_line(c.x1, c.y1, c.x2, c.y2, 0xFFFFFF);
        Screen s = screen();
        EXPECT_EQ(s.at(c.x1, c.y1), 0xFFFFFFu);
        EXPECT_EQ(s.at(c.x2, c.y2), 0xFFFFFFu);
        EXPECT_EQ(s.lit(), std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1);
        // Clears the screen for the next case's count.
        show_screen();
    }
    // Ends far off the screen: the visible part is drawn, and quickly.
    draw_line(-2000000000, 10, 2000000000, 10, 0xFFFFFF);
    draw_line(7, -2000000000, 7, 2000000000, 0xFFFFFF);
    Screen s = screen();
    // Row 10 spans the width and column 7 spans the height; they share (7, 10).
    EXPECT_EQ(s.lit(), s.width + s.height - 1);
}

TEST_F(RuntimeGfx, PixelsAndLinesReplaceWhatIsBelowInTheirExactColour) {
    start();
    fill(0, 0, 20, 12, 0x808080);
    draw_line(3, 4, 12, 7, 0x80C0C0);  // 0xBBGGRR: reads back as 0xC0C080
    draw_line(15, 1, 16, 10, 0x563412);
    set_pixel(1, 1, 0x010203);
    Screen s = screen();
    // The shallow line steps down a row at every half-way point of its slope.
    const int rows[] = {4, 4, 5, 5, 5, 6, 6, 6, 7, 7};
    for (int x = 3; x <= 12; ++x)
        for (int y = 3; y <= 8; ++y)
            EXPECT_EQ(s.at(x, y), y == rows[x - 3] ? 0xC0C080u : 0x808080u) << x << "," << y;
    // The steep line moves over one column at its middle: rows 1 to 5 are at x 15, and rows 6 to
    // 10 at x 16.
    for (int y = 1; y <= 10; ++y) EXPECT_EQ(s.at(y <= 5 ? 15 : 16, y), 0x123456u) << y;
    EXPECT_EQ(s.at(1, 1), 0x030201u);
    EXPECT_EQ(s.at(0, 0), 0x808080u);
}

TEST_F(RuntimeGfx, TextUsesTheFontCellsWhiteOnTransparency) {
    start();
    double w = 0, h = 0;
    get_font_size(w, h);
    // The 64 x 80 font divided by 16 gives 4 x 5 cells.
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 5);
    fill(0, 0, 40, 40, 0xFF0000);
#ifdef TL_EARLY
    print_text("AB", 10.2, 20.0);
    print_text("B", 30, 30);
#else
    print_text("AB", 10.2, 20.0, 0);
    print_text("BB", 20, 30, 2);
#endif
    Screen s = screen();
    // print_text rounds x up, 10.2 to 11, so A fills 11 to 14 by 20 to 24. Its black corner at
    // (11, 20) is keyed out and the fill shows through. B starts at 15, so its pixel (1, 2) lands
    // at (16, 22).
    EXPECT_EQ(s.at(11, 20), kBlue) << "black glyph pixel is transparent";
    EXPECT_EQ(s.at(12, 20), 0xFFFFFFu);
    EXPECT_EQ(s.at(14, 24), 0xFFFFFFu);
    EXPECT_EQ(s.at(15, 20), kBlue) << "A is one cell wide";
    EXPECT_EQ(s.at(16, 22), 0xFFFFFFu) << "B's pixel, one cell on";
    EXPECT_EQ(s.at(11, 25), kBlue);
#ifdef TL_EARLY
    EXPECT_EQ(s.at(31, 32), 0xFFFFFFu);
    int white = 19 + 1 + 1;
#else
    EXPECT_EQ(s.at(21, 32), 0xFFFFFFu);
    EXPECT_EQ(s.at(27, 32), 0xFFFFFFu) << "kerning 2 widens the advance";
    int white = 19 + 1 + 2;
#endif
    // A has 20 cell pixels less its black corner, 19; each B adds one. With kerning 2 the advance
    // is 4 + 2 = 6, so the two Bs' pixels land at x 21 and 27.
    int whites = 0;
    for (uint32_t p : s.pixels) whites += p == 0xFFFFFF;
    EXPECT_EQ(whites, white);
}

TEST_F(RuntimeGfx, MissingFontIsReportedAndTextDrawsNothing) {
    testing::internal::CaptureStderr();
    start(false);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("smalfont.png"), std::string::npos) << said;
    double w = -1, h = -1;
    get_font_size(w, h);
    // A window exists, so the nominal 8 x 8 does not apply and the zero cells of the missing font
    // are reported.
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
#ifdef TL_EARLY
    print_text("AB", 0, 0);
#else
    print_text("AB", 0, 0, 0);
#endif
    EXPECT_EQ(screen().lit(), 0);
}

TEST_F(RuntimeGfx, ScreenModeSetsTheDrawingSurface) {
    start();
    set_screen_mode(320, 200, 0);
    double w = 0, h = 0;
    get_screen_size(w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    show_screen();
    Screen s = screen();
    EXPECT_EQ(s.width, 320);
    EXPECT_EQ(s.height, 200);
}

// On the dummy driver the window never has the input focus, so the early build, which
// reads the keyboard afresh while it has, answers from the polled table as well.
TEST_F(RuntimeGfx, KeyTableFollowsTheKeyEventsOfEachPoll) {
    start();
    struct Key {
        const char* name;
        int code;
    } keys[] = {{"Up", 200},        {"Left", 203},        {"Right", 205},     {"Down", 208},      {"Left Alt", 56},
                {"Right Alt", 184}, {"Home", 199},        {"End", 207},       {"PageUp", 201},    {"PageDown", 209},
                {"Insert", 210},    {"Delete", 211},      {"Return", 28},     {"Space", 57},      {"Left Shift", 42},
                {"Right Shift", 54}, {"Left Ctrl", 29},   {"Right Ctrl", 157}, {"A", 30},         {"Z", 44},
                {"1", 2},           {"0", 11},            {"F1", 59},         {"F12", 88},        {"Keypad 7", 71},
                {"Keypad Enter", 156}};
    // Injected events only wait in the queue; the key table changes when show_screen polls them.
    for (const Key& k : keys) ASSERT_TRUE(inject_key_event(k.name, true)) << k.name;
    EXPECT_EQ(key_down(200), 0) << "nothing changes before the poll";
    show_screen();
    int down = 0;
    for (int code = 0; code < 256; ++code) down += key_down(code);
    // Exactly the injected keys are down and no other code in 0 to 255.
    EXPECT_EQ(down, int(std::size(keys)));
    for (const Key& k : keys) EXPECT_EQ(key_down(k.code), 1) << k.name;
    for (const Key& k : keys) inject_key_event(k.name, false);
    show_screen();
    for (const Key& k : keys) EXPECT_EQ(key_down(k.code), 0) << k.name;
    // Codes outside 0 to 255 read as up.
    EXPECT_EQ(key_down(-1), 0);
    EXPECT_EQ(key_down(256), 0);

    // A tap between two polls is seen by one.
    inject_key_event("Space", true);
    inject_key_event("Space", false);
    show_screen();
    EXPECT_EQ(key_down(57), 1);
    show_screen();
    EXPECT_EQ(key_down(57), 0);
}

TEST(RuntimeGfxDeathTest, EscapeAltF4AndAClosedWindowEndTheProgramWithStatus0) {
    // Threadsafe style runs each child from a fresh process, so each one opens its own runtime and
    // must end through end_program with status 0.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::vector<std::vector<const char*>> ways = {{"Escape"}, {"Left Alt", "F4"}, {"Right Alt", "F4"}, {}};
    for (const auto& keys : ways) {
        SCOPED_TRACE(keys.empty() ? "closed window" : keys.front());
        EXPECT_EXIT(
            {
                runtime_start();
                for (const char* k : keys) inject_key_event(k, true);
                if (keys.empty()) inject_window_close();
                show_screen();
            },
            testing::ExitedWithCode(0), "");
    }
    // Back in the parent process, F4 without Alt is only an ordinary key press.
    ASSERT_TRUE(runtime_start());
    inject_key_event("F4", true);
    show_screen();
    EXPECT_EQ(key_down(62), 1) << "F4 alone does not end the program";
    runtime_shutdown();
}

}  // namespace
