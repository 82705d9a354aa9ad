// Image files to RGBA pixels: PNG through libpng, JPEG through libjpeg, BMP through SDL.
#include <cerrno>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jpeglib.h>  // needs size_t and FILE declared first
#include <png.h>

#include "gfx_internal.h"

namespace {

// Larger images are refused before any pixel memory is taken: a damaged or hostile
// header must not make the program allocate gigabytes.
constexpr int kMaxImageSide = 16384;
// At most 2^26 pixels, which is 256 MiB as RGBA. Because of this, both limits matter: 16384 x 4096
// is exactly the pixel limit and passes, while 16384 x 4097 is refused although both sides are in
// range.
constexpr int64_t kMaxImagePixels = int64_t(1) << 26;

// Takes 64-bit sides so that unsigned and sign-extended header fields can both be passed. The
// product is only formed once both sides are known to be at most 16384, so it stays within 2^28.
bool size_acceptable(int64_t w, int64_t h, std::string& why) {
    if (w <= 0 || h <= 0) {
        why = "the image has no pixels";
        return false;
    }
    if (w > kMaxImageSide || h > kMaxImageSide || w * h > kMaxImagePixels) {
        why = "the image is too large (" + std::to_string(w) + " x " + std::to_string(h) + " pixels)";
        return false;
    }
    return true;
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Uses libpng's simplified API. It reads the header first, so the size check runs before the pixel
// buffer is allocated, then reads the whole image in one call.
bool decode_png(FILE* file, RgbaPixels& out, std::string& why) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&image, file)) {
        why = image.message;
        return false;
    }
    if (!size_acceptable(image.width, image.height, why)) {
        png_image_free(&image);
        return false;
    }
    // Asking for RGBA after the header converts any PNG colour type to 4 bytes a pixel, which
    // PNG_IMAGE_SIZE then counts.
    image.format = PNG_FORMAT_RGBA;
    out.width = int(image.width);
    out.height = int(image.height);
    out.pixels.assign(PNG_IMAGE_SIZE(image), 0);
    // A row stride of 0 packs the rows back to back, the layout RgbaPixels requires.
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        why = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

// mgr must stay the first member, because jpeg_fail receives only the jpeg_error_mgr pointer and
// casts it back to the whole struct.
struct JpegErrors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default error exit, which would end the process. It formats the error text
// into the struct, then jumps back to the setjmp in decode_jpeg, which cleans up and returns
// false.
[[noreturn]] void jpeg_fail(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings are dropped instead of printed, so only fatal errors ever reach why.
void jpeg_quiet(j_common_ptr) {}

// libjpeg reports errors by a jump back here; nothing with a destructor is created
// between the setjmp and the calls that may jump.
bool decode_jpeg(FILE* file, RgbaPixels& out, std::vector<uint8_t>& row, std::string& why) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = jpeg_fail;
    errors.mgr.output_message = jpeg_quiet;
    errors.message[0] = '\0';
    // Reached a second time, with a nonzero value, only through jpeg_fail. out may then hold a
    // partial image, which decode_image clears.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        why = errors.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    if (!size_acceptable(info.image_width, info.image_height, why)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // RGB output makes greyscale files come out at 3 bytes a pixel too, so one copy loop serves
    // every JPEG.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out.width = int(info.output_width);
    out.height = int(info.output_height);
    out.pixels.assign(size_t(out.width) * out.height * 4, 0);
    row.assign(size_t(out.width) * 3, 0);
    // Decodes one scanline at a time into the 3-byte row, then widens it to RGBA with alpha 255 at
    // that row's place in out.
    while (info.output_scanline < info.output_height) {
        uint8_t* dst = &out.pixels[size_t(info.output_scanline) * out.width * 4];
        JSAMPROW src = row.data();
        jpeg_read_scanlines(&info, &src, 1);
        for (int x = 0; x < out.width; ++x) {
            dst[x * 4 + 0] = row[x * 3 + 0];
            dst[x * 4 + 1] = row[x * 3 + 1];
            dst[x * 4 + 2] = row[x * 3 + 2];
            dst[x * 4 + 3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Bytes are folded from the last to the first, so p[0] ends up lowest: {0x34, 0x12} with 2 bytes
// gives 0x1234.
uint32_t little_endian(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

bool decode_bmp(FILE* file, const std::string& path, RgbaPixels& out, std::string& why) {
    // The size is checked from the header before SDL allocates the pixels.
    uint8_t header[26];
    // Only the header is read through this handle; SDL_LoadBMP opens the file again by its path.
    if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(header, 1, sizeof header, file) != sizeof header) {
        why = "the BMP header is cut short";
        return false;
    }
    int64_t w, h;
    // The value at offset 14 chooses the field layout. 12 means signed 16-bit width and height at
    // 18 and 20; anything else means signed 32-bit fields at 18 and 22.
    if (little_endian(header + 14, 4) == 12) {
        w = int16_t(little_endian(header + 18, 2));
        h = int16_t(little_endian(header + 20, 2));
    } else {
        w = int32_t(little_endian(header + 18, 4));
        h = int32_t(little_endian(header + 22, 4));
    }
    // A negative height is accepted here, so only its magnitude goes through the size check.
    if (!size_acceptable(w, h < 0 ? -h : h, why)) return false;

    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    if (!loaded) {
        why = SDL_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        why = SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.assign(size_t(out.width) * out.height * 4, 0);
    // Copied row by row because the surface's pitch may be wider than width * 4.
    SDL_LockSurface(rgba);
    for (int y = 0; y < out.height; ++y)
        std::memcpy(&out.pixels[size_t(y) * out.width * 4], static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                    size_t(out.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace

bool decode_image(const std::string& path, RgbaPixels& out, std::string& why) {
    // Cleared first so that out is empty on every failure path.
    out = RgbaPixels{};
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        why = std::strerror(errno);
        return false;
    }
    uint8_t magic[8] = {};
    size_t got = std::fread(magic, 1, sizeof magic, file.get());
    // A file shorter than 8 bytes is not an error here; each format test below checks that it got
    // the bytes it compares.
    if (got == 0 && std::ferror(file.get())) {
        why = std::strerror(errno);
        return false;
    }
    // Every decoder expects to read from the start of the file.
    std::rewind(file.get());
    bool ok;
    // Declared here and passed in, so that no object with a destructor lives in decode_jpeg's
    // frame, which longjmp can leave.
    std::vector<uint8_t> row;
    if (got >= 8 && png_sig_cmp(magic, 0, 8) == 0) {
        ok = decode_png(file.get(), out, why);
    } else if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) {
        ok = decode_jpeg(file.get(), out, row, why);
    } else if (got >= 2 && magic[0] == 'B' && magic[1] == 'M') {
        ok = decode_bmp(file.get(), path, out, why);
    } else {
        why = got == 0 ? "the file is empty" : "not a PNG, JPEG or BMP image";
        ok = false;
    }
    if (!ok) out = RgbaPixels{};
    return ok;
}

void key_out_colour(RgbaPixels& image, uint8_t r, uint8_t g, uint8_t b) {
    // i + 3 < size skips a trailing partial pixel. Only alpha is cleared, so the colour bytes stay
    // unchanged.
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        uint8_t* p = &image.pixels[i];
        if (p[0] == r && p[1] == g && p[2] == b) p[3] = 0;
    }
}

SDL_Texture* make_texture(const RgbaPixels& image, std::string& why) {
    SDL_Renderer* renderer = gfx_renderer();
    if (!renderer) {
        why = "no window";
        return nullptr;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    // The pitch is width * 4 because rows are packed. On any failure the texture is destroyed and
    // SDL's error text is returned in why.
    if (!texture || SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4) != 0) {
        why = SDL_GetError();
        if (texture) SDL_DestroyTexture(texture);
        return nullptr;
    }
    // Blending makes the pixels whose alpha key_out_colour set to 0 draw as nothing.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}
