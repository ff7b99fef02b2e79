/*
 * Holds texture pixels in memory, with an id and a version by which a GPU copy can be matched to
 * them. Resize and a successful LoadImage raise the version themselves, while SetPixel, Fill and
 * writes through data() need a call to Apply. Destruction tells the active backend to forget the
 * id. Rows are kept bottom-up, so the PNG functions flip them on the way in and out.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Png.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {
// Not owned, and null while no renderer is set, so users test it first.
RenderBackend* gBackend = nullptr;
// Rounded to nearest (NaN as 0); code-drawn pictures set every pixel this way, so no libm call.
uint8_t ToByte(float v) {
    // The comparison is false for NaN, which so becomes 0 before the cast; 0.5 gives 127.5 + 0.5 =
    // 128.
    return uint8_t((v > 0.f ? std::min(v, 1.f) : 0.f) * 255.f + 0.5f);
}
}  // namespace

RenderBackend* ActiveRenderBackend() {
    return gBackend;
}
void SetActiveRenderBackend(RenderBackend* backend) {
    gBackend = backend;
}
uint64_t NextGpuObjectId() {
    // Textures and render textures draw from this one sequence, and the atomic keeps ids unique
    // across threads.
    static std::atomic<uint64_t> next{1};
    return next++;
}

Texture2D::Texture2D(int width, int height, TextureFormat format) : id_(NextGpuObjectId()) {
    Resize(width, height, format);
}

Texture2D::~Texture2D() {
    if (auto* b = ActiveRenderBackend()) b->ForgetTexture(id_);
}

void Texture2D::Resize(int width, int height) {
    Resize(width, height, format_);
}

void Texture2D::Resize(int width, int height, TextureFormat format) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    format_ = format;
    // channels() reads format_, so the format is set first. assign, unlike resize, also overwrites
    // the old pixels.
    pixels_.assign(size_t(width_) * height_ * channels(), 0);
    ++version_;
}

glm::vec4 Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const int c = channels();
    // size_t keeps the product from overflowing int in large images. Pixel (2, 1) of an RGBA image
    // 4 wide starts at byte (4 + 2) * 4 = 24.
    const uint8_t* p = &pixels_[(size_t(y) * width_ + x) * c];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, c == 4 ? p[3] / 255.f : 1.f};
}

void Texture2D::SetPixel(int x, int y, const glm::vec4& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const int c = channels();
    uint8_t* p = &pixels_[(size_t(y) * width_ + x) * c];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    if (c == 4) p[3] = ToByte(color.a);
}

void Texture2D::Fill(const glm::vec4& color) {
    const int c = channels();
    const uint8_t px[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (size_t i = 0; i < pixels_.size(); i += c) std::copy(px, px + c, &pixels_[i]);
}

bool Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    RenderBackend* b = ActiveRenderBackend();
    if (!b) {
        Log::Warning("Texture2D.ReadPixels: no renderer is active; the pixels are unchanged.");
        return false;
    }
    // The casts cut towards zero: a source x of 10.9 becomes 10.
    return b->ReadPixels(RenderTexture::active(), int(source.x), int(source.y), int(source.width),
                         int(source.height), *this, destX, destY);
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    const int c = channels();
    const size_t row = size_t(width_) * c;
    std::vector<uint8_t> flipped(pixels_.size());
    // PNG puts the top row first: at height 3, output row 0 is stored row 2.
    for (int y = 0; y < height_; ++y)
        std::copy_n(&pixels_[size_t(height_ - 1 - y) * row], row, &flipped[size_t(y) * row]);
    std::string error;
    auto bytes = EncodePng(flipped.data(), width_, height_, c, &error);
    if (bytes.empty()) Log::Error("Texture2D.EncodeToPNG failed: {}", error);
    return bytes;
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
    // Decoding into a local image leaves the members untouched when it fails.
    PngImage img;
    std::string error;
    if (!DecodePng(bytes, img, &error)) {
        Log::Error("Texture2D.LoadImage: cannot decode image ({}).", error);
        return false;
    }
    width_ = img.width;
    height_ = img.height;
    format_ = img.channels == 4 ? TextureFormat::RGBA32 : TextureFormat::RGB24;
    const size_t row = size_t(width_) * img.channels;
    pixels_.resize(img.pixels.size());
    for (int y = 0; y < height_; ++y)
        std::copy_n(&img.pixels[size_t(height_ - 1 - y) * row], row, &pixels_[size_t(y) * row]);
    ++version_;
    return true;
}

}  // namespace engine
