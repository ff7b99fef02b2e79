// The interface half of the GL renderer: screen and world-space canvases
// and the waypoint marker layer, built into sprite lists each frame.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/MarkerKeepOut.h"
#include "engine/render/WaypointMarker.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

namespace engine::detail {

namespace {

// Turns waypoint markers and canvases into sprite lists each frame and draws them. DrawOverlay
// fills one list with the markers and one per screen canvas, then ArrangeOverlay drops covered
// pieces and groups the rest into few draws. World canvases share BuildCanvas but are drawn one by
// one, farthest first. Screen labels whose glyphs stay the same are kept across frames as pictures
// on shared pages, keyed by their Text and aged by framesDrawn_. A repack of those pages must come
// before the lists are built, and the release of unused labels after they are drawn, because the
// quads refer to the page textures.
constexpr float kPi = 3.14159265358979f;
// Label pictures' pages: texels a side, texels between pictures, how many.
constexpr int kLabelPage = 1024, kGap = 1, kMaxSharedPages = 4;

// Takes a point of an element's plane (z is 0) to target pixels or the world. The result's w is
// dropped without a divide, so m must be affine; the projection is handed to DrawSprites
// separately.
struct Mapper {
    glm::mat4 m;
    glm::vec3 operator()(float x, float y) const { return glm::vec3(m * glm::vec4(x, y, 0.f, 1.f)); }
};

// Finds the part of uv that belongs to the part a to b of r. With uv from 0 to 1 and r 200 wide
// from 0, a.x 0 and b.x 50 give 0 to 0.25. The tiny lower limit on the size keeps an empty rect
// from dividing by zero.
Rect UvFor(const Rect& uv, const Rect& r, glm::vec2 a, glm::vec2 b) {
    auto map = [&](glm::vec2 p) {
        return uv.min() + (p - r.min()) / glm::max(r.size(), glm::vec2(1e-6f)) * uv.size();
    };
    return Rect::MinMax(map(a), map(b));
}

// Corners go round from a: lower left, lower right, upper right, upper left. ArrangeOverlay
// recognises a rectangle by this order, so a change here would make it see two loose triangles,
// which can hide nothing.
void AddRect(SpriteList& out, const Mapper& P, glm::vec2 a, glm::vec2 b, Rect uv, const glm::vec4& color,
             GLuint tex, const SpriteBatch& state) {
    const glm::vec3 c[4] = {P(a.x, a.y), P(b.x, a.y), P(b.x, b.y), P(a.x, b.y)};
    out.Quad(c, uv, color, tex, false, state);
}

// A clock sweep over the rect from the fill origin, exact at the corners.
void AddRadial(SpriteList& out, const Mapper& P, const Rect& r, const Rect& uv, float amount, int origin,
               bool clockwise, const glm::vec4& color, GLuint tex, const SpriteBatch& state) {
    if (amount <= 0.f) return;
    // Start angles in degrees, counter-clockwise from the right: origin 0 is the bottom, 1 the
    // right, 2 the top and 3 the left. Other values are clamped into that range.
    const float starts[4] = {-90.f, 0.f, 90.f, 180.f};
    const float a0 = starts[std::clamp(origin, 0, 3)];
    const float sweep = amount * 360.f * (clockwise ? -1.f : 1.f);
    const float a1 = a0 + sweep;
    const glm::vec2 c = r.center(), half = r.size() * 0.5f;
    // The sweep is cut at both ends and at each corner it passes, so that every triangle's outer
    // edge lies along one side of the rect. On a square from the top, clockwise by a quarter, the
    // ends are 90 and 0 and the corner at 45 makes two triangles; without it one triangle would
    // cut the corner off.
    std::vector<float> angles{a0, a1};
    const float cornerAngle = glm::degrees(std::atan2(half.y, half.x));
    for (float base : {cornerAngle, 180.f - cornerAngle, 180.f + cornerAngle, 360.f - cornerAngle})
        for (int k = -2; k <= 2; ++k) {
            // Whole turns are added because the sweep can leave the range of 0 to 360: from -90 a
            // full clockwise turn ends at -450, from 180 a full counter-clockwise one at 540.
            const float a = base + 360.f * float(k);
            if (a > std::min(a0, a1) && a < std::max(a0, a1)) angles.push_back(a);
        }
    std::sort(angles.begin(), angles.end());
    // Follows the ray from the centre to the first side it meets. With half sizes 50 and 20 at 45
    // degrees, the side walls are 70.7 away and the top 28.3, so the point is 20 right of and 20
    // above the centre. The huge value stands for a side the ray runs parallel to.
    auto boundary = [&](float deg) {
        const glm::vec2 d(std::cos(glm::radians(deg)), std::sin(glm::radians(deg)));
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return c + d * std::min(tx, ty);
    };
    auto uvAt = [&](glm::vec2 p) {
        return uv.min() + (p - r.min()) / glm::max(r.size(), glm::vec2(1e-6f)) * uv.size();
    };
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const glm::vec2 p0 = boundary(angles[i]), p1 = boundary(angles[i + 1]);
        const SpriteVertex v[3] = {{P(c.x, c.y), uvAt(c), color},
                                   {P(p0.x, p0.y), uvAt(p0), color},
                                   {P(p1.x, p1.y), uvAt(p1), color}};
        out.Add(v, 3, tex, false, state);
    }
}

// pieceTexture(uv) gives each piece's texture, and piecesFirst puts the
// plain ones first: the nine do not overlap, so their order changes no pixel,
// and the plain ones then go out as one run.
template <typename PieceTexture, typename PieceState>
void AddSliced(SpriteList& out, const Mapper& P, const Rect& r, const Sprite& s, const glm::vec4& color,
               const PieceTexture& pieceTexture, const PieceState& pieceState, GLuint white, bool joinPlain) {
    // At 100 pixels per unit a border pixel is one canvas unit; at 50 a border of 10 pixels takes
    // 20 units.
    const float k = 100.f / std::max(s.pixelsPerUnit, 1e-3f);  // sprite pixels to canvas units
    float l = s.border.x * k, b = s.border.y * k, rr = s.border.z * k, t = s.border.w * k;
    // Borders too wide for the rect shrink in proportion until they just meet. Two of 30 in a
    // width of 40 become 20 each, and the middle column, now without width, is left out by the
    // size test below.
    if (l + rr > r.width && l + rr > 0) {
        const float f = r.width / (l + rr);
        l *= f, rr *= f;
    }
    if (b + t > r.height && b + t > 0) {
        const float f = r.height / (b + t);
        b *= f, t *= f;
    }
    const Rect uv = s.uvRect();
    const float tw = s.texture ? float(s.texture->width()) : 1.f,
                th = s.texture ? float(s.texture->height()) : 1.f;
    const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
    // The texture is cut at the sprite's own border pixels, whatever the scaling did to the canvas
    // cuts: a border of 8 in a texture 64 wide cuts 0.125 in from the sprite's edge. A shrunken
    // border therefore squeezes its picture and does not crop it.
    const float us[4] = {uv.xMin(), uv.xMin() + s.border.x / tw, uv.xMax() - s.border.z / tw, uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + s.border.y / th, uv.yMax() - s.border.w / th, uv.yMax()};
    GLuint texture[9];
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            texture[j * 3 + i] = pieceTexture(Rect::MinMax({us[i], vs[j]}, {us[i + 1], vs[j + 1]}));
    // On screen, plain pieces side by side in a row go as one rectangle
    // (they read no texels): the software rasteriser pays for every edge, in
    // part-covered blocks, and a rounded panel's middle row is one piece
    // instead of three. Only along the screen's axes: turned or in
    // perspective, the pieces' snapped inner corners can move an edge pixel.
    for (bool plain : {true, false})
        for (int j = 0; j < 3; ++j)
            for (int i = 0, end = 1; i < 3; i = end, end = i + 1) {
                const GLuint tex = texture[j * 3 + i];
                // Extends the piece over its plain right-hand neighbours; end then becomes the
                // next i, so none is drawn twice. A row of three plain pieces gives one rectangle
                // from xs[0] to xs[3].
                if (plain && tex == white && joinPlain)
                    while (end < 3 && texture[j * 3 + end] == white) ++end;
                // Each piece belongs to one of the two passes, plain or textured, and is skipped
                // in the other. Pieces without width or height are skipped too.
                if ((tex == white) != plain || xs[end] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                AddRect(out, P, {xs[i], ys[j]}, {xs[end], ys[j + 1]},
                        Rect::MinMax({us[i], vs[j]}, {us[end], vs[j + 1]}), color, tex, pieceState(tex));
            }
}

// The largest rect of the content's shape that fits in r, centred. Content of 50 by 50 in 200 by
// 100 is scaled by 2 and leaves 50 free at the left and right. With an empty side on either, r
// comes back as it is.
Rect FitAspect(const Rect& r, glm::vec2 content) {
    if (content.x <= 0 || content.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float s = std::min(r.width / content.x, r.height / content.y);
    const glm::vec2 size = content * s;
    const glm::vec2 mn = r.center() - size * 0.5f;
    return {mn.x, mn.y, size.x, size.y};
}

}  // namespace

// Answers whiteTexture_ when every texel the piece can read is full white in all channels, since
// sampling it would not change the colour. Such pieces can then share a draw with other plain ones
// and, through PieceState, become opaque. The sprite is dereferenced after the first test, so
// SpriteTexture must give whiteTexture_ for a null sprite or one without a texture.
GLuint GlRenderer::PieceTexture(const Sprite* sprite, const Rect& uv) {
    const GLuint tex = SpriteTexture(sprite);
    if (!interfaceShortcuts || tex == whiteTexture_) return tex;
    const Texture2D& t = *sprite->texture;
    // Larger pictures are photos and art, seldom white; not worth the table.
    constexpr int kMaxTexels = 512 * 512;
    const int w = t.width(), h = t.height();
    if (w <= 0 || h <= 0 || w * h > kMaxTexels || t.data().size() < size_t(w) * h * size_t(t.channels()))
        return tex;
    // One table per texture id, kept between frames and counted again when the texture's version
    // or size differs, so a change of pixels has to change the version to be seen here.
    WhiteTexels& table = whiteTexels_[t.id()];
    if (table.sums.empty() || table.version != t.version() || table.width != w || table.height != h) {
        table.version = t.version();
        table.width = w;
        table.height = h;
        // sums at (x, y) counts the texels that are not white left of x and below row y. The extra
        // first row and column stay zero, so areas that touch the edge need no special case.
        table.sums.assign(size_t(w + 1) * (h + 1), 0);
        const int ch = t.channels();
        const uint8_t* px = t.data().data();
        for (int y = 0; y < h; ++y) {
            uint32_t row = 0;
            for (int x = 0; x < w; ++x, px += ch) {
                bool white = true;
                for (int c = 0; c < ch; ++c) white = white && px[c] == 255;
                // row counts along the current row and is added to the total of the rows before
                // it. In a 2 by 2 picture whose one dark texel is at (1, 0), the entries at (2, 1)
                // and (2, 2) become 1 and those at x 1 stay 0.
                row += white ? 0u : 1u;
                table.sums[size_t(y + 1) * (w + 1) + x + 1] = table.sums[size_t(y) * (w + 1) + x + 1] + row;
            }
        }
    }
    // Every texel a filtered read over uv can touch: one more on each side
    // (bilinear neighbours), and the whole picture when a repeating wrap
    // reaches past its edge.
    int x0 = int(std::floor(uv.xMin() * float(w))) - 1, x1 = int(std::ceil(uv.xMax() * float(w))) + 1;
    int y0 = int(std::floor(uv.yMin() * float(h))) - 1, y1 = int(std::ceil(uv.yMax() * float(h))) + 1;
    if (t.wrapMode == TextureWrapMode::Repeat && (x0 < 0 || y0 < 0 || x1 > w || y1 > h)) x0 = y0 = 0, x1 = w, y1 = h;
    // What lies outside the picture is cut off. A uv range wholly outside leaves no texels to
    // judge, and the sprite keeps its own texture.
    x0 = std::clamp(x0, 0, w), x1 = std::clamp(x1, 0, w);
    y0 = std::clamp(y0, 0, h), y1 = std::clamp(y1, 0, h);
    if (x1 <= x0 || y1 <= y0) return tex;
    const auto at = [&](int x, int y) { return table.sums[size_t(y) * (w + 1) + x]; };
    // The count in the box is the total up to its far corner, less the strips beside and below it,
    // plus the corner taken off twice. A step in between may wrap below zero, but unsigned
    // arithmetic brings the end result out right.
    const uint32_t dark = at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0);
    return dark == 0 ? whiteTexture_ : tex;
}

// Makes a plain, full-alpha piece opaque, which also lets ArrangeOverlay use it to hide what lies
// beneath. Other blend modes are left alone, because replacing the pixels would not look the same
// there.
SpriteBatch GlRenderer::PieceState(const SpriteBatch& state, GLuint texture, const glm::vec4& color) const {
    SpriteBatch s = state;
    // Source alpha one blends to exactly the source colour.
    if (interfaceShortcuts && texture == whiteTexture_ && color.a >= 1.f && state.blend == BlendMode::Transparent)
        s.blend = BlendMode::Opaque;
    return s;
}

// Pens and glyph sizes are in pixels with y upwards; dividing by ppu gives canvas units from
// origin, the lower left of the layout's box. Quads are marked as coverage textures, so the atlas
// gives the alpha and the vertex the colour. Glyphs without a texture are skipped.
void GlRenderer::AddTextGlyphs(const std::vector<PlacedGlyph>& glyphs, int pixelSize, float ppu,
                               glm::vec2 origin, const glm::mat4& toWorld, float alpha, const glm::vec4& tint,
                               const SpriteBatch& state, SpriteList& out) {
    // On screen canvases snap glyphs to whole pixels when nothing turns or
    // scales the element, so small text stays crisp.
    const bool snap = toWorld[0][1] == 0.f && toWorld[1][0] == 0.f && state.blend != BlendMode::Additive &&
                      std::abs(toWorld[2][2] - 1.f) < 1e-6f;
    for (const PlacedGlyph& g : glyphs) {
        const GlyphInfo& info = glyphs_.Get(g.codepoint, g.bold, pixelSize);
        if (!info.texture) continue;
        const glm::vec2 topLeft = g.pen + info.offset;
        // For a pen at (10, 20), offset (1, 12), size 8 by 12 and ppu 2, the upper left is (11,
        // 32) in pixels, so the quad runs from (5.5, 10) to (9.5, 16) from the origin.
        const glm::vec2 a = origin + glm::vec2(topLeft.x, topLeft.y - info.size.y) / ppu;
        const glm::vec2 b = origin + glm::vec2(topLeft.x + info.size.x, topLeft.y) / ppu;
        glm::vec3 c[4] = {
            glm::vec3(toWorld * glm::vec4(a.x, a.y, 0, 1)), glm::vec3(toWorld * glm::vec4(b.x, a.y, 0, 1)),
            glm::vec3(toWorld * glm::vec4(b.x, b.y, 0, 1)), glm::vec3(toWorld * glm::vec4(a.x, b.y, 0, 1))};
        if (snap) {
            // One shift, taken from the lower left corner, moves all four. Rounding each corner by
            // itself could make the quad a pixel wider or narrower and blur the glyph.
            const glm::vec3 shift = glm::round(c[0]) - c[0];
            for (auto& p : c) p = glm::vec3(glm::vec2(p) + glm::vec2(shift), p.z);
        }
        glm::vec4 color = g.color * tint;
        color.a *= alpha;
        out.Quad(c, Rect::MinMax(info.uvMin, info.uvMax), color, info.texture, true, state);
    }
}

// Deletes GL textures, so the context must still be current when this runs. Slots given back
// earlier hold texture 0 and are passed over.
GlRenderer::LabelPages::~LabelPages() {
    for (const LabelPage& p : pages)
        if (p.texture) glDeleteTextures(1, &p.texture);
}

// Returns the page's index, with the picture's corner in x and y, or -1 when there is no room.
// Pages are never erased from the vector: one given back leaves an empty slot, so the indexes kept
// in labels_ stay right.
int GlRenderer::PlaceLabelPicture(int w, int h, int& x, int& y) {
    // Rows of pictures a texel apart on pages of kLabelPage texels; a page
    // whose pictures are all gone starts again from its corner. A picture
    // larger than a page gets a page of its own, given back with it.
    auto& pages = labelPages_.pages;
    // Fills the first empty slot, or adds one, and returns its index. emplace_back can move the
    // pages, so callers look the page up again by index and hold no reference across this call.
    const auto make = [&](int width, int height) {
        size_t i = 0;
        while (i < pages.size() && pages[i].texture) ++i;
        if (i == pages.size()) pages.emplace_back();
        LabelPage& p = pages[i];
        p = LabelPage{};
        p.width = width;
        p.height = height;
        p.texture = NewTexture(GL_RGBA8, GL_RGBA, width, height, nullptr, GL_NEAREST);
        return int(i);
    };
    if (w > kLabelPage || h > kLabelPage) {
        const int i = make(w, h);
        // A page of its own is not counted in labelLiveArea_, and its one picture is enough for
        // FreeLabelPicture to delete the texture.
        pages[size_t(i)].own = true;
        pages[size_t(i)].pictures = 1;
        x = y = 0;
        return i;
    }
    // The same sum, gaps included, is taken off again in FreeLabelPicture; if the two differed,
    // the live area would drift and the choice to repack with it.
    const int area = (w + kGap) * (h + kGap);
    const auto fit = [&](LabelPage& p) {
        // Space is won back when a page has become empty, not picture by picture. Pages can
        // therefore be full while few of their pictures are alive, which is what the repack below
        // is for.
        if (p.pictures == 0) p.shelves = {};
        if (!p.shelves.Take(w, h, p.width, p.height, kGap, x, y)) return false;
        ++p.pictures;
        labelLiveArea_ += area;
        return true;
    };
    int shared = 0;
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i].texture && !pages[i].own) {
            ++shared;
            if (fit(pages[i])) return int(i);
        }
    if (shared < kMaxSharedPages) {
        const int i = make(kLabelPage, kLabelPage);
        if (fit(pages[size_t(i)])) return i;
    }
    // Full, and mostly of pictures of labels gone or changed: all are made
    // again, packed, from the next frame (this frame's quads still read the
    // pages). Full of live ones, this label is drawn glyph by glyph.
    if (labelLiveArea_ * 2 < kMaxSharedPages * kLabelPage * kLabelPage) repackLabelPages_ = true;
    // A repack is asked for while the live pictures cover less than half the shared pages, 2097152
    // of 4194304 texels. Either way the caller draws this label by its glyphs for now.
    return -1;
}

// Gives the picture's place back but keeps its glyph places and colours. After a repack
// AddLabelPicture thus finds the label unchanged and makes a new picture at once. Calling it
// without a picture does nothing.
void GlRenderer::FreeLabelPicture(LabelPicture& picture) {
    if (picture.page < 0) return;
    LabelPage& p = labelPages_.pages[size_t(picture.page)];
    picture.page = -1;
    picture.drawn = false;
    if (!p.own) labelLiveArea_ -= (picture.size.x + kGap) * (picture.size.y + kGap);
    if (--p.pictures > 0 || !p.own) return;
    glDeleteTextures(1, &p.texture);
    p = LabelPage{};
}

// Draws the label in labelGlyphs_ as one ready picture; on false nothing was added and the caller
// adds the glyphs. A label is first remembered, and gets its picture when a later frame brings the
// same glyphs, so text that changes every frame never pays for one. All its glyphs must come from
// one atlas page.
bool GlRenderer::AddLabelPicture(const Text& text, const SpriteBatch& state, SpriteList& out) {
    const auto& v = labelGlyphs_.vertices;
    if (v.empty() || labelGlyphs_.batches.size() != 1) return false;
    const GLuint atlas = labelGlyphs_.batches[0].texture;
    const uint8_t* page = glyphs_.PagePixels(atlas);
    if (!page) return false;
    // Each glyph quad (corners 0 and 2 its lower and upper) must sit on whole
    // pixels, one atlas texel to a pixel: then the picture's texels are the
    // very colours the glyphs' fragments would have.
    constexpr float kPage = float(GlyphAtlas::kPageSize);
    const auto whole = [](float x, int& i) {
        i = int(std::lround(x));
        return std::abs(x - float(i)) < 1e-3f;
    };
    LabelPicture& next = labelScratch_;
    next.places.clear();
    next.colors.clear();
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    for (size_t q = 0; q + 5 < v.size(); q += 6) {
        const SpriteVertex &lo = v[q], &hi = v[q + 2];
        int ax, ay, bx, by, tx, ty, tx1, ty1;
        if (!whole(lo.position.x, ax) || !whole(lo.position.y, ay) || !whole(hi.position.x, bx) ||
            !whole(hi.position.y, by) || !whole(lo.uv.x * kPage, tx) || !whole(lo.uv.y * kPage, ty) ||
            !whole(hi.uv.x * kPage, tx1) || !whole(hi.uv.y * kPage, ty1) || bx <= ax || by <= ay ||
            tx1 - tx != bx - ax || ty1 - ty != by - ay || lo.color != hi.color)
            return false;
        // Six numbers a glyph: x, y, width and height on screen, then x and y in the atlas. The
        // loops below step by six and rely on this order.
        next.places.insert(next.places.end(), {ax, ay, bx - ax, by - ay, tx, ty});
        next.colors.push_back(lo.color);
        x0 = std::min(x0, ax), y0 = std::min(y0, ay), x1 = std::max(x1, bx), y1 = std::max(y1, by);
    }
    // Places are kept relative to the label's lower left, so a label that moves by whole pixels
    // still compares equal and keeps its picture; just its origin is new.
    for (size_t g = 0; g < next.places.size(); g += 6) next.places[g] -= x0, next.places[g + 1] -= y0;
    next.atlas = atlas;
    next.atlasGeneration = glyphs_.generation();

    LabelPicture& kept = labels_[&text];
    kept.lastFrame = framesDrawn_;
    if (kept.places != next.places || kept.colors != next.colors || kept.atlas != next.atlas ||
        kept.atlasGeneration != next.atlasGeneration) {
        // Changed (or new): glyph by glyph this frame; a picture if it stays.
        std::swap(kept.places, next.places);
        std::swap(kept.colors, next.colors);
        kept.atlas = next.atlas;
        kept.atlasGeneration = next.atlasGeneration;
        kept.glyphsOverlap = false;
        FreeLabelPicture(kept);
        return false;
    }
    // Where glyphs overlap, drawing them one by one blends twice, which a single layer cannot
    // repeat. The finding holds until the glyphs change.
    if (kept.glyphsOverlap) return false;
    const int w = x1 - x0, h = y1 - y0;
    if (kept.page < 0) {
        const auto& p = kept.places;
        // The comparisons are strict, so neighbours that touch do not count: a glyph at 0 with
        // width 8 and the next at 8 are apart.
        for (size_t a = 0; a < p.size() && !kept.glyphsOverlap; a += 6)
            for (size_t b = a + 6; b < p.size(); b += 6)
                if (p[a] < p[b] + p[b + 2] && p[b] < p[a] + p[a + 2] && p[a + 1] < p[b + 1] + p[b + 3] &&
                    p[b + 1] < p[a + 1] + p[a + 3]) {
                    kept.glyphsOverlap = true;
                    break;
                }
        if (kept.glyphsOverlap) return false;
        int x = 0, y = 0;
        const int pageIndex = PlaceLabelPicture(w, h, x, y);
        if (pageIndex < 0) return false;
        kept.size = {w, h};
        // What the glyph program writes: the colour, and its alpha times the coverage.
        const auto byte = [](float x) { return uint8_t(std::lround(std::clamp(x, 0.f, 1.f) * 255.f)); };
        // Texels no glyph covers stay clear, with alpha 0.
        labelPixels_.assign(size_t(w) * h * 4, 0);
        for (size_t g = 0; g < p.size(); g += 6) {
            const glm::vec4& c = kept.colors[g / 6];
            for (int j = 0; j < p[g + 3]; ++j)
                for (int i = 0; i < p[g + 2]; ++i) {
                    const uint8_t coverage = page[size_t(p[g + 5] + j) * GlyphAtlas::kPageSize + size_t(p[g + 4] + i)];
                    if (coverage == 0) continue;
                    uint8_t* px = &labelPixels_[(size_t(p[g + 1] + j) * w + size_t(p[g] + i)) * 4];
                    px[0] = byte(c.r), px[1] = byte(c.g), px[2] = byte(c.b);
                    // A colour alpha of 0.5 under coverage 128 is stored as 64.
                    px[3] = byte(c.a * (float(coverage) / 255.f));
                }
        }
        LabelPage& pageOf = labelPages_.pages[size_t(pageIndex)];
        glBindTexture(GL_TEXTURE_2D, pageOf.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, labelPixels_.data());
        kept.page = pageIndex;
        kept.at = {x, y};
        // Its bands of lines: where no glyph is, the picture is clear and
        // would only be blended for nothing (the gap between lines, the
        // end of a shorter line).
        kept.bands.clear();
        const size_t glyphs = p.size() / 6;
        labelOrder_.resize(glyphs);
        for (size_t g = 0; g < glyphs; ++g) labelOrder_[g] = int(g * 6);
        // Sorted by lower edge, the glyphs form bands in one pass: each either starts below the
        // top of the last band and widens it, or opens a new one. Heights 0 to 10, 2 to 12 and 20
        // to 30 give the bands 0 to 12 and 20 to 30.
        std::sort(labelOrder_.begin(), labelOrder_.end(), [&](int a, int b) { return p[size_t(a) + 1] < p[size_t(b) + 1]; });
        for (int g : labelOrder_) {
            const glm::ivec4 box(p[size_t(g)], p[size_t(g) + 1], p[size_t(g)] + p[size_t(g) + 2], p[size_t(g) + 1] + p[size_t(g) + 3]);
            if (!kept.bands.empty() && box.y < kept.bands.back().w) {
                glm::ivec4& band = kept.bands.back();
                band = glm::ivec4(std::min(band.x, box.x), band.y, std::max(band.z, box.z), std::max(band.w, box.w));
            } else {
                kept.bands.push_back(box);
            }
        }
    }
    // Set on each call, also for a picture made earlier, because the label may have moved since.
    kept.origin = glm::vec3(float(x0), float(y0), v[0].position.z);
    AddLabelBands(kept, state, out);
    return true;
}

// One quad per band. The glyph colours are already in the texels, so the quads are white and the
// texture is read as full colour, not as coverage. The picture must have a page.
void GlRenderer::AddLabelBands(const LabelPicture& picture, const SpriteBatch& state, SpriteList& out) {
    const LabelPage& page = labelPages_.pages[size_t(picture.page)];
    const glm::vec2 size(float(page.width), float(page.height));
    for (const glm::ivec4& b : picture.bands) {
        const glm::vec3& o = picture.origin;
        const glm::vec3 c[4] = {o + glm::vec3(b.x, b.y, 0), o + glm::vec3(b.z, b.y, 0), o + glm::vec3(b.z, b.w, 0),
                                o + glm::vec3(b.x, b.w, 0)};
        const Rect uv = Rect::MinMax(glm::vec2(picture.at + glm::ivec2(b.x, b.y)) / size,
                                     glm::vec2(picture.at + glm::ivec2(b.z, b.w)) / size);
        out.Quad(c, uv, glm::vec4(1.f), page.texture, false, state);
    }
    ++labelPictures_;
}

namespace {

// Whether two pieces can write one pixel. Rectangles along the axes that
// only touch share no pixel (a pixel on the shared edge is one side's);
// for a triangle, touching boxes count, to be sure.
bool MayShareAPixel(const glm::vec4& a, bool aRect, const glm::vec4& b, bool bRect) {
    if (aRect && bRect) return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
    return a.x <= b.z && b.x <= a.z && a.y <= b.w && b.y <= a.w;
}

}  // namespace

// Holds what BuildText compares before it reuses a picture without a layout. Anything new that
// alters how a label looks must be added here and filled in there, or a stale picture stays on
// screen. labels_ is keyed by address; slot and generation are there to tell apart two Texts that
// had the same one.
bool GlRenderer::LabelPicture::Source::operator==(const Source& b) const {
    return slot == b.slot && generation == b.generation && content == b.content && color == b.color &&
           tint == b.tint && rect == b.rect && pixelsPerUnit == b.pixelsPerUnit && alpha == b.alpha &&
           toWorld == b.toWorld && state.SameState(b.state) && atlasGeneration == b.atlasGeneration;
}

// Works in three passes: cut the lists into pieces, hide what later opaque rectangles cover, then
// group the rest by state. Returns the number hidden. Just the first lists entries of
// overlayLists_ count, as later ones may hold an earlier frame's canvases. Pieces refer to
// vertices by index, so those lists must not change until out is filled.
int GlRenderer::ArrangeOverlay(size_t lists, SpriteList& out) {
    // Every list in pieces, in drawing order: a rectangle drawn as two
    // triangles (as Quad writes it: corners 0 1 2, 0 2 3, along the axes) or
    // one triangle.
    auto& pieces = pieceScratch_;
    pieces.clear();
    for (size_t l = 0; l < lists; ++l) {
        const SpriteList& list = overlayLists_[l];
        const auto& v = list.vertices;
        for (size_t bi = 0; bi < list.batches.size(); ++bi) {
            const SpriteBatch& b = list.batches[bi];
            for (uint32_t i = b.first; i + 3 <= b.first + b.count;) {
                // The comparison is exact, which works because both triangles of a quad repeat the
                // same corner values. A turned quad fails it and goes on as two triangles.
                const bool rect = i + 6 <= b.first + b.count && v[i + 3].position == v[i].position &&
                                  v[i + 4].position == v[i + 2].position &&
                                  v[i].position.y == v[i + 1].position.y && v[i + 1].position.x == v[i + 2].position.x &&
                                  v[i + 2].position.y == v[i + 5].position.y && v[i + 5].position.x == v[i].position.x;
                const uint32_t n = rect ? 6 : 3;
                glm::vec2 lo(v[i].position), hi = lo;
                for (uint32_t k = 1; k < n; ++k) {
                    lo = glm::min(lo, glm::vec2(v[i + k].position));
                    hi = glm::max(hi, glm::vec2(v[i + k].position));
                }
                // Runs chain their pieces through next and stop at a negative index, so a fresh
                // Piece has to start with one.
                Piece piece;
                piece.list = uint32_t(l);
                piece.first = i;
                piece.count = n;
                piece.batch = uint32_t(bi);
                piece.rect = rect;
                piece.box = glm::vec4(lo, hi);
                pieces.push_back(piece);
                i += n;
            }
        }
    }

    // Walking back, a piece inside a later opaque rectangle (clipped to that
    // one's mask) is left out: the rectangle replaces every pixel of it.
    // Small covers hide little and would only lengthen the search.
    constexpr float kMinCoverArea = 256.f;
    std::vector<glm::vec4>& covers = coverScratch_;
    covers.clear();
    int hidden = 0;
    // From last to first, so covers holds just rectangles that are drawn later than the piece
    // being tested.
    for (size_t p = pieces.size(); p-- > 0;) {
        Piece& piece = pieces[p];
        const glm::vec4& box = piece.box;
        for (const glm::vec4& c : covers)
            if (c.x <= box.x && c.y <= box.y && c.z >= box.z && c.w >= box.w) {
                piece.hidden = true;
                break;
            }
        if (piece.hidden) {
            ++hidden;
            // A hidden piece need not become a cover itself: the one that hides it already reaches
            // at least as far.
            continue;
        }
        const SpriteBatch& b = overlayLists_[piece.list].batches[piece.batch];
        if (!piece.rect || b.blend != BlendMode::Opaque) continue;
        glm::vec4 c = box;
        if (b.clip)
            c = glm::vec4(glm::max(glm::vec2(c), glm::vec2(b.scissor.x, b.scissor.y)),
                          glm::min(glm::vec2(c.z, c.w), glm::vec2(b.scissor.x + b.scissor.z, b.scissor.y + b.scissor.w)));
        // A rectangle of 16 by 16 is just large enough. Both sides are tested as well, because a
        // mask that misses the rectangle in both directions leaves two negative sides whose
        // product is positive.
        if ((c.z - c.x) * (c.w - c.y) >= kMinCoverArea && c.z > c.x && c.w > c.y) covers.push_back(c);
    }

    // Runs of one state: each piece joins the latest run of its state when
    // no piece of a run drawn between them can share a pixel with it (only
    // pieces that overlap must keep their order). Each draw costs the
    // software rasteriser a state change and a pass over the pipeline on the
    // main thread; panels side by side drew their backs, corners, bars and
    // labels in turn. The search back is bounded, for long lists.
    constexpr int kMaxRunsBack = 48, kMaxTests = 512;
    auto& runs = runScratch_;
    runs.clear();
    for (size_t p = 0; p < pieces.size(); ++p) {
        Piece& piece = pieces[p];
        if (piece.hidden) continue;
        const SpriteBatch& b = overlayLists_[piece.list].batches[piece.batch];
        int join = -1, tests = 0;
        // Looks from the newest run backwards. With two panels side by side, the second one's back
        // passes the first one's label, which it does not touch, and joins the first back: two
        // draws where there were three.
        for (int r = int(runs.size()) - 1, back = 0; r >= 0 && back < kMaxRunsBack; --r, ++back) {
            const PieceRun& run = runs[size_t(r)];
            // The state is tested before any overlap, since a piece added at the end of a run is
            // still drawn after all the run's own pieces.
            if (run.state.SameState(b)) {
                join = r;
                break;
            }
            bool blocked = false;
            if (MayShareAPixel(run.box, false, piece.box, false))
                for (int q = run.first; q >= 0 && !blocked; q = pieces[size_t(q)].next) {
                    blocked = MayShareAPixel(pieces[size_t(q)].box, pieces[size_t(q)].rect, piece.box, piece.rect);
                    ++tests;
                }
            // Giving up is harmless to the picture: the piece opens a new run at the end, which
            // keeps its order and costs one more draw.
            if (blocked || tests > kMaxTests) break;
        }
        if (join < 0) {
            PieceRun run;
            run.state = b;
            run.box = piece.box;
            run.first = run.last = int(p);
            runs.push_back(run);
        } else {
            PieceRun& run = runs[size_t(join)];
            pieces[size_t(run.last)].next = int(p);
            run.last = int(p);
            run.box = glm::vec4(glm::min(glm::vec2(run.box), glm::vec2(piece.box)),
                                glm::max(glm::vec2(run.box.z, run.box.w), glm::vec2(piece.box.z, piece.box.w)));
        }
    }
    out.Clear();
    for (const PieceRun& run : runs)
        for (int q = run.first; q >= 0; q = pieces[size_t(q)].next) {
            const Piece& piece = pieces[size_t(q)];
            out.Add(&overlayLists_[piece.list].vertices[piece.first], piece.count, run.state.texture,
                    run.state.alphaTexture, run.state);
        }
    return hidden;
}

void GlRenderer::ForgetUnusedLabels() {
    // A label off screen for a second gives its picture back.
    for (auto it = labels_.begin(); it != labels_.end();)
        if (framesDrawn_ - it->second.lastFrame > 60) {
            // The entry holds the sole record of where its picture lies, so the place is given
            // back before the entry is erased; otherwise the page would count the picture for good
            // and never become empty.
            FreeLabelPicture(it->second);
            it = labels_.erase(it);
        } else {
            ++it;
        }
}

void GlRenderer::BuildText(const UiNode& node, Text& text, float ppu, const glm::mat4& toWorld, float alpha,
                           bool screen, const SpriteBatch& state, SpriteList& out) {
    const Rect& r = node.localRect;
    // The focused fields are gathered once a frame, by the first text built, so that the other
    // texts need not go through every Selectable again.
    if (focusedFieldsFrame_ != framesDrawn_) {
        focusedFieldsFrame_ = framesDrawn_;
        focusedFields_.clear();
        for (Selectable* s : ComponentRegistry<Selectable>::All())
            if (auto* field = dynamic_cast<InputField*>(s); field && field->isFocused() && field->textComponent)
                focusedFields_.push_back({field->textComponent.get(), field});
    }
    const InputField* field = nullptr;
    for (const auto& [shown, f] : focusedFields_)
        if (shown == &text) {
            field = f;
            break;
        }
    // The caret shows for the first 0.53 of every 1.06 seconds: 1.5 seconds after the start is
    // 0.44 into a turn and shown, 0.8 is hidden.
    const bool caret = field && std::fmod(Time::unscaledTime() - field->caretBlinkStart(), 1.06f) <= 0.53f;

    // A screen label drawn from the same as last frame (words, shape,
    // colours, rect, place, mask, glyph atlas) is its picture's quad again
    // (but for the caret, which needs the layout).
    LabelPicture::Source source;
    // World canvases go without pictures, as these need glyphs on whole screen pixels.
    const bool pictured = screen && interfaceShortcuts;
    if (pictured) {
        source.slot = text.handleSlot();
        source.generation = text.handleGeneration();
        source.content = text.contentVersion();
        source.color = text.color;
        source.tint = text.transitionTint;
        source.rect = r;
        source.pixelsPerUnit = ppu;
        source.alpha = alpha;
        source.toWorld = toWorld;
        source.state = state;
        source.atlasGeneration = glyphs_.generation();
        if (auto found = labels_.find(&text);
            !caret && found != labels_.end() && found->second.drawn && found->second.page >= 0 &&
            found->second.drawnFrom == source) {
            LabelPicture& kept = found->second;
            // Marks the label as seen, so ForgetUnusedLabels does not take away a picture that is
            // still drawn.
            kept.lastFrame = framesDrawn_;
            AddLabelBands(kept, state, out);
            return;
        }
    }

    // Text is laid out at its size in real pixels: a font size of 24 at a ppu of 1.5 gives 36. The
    // rect is scaled by the same ppu, and AddTextGlyphs divides by it again.
    const int pixelSize = std::clamp(int(std::lround(float(text.ResolvedFontSize()) * ppu)), 1, 512);
    const auto layout = LayoutText(text.runs(), text.style(pixelSize), r.size() * ppu);
    if (pictured) {
        labelGlyphs_.Clear();
        AddTextGlyphs(layout.glyphs, pixelSize, ppu, r.min(), toWorld, alpha, text.transitionTint, state,
                      labelGlyphs_);
        const bool drawn = AddLabelPicture(text, state, out);
        if (!drawn)
            for (const SpriteBatch& b : labelGlyphs_.batches)
                out.Add(&labelGlyphs_.vertices[b.first], b.count, b.texture, b.alphaTexture, b);
        // There may be no entry, since AddLabelPicture can return before it makes one, for
        // instance when the label has no glyphs.
        if (auto found = labels_.find(&text); found != labels_.end()) {
            found->second.drawn = drawn;
            // The atlas generation in source was read before the glyphs were fetched. If fetching
            // them changed it, the next frame finds a difference and lays the text out again.
            found->second.drawnFrom = source;
        }
    } else {
        AddTextGlyphs(layout.glyphs, pixelSize, ppu, r.min(), toWorld, alpha, text.transitionTint, state, out);
    }
    if (!caret) return;

    // A blinking caret after the text of a focused input field.
    const float ascent = Fonts::Ascent(false, pixelSize), line = Fonts::LineHeight(false, pixelSize);
    glm::vec2 pen;
    if (!layout.glyphs.empty()) {
        const auto& last = layout.glyphs.back();
        pen = {last.pen.x + last.advance, last.pen.y};
    } else {
        // An empty field has no last glyph, so the pen comes from the alignment: the remainder by
        // 3 is the column from the left, the quotient the row from the top. Value 4 in a rect 200
        // pixels wide puts the pen at 100, on the baseline of a line centred in the height.
        const int a = int(text.alignment);
        pen = {r.width * ppu * float(a % 3) * 0.5f,
               r.height * ppu - (r.height * ppu - line) * float(a / 3) * 0.5f - ascent};
    }
    const glm::vec2 lo = r.min() + glm::vec2(pen.x, pen.y + ascent - line) / ppu;
    // A twelfth of the font size wide, but at least 2 pixels: 3 at size 36.
    const glm::vec2 hi = r.min() + glm::vec2(pen.x + std::max(2.f, pixelSize / 12.f), pen.y + ascent) / ppu;
    glm::vec4 color = text.color * text.transitionTint;
    color.a *= alpha;
    AddRect(out, Mapper{toWorld}, lo, hi, {0, 0, 1, 1}, color, whiteTexture_, state);
}

// Adds the canvas's graphics to out in the order WalkCanvas visits them, which is their drawing
// order. ppu is used by text alone. For a screen canvas the matrix must lead to target pixels,
// because masks become scissor rectangles straight from its result.
void GlRenderer::BuildCanvas(Canvas& canvas, float ppu, const glm::ivec2& targetSize, SpriteList& out) {
    const glm::mat4 canvasToWorld = canvas.canvasToWorldMatrix();
    const bool screen = !canvas.isWorldSpace();
    WalkCanvas(canvas, [&](const UiNode& n) {
        if (!n.graphic || !n.rect || n.alpha <= 0.f) return;
        Graphic& g = *n.graphic;
        SpriteBatch state;
        if (n.clipped && screen) {
            const glm::vec2 a = glm::vec2(canvasToWorld * glm::vec4(n.clip.min(), 0, 1));
            const glm::vec2 b = glm::vec2(canvasToWorld * glm::vec4(n.clip.max(), 0, 1));
            // Rounded outwards, so a pixel the mask covers in part is kept: 10.3 to 20.6 becomes
            // 10 to 21. Cut to the target, a mask may have nothing left, and then the graphic is
            // skipped.
            glm::ivec2 lo = glm::ivec2(glm::floor(glm::min(a, b))),
                       hi = glm::ivec2(glm::ceil(glm::max(a, b)));
            lo = glm::clamp(lo, glm::ivec2(0), targetSize);
            hi = glm::clamp(hi, glm::ivec2(0), targetSize);
            state.clip = true;
            state.scissor = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
            if (hi.x <= lo.x || hi.y <= lo.y) return;
        }
        const glm::mat4 toWorld = canvasToWorld * n.toCanvas;
        const Mapper P{toWorld};
        const Rect& r = n.localRect;
        glm::vec4 color = g.color * g.transitionTint;
        color.a *= n.alpha;
        if (auto* img = dynamic_cast<Image*>(&g)) {
            const Sprite* s = img->sprite.get();
            const Rect uv = s ? s->uvRect() : Rect(0, 0, 1, 1);
            const Rect box = img->preserveAspect && s ? FitAspect(r, s->rect.size()) : r;
            const auto pieceState = [&](GLuint tex) { return PieceState(state, tex, color); };
            // A sliced image without a sprite or a border has nothing to cut and falls through to
            // the plain quad at the end.
            if (img->type == ImageType::Sliced && s && s->border != glm::vec4(0.f)) {
                const bool alongAxes = screen && toWorld[0][1] == 0.f && toWorld[1][0] == 0.f;
                AddSliced(
                    out, P, box, *s, color, [&](const Rect& part) { return PieceTexture(s, part); }, pieceState,
                    whiteTexture_, alongAxes);
            } else if (img->type == ImageType::Filled) {
                const float f = img->fillAmount();
                if (img->fillMethod == FillMethod::Radial360) {
                    const GLuint tex = PieceTexture(s, uv);
                    AddRadial(out, P, box, uv, f, img->fillOrigin, img->fillClockwise, color, tex, pieceState(tex));
                } else if (f > 0.f) {
                    const int axis = img->fillMethod == FillMethod::Horizontal ? 0 : 1;
                    glm::vec2 a = box.min(), b = box.max();
                    if (img->fillOrigin == 0)
                        b[axis] = a[axis] + box.size()[axis] * f;
                    else
                        a[axis] = b[axis] - box.size()[axis] * f;
                    // The picture is cropped with the bar, not squeezed into it. A quarter of a
                    // box 200 wide, filled from the far end, covers 150 to 200 and shows 0.75 to 1
                    // of the sprite's width.
                    const Rect part = UvFor(uv, box, a, b);
                    const GLuint tex = PieceTexture(s, part);
                    AddRect(out, P, a, b, part, color, tex, pieceState(tex));
                }
            } else {
                const GLuint tex = PieceTexture(s, uv);
                AddRect(out, P, box.min(), box.max(), uv, color, tex, pieceState(tex));
            }
        } else if (auto* raw = dynamic_cast<RawImage*>(&g)) {
            GLuint tex = 0;
            if (raw->renderTexture)
                tex = TargetFor(*raw->renderTexture)->color;
            else if (auto t = raw->currentTexture())
                tex = TextureFor(*t);
            else
                tex = whiteTexture_;
            AddRect(out, P, r.min(), r.max(), raw->uvRect, color, tex, PieceState(state, tex, color));
        } else if (auto* text = dynamic_cast<Text*>(&g)) {
            BuildText(n, *text, ppu, toWorld, n.alpha, screen, state, out);
        }
    });
}

void GlRenderer::DrawMarkers(SpriteList& out, const GlTarget& target) {
    Camera* cam = Camera::main();
    if (!cam || cam->targetTexture) return;
    const glm::vec2 size(float(target.width), float(target.height));
    // Marker sizes are meant for a target 1080 pixels high; at 720 they shrink to two thirds.
    const float k = size.y / 1080.f;
    SpriteBatch state;
    const Mapper identity{glm::mat4(1.f)};
    std::vector<Rect>& keepOut = keepOutScratch_;
    MarkerKeepOut::ShownRects(size, keepOut);
    for (const WaypointMarker* m : ComponentRegistry<WaypointMarker>::All()) {
        if (!m->isActiveAndEnabled() || !m->shown || m->CarriedBy(cam->transform())) continue;
        const glm::vec3 point = m->worldPoint();
        const float s = m->iconSize * k;
        std::string label = m->label;
        if (m->showDistance) {
            const float distance = glm::distance(cam->transform().position(), point);
            // The distance gets a line of its own under the label, rounded to whole metres, or
            // stands alone when there is no label.
            label += (label.empty() ? "" : "\n") + std::to_string(int(std::lround(distance))) + " m";
        }
        const int px = std::max(int(std::lround(26.f * k)), 8);
        TextStyle style;
        style.pixelSize = px;
        style.alignment = TextAnchor::UpperCenter;
        style.wrap = false;
        const glm::vec2 box(400.f * k, 120.f * k);
        TextLayoutResult layout;
        if (!label.empty()) layout = LayoutText(ParseRichText(label), style, box);
        // The icon with its label hanging under it, and a little air around both.
        const float gap = 8.f * k;
        const float halfWidth = std::max(s * 0.5f, layout.extent.x * 0.5f) + gap;
        const float below = s * 0.5f + (label.empty() ? 0.f : 4.f * k + layout.extent.y) + gap;
        // Relative to the marker's position, with y upwards. At k 1 an icon of 40 over a label of
        // 100 by 30 gives a half width of 58 and 62 below the centre, so the footprint is 116 by
        // 90.
        const Rect footprint(-halfWidth, -below, 2.f * halfWidth, below + s * 0.5f + gap);
        const MarkerPlacement p = WaypointMarker::PlaceInTurn(*cam, point, size, m->edgeMargin * k, keepOut, footprint);
        const Sprite* icon = m->icon ? m->icon.get() : Sprite::Builtin(BuiltinSprite::Circle).get();
        AddRect(out, identity, p.position - s * 0.5f, p.position + s * 0.5f, icon->uvRect(), m->iconColor,
                SpriteTexture(icon), state);
        if (!p.onScreen) {
            // The arrow picture points up; turn it towards the target, next to the icon.
            const glm::vec2 dir(std::cos(p.arrowAngle), std::sin(p.arrowAngle));
            // For an icon of 40 the arrow's centre is 31.2 out and the arrow 20 long, so it begins
            // at 21.2, just past the icon's half size of 20.
            const glm::vec2 centre = p.position + dir * (s * 0.78f);
            const glm::mat4 turn = glm::rotate(glm::translate(glm::mat4(1.f), glm::vec3(centre, 0.f)),
                                               p.arrowAngle - kPi / 2.f, glm::vec3(0, 0, 1));
            const Sprite* arrow = Sprite::Builtin(BuiltinSprite::Arrow).get();
            const float a = s * 0.5f;
            AddRect(out, Mapper{turn}, {-a * 0.5f, -a * 0.5f}, {a * 0.5f, a * 0.5f}, arrow->uvRect(),
                    m->iconColor, SpriteTexture(arrow), state);
        }
        if (label.empty()) continue;
        // Keep the label on screen when the icon hugs an edge.
        const float half = layout.extent.x * 0.5f + 4.f * k;
        // The upper limit is never let below the lower one, which std::clamp requires; a label
        // wider than the screen would otherwise break that.
        const float cx = std::clamp(p.position.x, half, std::max(half, size.x - half));
        const glm::vec2 origin(cx - box.x * 0.5f, p.position.y - s * 0.5f - 4.f * k - box.y);
        // The layout is already in target pixels, hence a ppu of 1 and no transform.
        AddTextGlyphs(layout.glyphs, px, 1.f, origin, glm::mat4(1.f), 1.f, glm::vec4(1.f), state, out);
    }
}

void GlRenderer::DrawOverlay(GlTarget& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    const glm::mat4 ortho = glm::ortho(0.f, float(target.width), 0.f, float(target.height), -1.f, 1.f);
    // Done before any list is built, so no quad of this frame points at a place that is given
    // away. Labels still on screen are packed anew while their canvases are built.
    if (repackLabelPages_) {
        repackLabelPages_ = false;
        for (auto& [text, picture] : labels_) FreeLabelPicture(picture);
    }
    // The markers' list first (beneath every canvas), then the canvases'.
    if (overlayLists_.empty()) overlayLists_.emplace_back();
    overlayLists_[0].Clear();
    DrawMarkers(overlayLists_[0], target);
    size_t lists = 1;
    for (Canvas* c : ActiveRootCanvases()) {
        if (c->isWorldSpace()) continue;
        if (overlayLists_.size() <= lists) overlayLists_.emplace_back();
        // The reference is taken after the vector has grown, since emplace_back may move the
        // lists. They are cleared and reused from frame to frame, which saves allocating them
        // again.
        SpriteList& list = overlayLists_[lists++];
        list.Clear();
        BuildCanvas(*c, c->scaleFactor(), {target.width, target.height}, list);
    }
    if (interfaceShortcuts) {
        interfacePiecesHidden_ = ArrangeOverlay(lists, overlayArranged_);
        DrawSprites(overlayArranged_, ortho, false);
    } else {
        interfacePiecesHidden_ = 0;
        for (size_t i = 0; i < lists; ++i) DrawSprites(overlayLists_[i], ortho, false);
    }
    // Comes after the drawing, because giving back a label with its own page deletes a texture
    // that quads may refer to.
    ForgetUnusedLabels();
    labelPicturesDrawn_ = labelPictures_;
    labelPictures_ = 0;
}

void GlRenderer::DrawWorldCanvases(Camera& cam, const glm::mat4& viewProj, const GlTarget& target) {
    const glm::vec3 camPos = cam.transform().position();
    const float tanHalf = std::tan(glm::radians(cam.fieldOfView) * 0.5f);
    std::vector<std::pair<float, Canvas*>> canvases;
    for (Canvas* c : ActiveRootCanvases()) {
        if (!c->isWorldSpace()) continue;
        // A canvas is drawn when the camera's mask has its layer's bit: layer 3 tests the value 8.
        if ((cam.cullingMask & (1u << (uint32_t(c->gameObject().layer) & 31u))) == 0) continue;
        canvases.push_back({glm::distance(c->transform().position(), camPos), c});
    }
    // Farthest first by the canvas's origin, so that nearer canvases blend over those behind them.
    std::sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [distance, c] : canvases) {
        // Glyphs are rasterised near the size they appear on screen.
        const float unitsToPixels = c->transform().lossyScale().y * float(target.height) /
                                    (2.f * std::max(distance, 0.05f) * tanHalf);
        SpriteList list;
        // The view is 2 * distance * tanHalf high at the canvas. With a 60 degree view, 1080
        // pixels, a scale of 0.01 and a distance of 5, a canvas unit covers about 1.87 pixels. The
        // limits keep far text from being rasterised too small and near text from asking for huge
        // glyphs.
        BuildCanvas(*c, std::clamp(unitsToPixels, 0.25f, 4.f), {target.width, target.height}, list);
        DrawSprites(list, viewProj, true);
    }
}

}  // namespace engine::detail
