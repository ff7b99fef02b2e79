#pragma once
// PNG encode and decode of 8-bit RGB or RGBA pixels. Rows are given and
// returned top row first (the file's order); Texture2D flips to its own
// bottom-up rows. Bad data fails with a reason, never a crash.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct PngImage {
    int width = 0, height = 0;
    int channels = 0;             // 3 (RGB) or 4 (RGBA)
    std::vector<uint8_t> pixels;  // width * height * channels, top row first
};

// channels 3 or 4. Returns an empty vector (and the reason) on failure.
std::vector<uint8_t> EncodePng(const uint8_t* pixels, int width, int height, int channels,
                               std::string* error = nullptr);
// Keeps alpha when the file has it (also for palette transparency), else RGB.
bool DecodePng(std::span<const uint8_t> bytes, PngImage& out, std::string* error = nullptr);

}  // namespace engine
