#pragma once
// Texture2D: an image in memory (8-bit RGB or RGBA), shared by reference
// (std::shared_ptr). Pixel (0, 0) is the lower-left corner. Changes reach the
// GPU after Apply(). ReadPixels needs an open Display; headless it fails with
// a warning and leaves the pixels as they were. LoadImage of bad data fails
// with a log line and leaves the texture unchanged.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Rect.h"

namespace engine {

enum class TextureFormat : uint8_t { RGB24, RGBA32 };
enum class FilterMode : uint8_t { Point, Bilinear };
enum class TextureWrapMode : uint8_t { Clamp, Repeat };

class Texture2D {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    static std::shared_ptr<Texture2D> Create(int width, int height,
                                             TextureFormat format = TextureFormat::RGBA32) {
        return std::make_shared<Texture2D>(width, height, format);
    }

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int channels() const { return format_ == TextureFormat::RGBA32 ? 4 : 3; }

    // Coordinates outside the image are clamped to its edge.
    glm::vec4 GetPixel(int x, int y) const;
    // Ignored outside the image.
    void SetPixel(int x, int y, const glm::vec4& color);
    void Fill(const glm::vec4& color);
    // Raw bytes, rows bottom-up, `channels()` bytes per pixel.
    const std::vector<uint8_t>& data() const { return pixels_; }
    std::vector<uint8_t>& data() { return pixels_; }

    // New size (and format), all pixels cleared to transparent black.
    void Resize(int width, int height);
    void Resize(int width, int height, TextureFormat format);

    // Marks the pixels changed so the GPU copy is refreshed before next use.
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }
    uint64_t id() const { return id_; }

    // Copies `source` of the active render target (RenderTexture::active(),
    // else the screen) into this texture at (destX, destY). False without a GPU.
    bool ReadPixels(const Rect& source, int destX, int destY);

    // PNG bytes of the current pixels (RGB or RGBA as the format is).
    std::vector<uint8_t> EncodeToPNG() const;
    // Decodes PNG bytes and takes the image's size and format (RGBA when the
    // file has alpha). On failure logs an error and keeps the old contents.
    bool LoadImage(std::span<const uint8_t> bytes);

private:
    int width_ = 0, height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA32;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    uint64_t id_ = 0;
};

}  // namespace engine
