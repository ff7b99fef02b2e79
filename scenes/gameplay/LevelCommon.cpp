// Small pieces several parts of the level share: figures, markers, the
// passengers' animator controller and the product pictures of the
// security check.
#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/AssetCache.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Outline.h"
#include "engine/render/Texture2D.h"
#include "game/interaction/PickableObject.h"
#include "scenes/common/Geometry.h"
#include "scenes/gameplay/LevelParts.h"

namespace scenes::level {

using engine::GameObject;

// Builds shared pieces of the level in code: simple scene objects, an animator graph and flat
// product pictures. The scene helpers create or equip a GameObject and return a reference the
// caller can build on. Pictures take a longer path: ProductSprite asks a process-wide cache, whose
// factory has DrawProductSprite paint a texture through Painter and wrap it in a sprite. Painter
// overwrites the pixels it hits, so the order of the draw calls decides what ends up on top.
GameObject& Figure(const std::string& name, engine::Transform* parent, glm::vec3 feet, glm::vec4 body,
                   glm::vec4 head, float scale) {
    auto& root = GameObject::Create(name, parent);
    root.transform().localPosition = feet;
    engine::Transform* r = &root.transform();
    const geo::Look legs{{0.18f, 0.2f, 0.28f, 1.f}, false};
    // Each centre height is scaled along with its size, so the soles stay on the root's origin: at
    // scale 0.5 the legs are 0.42 high, centred at 0.21, and still start at 0.
    geo::Box(name + "Legs", r, {0.f, 0.42f * scale, 0.f}, glm::vec3(0.32f, 0.84f, 0.2f) * scale, legs);
    geo::Capsule(name + "Torso", r, {0.f, 1.16f * scale, 0.f}, 0.23f * scale, 0.78f * scale, {body, false});
    geo::Sphere(name + "Head", r, {0.f, 1.7f * scale, 0.f}, 0.15f * scale, {head, false});
    // The nose is the one part off the vertical axis, so it shows that the figure faces local -Z;
    // the darker tint sets it apart from the head.
    geo::Box(name + "Nose", r, {0.f, 1.7f * scale, -0.15f * scale}, glm::vec3(0.04f) * scale,
             {head * 0.85f, false});
    return root;
}

// Adds its components unconditionally, so call it once per object, and after the children are
// attached, because the layer is handed down only to those present at that moment.
game::PickableObject& MakePickable(GameObject& go, glm::vec3 colliderSize, glm::vec3 heldScale) {
    go.AddComponent<engine::BoxCollider>().size = colliderSize;
    // Kinematic, so gravity does not pull the item off the spot where it was placed.
    go.AddComponent<engine::Rigidbody>().isKinematic = true;
    auto& outline = go.AddComponent<engine::Outline>();
    outline.SetEnabled(false);
    auto& p = go.AddComponent<game::PickableObject>();
    p.outline = &outline;
    p.scaleValue = heldScale;
    go.SetLayerRecursively(engine::LayerMask::NameToLayer("Pickable"));
    return p;
}

GameObject& Marker(const std::string& name, engine::Transform* parent, glm::vec3 position, float yawDegrees) {
    auto& go = GameObject::Create(name, parent);
    go.transform().localPosition = position;
    go.transform().SetLocalEulerAngles({0.f, yawDegrees, 0.f});
    return go;
}

// Each call builds a separate controller. Walk is a lasting condition that drives both directions
// between Idle and Walk, while Angry is a one-shot trigger.
std::shared_ptr<engine::AnimatorController> PassengerController() {
    auto c = engine::AnimatorController::Create("Passenger");
    c->AddBool("Walk");
    c->AddTrigger("Angry");
    c->AddState("Idle", engine::AnimationClip::Create("Idle", 2.f, true));
    c->AddState("Walk", engine::AnimationClip::Create("Walk", 0.9f, true));
    c->AddState("Angry", engine::AnimationClip::Create("Angry", 1.5f, false));
    c->AddTransition("Idle", "Walk").WhenBool("Walk", true);
    c->AddTransition("Walk", "Idle").WhenBool("Walk", false);
    // Reachable from any state, so a passenger can get angry while standing or walking without a
    // transition for each.
    c->AddAnyStateTransition("Angry").WhenTrigger("Angry");
    // Two ways out of Angry: a set Walk leads straight into walking, and otherwise the timed exit
    // returns to Idle. Without the latter a standing passenger would stay in Angry, whose clip
    // does not loop.
    c->AddTransition("Angry", "Walk").WhenBool("Walk", true);
    c->AddTransition("Angry", "Idle").ExitTime(1.f);
    return c;
}

namespace {

// Paints simple shapes into a square picture; y grows upwards.
class Painter {
public:
    explicit Painter(engine::Texture2D& t) : t_(t) {}

    // The bounds are compared with pixel centres, so x from 2 to 126 fills columns 2 to 125, whose
    // centres run from 2.5 to 125.5.
    void Rect(float x0, float y0, float x1, float y1, glm::vec4 c) {
        Each({x0, y0}, {x1, y1}, [&](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }, c);
    }
    void Circle(float cx, float cy, float r, glm::vec4 c) {
        Each({cx - r, cy - r}, {cx + r, cy + r},
             [&](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, c);
    }
    // The radius r runs along the middle of the stroke: r 38 with width 9 paints distances from
    // 33.5 to 42.5.
    void Ring(float cx, float cy, float r, float width, glm::vec4 c, bool upperHalfOnly = false) {
        const float out = r + width * 0.5f;
        Each(
            {cx - out, cy - out}, {cx + out, cy + out},
            [&](float x, float y) {
                const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
                return std::abs(d - r) <= width * 0.5f && (!upperHalfOnly || y >= cy);
            },
            c);
    }
    // Paints every pixel within half the width of the segment, which gives round ends. The two
    // points must differ, since their squared distance is a divisor.
    void Line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 c) {
        Each(
            glm::min(a, b) - width * 0.5f, glm::max(a, b) + width * 0.5f,
            [&](float x, float y) {
                const glm::vec2 p{x, y}, ab = b - a;
                // Projects the pixel onto the line as a fraction from a to b; the clamp keeps the
                // nearest point on the segment instead of its endless extension.
                const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
                return glm::length(p - (a + t * ab)) <= width * 0.5f;
            },
            c);
    }
    void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color) {
        auto edge = [](glm::vec2 p, glm::vec2 q, glm::vec2 r) {
            // The sign tells on which side of the edge p-q the point r lies; zero means on it.
            return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        };
        Each(
            glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c)),
            [&](float x, float y) {
                const glm::vec2 p{x, y};
                const float e0 = edge(a, b, p), e1 = edge(b, c, p), e2 = edge(c, a, p);
                // Accepting all signs positive or all negative lets the corners come in either
                // winding order.
                return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
            },
            color);
    }

private:
    // Tests the pixel centres within lo..hi (the shape's box) only.
    template <typename Inside>
    void Each(glm::vec2 lo, glm::vec2 hi, Inside inside, glm::vec4 c) {
        // Clamping to the texture keeps SetPixel in range; a shape wholly outside gives a start
        // beyond the end, and the loops do not run.
        const int x0 = std::max(int(std::floor(lo.x)), 0), x1 = std::min(int(std::ceil(hi.x)), t_.width() - 1);
        const int y0 = std::max(int(std::floor(lo.y)), 0), y1 = std::min(int(std::ceil(hi.y)), t_.height() - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (inside(float(x) + 0.5f, float(y) + 0.5f)) t_.SetPixel(x, y, c);
    }
    // Held by reference, so the texture must outlive the painter.
    engine::Texture2D& t_;
};

constexpr glm::vec4 kCard{0.97f, 0.97f, 0.95f, 1.f};
constexpr glm::vec4 kDark{0.12f, 0.12f, 0.14f, 1.f};
constexpr glm::vec4 kSteelGrey{0.7f, 0.72f, 0.76f, 1.f};
constexpr glm::vec4 kWood{0.5f, 0.3f, 0.15f, 1.f};

std::shared_ptr<engine::Sprite> DrawProductSprite(Product product) {
    auto tex = engine::Texture2D::Create(128, 128);
    Painter p(*tex);
    // Clears first, because the shapes touch only their own pixels; the two-pixel margin around
    // the card stays transparent.
    tex->Fill({0.f, 0.f, 0.f, 0.f});
    p.Rect(2, 2, 126, 126, {0.55f, 0.6f, 0.68f, 1.f});
    // Inset by 4 from the rectangle before it, which leaves a 4-pixel border.
    p.Rect(6, 6, 122, 122, kCard);
    const char* name = "";
    switch (product) {
        case Product::Book:
            name = "Book";
            p.Rect(30, 22, 96, 106, {0.75f, 0.15f, 0.15f, 1.f});
            p.Rect(90, 26, 98, 102, {0.95f, 0.93f, 0.85f, 1.f});
            p.Rect(40, 78, 80, 88, {0.98f, 0.85f, 0.3f, 1.f});
            break;
        case Product::Phone:
            name = "Phone";
            p.Rect(42, 14, 86, 114, kDark);
            p.Rect(47, 28, 81, 104, {0.3f, 0.6f, 0.95f, 1.f});
            p.Circle(64, 21, 4, {0.5f, 0.5f, 0.55f, 1.f});
            break;
        case Product::Headphones:
            name = "Headphones";
            p.Ring(64, 62, 38, 9, kDark, true);
            // The cups come after the band and cover its left and right ends, which span x 21.5 to
            // 30.5 on the left.
            p.Rect(18, 38, 38, 68, {0.1f, 0.55f, 0.6f, 1.f});
            p.Rect(90, 38, 110, 68, {0.1f, 0.55f, 0.6f, 1.f});
            break;
        case Product::Sandwich:
            name = "Sandwich";
            p.Triangle({16, 30}, {112, 30}, {64, 104}, {0.9f, 0.75f, 0.45f, 1.f});
            // At y 48 the bread spans only about x 27.7 to 100.3, so this filling juts out at the
            // sides.
            p.Rect(24, 42, 104, 48, {0.3f, 0.75f, 0.25f, 1.f});
            p.Rect(30, 50, 98, 55, {0.85f, 0.2f, 0.15f, 1.f});
            break;
        case Product::Knife:
            name = "Knife";
            p.Triangle({14, 64}, {84, 56}, {84, 76}, kSteelGrey);
            p.Rect(84, 58, 116, 72, kWood);
            p.Circle(92, 65, 2, kDark);
            p.Circle(106, 65, 2, kDark);
            break;
        case Product::Scissors:
            name = "Scissors";
            p.Line({40, 96}, {104, 30}, 9, kSteelGrey);
            p.Line({40, 30}, {104, 96}, 9, kSteelGrey);
            p.Ring(30, 26, 13, 7, {0.85f, 0.2f, 0.2f, 1.f});
            p.Ring(30, 100, 13, 7, {0.85f, 0.2f, 0.2f, 1.f});
            // Both blades have their midpoint at (72, 63), so the pivot sits on the crossing and
            // must be drawn after them.
            p.Circle(72, 63, 5, kDark);
            break;
        case Product::Lighter:
            name = "Lighter";
            p.Rect(46, 18, 82, 80, {0.85f, 0.15f, 0.15f, 1.f});
            p.Rect(46, 80, 82, 92, kSteelGrey);
            p.Triangle({56, 92}, {72, 92}, {64, 118}, {1.f, 0.6f, 0.1f, 1.f});
            break;
        case Product::Gun:
            name = "Gun";
            p.Rect(18, 70, 106, 88, kDark);
            p.Rect(68, 28, 90, 74, kDark);
            p.Ring(60, 62, 9, 4, kDark);
            break;
    }
    tex->name = name;
    // Must follow the last SetPixel, so that the finished picture is what gets applied.
    tex->Apply();
    auto sprite = engine::Sprite::Create(tex);
    sprite->name = name;
    // At 128 pixels the sprite is 1.28 units wide.
    sprite->pixelsPerUnit = 100.f;
    return sprite;
}

}  // namespace

// Drawn once per process: every load of the security check shows the same pictures.
std::shared_ptr<engine::Sprite> ProductSprite(Product product) {
    static engine::AssetCache<engine::Sprite> cache;
    std::string key;
    // The product alone forms the key, so the picture must not depend on anything else.
    engine::AppendKey(key, product);
    return cache.Get(key, [product] { return DrawProductSprite(product); });
}

}  // namespace scenes::level
