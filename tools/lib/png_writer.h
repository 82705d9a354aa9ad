// Writes RGBA images as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, rows from the top, R G B A

    RgbaImage() = default;
    RgbaImage(int w, int h, uint32_t rgba = 0) : width(w), height(h), pixels(size_t(w) * h * 4) { fill(rgba); }
    // Colours as 0xRRGGBBAA.
    void fill(uint32_t rgba);
    void set(int x, int y, uint32_t rgba);
    uint32_t get(int x, int y) const;
};

// Writes the image; false (with a message on stderr) on failure.
bool write_png(const std::string& path, const RgbaImage& image);
