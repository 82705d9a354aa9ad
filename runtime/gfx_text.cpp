// Bitmap-font text: the default font image of 16 x 16 glyph cells, drawn white.
#include <cmath>
#include <filesystem>

#include "errors.h"
#include "gfx_internal.h"

namespace {

SDL_Texture* g_font = nullptr;
int g_cell_width = 0;
int g_cell_height = 0;

const char* const kFontFiles[] = {"Media/smalfont.png", "Media/smalfont.bmp", "smalfont.png", "smalfont.bmp"};

bool load_font(const std::string& path) {
    RgbaPixels image;
    std::string why;
    if (!decode_image(path, image, why)) {
        runtime_message("font " + path + " not loaded: " + why + "; text is not drawn");
        return false;
    }
    if (image.width < 16 || image.height < 16) {
        runtime_message("font " + path + " not loaded: smaller than 16 x 16 glyph cells; text is not drawn");
        return false;
    }
    // Glyphs are white on black or on transparency: the black becomes transparent.
    key_out_colour(image, 0, 0, 0);
    SDL_Texture* texture = make_texture(image, why);
    if (!texture) {
        runtime_message("font " + path + " not loaded: " + why + "; text is not drawn");
        return false;
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    g_font = texture;
    g_cell_width = image.width / 16;
    g_cell_height = image.height / 16;
    return true;
}

}  // namespace

void load_default_font() {
    release_font();
    for (const char* path : kFontFiles) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            load_font(path);
            return;
        }
    }
    runtime_message("no font file (Media/smalfont.png, Media/smalfont.bmp, smalfont.png or smalfont.bmp); text is not drawn");
}

void release_font() {
    if (g_font) SDL_DestroyTexture(g_font);
    g_font = nullptr;
    g_cell_width = g_cell_height = 0;
}

#ifdef TL_EARLY
void print_text(const RuntimeString& text, double x, double y) {
    const double kerning = 0;
#else
void print_text(const RuntimeString& text, double x, double y, double kerning) {
#endif
    if (draw_recorder) record_draw_call({DrawCall::Text, int(x), int(y), 0, 0, 0, text.str()});
    SDL_Renderer* renderer = gfx_renderer();
    if (!renderer || !g_font) return;
    // Far-off positions are left alone rather than overflowing the pixel coordinates.
    const double left = std::ceil(x), top = std::ceil(y);
    if (!(std::fabs(left) < 1e9 && std::fabs(top) < 1e9 && std::fabs(kerning) < 1e6)) return;
    const double advance = g_cell_width + kerning;
    double pen = left;
    for (unsigned char c : text.str()) {
        if (std::fabs(pen) >= 1e9) break;
        SDL_Rect src{c % 16 * g_cell_width, c / 16 * g_cell_height, g_cell_width, g_cell_height};
        SDL_Rect dst{int(pen), int(top), g_cell_width, g_cell_height};
        SDL_RenderCopy(renderer, g_font, &src, &dst);
        pen += advance;
    }
}

void get_font_size(double& width, double& height) {
    if (!gfx_renderer()) {
        width = height = 8;  // no window: the nominal cell that layout tests rely on
        return;
    }
    width = g_cell_width;
    height = g_cell_height;
}
