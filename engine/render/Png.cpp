/*
 * Converts between raw 8-bit pixels and PNG bytes in memory through libpng's simplified png_image
 * interface. Encoding writes twice, first to learn the size and then into a buffer of that size.
 * Decoding checks the signature, reads the header, settles the pixel format and size, and only
 * then allocates and reads the pixels.
 */
#include "engine/render/Png.h"

#include <png.h>

#include <cstring>

namespace engine {

std::vector<uint8_t> EncodePng(const uint8_t* pixels, int width, int height, int channels,
                               std::string* error) {
    if (!pixels || width <= 0 || height <= 0 || (channels != 3 && channels != 4)) {
        if (error) *error = "invalid image";
        return {};
    }
    png_image img;
    // libpng expects the struct zeroed apart from the version before its first use.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = uint32_t(width);
    img.height = uint32_t(height);
    img.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    const int stride = width * channels;
    // With a null buffer this call only reports the bytes needed in size.
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, pixels, stride, nullptr)) {
        if (error) *error = img.message;
        png_image_free(&img);
        return {};
    }
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, pixels, stride, nullptr)) {
        if (error) *error = img.message;
        png_image_free(&img);
        return {};
    }
    // size now holds the bytes actually written.
    out.resize(size);
    return out;
}

bool DecodePng(std::span<const uint8_t> bytes, PngImage& out, std::string* error) {
    // The length is tested first because png_sig_cmp reads eight bytes.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        if (error) *error = "not a PNG file";
        return false;
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
        if (error) *error = img.message;
        png_image_free(&img);
        return false;
    }
    const bool alpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    img.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // Guard against absurd headers before allocating.
    if (img.width == 0 || img.height == 0 || uint64_t(img.width) * img.height > (1ull << 28)) {
        // The limit is 2^28 pixels, so 16384 by 16384 still passes.
        if (error) *error = "image size out of range";
        png_image_free(&img);
        return false;
    }
    // PNG_IMAGE_SIZE depends on img.format, so the format has to be chosen before this.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
        if (error) *error = img.message;
        png_image_free(&img);
        return false;
    }
    // out is written only after a full read, so a failed decode leaves it untouched.
    out.width = int(img.width);
    out.height = int(img.height);
    out.channels = alpha ? 4 : 3;
    out.pixels = std::move(pixels);
    png_image_free(&img);
    return true;
}

}  // namespace engine
