/*
 * Resolves anchors, pivot, offset and size into rectangles and matrices, and maps between element,
 * canvas, world and screen space. A rect is expressed in the element's own space with the pivot at
 * the origin and is computed from the parent's rect on each call, up to the root canvas. The
 * matrices chain those pivots with the Transforms' rotation and scale, and corners, screen bounds
 * and pointer hits are built on them.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTree.h"

namespace engine {

RectTransform* RectTransform::parentRectTransform() const {
    // A canvas root has no parent element even when its object has a parent.
    if (Canvas* c = UiPartsOf(gameObject()).canvas; c && c->isRootCanvas()) return nullptr;
    Transform* p = transform().parent();
    return p ? UiPartsOf(p->gameObject()).rect : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = UiPartsOf(t->gameObject()).canvas) found = c;
    return found;
}

Rect RectTransform::parentRect() const {
    RectTransform* p = parentRectTransform();
    return p ? p->rect() : Rect{};
}

namespace {
// The rect of `r` (whose object's parts are `own`), one lookup per level up.
Rect RectOf(const RectTransform& r, const UiParts& own) {
    // A screen canvas takes its size from canvasSize, whatever its anchors say; a world-space one
    // is sized by its own RectTransform.
    if (Canvas* c = own.canvas; c && c->isRootCanvas()) {
        if (c->isWorldSpace()) return r.RectIn(Rect{});
        const glm::vec2 size = c->canvasSize();
        return Rect(-size.x * r.pivot.x, -size.y * r.pivot.y, size.x, size.y);
    }
    const Transform* p = r.transform().parent();
    if (!p) return r.RectIn(Rect{});
    const UiParts& up = UiPartsOf(p->gameObject());
    return r.RectIn(up.rect ? RectOf(*up.rect, up) : Rect{});
}
}  // namespace

Rect RectTransform::rect() const {
    return RectOf(*this, UiPartsOf(gameObject()));
}

Rect RectTransform::RectIn(const Rect& pr) const {
    // Anchors take a share of the parent and sizeDelta adds to it: in a parent 400 wide, anchors 0
    // to 1 with sizeDelta -20 give 380, running from -190 to 190 with pivot 0.5.
    const glm::vec2 size = pr.size() * (anchorMax - anchorMin) + sizeDelta;
    return Rect(-size.x * pivot.x, -size.y * pivot.y, size.x, size.y);
}

glm::vec2 RectTransform::pivotInParent() const {
    return PivotIn(parentRect());
}

glm::vec2 RectTransform::PivotIn(const Rect& pr) const {
    // The reference point lies between the anchors in the pivot's proportion, so with anchors 0 to
    // 1 and pivot 0.5 it is the parent's centre.
    const glm::vec2 anchorRef = pr.min() + pr.size() * glm::mix(anchorMin, anchorMax, pivot);
    return anchorRef + anchoredPosition;
}

glm::mat4 RectTransform::localToCanvasMatrix() const {
    glm::mat4 m(1.f);
    for (const RectTransform* r = this; r; r = r->parentRectTransform()) {
        if (!r->parentRectTransform()) break;  // the root's own space is the canvas space
        const Transform& t = r->transform();
        glm::mat4 local = glm::translate(glm::mat4(1.f), glm::vec3(r->pivotInParent(), 0.f)) *
                          glm::mat4_cast(t.localRotation) * glm::scale(glm::mat4(1.f), t.localScale);
        // Parents multiply from the left, so a point goes through its own element's transform
        // first and the outermost last.
        m = local * m;
    }
    return m;
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    glm::mat4 m = localToCanvasMatrix();
    if (Canvas* c = rootCanvas()) m = c->canvasToWorldMatrix() * m;
    const glm::vec2 pts[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    std::array<glm::vec3, 4> out;
    for (int i = 0; i < 4; ++i) out[i] = glm::vec3(m * glm::vec4(pts[i], 0.f, 1.f));
    return out;
}

// Returns the upright box around the four corners, which for a rotated element is larger than the
// element.
Rect RectTransform::screenRect() const {
    auto corners = GetWorldCorners();
    Canvas* c = rootCanvas();
    glm::vec2 mn(1e30f), mx(-1e30f);
    for (auto& p : corners) {
        glm::vec2 s(p);
        if (c && c->isWorldSpace())
            if (Camera* cam = Camera::main()) s = glm::vec2(cam->WorldToScreenPoint(p));
        mn = glm::min(mn, s);
        mx = glm::max(mx, s);
    }
    return Rect::MinMax(mn, mx);
}

// On a screen canvas this is a plain inverse transform. In world space the camera ray is taken
// into local space and cut with the plane z = 0. It returns false, leaving `local` untouched,
// without a main camera, for a ray parallel to the plane or for a plane behind the ray's origin. A
// point outside the rect still succeeds.
bool RectTransform::ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const {
    Canvas* c = rootCanvas();
    glm::mat4 toWorld = localToCanvasMatrix();
    if (c) toWorld = c->canvasToWorldMatrix() * toWorld;
    const glm::mat4 inv = glm::inverse(toWorld);
    if (!c || !c->isWorldSpace()) {
        local = glm::vec2(inv * glm::vec4(screen, 0.f, 1.f));
        return true;
    }
    Camera* cam = Camera::main();
    if (!cam) return false;
    const Ray ray = cam->ScreenPointToRay(screen);
    const glm::vec3 o = glm::vec3(inv * glm::vec4(ray.origin, 1.f));
    const glm::vec3 d = glm::vec3(inv * glm::vec4(ray.direction, 0.f));
    if (std::abs(d.z) < 1e-8f) return false;
    // Solves o.z + t * d.z = 0: o.z = 10 and d.z = -2 give t = 5.
    const float t = -o.z / d.z;
    if (t < 0.f) return false;
    local = glm::vec2(o + d * t);
    return true;
}

void RectTransform::SetOffsets(glm::vec2 offMin, glm::vec2 offMax) {
    sizeDelta = offMax - offMin;
    // Offsets of 10 and -10 give sizeDelta -20 and, with pivot 0.5, a position of 10 - 10 = 0.
    // sizeDelta must be set first.
    anchoredPosition = offMin + sizeDelta * pivot;
}

void RectTransform::Stretch() {
    anchorMin = {0.f, 0.f};
    anchorMax = {1.f, 1.f};
    anchoredPosition = {0.f, 0.f};
    sizeDelta = {0.f, 0.f};
}

void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
    const int axis = horizontal ? 0 : 1;
    const Rect pr = parentRect();
    // The inverse of RectIn: for size 300 in a parent of 400 with anchors spanning 0.5, sizeDelta
    // becomes 300 - 200 = 100.
    sizeDelta[axis] = size - pr.size()[axis] * (anchorMax[axis] - anchorMin[axis]);
}

void RectTransform::SyncTransform() {
    if (!parentRectTransform()) return;
    Transform& t = transform();
    const glm::vec2 p = pivotInParent();
    // Layout owns x and y; the depth set on the Transform is kept. A root has no parent element to
    // be placed in and is left alone.
    t.localPosition = glm::vec3(p, t.localPosition.z);
}

}  // namespace engine
