/*
 * Places a marker's icon on the screen, or on a rectangle inset by the margin when its point is
 * out of view. Place projects the point, pushes an off-screen direction out to that edge and,
 * given areas to keep free, has ClearOf slide the icon along it. PlaceInTurn also adds an edge
 * icon's footprint to the list, so markers placed later avoid it and the order of calls sets who
 * gets the first choice.
 */
#include "engine/render/WaypointMarker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ComponentRegistry.h"

namespace engine {

namespace {

// The edge an icon runs along is a rectangle (lower-left `lo`, `size`); a
// place on it is its distance counter-clockwise from the lower-left corner.
glm::vec2 AlongEdge(glm::vec2 lo, glm::vec2 size, float t) {
    const float perimeter = 2.f * (size.x + size.y);
    // Wrapping lets a walk go either way past the corner. On a 100 x 50 rectangle at the origin,
    // 120 gives (100, 20), and -10 becomes 290, which gives (0, 10).
    t = std::fmod(t, perimeter);
    if (t < 0.f) t += perimeter;
    if (t < size.x) return {lo.x + t, lo.y};
    t -= size.x;
    if (t < size.y) return {lo.x + size.x, lo.y + t};
    t -= size.y;
    if (t < size.x) return {lo.x + size.x - t, lo.y + size.y};
    return {lo.x, lo.y + size.y - (t - size.x)};
}

// Inverse of AlongEdge, with half a pixel of tolerance: (100, 20) on that rectangle gives 120. The
// left side is what remains, so p must lie on the edge.
float EdgeDistance(glm::vec2 lo, glm::vec2 size, glm::vec2 p) {
    const glm::vec2 d = p - lo;
    constexpr float kOn = 0.5f;
    if (std::abs(d.y) <= kOn) return d.x;
    if (std::abs(d.x - size.x) <= kOn) return size.x + d.y;
    if (std::abs(d.y - size.y) <= kOn) return size.x + size.y + (size.x - d.x);
    return 2.f * size.x + size.y + (size.y - d.y);
}

// Both ways along the edge at once, so the icon moves as little as it can
// from where the direction puts it.
glm::vec2 ClearOf(std::span<const Rect> keepOut, const Rect& footprint, glm::vec2 lo, glm::vec2 size,
                  float screenWidth, glm::vec2 p) {
    const auto clear = [&](glm::vec2 q) {
        const Rect box = WaypointMarker::FootprintAt(q, footprint, screenWidth);
        return std::none_of(keepOut.begin(), keepOut.end(), [&](const Rect& r) { return r.Overlaps(box); });
    };
    if (clear(p)) return p;
    const float start = EdgeDistance(lo, size, p);
    // A 40 x 24 footprint steps by 6; the minimum of 2 keeps the loop advancing for an empty one.
    const float step = std::max(2.f, std::min(footprint.width, footprint.height) * 0.25f);
    // The limit is half the perimeter, so the two directions together go round the whole edge.
    for (float d = step; d <= size.x + size.y; d += step)
        for (const float t : {start + d, start - d})
            if (const glm::vec2 q = AlongEdge(lo, size, t); clear(q)) return q;
    // With no free place found, the icon stays where the direction puts it and overlaps.
    return p;
}

}  // namespace

WaypointMarker::WaypointMarker() {
    ComponentRegistry<WaypointMarker>::Add(this);
}
WaypointMarker::~WaypointMarker() {
    ComponentRegistry<WaypointMarker>::Remove(this);
}

glm::vec3 WaypointMarker::worldPoint() const {
    const Transform* t = target ? target.get() : &transform();
    return t->position() + offset;
}

bool WaypointMarker::CarriedBy(const Transform& camera) const {
    const Transform* t = target ? target.get() : &transform();
    return t->IsChildOf(camera);
}

Rect WaypointMarker::FootprintAt(glm::vec2 position, const Rect& footprint, float screenWidth) {
    // Only the width is limited, not the height. The inner max keeps the clamp's bounds in order
    // when the footprint is wider than the screen.
    const float x = std::clamp(position.x + footprint.x, 0.f, std::max(0.f, screenWidth - footprint.width));
    return Rect(x, position.y + footprint.y, footprint.width, footprint.height);
}

MarkerPlacement WaypointMarker::Place(const Camera& camera, const glm::vec3& worldPoint, glm::vec2 screenSize,
                                      float margin, std::span<const Rect> keepOut, const Rect& footprint) {
    MarkerPlacement out;
    const glm::vec4 view = camera.viewMatrix() * glm::vec4(worldPoint, 1.f);
    out.distance = glm::length(glm::vec3(view));
    const glm::vec2 centre = screenSize * 0.5f;
    glm::vec2 dir;
    if (view.z < 0.f) {  // in front (the camera looks along -Z)
        glm::vec4 clip = camera.projectionMatrix() * view;
        glm::vec2 screen = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screenSize;
        if (screen.x >= margin && screen.y >= margin && screen.x <= screenSize.x - margin &&
            screen.y <= screenSize.y - margin) {
            out.position = screen;
            out.onScreen = true;
            return out;
        }
        dir = screen - centre;
    } else {
        // Behind: the side the point lies on in view space tells where to turn.
        dir = glm::vec2(view.x, view.y);
        // Straight behind the camera there is no side to choose, so the icon goes to the bottom
        // edge.
        if (glm::length(dir) < 1e-5f) dir = glm::vec2(0.f, -1.f);
    }
    if (glm::length(dir) < 1e-5f) dir = glm::vec2(0.f, -1.f);
    // The minimum of 1 keeps the rectangle from collapsing when the margins exceed the screen.
    const glm::vec2 half = glm::max(centre - glm::vec2(margin), glm::vec2(1.f));
    const float sx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
    const float sy = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
    // The smaller factor meets the edge first. On 800 x 600 with margin 50, half is (350, 250);
    // dir (700, 100) gives 0.5 and 2.5, so the icon lands at (750, 350).
    out.position = centre + dir * std::min(sx, sy);
    // Taken from the direction, in radians from +x, so it stays the same when ClearOf moves the
    // icon.
    out.arrowAngle = std::atan2(dir.y, dir.x);
    if (!keepOut.empty())
        out.position = ClearOf(keepOut, footprint, centre - half, half * 2.f, screenSize.x, out.position);
    return out;
}

MarkerPlacement WaypointMarker::PlaceInTurn(const Camera& camera, const glm::vec3& worldPoint, glm::vec2 screenSize,
                                            float margin, std::vector<Rect>& keepOut, const Rect& footprint) {
    const MarkerPlacement p = Place(camera, worldPoint, screenSize, margin, keepOut, footprint);
    // Icons shown at their point reserve no room.
    if (!p.onScreen) keepOut.push_back(FootprintAt(p.position, footprint, screenSize.x));
    return p;
}

}  // namespace engine
