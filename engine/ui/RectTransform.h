#pragma once
// RectTransform: the rectangle of an interface element, placed inside its
// parent's rectangle. anchorMin/anchorMax are fractions of the parent rect
// (equal: a point anchor; apart: the element stretches with the parent);
// anchoredPosition is the pivot's offset from the anchor point; sizeDelta is
// the size beyond the anchors' span. Units are canvas units (reference
// pixels for screen canvases, scaled by the canvas transform in the world).
// The object's Transform keeps localScale and localRotation (turning about
// Z) for effects; its localPosition is written by layout from these values,
// so move elements through anchoredPosition.
#include <array>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.f};
    glm::vec2 sizeDelta{100.f, 100.f};

    // This element's rectangle in its own space (the pivot at the origin).
    Rect rect() const;
    // The parent's rectangle in the parent's own space; for a canvas root its
    // own size; nothing (0) when there is no parent element.
    Rect parentRect() const;
    // Where the pivot sits in the parent's own space.
    glm::vec2 pivotInParent() const;
    // The same two, given the parent's rectangle (what a top-down layout
    // pass hands down); not for a screen canvas root, whose size is its screen's.
    Rect RectIn(const Rect& parent) const;
    glm::vec2 PivotIn(const Rect& parent) const;
    // Maps this element's own space to its canvas root's own space.
    glm::mat4 localToCanvasMatrix() const;
    // Corners in world space (screen pixels for screen-space canvases),
    // lower-left, upper-left, upper-right, lower-right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // Bounding rectangle of the corners in screen pixels (screen-space
    // canvases; world-space ones project through the main camera).
    Rect screenRect() const;

    // Offsets of the lower-left / upper-right corners from their anchors.
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.f) - pivot); }
    void SetOffsets(glm::vec2 offMin, glm::vec2 offMax);
    // Anchors at the parent's corners with no offset: fills the parent.
    void Stretch();
    void SetSizeWithCurrentAnchors(bool horizontal, float size);

    // The element's parent element (null for a canvas root or a loose element).
    RectTransform* parentRectTransform() const;
    Canvas* rootCanvas() const;

    // Converts a screen point (pixels, origin bottom-left) to this element's
    // own space; world-space canvases go through the main camera's ray.
    // False when the point cannot reach the element's plane.
    bool ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const;

    // Copies the layout position into Transform::localPosition (done each
    // frame by the interface; call it after moving elements if world
    // positions are read in the same frame).
    void SyncTransform();
};

}  // namespace engine
