/*
 * Draws glyphs on first request and packs their coverage into one-channel pages, each kept as a GL
 * texture and a matching byte array. Get serves repeats from its map; on a miss it renders through
 * SDL_ttf, crops, asks Place for room and writes both copies. Glyph entries hold page texture
 * names, so Clear drops pages and glyphs together, and Get calls it when the font generation moves
 * on.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>

#include "engine/render/FontCache.h"
#include "engine/render/TextLayout.h"

namespace engine::detail {

GlyphAtlas::~GlyphAtlas() {
    Clear();
}

void GlyphAtlas::Clear() {
    for (auto& p : pages_) glDeleteTextures(1, &p.texture);
    pages_.clear();
    glyphs_.clear();
    ++generation_;
}

const uint8_t* GlyphAtlas::PagePixels(GLuint texture) const {
    for (const Page& p : pages_)
        if (p.texture == texture) return p.pixels.data();
    return nullptr;
}

bool GlyphAtlas::Place(int w, int h, Page*& page, int& x, int& y) {
    if (w > kPageSize || h > kPageSize) return false;
    // Only the newest page is tried; space left on earlier ones is not revisited. The one-texel
    // gap keeps linear filtering from blending in a neighbour.
    if (!pages_.empty() && pages_.back().shelves.Take(w, h, kPageSize, kPageSize, 1, x, y)) {
        page = &pages_.back();
        return true;
    }
    Page p;
    p.pixels.assign(size_t(kPageSize) * kPageSize, 0);
    p.texture = NewTexture(GL_R8, GL_RED, kPageSize, kPageSize, p.pixels.data(), GL_LINEAR);
    pages_.push_back(std::move(p));
    // Recurses once at most: the size check has passed and the new page's shelves are empty, so
    // Take succeeds at 0, 0.
    return Place(w, h, page, x, y);
}

const GlyphInfo& GlyphAtlas::Get(uint32_t codepoint, bool bold, int pixelSize) {
    if (fontGeneration_ != Fonts::generation()) {
        Clear();
        fontGeneration_ = Fonts::generation();
    }
    auto key = std::make_tuple(codepoint, bold, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    // Inserted before rendering, so a glyph that fails below stays cached as a default entry and
    // is not retried until Clear.
    GlyphInfo& info = glyphs_[key];
    TTF_Font* font = GetFont(bold, pixelSize);
    if (!font || !TTF_GlyphIsProvided32(font, codepoint)) return info;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return info;
    // RGBA32 fixes the byte order in memory, which puts alpha at byte 3 of each pixel.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!s) return info;
    // Crop to the inked pixels so the atlas holds no empty margins.
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    // The bounds start inverted, so a blank glyph such as a space leaves x1 at -1 and takes no
    // page room.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (px[y * s->pitch + x * 4 + 3] > 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 >= x0 && y1 >= y0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        // With h = 3, surface row y0 lands in alpha row 2.
        std::vector<uint8_t> alpha(size_t(w) * h);
        // Atlas rows run bottom-up like every texture here.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                alpha[size_t(h - 1 - y) * w + x] = px[(y0 + y) * s->pitch + (x0 + x) * 4 + 3];
        Page* page = nullptr;
        int ax = 0, ay = 0;
        if (Place(w, h, page, ax, ay)) {
            glBindTexture(GL_TEXTURE_2D, page->texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, ax, ay, w, h, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
            for (int y = 0; y < h; ++y)
                std::copy_n(alpha.data() + size_t(y) * w, w, page->pixels.data() + size_t(ay + y) * kPageSize + ax);
            info.texture = page->texture;
            info.uvMin = glm::vec2(ax, ay) / float(kPageSize);
            info.uvMax = glm::vec2(ax + w, ay + h) / float(kPageSize);
            // The rendered surface's top row is the font's ascent line.
            info.offset = glm::vec2(float(x0), float(TTF_FontAscent(font) - y0));
            info.size = glm::vec2(float(w), float(h));
        }
    }
    SDL_FreeSurface(s);
    return info;
}

}  // namespace engine::detail
