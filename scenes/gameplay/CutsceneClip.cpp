/*
 * Paints the mission cutscene frame by frame into a pixel buffer and supplies the caption times
 * that go with it. The clip's callback receives a time and a buffer; the time picks a shot
 * function and a progress value u, the shot paints back to front through Page, and a fade is laid
 * over the finished picture. Shots keep no state between frames, so a picture depends on its time
 * and size alone. Each shot opens with a gradient over the whole page, which wipes whatever the
 * buffer held before. Captions are a separate list with fixed times, kept in step with the shot
 * table by hand.
 */
#include "scenes/gameplay/CutsceneClip.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace scenes::level {

namespace {

// A picture being painted: coordinates are on a 480 x 270 page, y down,
// scaled to the frame's size.
class Page {
public:
    // Holds a reference to the caller's pixels, so a Page must not outlive them, and expects w * h
    // * 4 bytes. The two axes scale apart: at 640 x 360 both factors are 1.333, but in a frame
    // that is not 16:9 circles come out as ellipses.
    Page(int w, int h, std::vector<uint8_t>& px) : w_(w), h_(h), px_(px), sx_(float(w) / 480.f), sy_(float(h) / 270.f) {}

    using Rgb = std::array<float, 3>;

    void Gradient(Rgb top, Rgb bottom) {
        for (int y = 0; y < h_; ++y) {
            // Dividing by the last row's index gives the bottom row exactly the bottom colour; the
            // max keeps a one-row frame from dividing by zero.
            const float k = float(y) / float(std::max(1, h_ - 1));
            const Rgb c{top[0] + (bottom[0] - top[0]) * k, top[1] + (bottom[1] - top[1]) * k,
                        top[2] + (bottom[2] - top[2]) * k};
            for (int x = 0; x < w_; ++x) Put(x, y, c);
        }
    }
    void Rect(float x0, float y0, float x1, float y1, Rgb c) {
        // Edges are rounded alike and the right and bottom ones are left out, so rectangles that
        // share an edge meet without gap or overlap. At 640 wide, x 40 to 440 fills pixels 53 to
        // 586. Swapped edges draw nothing.
        const int a = Px(x0), b = Px(x1), t = Py(y0), u = Py(y1);
        for (int y = std::max(0, t); y < std::min(h_, u); ++y)
            for (int x = std::max(0, a); x < std::min(w_, b); ++x) Put(x, y, c);
    }
    void Ellipse(float cx, float cy, float rx, float ry, Rgb c) {
        const float pcx = cx * sx_, pcy = cy * sy_, prx = rx * sx_, pry = ry * sy_;
        // The pixel test below divides by both radii.
        if (prx <= 0 || pry <= 0) return;
        for (int y = std::max(0, int(pcy - pry)); y <= std::min(h_ - 1, int(pcy + pry)); ++y)
            for (int x = std::max(0, int(pcx - prx)); x <= std::min(w_ - 1, int(pcx + prx)); ++x) {
                // Measures from the pixel's centre in units of the radii, so a squared length of 1
                // is the rim.
                const float dx = (float(x) + 0.5f - pcx) / prx, dy = (float(y) + 0.5f - pcy) / pry;
                if (dx * dx + dy * dy <= 1.f) Put(x, y, c);
            }
    }
    void Circle(float cx, float cy, float r, Rgb c) { Ellipse(cx, cy, r, r, c); }
    // A filled triangle (same-side test per pixel of its bounds).
    void Tri(float ax, float ay, float bx, float by, float cx, float cy, Rgb c) {
        ax *= sx_, bx *= sx_, cx *= sx_, ay *= sy_, by *= sy_, cy *= sy_;
        const int x0 = std::max(0, int(std::min({ax, bx, cx}))), x1 = std::min(w_ - 1, int(std::max({ax, bx, cx})));
        const int y0 = std::max(0, int(std::min({ay, by, cy}))), y1 = std::min(h_ - 1, int(std::max({ay, by, cy})));
        // The sign tells on which side of the line p-q the point lies; 0 is on the line.
        auto edge = [](float px, float py, float qx, float qy, float x, float y) {
            return (qx - px) * (y - py) - (qy - py) * (x - px);
        };
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
                const float e0 = edge(ax, ay, bx, by, fx, fy), e1 = edge(bx, by, cx, cy, fx, fy),
                            e2 = edge(cx, cy, ax, ay, fx, fy);
                // Accepting all-positive or all-negative lets corners come in either winding,
                // which the mirrored brows in ShotAngry depend on.
                if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) Put(x, y, c);
            }
    }
    // Darkens the whole page towards black by `k` (0 none, 1 black).
    void Fade(float k) {
        if (k <= 0.f) return;
        // Scales bytes that are already painted, so the fade has to come after the shot. Alpha is
        // skipped.
        const float keep = 1.f - std::clamp(k, 0.f, 1.f);
        for (size_t i = 0; i < px_.size(); i += 4)
            for (int j = 0; j < 3; ++j) px_[i + size_t(j)] = uint8_t(float(px_[i + size_t(j)]) * keep);
    }

private:
    int Px(float x) const { return int(std::lround(x * sx_)); }
    int Py(float y) const { return int(std::lround(y * sy_)); }
    void Put(int x, int y, Rgb c) {
        // There is no bounds check here: the callers clip to the frame first, and an outside x or
        // y would land in another row or past the buffer.
        uint8_t* p = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
        // The clamp comes before the conversion, because a float outside the byte's range has no
        // defined result.
        for (int j = 0; j < 3; ++j) p[j] = uint8_t(std::clamp(c[size_t(j)], 0.f, 1.f) * 255.f);
        p[3] = 255;
    }
    int w_, h_;
    std::vector<uint8_t>& px_;
    float sx_, sy_;
};

using Rgb = Page::Rgb;
// Colour channels run from 0 to 1 and become bytes in Put.
constexpr Rgb kSkyTop{0.35f, 0.65f, 0.98f}, kSkyLow{0.75f, 0.9f, 1.f};
constexpr Rgb kFur{0.55f, 0.33f, 0.16f}, kFace{0.96f, 0.84f, 0.66f}, kDark{0.12f, 0.1f, 0.1f};
constexpr Rgb kWhite{1.f, 1.f, 1.f}, kTarmac{0.42f, 0.44f, 0.47f}, kPlane{0.95f, 0.96f, 0.98f};
constexpr Rgb kBlueStripe{0.15f, 0.35f, 0.8f}, kCabinWall{0.9f, 0.9f, 0.86f}, kSeatBlue{0.16f, 0.25f, 0.55f};

// The hero: big head with ears and a pale face, a round body, a curling tail.
// (x, y) is where its feet touch the ground; `s` scales it; `step` swings the legs.
void Monkey(Page& p, float x, float y, float s, float step = 0.f, bool cap = false) {
    // The legs shift by equal and opposite amounts, at most 4 * s; `step` is in radians, and 0
    // leaves them standing.
    const float sw = std::sin(step) * 4.f * s;
    p.Ellipse(x - 20 * s, y - 30 * s, 6 * s, 14 * s, kFur);  // tail
    p.Circle(x - 24 * s, y - 44 * s, 5 * s, kFur);
    p.Rect(x - 8 * s + sw, y - 18 * s, x - 2 * s + sw, y, kFur);  // legs
    p.Rect(x + 2 * s - sw, y - 18 * s, x + 8 * s - sw, y, kFur);
    p.Ellipse(x, y - 30 * s, 13 * s, 16 * s, kFur);  // body
    p.Ellipse(x, y - 28 * s, 8 * s, 11 * s, kFace);  // belly
    p.Circle(x - 17 * s, y - 62 * s, 7 * s, kFur);  // ears
    p.Circle(x + 17 * s, y - 62 * s, 7 * s, kFur);
    p.Circle(x - 17 * s, y - 62 * s, 4 * s, kFace);
    p.Circle(x + 17 * s, y - 62 * s, 4 * s, kFace);
    p.Circle(x, y - 62 * s, 16 * s, kFur);  // head
    p.Ellipse(x, y - 58 * s, 12 * s, 11 * s, kFace);
    p.Circle(x - 5 * s, y - 63 * s, 3.2f * s, kWhite);  // eyes
    p.Circle(x + 5 * s, y - 63 * s, 3.2f * s, kWhite);
    p.Circle(x - 4.5f * s, y - 63 * s, 1.7f * s, kDark);
    p.Circle(x + 5.5f * s, y - 63 * s, 1.7f * s, kDark);
    p.Ellipse(x, y - 53 * s, 5 * s, 2 * s, kDark);  // grin
    if (cap) {
        p.Ellipse(x, y - 76 * s, 14 * s, 6 * s, kBlueStripe);
        p.Rect(x - 2 * s, y - 76 * s, x + 18 * s, y - 73 * s, kBlueStripe);
    }
}

// Like Monkey, (x, y) is the ground point and `s` the scale; the head's top is 67 * s above it.
void Person(Page& p, float x, float y, float s, Rgb shirt, Rgb skin, Rgb face = kDark) {
    p.Rect(x - 7 * s, y - 22 * s, x + 7 * s, y, {0.2f, 0.2f, 0.28f});
    p.Ellipse(x, y - 34 * s, 11 * s, 15 * s, shirt);
    p.Circle(x, y - 56 * s, 11 * s, skin);
    p.Circle(x - 4 * s, y - 57 * s, 1.6f * s, face);
    p.Circle(x + 4 * s, y - 57 * s, 1.6f * s, face);
}

// Three overlapping shapes in one colour read as a single outline; (x, y) is the centre of the
// flat base.
void Cloud(Page& p, float x, float y, float s, Rgb c = kWhite) {
    p.Ellipse(x, y, 30 * s, 12 * s, c);
    p.Circle(x - 14 * s, y - 6 * s, 12 * s, c);
    p.Circle(x + 10 * s, y - 10 * s, 15 * s, c);
}

// (x, y) is the middle of the fuselage and the nose points left. The body is 240 * s long, so 408
// of the page's 480 units at scale 1.7. The fin goes first so that the fuselage covers its foot.
void Airliner(Page& p, float x, float y, float s) {
    p.Tri(x + 80 * s, y - 8 * s, x + 110 * s, y - 48 * s, x + 118 * s, y - 8 * s, kBlueStripe);  // fin
    p.Ellipse(x, y, 120 * s, 16 * s, kPlane);  // fuselage
    p.Rect(x - 100 * s, y - 2 * s, x + 110 * s, y + 3 * s, kBlueStripe);
    p.Tri(x - 20 * s, y + 4 * s, x + 30 * s, y + 4 * s, x + 10 * s, y + 34 * s, {0.8f, 0.82f, 0.86f});  // wing
    for (int i = 0; i < 9; ++i) p.Circle(x - 80 * s + float(i) * 19 * s, y - 6 * s, 2.6f * s, {0.3f, 0.55f, 0.85f});
    p.Ellipse(x - 108 * s, y - 4 * s, 8 * s, 6 * s, {0.25f, 0.35f, 0.5f});  // cockpit
}

// ---- the eight shots; u runs 0..1 through each ----

void ShotAirport(Page& p, float u) {
    p.Gradient(kSkyTop, kSkyLow);
    Cloud(p, 90 + 20 * u, 50, 1.f);
    Cloud(p, 360 - 15 * u, 35, 0.8f);
    p.Rect(0, 190, 480, 270, kTarmac);
    p.Rect(40, 90, 440, 195, {0.78f, 0.8f, 0.84f});  // terminal
    p.Rect(40, 80, 440, 92, {0.95f, 0.6f, 0.15f});
    for (int i = 0; i < 8; ++i) p.Rect(60 + float(i) * 47, 105, 95 + float(i) * 47, 150, {0.45f, 0.7f, 0.95f});
    p.Rect(215, 150, 265, 195, {0.3f, 0.32f, 0.38f});  // doors
    // Walks from x 40 to 240, the middle of the doors (215 to 265), while the legs go through
    // nearly five swings.
    Monkey(p, 40 + 200 * u, 225, 1.1f, u * 30.f);
}

void ShotSecurity(Page& p, float u) {
    p.Gradient({0.85f, 0.88f, 0.92f}, {0.7f, 0.72f, 0.76f});
    p.Rect(0, 200, 480, 270, {0.55f, 0.5f, 0.45f});
    p.Rect(280, 80, 296, 210, {0.3f, 0.3f, 0.35f});  // the scanner arch
    p.Rect(376, 80, 392, 210, {0.3f, 0.3f, 0.35f});
    p.Rect(280, 72, 392, 88, {0.3f, 0.3f, 0.35f});
    // Lit during the first half of each sixth of the shot, which makes six flashes.
    const bool alarm = std::fmod(u * 6.f, 1.f) < 0.5f;
    p.Circle(336, 64, 7, alarm ? Rgb{1.f, 0.2f, 0.2f} : Rgb{0.4f, 0.1f, 0.1f});
    Person(p, 336 - 30 * u, 210, 1.4f, {0.85f, 0.3f, 0.3f}, {0.95f, 0.78f, 0.6f});
    Monkey(p, 160, 222, 1.3f, 0.f, true);
    // Monkey draws no hands, so the wand is placed by eye for a monkey at x 160; move both
    // together.
    p.Rect(178, 150, 214, 158, {0.15f, 0.15f, 0.15f});  // scanner wand in hand
    p.Rect(206, 140, 218, 168, {0.95f, 0.85f, 0.1f});
}

void ShotBoarding(Page& p, float u) {
    p.Gradient(kSkyTop, kSkyLow);
    p.Rect(0, 200, 480, 270, kTarmac);
    Airliner(p, 250, 130, 1.7f);
    p.Tri(120, 140, 120, 205, 175, 205, {0.9f, 0.9f, 0.92f});  // stairs
    for (int i = 0; i < 6; ++i) p.Rect(120 + float(i) * 9, 145 + float(i) * 10, 130 + float(i) * 9, 148 + float(i) * 10, kDark);
    const std::array<Rgb, 4> bags{{{0.8f, 0.15f, 0.15f}, {0.15f, 0.55f, 0.25f}, {0.45f, 0.25f, 0.65f}, {0.95f, 0.75f, 0.2f}}};
    for (size_t i = 0; i < bags.size(); ++i)
        p.Rect(200 + float(i) * 40, 210 - float(i % 2) * 6, 232 + float(i) * 40, 232, bags[i]);
    // Climbs from (178, 205) to (128, 145), along the slope of the stairs drawn above.
    Monkey(p, 178 - 50 * u, 205 - 60 * u, 0.9f, u * 20.f);
}

void ShotCabinDoor(Page& p, float u) {
    p.Gradient(kCabinWall, {0.8f, 0.8f, 0.76f});
    p.Rect(0, 215, 480, 270, {0.22f, 0.26f, 0.36f});
    p.Rect(0, 40, 480, 80, {0.84f, 0.85f, 0.86f});  // bins
    for (int i = 0; i < 4; ++i) p.Rect(20 + float(i) * 120, 44, 130 + float(i) * 120, 76, {0.92f, 0.92f, 0.93f});
    // The part of the doorway still uncovered: 60 at the start, 0 at the end. The panel's free
    // edge and the handle both subtract it, so they travel together from x 370 to 430 and from 335
    // to 395.
    const float door = 60 * (1.f - u);  // swings shut
    p.Rect(330, 70, 430, 215, {0.3f, 0.32f, 0.38f});
    p.Rect(330, 70, 430 - door, 215, {0.8f, 0.82f, 0.85f});
    p.Rect(395 - door, 120, 415 - door, 130, {0.95f, 0.6f, 0.1f});
    Monkey(p, 200, 235, 1.5f, 0.f, true);
}

void ShotFlight(Page& p, float u) {
    p.Gradient({0.2f, 0.5f, 0.95f}, {0.7f, 0.88f, 1.f});
    // The clouds drift left and wrap from x -60 to 560, both beyond the page, so the jump is not
    // seen. The value given to fmod stays at 200 or more, which keeps the result from going
    // negative.
    for (int i = 0; i < 5; ++i) Cloud(p, std::fmod(500.f - u * 300.f + float(i) * 130.f, 620.f) - 60.f, 60 + float(i % 3) * 70, 1.f + 0.2f * float(i % 2));
    Airliner(p, 240, 130 - 10 * std::sin(u * 6.28f), 1.3f);
}

void ShotTrays(Page& p, float u) {
    p.Gradient(kCabinWall, {0.82f, 0.82f, 0.78f});
    p.Rect(0, 220, 480, 270, {0.22f, 0.26f, 0.36f});
    for (int i = 0; i < 3; ++i) {
        const float x = 60 + float(i) * 150;
        p.Rect(x, 120, x + 70, 225, kSeatBlue);
        Person(p, x + 35, 200, 1.1f, {0.3f + 0.2f * float(i), 0.6f, 0.4f}, {0.96f, 0.8f, 0.66f});
    }
    // The tray and what stands on it are offsets from this x, so they follow the walk.
    const float x = 20 + 360 * u;  // the monkey carries a tray down the aisle
    Monkey(p, x, 245, 1.2f, u * 25.f, true);
    p.Rect(x + 10, 168, x + 54, 174, {0.6f, 0.6f, 0.62f});
    p.Circle(x + 24, 164, 6, {0.95f, 0.5f, 0.2f});
    p.Rect(x + 38, 152, x + 46, 168, {0.4f, 0.7f, 0.95f});
}

void ShotAngry(Page& p, float u) {
    p.Gradient({0.95f, 0.75f, 0.7f}, {0.85f, 0.6f, 0.55f});
    p.Rect(140, 100, 340, 270, kSeatBlue);
    // Added to the x of each part of the head and body so that they shake as one; the seat and the
    // steam stay put.
    const float shake = std::sin(u * 60.f) * 3.f;
    const Rgb red{0.95f, 0.35f + 0.2f * (1.f - u), 0.3f};
    p.Ellipse(240 + shake, 230, 60, 60, {0.3f, 0.3f, 0.35f});
    p.Circle(240 + shake, 140, 48, red);
    p.Tri(206 + shake, 110, 236 + shake, 126, 206 + shake, 118, kDark);  // brows pulled down to the nose
    p.Tri(274 + shake, 110, 244 + shake, 126, 274 + shake, 118, kDark);
    p.Circle(222 + shake, 137, 5, kDark);
    p.Circle(258 + shake, 137, 5, kDark);
    p.Ellipse(240 + shake, 172, 22, 12, kDark);  // a shouting frown
    // Painting the face colour over the lower part of the dark ellipse leaves an arch, which makes
    // the mouth turn down.
    p.Ellipse(240 + shake, 180, 24, 9, red);
    p.Rect(226 + shake, 163, 254 + shake, 167, kWhite);  // teeth
    for (int i = 0; i < 3; ++i) {  // steam
        // The three puffs are a third of a cycle apart; each climbs 60 units, grows from 10 to 18
        // and starts again.
        const float rise = std::fmod(u * 3.f + float(i) / 3.f, 1.f);
        p.Circle(190 + float(i) * 50, 80 - rise * 60, 10 + rise * 8, {0.95f, 0.95f, 0.95f});
    }
}

void ShotStorm(Page& p, float u) {
    p.Gradient({0.15f, 0.15f, 0.25f}, {0.35f, 0.35f, 0.45f});
    for (int i = 0; i < 4; ++i) Cloud(p, 60 + float(i) * 120, 60 + float(i % 2) * 20, 1.3f, {0.45f, 0.45f, 0.52f});
    // Four flashes per shot, each lasting 12% of a quarter: 0.15 s in a five-second shot.
    if (std::fmod(u * 4.f, 1.f) < 0.12f) {  // lightning
        p.Tri(250, 80, 230, 150, 262, 140, {1.f, 0.95f, 0.4f});
        p.Tri(262, 140, 236, 210, 250, 140, {1.f, 0.95f, 0.4f});
    }
    Airliner(p, 240 + std::sin(u * 40.f) * 6.f, 170 + std::sin(u * 31.f) * 8.f, 1.1f);
    // A lost suitcase tumbling past.
    const float sx = 420 - 380 * u, sy = 230 - 40 * std::sin(u * 3.14f);
    // The case crosses from x 420 to 40 on an arc that peaks 40 units up halfway.
    p.Rect(sx - 18, sy - 12, sx + 18, sy + 12, {0.12f, 0.62f, 0.22f});
    p.Rect(sx - 6, sy - 17, sx + 6, sy - 12, kDark);
}

using Shot = void (*)(Page&, float);
// The order here is the order on screen, and the captions are written for it.
constexpr std::array<Shot, 8> kShots{ShotAirport, ShotSecurity, ShotBoarding, ShotCabinDoor,
                                     ShotFlight,  ShotTrays,    ShotAngry,    ShotStorm};
// The shots share the clip's length equally, 40 / 8 = 5 s. A ninth would cut each to 4.44 s and
// leave the caption times behind.
constexpr double kShotSeconds = kCutsceneLength / double(kShots.size());
constexpr double kFadeSeconds = 0.4;

}  // namespace

std::shared_ptr<engine::VideoClip> MakeCutsceneClip(int width, int height, double frameRate) {
    return engine::VideoClip::Create(
        "MissionCutscene", kCutsceneLength, frameRate, width, height,
        [](double t, int w, int h, std::vector<uint8_t>& px) {
            // The min covers t at the very end: 40 / 5 gives 8, one past the last shot. For t = 12
            // the shot is 2, local is 2 s and u is 0.4.
            const size_t shot = std::min(kShots.size() - 1, size_t(std::max(0.0, t) / kShotSeconds));
            const double local = t - double(shot) * kShotSeconds;
            Page page(w, h, px);
            kShots[shot](page, float(local / kShotSeconds));
            // A short dip to black between shots.
            const double edge = std::min(local, kShotSeconds - local);
            // Fades in after a cut and out before the next, so the cut itself falls on black. At t
            // = 10.1 the edge is 0.1 s away, the fade is 0.75 and a quarter of the brightness
            // remains.
            if (edge < kFadeSeconds) page.Fade(float(1.0 - edge / kFadeSeconds));
        });
}

const std::vector<CutsceneCaption>& CutsceneCaptionTrack() {
    // Built on the first call and shared afterwards. Starts are in seconds from the beginning of
    // the clip, in rising order, mostly 0.3 s after a cut.
    static const std::vector<CutsceneCaption> track{
        {0.3, "Meet the monkey. Today it works at the airport!"},
        {5.3, "The security crew needs a hand: scan every passenger."},
        {10.3, "Then help them board, with bags everywhere..."},
        {15.3, "Stow the bags, shut the bins and close the door!"},
        {20.0, "Up in the sky at last. Time for the cabin service."},
        {25.3, "Trays, drinks, and empty trays to collect."},
        {30.3, "Uh-oh. Someone on board is NOT happy..."},
        {35.3, "...and a storm, and a lost green suitcase. Go, monkey!"},
    };
    return track;
}

}  // namespace scenes::level
