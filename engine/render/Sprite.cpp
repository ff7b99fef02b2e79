/*
 * Builds sprites from textures and draws the built-in pictures in code. Make picks a shape test,
 * Draw samples it into a white texture whose alpha holds the coverage, and Create wraps the
 * result; Builtin keeps one sprite per enum value in a static cache. Shape coordinates run 0..1
 * with y up, because texture row 0 is the bottom one.
 */
#include "engine/render/Sprite.h"

#include <array>
#include <cmath>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, glm::vec2 pivot,
                                       glm::vec4 border) {
    auto s = std::make_shared<Sprite>();
    // Only a width of zero or less selects the whole texture. This must come before the move
    // below, which empties the parameter.
    if (texture && rect.width <= 0) rect = Rect(0, 0, float(texture->width()), float(texture->height()));
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->border = border;
    return s;
}

Rect Sprite::uvRect() const {
    if (!texture) return {0, 0, 1, 1};
    const float w = float(texture->width()), h = float(texture->height());
    // A rect of (16, 0, 32, 32) in a 64 x 64 texture gives (0.25, 0, 0.5, 0.5).
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

namespace {

// White picture whose alpha is the shape's coverage, 4x4 samples per pixel.
// `inside` takes p in 0..1 of the picture.
template <typename Inside>
std::shared_ptr<Texture2D> Draw(int size, const Inside& inside) {
    auto tex = Texture2D::Create(size, size, TextureFormat::RGBA32);
    constexpr int kSub = 4;
    uint8_t* px = tex->data().data();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x, px += 4) {
            int hits = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    // Samples sit at the centres of the sub-cells, at 0.125, 0.375, 0.625 and
                    // 0.875 of the pixel, so they lean to neither side.
                    glm::vec2 p((x + (sx + 0.5f) / kSub) / size, (y + (sy + 0.5f) / kSub) / size);
                    hits += inside(p) ? 1 : 0;
                }
            px[0] = px[1] = px[2] = 255;
            // Integer form of hits * 255 / 16: 8 hits give (4080 + 16) / 32 = 128, 16 hits give
            // 255 and none gives 0.
            px[3] = uint8_t((hits * 255 * 2 + kSub * kSub) / (2 * kSub * kSub));  // rounded
        }
    tex->Apply();
    return tex;
}

// Clamping t makes a point past an end measure to that end, which gives strokes their round caps.
// a and b must differ, or the division is by zero.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
    return glm::length(p - (a + ab * t));
}

// Even-odd rule: a ray from p towards +x flips the flag at each edge it crosses. Horizontal edges
// fail the first comparison, so the division below it does not meet equal y values.
bool InPolygon(glm::vec2 p, const glm::vec2* v, int n) {
    bool in = false;
    for (int i = 0, j = n - 1; i < n; j = i++)
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            in = !in;
    return in;
}

std::shared_ptr<Sprite> Make(BuiltinSprite which) {
    const glm::vec2 c(0.5f);
    std::shared_ptr<Sprite> s;
    switch (which) {
        case BuiltinSprite::White: {
            auto t = Texture2D::Create(4, 4);
            t->Fill(glm::vec4(1.f));
            t->Apply();
            s = Sprite::Create(t);
            break;
        }
        case BuiltinSprite::RoundedRect: {
            // 64 px with a 16 px corner radius; the border keeps corners round when stretched.
            constexpr float r = 16.f / 64.f;
            // The 20 px border leaves 4 px beyond the 16 px curve, so the stretched slices hold
            // only straight edge. The empty rect selects the whole texture.
            s = Sprite::Create(Draw(64,
                                    [&](glm::vec2 p) {
                                        // q is how far p lies outside an inner square of half side
                                        // 0.25, per axis. Negative parts are dropped, so the sides
                                        // stay straight and only corners are measured radially: p
                                        // = (1, 0.5) gives q = (0.25, -0.25) and a length of
                                        // exactly r.
                                        glm::vec2 q = glm::abs(p - c) - glm::vec2(0.5f - r);
                                        return glm::length(glm::max(q, 0.f)) <= r;
                                    }),
                               {}, c, glm::vec4(20.f));
            break;
        }
        case BuiltinSprite::Circle:
            s = Sprite::Create(Draw(128, [&](glm::vec2 p) { return glm::length(p - c) <= 0.5f; }));
            break;
        case BuiltinSprite::Crosshair:
            s = Sprite::Create(Draw(64, [&](glm::vec2 p) {
                float d = glm::length(p - c);
                return d <= 0.09f || (d >= 0.36f && d <= 0.46f);
            }));
            break;
        case BuiltinSprite::Arrow:
            s = Sprite::Create(Draw(64, [&](glm::vec2 p) {
                static const glm::vec2 head[] = {{0.5f, 0.95f}, {0.1f, 0.5f}, {0.9f, 0.5f}};
                // The stem ends at 0.55, above the head's base at 0.5, so the two overlap without
                // a gap.
                bool stem = p.x >= 0.36f && p.x <= 0.64f && p.y >= 0.08f && p.y <= 0.55f;
                return stem || InPolygon(p, head, 3);
            }));
            break;
        case BuiltinSprite::Tick:
            s = Sprite::Create(Draw(64, [&](glm::vec2 p) {
                return SegmentDistance(p, {0.15f, 0.5f}, {0.4f, 0.22f}) <= 0.08f ||
                       SegmentDistance(p, {0.4f, 0.22f}, {0.87f, 0.8f}) <= 0.08f;
            }));
            break;
        case BuiltinSprite::Star: {
            std::array<glm::vec2, 10> v;
            for (int i = 0; i < 10; ++i) {
                // Starts at 90 degrees and steps by 36, with tips at radius 0.48 and notches at
                // 0.2 in turn; vertex 0 is the top tip at (0.5, 0.98).
                float a = 3.14159265f / 2.f + i * 3.14159265f / 5.f;
                float rad = (i % 2 == 0) ? 0.48f : 0.2f;
                v[i] = c + rad * glm::vec2(std::cos(a), std::sin(a));
            }
            s = Sprite::Create(Draw(64, [&](glm::vec2 p) { return InPolygon(p, v.data(), 10); }));
            break;
        }
        case BuiltinSprite::JoystickRing:
            s = Sprite::Create(Draw(128, [&](glm::vec2 p) {
                float d = glm::length(p - c);
                return d >= 0.44f && d <= 0.5f;
            }));
            break;
        case BuiltinSprite::Hand:
            s = Sprite::Create(Draw(64, [&](glm::vec2 p) {
                // Palm, four fingers and a thumb as rounded strokes.
                if (SegmentDistance(p, {0.48f, 0.25f}, {0.48f, 0.42f}) <= 0.2f) return true;
                const float xs[] = {0.3f, 0.43f, 0.56f, 0.69f};
                const float tops[] = {0.75f, 0.85f, 0.83f, 0.72f};
                // Starting at y 0.45 makes the fingers overlap the palm, which reaches up to 0.62
                // at its middle.
                for (int i = 0; i < 4; ++i)
                    if (SegmentDistance(p, {xs[i], 0.45f}, {xs[i], tops[i]}) <= 0.055f) return true;
                return SegmentDistance(p, {0.3f, 0.3f}, {0.13f, 0.5f}) <= 0.06f;
            }));
            break;
        case BuiltinSprite::SoftDot: {
            // Particles without a texture work this curve out per pixel
            // (the sprite shader's SOFT_DOT build): keep the two in step.
            auto t = Texture2D::Create(32, 32);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    float d = glm::length(glm::vec2((x + 0.5f) / 32.f, (y + 0.5f) / 32.f) - c) * 2.f;
                    float a = glm::clamp(1.f - d, 0.f, 1.f);
                    // Smoothstep, flat at both ends so that neither the centre nor the rim shows a
                    // crease: halfway out a = 0.5 and alpha = 0.25 * 2 = 0.5.
                    t->SetPixel(x, y, {1.f, 1.f, 1.f, a * a * (3.f - 2.f * a)});
                }
            t->Apply();
            s = Sprite::Create(t);
            break;
        }
    }
    return s;
}

}  // namespace

const std::shared_ptr<Sprite>& Sprite::Builtin(BuiltinSprite which) {
    // The size must match the number of BuiltinSprite values, since the enum value is the index.
    // Static storage keeps the returned reference valid.
    static std::array<std::shared_ptr<Sprite>, 10> cache;
    auto& slot = cache[size_t(which)];
    if (!slot) slot = Make(which);
    return slot;
}

}  // namespace engine
