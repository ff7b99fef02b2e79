#pragma once
// Private: rasterised glyphs of the DejaVu fonts packed into single-channel
// GL textures, per (weight, pixel size, character), made on first use.
#include <epoxy/gl.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <tuple>
#include <vector>

#include "engine/render/GlTexture.h"

namespace engine::detail {

struct GlyphInfo {
    GLuint texture = 0;  // 0: nothing to draw (space, missing glyph or font)
    glm::vec2 uvMin{0.f}, uvMax{0.f};
    glm::vec2 offset{0.f};  // top-left corner from the pen, pixels, y up
    glm::vec2 size{0.f};    // pixels
};

class GlyphAtlas {
public:
    GlyphAtlas() = default;
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    const GlyphInfo& Get(uint32_t codepoint, bool bold, int pixelSize);
    void Clear();
    // The coverage of a page (kPageSize rows of kPageSize, bottom-up) as
    // uploaded; null for a texture that is not one of the pages.
    const uint8_t* PagePixels(GLuint texture) const;
    // Changes whenever the pages are dropped (their textures may be reused).
    uint64_t generation() const { return generation_; }

    static constexpr int kPageSize = 1024;

private:
    struct Page {
        GLuint texture = 0;
        Shelves shelves;
        std::vector<uint8_t> pixels;
    };
    bool Place(int w, int h, Page*& page, int& x, int& y);

    std::vector<Page> pages_;
    uint64_t generation_ = 0;
    std::map<std::tuple<uint32_t, bool, int>, GlyphInfo> glyphs_;
    uint64_t fontGeneration_ = 0;
};

}  // namespace engine::detail
