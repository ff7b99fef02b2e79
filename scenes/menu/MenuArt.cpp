/*
 * Paints the menu's pictures from simple shapes at run time and hands them out as sprites by name.
 * Picture looks in its cache first; on a miss it finds the drawing function in the table from
 * Drawings, runs it on a Painter over a fresh texture, and stores the sprite. Painter's public
 * shapes all end in Shape, which turns a signed distance into pixel coverage and blends it over
 * what is there. Later shapes therefore cover earlier ones, and the order of calls inside a
 * drawing is part of the picture. Positions and sizes are fractions of the texture's side, so one
 * drawing works at either size.
 */
#include "scenes/menu/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "scenes/characters/CharacterLook.h"

namespace scenes::menu {

using glm::vec2;
using glm::vec4;

namespace {

// Side in pixels of the usual picture; one pixel is then 1/128, about 0.0078 in drawing
// coordinates, so details much thinner than that fade out.
constexpr int kSize = 128;
constexpr int kLargeSize = 256;  // pictures shown large (the main menu's airliner)

// Takes the colour as 0xRRGGBB and the opacity separately; bits above the lowest 24 are masked
// away, so alpha cannot be packed into rgb. Hex(0xff8a8a, 0.6f) gives about (1, 0.541, 0.541,
// 0.6).
vec4 Hex(unsigned rgb, float a = 1.f) {
    return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
}

// Paints anti-aliased shapes into a square texture; coordinates are 0..1
// with y up. Each shape is a signed distance, so edges come out smooth.
class Painter {
public:
    // Clears the texture to transparent, so anything already in it is lost. Only the width is read
    // and it serves both axes, so the texture has to be square.
    explicit Painter(engine::Texture2D& t) : tex_(t), n_(t.width()) { tex_.Fill({0, 0, 0, 0}); }

    // Negative distance means inside, zero the outline, positive outside; the other shapes keep
    // the same sign rule because Shape relies on it.
    void Circle(vec2 c, float r, vec4 col) {
        Shape({c - r, c + r}, col, [=](vec2 p) { return glm::length(p - c) - r; });
    }
    // Measures in a space where the ellipse is a unit circle, then scales back by the shorter
    // radius. The outline is exact but distances beside it are approximate: with radii 0.25 and
    // 0.22, a point 0.01 beyond the long end reads 0.0088. Both radii must be above zero because
    // they divide.
    void Ellipse(vec2 c, vec2 r, vec4 col) {
        Shape({c - r, c + r}, col,
              [=](vec2 p) { return (glm::length((p - c) / r) - 1.f) * std::min(r.x, r.y); });
    }
    // w is the full width of the band, centred on radius r: r 0.08 with w 0.035 covers 0.0625 to
    // 0.0975 from the centre.
    void Ring(vec2 c, float r, float w, vec4 col) {
        Shape({c - r - w, c + r + w}, col,
              [=](vec2 p) { return std::abs(glm::length(p - c) - r) - w * 0.5f; });
    }
    // A box centred on c with half size h, corner radius rad, turned by deg.
    void Box(vec2 c, vec2 h, vec4 col, float rad = 0.f, float deg = 0.f) {
        const float a = glm::radians(deg), cs = std::cos(a), sn = std::sin(a);
        // Half the diagonal reaches the corners at any angle, so the same bounds hold however the
        // box is turned.
        const float ext = glm::length(h);
        Shape({c - ext, c + ext}, col, [=](vec2 p) {
            vec2 d = p - c;
            // Turns the sample point back by deg instead of turning the box, which makes a
            // positive deg counter-clockwise with y up.
            d = {cs * d.x + sn * d.y, -sn * d.x + cs * d.y};
            // Shrinks the box by rad here and grows it again by the final subtraction, so corners
            // become round while the outer size stays h. Keep rad no larger than the shorter half
            // side; when equal, the ends become half circles, as on the toggles with 0.24 and
            // 0.24.
            vec2 q = glm::abs(d) - h + rad;
            return glm::length(glm::max(q, vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - rad;
        });
    }
    // A stroke with round caps: r is half the thickness, and the caps reach r beyond a and b. The
    // clamp picks the nearest point on the segment. The two ends must differ, since a zero length
    // would divide zero by zero.
    void Line(vec2 a, vec2 b, float r, vec4 col) {
        Shape({glm::min(a, b) - r, glm::max(a, b) + r}, col, [=](vec2 p) {
            vec2 pa = p - a, ba = b - a;
            float t = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
            return glm::length(pa - ba * t) - r;
        });
    }
    // Accepts concave outlines in either winding and closes the last point to the first. It needs
    // at least three points, with no neighbour repeated, because the squared edge length is a
    // divisor.
    void Poly(std::vector<vec2> pts, vec4 col) {
        vec2 mn(1e9f), mx(-1e9f);
        for (auto p : pts) mn = glm::min(mn, p), mx = glm::max(mx, p);
        Shape({mn, mx}, col, [pts](vec2 p) {
            // Holds the smallest squared distance to the outline so far; the square root is taken
            // once, after the last edge.
            float d = glm::dot(p - pts[0], p - pts[0]);
            float s = 1.f;
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i, ++i) {
                vec2 e = pts[j] - pts[i], w = p - pts[i];
                vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
                d = std::min(d, glm::dot(b, b));
                // Counts crossings of a horizontal ray from p: the sign flips when all three tests
                // agree, so an odd number of flips means inside. One height test includes its end
                // and the other does not, so a corner shared by two edges is not counted twice.
                bool c1 = p.y >= pts[i].y, c2 = p.y<pts[j].y, c3 = e.x * w.y> e.y * w.x;
                if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
            return s * std::sqrt(d);
        });
    }
    // Erases what is under a circle (crescents, bites).
    void CutCircle(vec2 c, float r) {
        // The flag switches Shape from blending to erasing, and must be reset or later shapes
        // would erase too. Only the alpha of the colour passed to Circle matters here. The cut
        // goes through everything painted so far, so whatever must survive it is drawn afterwards.
        cut_ = true;
        Circle(c, r, {0, 0, 0, 1});
        cut_ = false;
    }

    // A round face with eyes, cheeks and a smile (or a frown).
    void Face(vec2 c, float r, vec4 skin, bool frown = false) {
        // All parts scale with r, and the head comes first so the features land on top. At r 0.3
        // the eyes sit 0.096 either side of the centre with radius 0.06.
        Circle(c, r, skin);
        Eyes(c + vec2(0, r * 0.15f), r * 0.32f, r * 0.2f);
        Circle(c + vec2(-r * 0.55f, -r * 0.15f), r * 0.12f, Hex(0xff8a8a, 0.6f));
        Circle(c + vec2(r * 0.55f, -r * 0.15f), r * 0.12f, Hex(0xff8a8a, 0.6f));
        Mouth(c + vec2(0, -r * 0.35f), r * 0.32f, skin, frown);
    }
    // gap is the distance from c to one eye's centre, so the eyes are twice that apart. The pupil
    // and highlight offsets are not mirrored by s, so both eyes look the same way.
    void Eyes(vec2 c, float gap, float r) {
        for (float s : {-1.f, 1.f}) {
            Circle(c + vec2(s * gap, 0), r, Hex(0xffffff));
            Circle(c + vec2(s * gap + r * 0.15f, -r * 0.1f), r * 0.55f, Hex(0x1a1a22));
            Circle(c + vec2(s * gap + r * 0.3f, r * 0.15f), r * 0.18f, Hex(0xffffff));
        }
    }
    // Paints a dark ellipse and hides part of it under a skin-coloured one, leaving a crescent.
    // With w 0.1 and a smile, the mouth spans -0.055 to 0.055 and the cover -0.02 to 0.08, so the
    // dark strip left in the middle runs from -0.055 to -0.02. A frown shifts the cover down
    // instead. skin must be opaque and match the face beneath.
    void Mouth(vec2 c, float w, vec4 skin, bool frown) {
        Ellipse(c, {w, w * 0.55f}, Hex(0x7a2230));
        Ellipse(c + vec2(0, frown ? -w * 0.3f : w * 0.3f), {w * 1.05f, w * 0.5f}, skin);
    }
    // The ears are centred almost on the rim of the head, which is drawn after them and hides
    // their inner halves. The face patches follow, then the features that rest on them.
    void Monkey(vec4 fur, vec4 face) {
        for (float s : {-1.f, 1.f}) {
            Circle({0.5f + s * 0.34f, 0.55f}, 0.13f, fur);
            Circle({0.5f + s * 0.34f, 0.55f}, 0.075f, face);
        }
        Circle({0.5f, 0.5f}, 0.34f, fur);
        Ellipse({0.5f, 0.42f}, {0.25f, 0.22f}, face);
        Ellipse({0.42f, 0.58f}, {0.11f, 0.12f}, face);
        Ellipse({0.58f, 0.58f}, {0.11f, 0.12f}, face);
        Eyes({0.5f, 0.57f}, 0.085f, 0.065f);
        Circle({0.47f, 0.44f}, 0.018f, Hex(0x3a2418));
        Circle({0.53f, 0.44f}, 0.018f, Hex(0x3a2418));
        Mouth({0.5f, 0.35f}, 0.1f, face, false);
    }
    // s scales both offsets and radii about c, so the puffs keep overlapping at any size. A
    // translucent col would show those overlaps as denser patches.
    void Cloud(vec2 c, float s, vec4 col) {
        Circle(c + vec2(-0.16f, -0.02f) * s, 0.13f * s, col);
        Circle(c + vec2(0.0f, 0.06f) * s, 0.18f * s, col);
        Circle(c + vec2(0.17f, -0.01f) * s, 0.14f * s, col);
        Box(c + vec2(0, -0.07f) * s, vec2(0.3f, 0.07f) * s, col, 0.07f * s);
    }
    // The handle's centre lies on the top edge of the case, so the case drawn over it hides the
    // lower half. The straps are translucent black and so darken whatever colour col is.
    void Suitcase(vec2 c, vec4 col) {
        Ring(c + vec2(0, 0.22f), 0.08f, 0.035f, Hex(0x3b2a20));
        Box(c, {0.3f, 0.22f}, col, 0.05f);
        Box(c + vec2(-0.15f, 0), {0.025f, 0.22f}, Hex(0x000000, 0.25f));
        Box(c + vec2(0.15f, 0), {0.025f, 0.22f}, Hex(0x000000, 0.25f));
    }
    // Side view of an airliner, nose to the right.
    void Airliner(vec4 body, vec4 tail, bool hump, float len = 0.42f) {
        // len is half the nominal length and moves the tail, fuselage ends and cockpit, while the
        // wing and engine stay at fixed places. The tail is drawn first so that the fuselage
        // covers its root.
        Poly({{0.5f - len + 0.04f, 0.5f},
              {0.5f - len - 0.04f, 0.78f},
              {0.5f - len + 0.12f, 0.78f},
              {0.5f - len + 0.26f, 0.52f}},
             tail);
        // The caps add 0.085 at both ends: with len 0.44 the line runs from 0.11 to 0.88 and the
        // fuselage from 0.025 to 0.965.
        Line({0.5f - len + 0.05f, 0.47f}, {0.5f + len - 0.06f, 0.47f}, 0.085f, body);
        if (hump) Ellipse({0.5f + len * 0.45f, 0.54f}, {0.18f, 0.08f}, body);
        Poly({{0.42f, 0.45f}, {0.6f, 0.45f}, {0.38f, 0.26f}, {0.3f, 0.26f}}, Hex(0x8c98a8));
        Ellipse({0.44f, 0.33f}, {0.07f, 0.035f}, Hex(0x5d6675));
        for (int i = 0; i < 9; ++i) Circle({0.5f - len + 0.2f + i * 0.065f, 0.5f}, 0.016f, Hex(0x2f5d8a));
        Ellipse({0.5f + len - 0.03f, 0.51f}, {0.035f, 0.03f}, Hex(0x2f5d8a));
    }

private:
    // Box around a shape in drawing coordinates; it may reach outside 0..1, since Shape clips it.
    struct Bounds {
        vec2 mn, mx;
    };
    // Visits only the pixels near the shape. b has to enclose the whole shape, as anything beyond
    // it by more than the small margin is cut off straight.
    template <typename Sdf>
    void Shape(Bounds b, vec4 col, Sdf sdf) {
        // Bounds in this texture's own pixels: the large pictures are not kSize wide.
        const int x0 = std::max(0, int(b.mn.x * n_) - 2), x1 = std::min(n_ - 1, int(b.mx.x * n_) + 2);
        // The two extra pixels leave room for the soft edge and for rounding, and the clamp keeps
        // shapes that hang over the border within the texture.
        const int y0 = std::max(0, int(b.mn.y * n_) - 2), y1 = std::min(n_ - 1, int(b.mx.y * n_) + 2);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Samples at the pixel's centre, hence the half; row 0 holds the smallest y.
                const vec2 p{(x + 0.5f) / n_, (y + 0.5f) / n_};
                // Multiplying by n_ turns the distance into pixels, so the edge fades over one
                // pixel at any texture size. On the outline coverage is 0.5; at 128 pixels a point
                // 0.002 outside is 0.256 pixels away and gets 0.244.
                const float cover = std::clamp(0.5f - sdf(p) * n_, 0.f, 1.f) * col.a;
                if (cover <= 0.f) continue;
                vec4 d = tex_.GetPixel(x, y);
                if (cut_) {
                    // Erasing lowers only the alpha, in proportion to coverage, so the rim of a
                    // cut is as smooth as that of a shape.
                    d.a *= 1.f - cover;
                } else {
                    // Ordinary "over" blending with colour stored unmultiplied by alpha, which is
                    // why the sum is divided by the new alpha. Half coverage on an empty pixel
                    // gives alpha 0.5 with the full colour, so edges get no dark fringe. The lower
                    // limit keeps a tiny alpha from blowing up the division.
                    const float a = cover + d.a * (1.f - cover);
                    vec3 rgb = (vec3(col) * cover + vec3(d) * d.a * (1.f - cover)) / std::max(a, 1e-4f);
                    d = vec4(rgb, a);
                }
                tex_.SetPixel(x, y, d);
            }
    }
    using vec3 = glm::vec3;
    // Borrowed, not owned: the texture has to outlive the painter.
    engine::Texture2D& tex_;
    int n_;
    // True only while CutCircle is running.
    bool cut_ = false;
};

// The rays run from 1.3 to 1.75 radii plus a cap of 0.12, so the sun reaches 1.87 r from c. Allow
// for that when placing it: r 0.22 needs about 0.41 of space.
void Sun(Painter& p, vec2 c, float r) {
    for (int i = 0; i < 8; ++i) {
        const float a = i * 3.14159f / 4.f;
        const vec2 d{std::cos(a), std::sin(a)};
        p.Line(c + d * (r * 1.3f), c + d * (r * 1.75f), r * 0.12f, Hex(0xffb300));
    }
    p.Circle(c, r, Hex(0xffc83a));
    p.Circle(c + vec2(-r * 0.25f, r * 0.25f), r * 0.35f, Hex(0xffe27a));
}

// c is the centre of the round part and the tip is 0.08 above it. The triangle's base is nearly as
// wide as the circle at that height, so the sides join without a step.
void Drop(Painter& p, vec2 c) {
    p.Circle(c, 0.035f, Hex(0x3d8bff));
    p.Poly({{c.x - 0.033f, c.y + 0.01f}, {c.x + 0.033f, c.y + 0.01f}, {c.x, c.y + 0.08f}}, Hex(0x3d8bff));
}

// The backing is 0.01 wider and 0.02 taller per side than the 0.42 by 0.29 that the bodies fill,
// so it shows as a rim. It must be painted before the body.
void Flag(Painter& p, std::function<void(Painter&)> body) {
    p.Box({0.5f, 0.5f}, {0.43f, 0.31f}, Hex(0x1a1a22, 0.35f), 0.04f);  // soft shadow
    body(p);
}

// Vertical or horizontal tricolours.
void Tricolour(Painter& p, vec4 a, vec4 b, vec4 c, bool vertical) {
    // The three bands together fill the same area as a plain flag box: upright ones step 0.28 at
    // half width 0.14, from 0.08 to 0.92. Level ones step 0.193 at half height 0.097, so
    // neighbours overlap by 0.001. Colour a is on the left or at the top.
    const vec2 h = vertical ? vec2(0.14f, 0.29f) : vec2(0.42f, 0.097f);
    for (int i = 0; i < 3; ++i) {
        const vec2 centre = vertical ? vec2(0.22f + i * 0.28f, 0.5f) : vec2(0.5f, 0.693f - i * 0.193f);
        p.Box(centre, h, i == 0 ? a : i == 1 ? b : c);
    }
}

using DrawFn = std::function<void(Painter&)>;

// The keys are the names Picture accepts. The table is built once, on the first call, and holds
// functions only; nothing is painted until a picture is asked for. The transparent comparison
// allows a lookup by string_view without making a string.
const std::map<std::string, DrawFn, std::less<>>& Drawings() {
    static const std::map<std::string, DrawFn, std::less<>> table = [] {
        std::map<std::string, DrawFn, std::less<>> t;
        // Avatars: different faces, hair and hats.
        t["avatarMonkey"] = [](Painter& p) { p.Monkey(Hex(0x8b5a2b), Hex(0xf2d2a9)); };
        t["avatarGirl"] = [](Painter& p) {
            // Hair goes behind the face, and the fringe and bow after it, so they lie over the
            // forehead.
            p.Circle({0.5f, 0.55f}, 0.38f, Hex(0x5a3215));
            p.Circle({0.16f, 0.4f}, 0.12f, Hex(0x5a3215));
            p.Circle({0.84f, 0.4f}, 0.12f, Hex(0x5a3215));
            p.Face({0.5f, 0.47f}, 0.3f, Hex(0xf6c9a0));
            p.Box({0.5f, 0.74f}, {0.28f, 0.07f}, Hex(0x5a3215), 0.06f);
            p.Circle({0.25f, 0.72f}, 0.06f, Hex(0xff4f9a));
        };
        t["avatarBoy"] = [](Painter& p) {
            p.Circle({0.5f, 0.6f}, 0.31f, Hex(0xe53935));
            p.Face({0.5f, 0.45f}, 0.3f, Hex(0xc98b5a));
            p.Box({0.5f, 0.7f}, {0.32f, 0.05f}, Hex(0xe53935), 0.04f);
            // A negative angle turns clockwise, so the peak dips towards its right end.
            p.Box({0.74f, 0.66f}, {0.14f, 0.035f}, Hex(0xb71c1c), 0.03f, -8.f);
        };
        t["avatarPilot"] = [](Painter& p) {
            p.Face({0.5f, 0.44f}, 0.3f, Hex(0x7b4a2a));
            p.Box({0.5f, 0.74f}, {0.3f, 0.1f}, Hex(0x1f2f5c), 0.06f);
            p.Box({0.5f, 0.63f}, {0.33f, 0.035f}, Hex(0x111111), 0.03f);
            p.Circle({0.5f, 0.76f}, 0.05f, Hex(0xffc83a));
        };
        t["avatarGrandma"] = [](Painter& p) {
            p.Circle({0.5f, 0.8f}, 0.13f, Hex(0xc9c9d1));
            p.Circle({0.5f, 0.55f}, 0.35f, Hex(0xc9c9d1));
            p.Face({0.5f, 0.45f}, 0.29f, Hex(0xf7d7c4));
            p.Ring({0.4f, 0.5f}, 0.08f, 0.02f, Hex(0x6b4b9a));
            p.Ring({0.6f, 0.5f}, 0.08f, 0.02f, Hex(0x6b4b9a));
        };
        t["avatarPunk"] = [](Painter& p) {
            // The points between the spikes make this outline concave, which Poly handles. The
            // face drawn next covers its lower edge.
            p.Poly({{0.34f, 0.68f},
                    {0.4f, 0.95f},
                    {0.46f, 0.72f},
                    {0.5f, 0.98f},
                    {0.56f, 0.72f},
                    {0.62f, 0.95f},
                    {0.67f, 0.68f}},
                   Hex(0x2ecc40));
            p.Face({0.5f, 0.44f}, 0.3f, Hex(0xe0b48a));
            p.Circle({0.21f, 0.42f}, 0.03f, Hex(0xffd000));
        };
        // Flags.
        t["flagJapan"] = [](Painter& p) {
            Flag(p, [](Painter& q) {
                q.Box({0.5f, 0.5f}, {0.42f, 0.29f}, Hex(0xffffff));
                q.Circle({0.5f, 0.5f}, 0.17f, Hex(0xd7192e));
            });
        };
        t["flagFrance"] = [](Painter& p) {
            Flag(p, [](Painter& q) { Tricolour(q, Hex(0x1e3f9e), Hex(0xffffff), Hex(0xe1253a), true); });
        };
        t["flagItaly"] = [](Painter& p) {
            Flag(p, [](Painter& q) { Tricolour(q, Hex(0x0f9950), Hex(0xffffff), Hex(0xd7262f), true); });
        };
        t["flagGermany"] = [](Painter& p) {
            Flag(p, [](Painter& q) { Tricolour(q, Hex(0x111111), Hex(0xdd0000), Hex(0xffce00), false); });
        };
        t["flagBrazil"] = [](Painter& p) {
            Flag(p, [](Painter& q) {
                q.Box({0.5f, 0.5f}, {0.42f, 0.29f}, Hex(0x1b9a3f));
                q.Poly({{0.14f, 0.5f}, {0.5f, 0.75f}, {0.86f, 0.5f}, {0.5f, 0.25f}}, Hex(0xffd21f));
                q.Circle({0.5f, 0.5f}, 0.12f, Hex(0x1f3f8f));
            });
        };
        t["flagSweden"] = [](Painter& p) {
            Flag(p, [](Painter& q) {
                q.Box({0.5f, 0.5f}, {0.42f, 0.29f}, Hex(0x1b64b0));
                q.Box({0.5f, 0.5f}, {0.42f, 0.05f}, Hex(0xffcd00));
                q.Box({0.38f, 0.5f}, {0.05f, 0.29f}, Hex(0xffcd00));
            });
        };
        t["flagUSA"] = [](Painter& p) {
            Flag(p, [](Painter& q) {
                // Stripes step by 0.083 at half height 0.0415, so they touch without gaps. Seven
                // of them start and end with red, since even indices are red.
                for (int i = 0; i < 7; ++i)
                    q.Box({0.5f, 0.749f - i * 0.083f}, {0.42f, 0.0415f},
                          i % 2 ? Hex(0xffffff) : Hex(0xc8102e));
                // Painted over the stripes, covering x 0.08 to 0.48 and y 0.49 to 0.79; the grid
                // of dots below is laid out to fit inside it.
                q.Box({0.28f, 0.64f}, {0.2f, 0.15f}, Hex(0x1f2f6b));
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 4; ++c)
                        q.Circle({0.14f + c * 0.093f, 0.72f - r * 0.08f}, 0.015f, Hex(0xffffff));
            });
        };
        t["flagCanada"] = [](Painter& p) {
            Flag(p, [](Painter& q) {
                q.Box({0.5f, 0.5f}, {0.42f, 0.29f}, Hex(0xffffff));
                q.Box({0.15f, 0.5f}, {0.07f, 0.29f}, Hex(0xe0202a));
                q.Box({0.85f, 0.5f}, {0.07f, 0.29f}, Hex(0xe0202a));
                // The outline is mirrored about x 0.5, so moving one point means moving its
                // partner: 0.64 on the right pairs with 0.36 on the left.
                q.Poly({{0.5f, 0.72f},
                        {0.55f, 0.6f},
                        {0.64f, 0.63f},
                        {0.6f, 0.5f},
                        {0.65f, 0.45f},
                        {0.53f, 0.4f},
                        {0.52f, 0.3f},
                        {0.48f, 0.3f},
                        {0.47f, 0.4f},
                        {0.35f, 0.45f},
                        {0.4f, 0.5f},
                        {0.36f, 0.63f},
                        {0.45f, 0.6f}},
                       Hex(0xe0202a));
            });
        };
        // Monkeys: the faces of the character rig's monkey looks.
        for (size_t i = 0; i < characters::MonkeyLooks().size(); ++i)
            t["monkeyFace" + std::to_string(i)] = [i](Painter& p) {
                // The index is captured by value because the loop is long over when this runs, and
                // the look is read again at drawing time. Names run from monkeyFace0 to one below
                // the number of looks; a higher number falls back to the placeholder.
                const auto& look = characters::MonkeyLooks()[i];
                p.Monkey(look.fur, look.pale);
            };
        // Chapters: one thing of each mission.
        t["chapterSecurity"] = [](Painter& p) {
            p.Box({0.5f, 0.1f}, {0.42f, 0.03f}, Hex(0x6d7380), 0.02f);
            p.Box({0.24f, 0.45f}, {0.07f, 0.34f}, Hex(0x9aa3b2), 0.04f);
            p.Box({0.76f, 0.45f}, {0.07f, 0.34f}, Hex(0x9aa3b2), 0.04f);
            p.Box({0.5f, 0.8f}, {0.33f, 0.07f}, Hex(0x9aa3b2), 0.04f);
            p.Circle({0.5f, 0.8f}, 0.04f, Hex(0x2ecc40));
            p.Suitcase({0.5f, 0.3f}, Hex(0xe67e22));
        };
        t["chapterBoarding"] = [](Painter& p) {
            p.Box({0.32f, 0.5f}, {0.2f, 0.4f}, Hex(0x2f5d8a), 0.05f);
            p.Box({0.32f, 0.55f}, {0.14f, 0.22f}, Hex(0x9bd0ff), 0.03f);
            p.Suitcase({0.66f, 0.3f}, Hex(0x8e44ad));
        };
        t["chapterCabin"] = [](Painter& p) {
            p.Box({0.5f, 0.3f}, {0.4f, 0.06f}, Hex(0x9aa3b2), 0.04f);
            p.Circle({0.38f, 0.42f}, 0.13f, Hex(0xffffff));
            p.Circle({0.38f, 0.44f}, 0.08f, Hex(0xff9f1a));
            p.Ring({0.74f, 0.5f}, 0.05f, 0.025f, Hex(0xffffff));
            p.Box({0.64f, 0.5f}, {0.07f, 0.1f}, Hex(0xffffff), 0.02f);
            p.Box({0.64f, 0.57f}, {0.055f, 0.02f}, Hex(0x8b5a2b));
        };
        t["chapterAngry"] = [](Painter& p) {
            p.Face({0.5f, 0.45f}, 0.33f, Hex(0xff6b5a), true);
            // The opposite angles lower the inner ends of both brows, which makes the scowl.
            p.Box({0.39f, 0.64f}, {0.1f, 0.025f}, Hex(0x3a1010), 0.02f, -20.f);
            p.Box({0.61f, 0.64f}, {0.1f, 0.025f}, Hex(0x3a1010), 0.02f, 20.f);
            p.Circle({0.16f, 0.85f}, 0.06f, Hex(0xdddddd));
            p.Circle({0.84f, 0.85f}, 0.06f, Hex(0xdddddd));
        };
        t["chapterTurbulence"] = [](Painter& p) {
            p.Airliner(Hex(0xffffff), Hex(0xe53935), false, 0.32f);
            for (int i = 0; i < 3; ++i) {
                // Three zigzag rows 0.05 apart. Neighbouring strokes share an end point, and their
                // round caps close the joints.
                const float y = 0.17f + i * 0.05f;
                p.Line({0.1f, y}, {0.3f, y + 0.05f}, 0.012f, Hex(0x3d8bff));
                p.Line({0.3f, y + 0.05f}, {0.5f, y}, 0.012f, Hex(0x3d8bff));
                p.Line({0.5f, y}, {0.7f, y + 0.05f}, 0.012f, Hex(0x3d8bff));
            }
        };
        t["chapterLostLuggage"] = [](Painter& p) {
            p.Suitcase({0.42f, 0.4f}, Hex(0x1f8fd0));
            p.Line({0.74f, 0.36f}, {0.9f, 0.18f}, 0.035f, Hex(0x3b2a20));
            // The translucent lens goes over the suitcase so the case shows through, and the rim
            // comes last to cover the lens edge and the top of the handle.
            p.Circle({0.66f, 0.46f}, 0.13f, Hex(0xbfe6ff, 0.6f));
            p.Ring({0.66f, 0.46f}, 0.13f, 0.04f, Hex(0x3b2a20));
        };
        // Modes.
        t["modeDay"] = [](Painter& p) { Sun(p, {0.5f, 0.5f}, 0.2f); };
        t["modeNight"] = [](Painter& p) {
            p.Circle({0.48f, 0.5f}, 0.3f, Hex(0xfff2a8));
            p.CutCircle({0.62f, 0.6f}, 0.26f);
            // The stars come after the cut: the one at (0.82, 0.8) reaches to 0.253 from the cut's
            // centre, inside its radius of 0.26, and would otherwise lose a sliver.
            for (vec2 s : {vec2(0.75f, 0.25f), vec2(0.82f, 0.8f), vec2(0.2f, 0.85f)})
                p.Circle(s, 0.03f, Hex(0xfff2a8));
        };
        // Airlines: a tail fin each, with its logo.
        auto fin = [](Painter& p, vec4 col) {
            p.Poly({{0.2f, 0.15f}, {0.55f, 0.9f}, {0.8f, 0.9f}, {0.75f, 0.15f}}, col);
            p.Box({0.5f, 0.12f}, {0.42f, 0.06f}, Hex(0xf4f6fa), 0.05f);
        };
        t["airlineBanana"] = [fin](Painter& p) {
            fin(p, Hex(0x1f3f8f));
            p.Circle({0.6f, 0.55f}, 0.2f, Hex(0xffd21f));
            p.CutCircle({0.68f, 0.63f}, 0.19f);
        };
        t["airlineCoconut"] = [fin](Painter& p) {
            fin(p, Hex(0x1b9a3f));
            p.Circle({0.62f, 0.52f}, 0.15f, Hex(0x6b3e1f));
            for (vec2 d : {vec2(0.57f, 0.58f), vec2(0.67f, 0.58f), vec2(0.62f, 0.49f)})
                p.Circle(d, 0.025f, Hex(0x2b170a));
        };
        t["airlineCloud"] = [fin](Painter& p) {
            fin(p, Hex(0x3d8bff));
            p.Cloud({0.62f, 0.52f}, 0.7f, Hex(0xffffff));
        };
        t["airlinePanda"] = [fin](Painter& p) {
            fin(p, Hex(0xd7262f));
            // The ears precede the head, which overlaps their lower edges.
            p.Circle({0.53f, 0.65f}, 0.06f, Hex(0x111111));
            p.Circle({0.73f, 0.65f}, 0.06f, Hex(0x111111));
            p.Circle({0.63f, 0.53f}, 0.14f, Hex(0xffffff));
            p.Ellipse({0.58f, 0.55f}, {0.035f, 0.045f}, Hex(0x111111));
            p.Ellipse({0.68f, 0.55f}, {0.035f, 0.045f}, Hex(0x111111));
        };
        // Planes, side views.
        t["planeJumbo"] = [](Painter& p) { p.Airliner(Hex(0xffffff), Hex(0x1f3f8f), true, 0.44f); };
        t["planeJet"] = [](Painter& p) { p.Airliner(Hex(0xf2f4f8), Hex(0xe67e22), false, 0.38f); };
        t["planeProp"] = [](Painter& p) {
            p.Poly({{0.14f, 0.5f}, {0.1f, 0.72f}, {0.2f, 0.72f}, {0.3f, 0.52f}}, Hex(0x2ecc40));
            p.Line({0.16f, 0.47f}, {0.74f, 0.47f}, 0.08f, Hex(0xfff2a8));
            p.Box({0.48f, 0.58f}, {0.24f, 0.03f}, Hex(0x2ecc40), 0.02f);
            p.Circle({0.84f, 0.47f}, 0.03f, Hex(0x555555));
            // Slightly see-through, so the hub drawn before it still shows.
            p.Ellipse({0.85f, 0.47f}, {0.02f, 0.17f}, Hex(0x555555, 0.8f));
            for (int i = 0; i < 4; ++i) p.Circle({0.34f + i * 0.08f, 0.49f}, 0.017f, Hex(0x2f5d8a));
        };
        t["planeSeaplane"] = [](Painter& p) {
            // The tail, fuselage and wing sit 0.06 higher than in planeProp, which leaves room for
            // the struts and float below.
            p.Poly({{0.14f, 0.56f}, {0.1f, 0.78f}, {0.2f, 0.78f}, {0.3f, 0.58f}}, Hex(0xe53935));
            p.Line({0.16f, 0.53f}, {0.74f, 0.53f}, 0.075f, Hex(0xffffff));
            p.Box({0.48f, 0.64f}, {0.26f, 0.03f}, Hex(0xe53935), 0.02f);
            p.Line({0.4f, 0.46f}, {0.4f, 0.3f}, 0.012f, Hex(0x555555));
            p.Line({0.6f, 0.46f}, {0.6f, 0.3f}, 0.012f, Hex(0x555555));
            p.Line({0.26f, 0.27f}, {0.76f, 0.27f}, 0.04f, Hex(0xffc83a));
            p.Box({0.5f, 0.14f}, {0.44f, 0.04f}, Hex(0x3d8bff, 0.7f), 0.04f);
        };
        // Weather.
        t["weatherSun"] = [](Painter& p) { Sun(p, {0.5f, 0.5f}, 0.22f); };
        t["weatherCloud"] = [](Painter& p) {
            // The sun is painted first so that the cloud hides its lower left part.
            Sun(p, {0.66f, 0.66f}, 0.14f);
            p.Cloud({0.45f, 0.42f}, 1.2f, Hex(0xf4f6fa));
        };
        t["weatherCloudPlain"] = [](Painter& p) { p.Cloud({0.5f, 0.45f}, 1.4f, Hex(0xffffff)); };
        t["weatherRain"] = [](Painter& p) {
            p.Cloud({0.5f, 0.6f}, 1.2f, Hex(0x9aa3b2));
            for (vec2 d :
                 {vec2(0.3f, 0.2f), vec2(0.5f, 0.14f), vec2(0.7f, 0.2f), vec2(0.4f, 0.32f), vec2(0.6f, 0.3f)})
                Drop(p, d);
        };
        t["weatherStorm"] = [](Painter& p) {
            p.Cloud({0.5f, 0.62f}, 1.2f, Hex(0x5d6675));
            // The bolt starts at y 0.5, above the cloud's lower edge at about 0.45, and is drawn
            // second so it appears to come out of the front.
            p.Poly({{0.52f, 0.5f},
                    {0.36f, 0.26f},
                    {0.48f, 0.26f},
                    {0.4f, 0.06f},
                    {0.64f, 0.34f},
                    {0.52f, 0.34f},
                    {0.62f, 0.5f}},
                   Hex(0xffd21f));
        };
        // Gadgets.
        t["gadgetBanana"] = [](Painter& p) {
            p.Circle({0.5f, 0.55f}, 0.36f, Hex(0xffd21f));
            // What remains is a crescent, thickest at the lower left: the centres are 0.164 apart,
            // so it measures 0.36 + 0.164 - 0.34 = 0.184 there.
            p.CutCircle({0.6f, 0.68f}, 0.34f);
            p.Circle({0.2f, 0.66f}, 0.035f, Hex(0x6b3e1f));
            p.Circle({0.77f, 0.25f}, 0.035f, Hex(0x6b3e1f));
        };
        t["gadgetBat"] = [](Painter& p) {
            p.Poly({{0.22f, 0.2f}, {0.3f, 0.14f}, {0.86f, 0.76f}, {0.76f, 0.86f}}, Hex(0xc8894a));
            p.Line({0.78f, 0.78f}, {0.84f, 0.84f}, 0.09f, Hex(0xc8894a));
            p.Line({0.22f, 0.17f}, {0.3f, 0.25f}, 0.03f, Hex(0x222222));
            p.Circle({0.19f, 0.14f}, 0.05f, Hex(0x8b5a2b));
        };
        t["gadgetWaterGun"] = [](Painter& p) {
            p.Box({0.5f, 0.55f}, {0.32f, 0.1f}, Hex(0x2ecc40), 0.06f);
            p.Box({0.88f, 0.57f}, {0.07f, 0.035f}, Hex(0xff9f1a), 0.02f);
            p.Box({0.34f, 0.33f}, {0.07f, 0.16f}, Hex(0xff9f1a), 0.04f, 12.f);
            p.Circle({0.55f, 0.75f}, 0.12f, Hex(0x3d8bff));
            p.Circle({0.52f, 0.78f}, 0.04f, Hex(0xbfe6ff));
            // The first droplet reaches x 1.005, just past the border; Shape clips the excess.
            for (vec2 d : {vec2(0.98f, 0.58f), vec2(0.93f, 0.43f)}) p.Circle(d, 0.025f, Hex(0x3d8bff));
        };
        t["gadgetCamera"] = [](Painter& p) {
            p.Box({0.5f, 0.45f}, {0.38f, 0.24f}, Hex(0x2b2f3a), 0.06f);
            p.Box({0.32f, 0.72f}, {0.1f, 0.05f}, Hex(0x2b2f3a), 0.03f);
            p.Circle({0.5f, 0.45f}, 0.17f, Hex(0x9aa3b2));
            p.Circle({0.5f, 0.45f}, 0.12f, Hex(0x1f3f8f));
            p.Circle({0.46f, 0.5f}, 0.04f, Hex(0xbfe6ff));
            p.Box({0.76f, 0.62f}, {0.05f, 0.03f}, Hex(0xffd21f), 0.01f);
        };
        // The guide cards of the free-play route.
        t["guideGuard"] = [](Painter& p) {
            p.Face({0.5f, 0.44f}, 0.3f, Hex(0xd9a27a));
            p.Box({0.5f, 0.73f}, {0.3f, 0.09f}, Hex(0x222a38), 0.05f);
            p.Box({0.5f, 0.63f}, {0.34f, 0.03f}, Hex(0x111111), 0.02f);
            p.Poly({{0.5f, 0.82f}, {0.56f, 0.74f}, {0.5f, 0.68f}, {0.44f, 0.74f}}, Hex(0xffc83a));
        };
        t["guideElephant"] = [](Painter& p) {
            p.Ellipse({0.2f, 0.55f}, {0.17f, 0.25f}, Hex(0x8c98a8));
            p.Ellipse({0.8f, 0.55f}, {0.17f, 0.25f}, Hex(0x8c98a8));
            p.Circle({0.5f, 0.55f}, 0.26f, Hex(0xa9b3c2));
            p.Line({0.5f, 0.45f}, {0.5f, 0.14f}, 0.07f, Hex(0xa9b3c2));
            p.Eyes({0.5f, 0.62f}, 0.11f, 0.05f);
        };
        t["guideMonster"] = [](Painter& p) {
            // Horns go first, so the head hides where they begin.
            p.Poly({{0.24f, 0.62f}, {0.2f, 0.92f}, {0.38f, 0.72f}}, Hex(0xfff2a8));
            p.Poly({{0.76f, 0.62f}, {0.8f, 0.92f}, {0.62f, 0.72f}}, Hex(0xfff2a8));
            p.Face({0.5f, 0.45f}, 0.33f, Hex(0x8e44ad), true);
            p.Box({0.39f, 0.63f}, {0.1f, 0.025f}, Hex(0x2b0a3a), 0.02f, -20.f);
            p.Box({0.61f, 0.63f}, {0.1f, 0.025f}, Hex(0x2b0a3a), 0.02f, 20.f);
        };
        t["guideTower"] = [](Painter& p) {
            p.Box({0.5f, 0.08f}, {0.45f, 0.04f}, Hex(0x6d7380));
            p.Box({0.5f, 0.4f}, {0.07f, 0.3f}, Hex(0xdfe3ea));
            p.Poly({{0.3f, 0.7f}, {0.7f, 0.7f}, {0.64f, 0.84f}, {0.36f, 0.84f}}, Hex(0x2f5d8a));
            p.Box({0.5f, 0.88f}, {0.14f, 0.03f}, Hex(0xdfe3ea));
            p.Circle({0.5f, 0.95f}, 0.025f, Hex(0xe53935));
        };
        t["guideCow"] = [](Painter& p) {
            p.Poly({{0.22f, 0.72f}, {0.14f, 0.9f}, {0.3f, 0.78f}}, Hex(0xe8d9b0));
            p.Poly({{0.78f, 0.72f}, {0.86f, 0.9f}, {0.7f, 0.78f}}, Hex(0xe8d9b0));
            p.Circle({0.5f, 0.55f}, 0.3f, Hex(0xffffff));
            p.Circle({0.35f, 0.68f}, 0.09f, Hex(0x222222));
            p.Ellipse({0.5f, 0.32f}, {0.2f, 0.12f}, Hex(0xffb3c1));
            p.Circle({0.44f, 0.32f}, 0.025f, Hex(0x7a2230));
            p.Circle({0.56f, 0.32f}, 0.025f, Hex(0x7a2230));
            p.Eyes({0.5f, 0.56f}, 0.1f, 0.05f);
        };
        // Icons.
        t["lock"] = [](Painter& p) {
            // The ring's centre is at the top edge of the body (0.36 + 0.22 = 0.58), so the body
            // covers its lower half and leaves an arch.
            p.Ring({0.5f, 0.58f}, 0.17f, 0.07f, Hex(0xc9ced8));
            p.Box({0.5f, 0.36f}, {0.28f, 0.22f}, Hex(0xffc83a), 0.05f);
            p.Circle({0.5f, 0.4f}, 0.05f, Hex(0x5a3d00));
            p.Box({0.5f, 0.3f}, {0.02f, 0.06f}, Hex(0x5a3d00));
        };
        t["adPlay"] = [](Painter& p) {
            p.Box({0.5f, 0.5f}, {0.44f, 0.34f}, Hex(0xffffff), 0.1f);
            p.Poly({{0.4f, 0.3f}, {0.4f, 0.7f}, {0.7f, 0.5f}}, Hex(0xff6a00));
        };
        t["toggleOn"] = [](Painter& p) {
            p.Box({0.5f, 0.5f}, {0.44f, 0.24f}, Hex(0x2eaa4a), 0.24f);
            p.Circle({0.7f, 0.5f}, 0.19f, Hex(0xffffff));
            p.Line({0.22f, 0.42f}, {0.29f, 0.36f}, 0.03f, Hex(0xffffff));
            p.Line({0.29f, 0.36f}, {0.42f, 0.58f}, 0.03f, Hex(0xffffff));
        };
        t["toggleOff"] = [](Painter& p) {
            p.Box({0.5f, 0.5f}, {0.44f, 0.24f}, Hex(0x7a8294), 0.24f);
            // The knob mirrors the one in toggleOn, 0.3 against 0.7, and the mark takes the free
            // side. Keep both tracks the same size, or the switch will seem to jump when its state
            // changes.
            p.Circle({0.3f, 0.5f}, 0.19f, Hex(0xffffff));
            p.Line({0.6f, 0.42f}, {0.76f, 0.58f}, 0.03f, Hex(0xffffff));
            p.Line({0.6f, 0.58f}, {0.76f, 0.42f}, 0.03f, Hex(0xffffff));
        };
        // Picture compares against this exact name to choose the larger texture, so renaming it
        // here alone would lose the extra detail.
        t["airliner"] = [](Painter& p) { p.Airliner(Hex(0xffffff), Hex(0xffc83a), false, 0.44f); };
        // Must stay in the table: Picture uses this entry for missing names without checking that
        // it was found.
        t["unknown"] = [](Painter& p) {
            p.Box({0.5f, 0.5f}, {0.4f, 0.4f}, Hex(0xff00ff), 0.06f);
            p.Ring({0.5f, 0.6f}, 0.14f, 0.06f, Hex(0xffffff));
            p.Circle({0.5f, 0.22f}, 0.05f, Hex(0xffffff));
        };
        return t;
    }();
    return table;
}

}  // namespace

// Returns the same sprite for repeated requests. The reference stays valid as other names are
// added, because map nodes do not move and nothing is erased from the cache.
const std::shared_ptr<engine::Sprite>& Picture(std::string_view name) {
    static std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const auto& drawings = Drawings();
    auto draw = drawings.find(name);
    // An unknown name does not fail: it gets the placeholder, cached under the requested name, so
    // the warning appears once per name and not on later requests.
    if (draw == drawings.end()) {
        engine::Log::Warning("Menu picture '" + std::string(name) +
                             "' does not exist; showing a placeholder.");
        draw = drawings.find("unknown");
    }
    const int size = name == "airliner" ? kLargeSize : kSize;
    auto tex = engine::Texture2D::Create(size, size, engine::TextureFormat::RGBA32);
    tex->name = std::string(name);
    Painter painter(*tex);
    // Paints straight into the texture; Apply and the sprite follow only after the last shape, so
    // the sprite is made from a finished picture.
    draw->second(painter);
    tex->Apply();
    // The assignment yields the element inside the map, so the returned reference points at the
    // stored pointer and not at a temporary.
    return cache[std::string(name)] = engine::Sprite::Create(tex);
}

}  // namespace scenes::menu
