#pragma once
// The interface as the renderer and the event system see it each frame:
// root canvases in drawing order and, per canvas, its active elements in
// drawing order with their accumulated opacity, pointer flags, clipping and
// placement. Also the once-a-frame preparation (layout, transforms, tints).
// The walk lays elements out top-down (each gets its parent's rectangle
// handed down) and finds each object's interface components through a cache
// that is refreshed only when the object's components change, so a frame's
// walks allocate nothing and cast nothing.
// Each root canvas keeps the result of its last layout (the walk's nodes)
// with what it was computed from; a walk first checks those inputs (cheap:
// no matrices, no lookups) and lays the canvas out again only when one of
// them differs, so input and drawing share one layout and a steady frame
// lays nothing out.
#include <cstdint>
#include <glm/glm.hpp>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Rect.h"

namespace engine {

class Behaviour;
class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class GameObject;
class HorizontalOrVerticalLayoutGroup;
class LayoutElement;
class Graphic;
class PointerHandler;
class RectMask2D;
class RectTransform;

struct UiNode {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;  // the object's Graphic when active and enabled
    Canvas* canvas = nullptr;    // the root canvas
    float alpha = 1.f;           // product of the CanvasGroups above
    bool blocksRaycasts = true;
    bool groupsInteractable = true;
    bool clipped = false;
    glm::mat4 toCanvas{1.f};    // element space -> canvas root space
    glm::mat4 fromCanvas{1.f};  // its inverse (hit tests)
    Rect clip;          // in canvas root space, when clipped
    Rect localRect;     // the element's rectangle in its own space (with rect)
    Rect parentRect;    // its parent element's rectangle (empty without one)
    glm::vec2 pivotInParent{0.f};
    bool hasParentRect = false;  // a parent element places it (false for the root)
};

// The interface components of one object, in component order.
struct UiParts {
    Ref<GameObject> owner;
    uint32_t slot = 0, generation = 0;  // the owner's handle, to tell it from a successor at its address
    uint32_t version = ~0u;
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    RectMask2D* mask = nullptr;
    HorizontalOrVerticalLayoutGroup* layoutGroup = nullptr;
    LayoutElement* layoutElement = nullptr;
    ContentSizeFitter* fitter = nullptr;
    std::vector<CanvasGroup*> groups;
    std::vector<Graphic*> graphics;
    struct Handler {
        Behaviour* behaviour;
        PointerHandler* handler;
    };
    std::vector<Handler> handlers;
};
// Cached; looked up again after a component is added or removed.
const UiParts& UiPartsOf(const GameObject& g);

// Root canvases taking part this frame: screen-space ones by sortingOrder
// (then creation order), then world-space ones. Fills `out` (cleared first).
void ActiveRootCanvases(std::vector<Canvas*>& out);
std::vector<Canvas*> ActiveRootCanvases();

namespace detail {
using UiVisit = void (*)(void* context, const UiNode& node);
void WalkCanvas(Canvas& canvas, UiVisit visit, void* context);
}  // namespace detail

// Parents before children, siblings in order; inactive subtrees skipped.
template <typename F>
void WalkCanvas(Canvas& canvas, F&& visit) {
    using Fn = std::remove_reference_t<F>;
    detail::WalkCanvas(
        canvas, [](void* c, const UiNode& n) { (*static_cast<Fn*>(c))(n); },
        const_cast<void*>(static_cast<const void*>(&visit)));
}
// Lays out what changed, writes element transforms and moves control tints;
// cheap to call more than once a frame (tints advance once per frame).
void PrepareInterface();

// How often the interface was laid out (a canvas at a time) and checked,
// since the start; for the frame overlay and tests.
struct InterfaceCounters {
    uint64_t layouts = 0;  // canvases laid out
    uint64_t checks = 0;   // canvases found unchanged
};
const InterfaceCounters& interfaceCounters();

namespace detail {
// Drops every canvas's kept layout, so the next walk starts from nothing (tests).
void ForgetInterfaceLayouts();
struct CanvasLayout;
CanvasLayout* NewCanvasLayout();
// Entries in the UiPartsOf cache (tests: it must not grow with dead objects).
size_t UiPartsCacheSize();
}  // namespace detail

// A vector lent out for one use and handed back with its capacity, so a hot
// path allocates once; a nested use while it is out gets a fresh one.
template <typename T>
class ScratchVector {
public:
    explicit ScratchVector(std::vector<T>& pool) : pool_(pool) {
        v.swap(pool_);
        v.clear();
    }
    ~ScratchVector() {
        if (v.capacity() >= pool_.capacity()) v.swap(pool_);
    }
    ScratchVector(const ScratchVector&) = delete;
    ScratchVector& operator=(const ScratchVector&) = delete;
    std::vector<T> v;

private:
    std::vector<T>& pool_;
};

}  // namespace engine
