#include "engine/ui/UiTree.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

using PartsCache = std::unordered_map<const GameObject*, UiParts>;
PartsCache& Parts() {
    static PartsCache cache;
    return cache;
}
// The parts cache drops the entries of destroyed objects when it has grown
// to this size (then twice what is left), so scene loads do not pile them up.
size_t gSweepAt = 256;

// A small table in front of the map: layout asks for the same few objects
// over and over (every rect is worked out up to its canvas).
struct Recent {
    const GameObject* key = nullptr;
    UiParts* parts = nullptr;
};
constexpr size_t kRecent = 512;
Recent gRecent[kRecent];

Recent& RecentSlot(const GameObject* g) {
    const auto a = reinterpret_cast<uintptr_t>(g);
    return gRecent[(a >> 4 ^ a >> 13) & (kRecent - 1)];
}

void SweepParts(PartsCache& cache) {
    std::erase_if(cache, [](const PartsCache::value_type& e) { return !e.second.owner; });
    for (Recent& r : gRecent) r = {};
    gSweepAt = std::max<size_t>(256, cache.size() * 2);
}

bool Fresh(const UiParts& p, const GameObject& g) {
    // A new object at a dead one's address has a fresh handle, so this
    // catches reuse as well as component changes.
    return p.version == g.componentsVersion() && p.slot == g.handleSlot() && p.generation == g.handleGeneration();
}

}  // namespace

const UiParts& UiPartsOf(const GameObject& g) {
    Recent& recent = RecentSlot(&g);
    if (recent.key == &g && Fresh(*recent.parts, g)) return *recent.parts;
    PartsCache& cache = Parts();
    auto it = cache.find(&g);
    if (it == cache.end()) {
        // Only a live object asks, so its own entry (if any) is never swept.
        if (cache.size() >= gSweepAt) SweepParts(cache);
        it = cache.try_emplace(&g).first;
    }
    UiParts& p = it->second;
    recent = {&g, &p};
    if (Fresh(p, g)) return p;
    p.owner = Ref<GameObject>(const_cast<GameObject*>(&g));
    p.slot = g.handleSlot();
    p.generation = g.handleGeneration();
    p.version = g.componentsVersion();
    p.rect = nullptr;
    p.canvas = nullptr;
    p.mask = nullptr;
    p.layoutGroup = nullptr;
    p.layoutElement = nullptr;
    p.fitter = nullptr;
    p.groups.clear();
    p.graphics.clear();
    p.handlers.clear();
    for (const auto& c : g.components()) {
        Component* comp = c.get();
        if (!p.rect)
            if (auto* r = dynamic_cast<RectTransform*>(comp)) p.rect = r;
        if (!p.canvas)
            if (auto* cv = dynamic_cast<Canvas*>(comp)) p.canvas = cv;
        if (!p.mask)
            if (auto* m = dynamic_cast<RectMask2D*>(comp)) p.mask = m;
        if (!p.layoutGroup)
            if (auto* lg = dynamic_cast<HorizontalOrVerticalLayoutGroup*>(comp)) p.layoutGroup = lg;
        if (!p.layoutElement)
            if (auto* le = dynamic_cast<LayoutElement*>(comp)) p.layoutElement = le;
        if (!p.fitter)
            if (auto* f = dynamic_cast<ContentSizeFitter*>(comp)) p.fitter = f;
        if (auto* gr = dynamic_cast<CanvasGroup*>(comp)) p.groups.push_back(gr);
        if (auto* gr = dynamic_cast<Graphic*>(comp)) p.graphics.push_back(gr);
        if (auto* h = dynamic_cast<PointerHandler*>(comp))
            if (auto* b = dynamic_cast<Behaviour*>(comp)) p.handlers.push_back({b, h});
    }
    return p;
}

size_t detail::UiPartsCacheSize() {
    return Parts().size();
}

void ActiveRootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : ComponentRegistry<Canvas>::All())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    auto before = [](Canvas* a, Canvas* b) {
        if (a->isWorldSpace() != b->isWorldSpace()) return !a->isWorldSpace();
        return a->sortingOrder < b->sortingOrder;
    };
    // A stable insertion sort: there are few canvases, and std::stable_sort
    // would allocate a buffer every call.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

std::vector<Canvas*> ActiveRootCanvases() {
    std::vector<Canvas*> out;
    ActiveRootCanvases(out);
    return out;
}

namespace {

bool Enabled(const Behaviour* b) {
    return b && b->enabled();
}

// What the walk reads of an element and of its layout components; a kept
// layout is current while these read the same.
struct RectValues {
    glm::vec2 anchorMin{0.f}, anchorMax{0.f}, pivot{0.f}, anchoredPosition{0.f}, sizeDelta{0.f};
    bool operator==(const RectValues&) const = default;
};
RectValues RectValuesOf(const RectTransform* r) {
    if (!r) return {};
    return {r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition, r->sizeDelta};
}

struct LayoutValues {
    RectOffset padding;
    float spacing = 0.f;
    float minWidth = 0.f, minHeight = 0.f, preferredWidth = 0.f, preferredHeight = 0.f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    FitMode horizontalFit = FitMode::Unconstrained, verticalFit = FitMode::Unconstrained;
    bool group = false, vertical = false, controlWidth = false, controlHeight = false;
    bool element = false, ignoreLayout = false;
    bool fitter = false;
    bool operator==(const LayoutValues&) const = default;
};
LayoutValues LayoutValuesOf(const UiParts& parts) {
    LayoutValues v;
    if (auto* g = parts.layoutGroup; Enabled(g)) {
        v.group = true;
        v.padding = g->padding;
        v.spacing = g->spacing;
        v.alignment = g->childAlignment;
        v.vertical = g->vertical();
        v.controlWidth = g->childControlWidth;
        v.controlHeight = g->childControlHeight;
    }
    if (auto* e = parts.layoutElement; Enabled(e)) {
        v.element = true;
        v.ignoreLayout = e->ignoreLayout;
        v.minWidth = e->minWidth;
        v.minHeight = e->minHeight;
        v.preferredWidth = e->preferredWidth;
        v.preferredHeight = e->preferredHeight;
    }
    if (auto* f = parts.fitter; Enabled(f)) {
        v.fitter = true;
        v.horizontalFit = f->horizontalFit;
        v.verticalFit = f->verticalFit;
    }
    return v;
}

bool MaskOn(const UiParts& parts) {
    return parts.mask && parts.mask->isActiveAndEnabled();
}

// Opacity and pointer flags from the groups on the node's own object (the
// node starts with its parent's).
void ApplyGroups(UiNode& node, const UiParts& parts) {
    for (CanvasGroup* group : parts.groups) {
        if (!group->enabled()) continue;
        if (group->ignoreParentGroups) {
            node.alpha = 1.f;
            node.blocksRaycasts = node.groupsInteractable = true;
        }
        node.alpha *= std::clamp(group->alpha, 0.f, 1.f);
        node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
        node.groupsInteractable = node.groupsInteractable && group->interactable;
    }
}

Graphic* LiveGraphic(const UiParts& parts) {
    for (Graphic* gr : parts.graphics)
        if (gr->isActiveAndEnabled()) return gr;
    return nullptr;
}

// What one walked object of a kept layout was computed from (kept apart
// from the nodes, so the check reads little memory).
struct Entry {
    GameObject* object = nullptr;
    const UiParts* parts = nullptr;
    uint32_t generation = 0;
    uint32_t componentsVersion = 0;
    uint32_t depth = 0;
    uint32_t contentVersion = 0;  // of the first graphic, when layout reads its size
    uint64_t rotationAt = 0, scaleAt = 0;
    RectValues rect;
    int32_t layoutValues = -1;  // index of its layout components' values, when it has any
    bool hasRect = false;
    bool maskOn = false;
    bool feedsLayout = false;  // layout asks for its preferred size
};

}  // namespace

struct detail::CanvasLayout {
    std::vector<UiNode> nodes;   // in walk order
    std::vector<Entry> entries;  // one per node
    std::vector<LayoutValues> layoutValues;
    uint32_t placementVersion = 0;  // screen canvases: the canvas's, when laid out
    uint64_t rootMovedAt = 0;       // screen canvases: their transform's change tick (layout sets it)
    bool worldSpace = false;
    bool kept = false;
    bool unsettled = false;  // layout had not settled: run again from the next frame
    bool primed = false;     // parts gathered and room made for everything under the canvas
    int frame = 0;
    int walking = 0;  // walks in progress (a visitor's own walk never re-lays it out)
};

detail::CanvasLayout* detail::NewCanvasLayout() {
    return new CanvasLayout;
}

void detail::CanvasLayoutDeleter::operator()(CanvasLayout* layout) const {
    delete layout;
}

namespace {

using detail::CanvasLayout;

InterfaceCounters gCounters;

// The walk over the live objects. With `out` it records a kept layout (and
// writes the elements' transforms); without, it hands nodes to `visit`.
struct Walker {
    detail::UiVisit visit = nullptr;
    void* context = nullptr;
    CanvasLayout* out = nullptr;

    void Visit(UiNode& node, uint32_t depth, bool placedByGroup) const {
        const UiParts& parts = UiPartsOf(*node.object);
        ApplyGroups(node, parts);
        node.graphic = LiveGraphic(parts);
        node.fromCanvas = glm::inverse(node.toCanvas);
        if (out) {
            out->nodes.push_back(node);
            Entry& e = out->entries.emplace_back();
            e.object = node.object;
            e.parts = &parts;
            e.generation = node.object->handleGeneration();
            e.componentsVersion = node.object->componentsVersion();
            e.depth = depth;
            const Transform& t = node.object->transform();
            e.rotationAt = t.localRotation.changedAt();
            e.scaleAt = t.localScale.changedAt();
            e.rect = RectValuesOf(node.rect);
            e.hasRect = node.rect != nullptr;
            bool fitted = false;
            if (parts.layoutGroup || parts.layoutElement || parts.fitter) {
                e.layoutValues = int32_t(out->layoutValues.size());
                out->layoutValues.push_back(LayoutValuesOf(parts));
                fitted = out->layoutValues.back().fitter;
            }
            e.maskOn = MaskOn(parts);
            e.feedsLayout = !parts.graphics.empty() && (fitted || placedByGroup);
            if (e.feedsLayout) e.contentVersion = parts.graphics.front()->contentVersion();
            // Layout places elements through anchoredPosition; their transforms follow.
            if (node.rect && node.hasParentRect) {
                Transform& own = node.rect->transform();
                own.localPosition = glm::vec3(node.pivotInParent, own.localPosition.z);
            }
        } else {
            visit(context, node);
        }
        if (node.rect && MaskOn(parts)) {
            const Rect& r = node.localRect;
            glm::vec2 mn(1e30f), mx(-1e30f);
            for (glm::vec2 p : {r.min(), r.max(), glm::vec2(r.xMin(), r.yMax()), glm::vec2(r.xMax(), r.yMin())}) {
                glm::vec2 q = glm::vec2(node.toCanvas * glm::vec4(p, 0.f, 1.f));
                mn = glm::min(mn, q);
                mx = glm::max(mx, q);
            }
            Rect own = Rect::MinMax(mn, mx);
            node.clip = node.clipped ? node.clip.Intersect(own) : own;
            node.clipped = true;
        }
        const glm::mat4 parentToCanvas = node.toCanvas;
        // A child's parent rectangle is this element's, or nothing when this
        // object is not an element.
        const Rect parentRect = node.rect ? node.localRect : Rect{};
        const bool parentIsElement = node.rect != nullptr;
        const bool groupHere = Enabled(parts.layoutGroup);
        for (Transform* t : node.object->transform().children()) {
            GameObject& child = t->gameObject();
            if (!child.activeSelf()) continue;
            UiNode c = node;
            c.object = &child;
            const UiParts& childParts = UiPartsOf(child);
            c.rect = childParts.rect;
            c.hasParentRect = parentIsElement;
            if (c.rect) {
                c.parentRect = parentRect;
                c.localRect = c.rect->RectIn(parentRect);
                c.pivotInParent = c.rect->PivotIn(parentRect);
                const Transform& ct = child.transform();
                c.toCanvas = parentToCanvas * glm::translate(glm::mat4(1.f), glm::vec3(c.pivotInParent, 0.f)) *
                             glm::mat4_cast(ct.localRotation) * glm::scale(glm::mat4(1.f), ct.localScale);
            }
            const bool ignored = Enabled(childParts.layoutElement) && childParts.layoutElement->ignoreLayout;
            Visit(c, depth + 1, groupHere && c.rect && !ignored);
        }
    }
};

UiNode RootNode(Canvas& canvas) {
    UiNode root;
    root.object = &canvas.gameObject();
    root.rect = &canvas.rectTransform();
    root.canvas = &canvas;
    root.localRect = root.rect->rect();
    return root;
}

// Compares a kept layout with the live objects, in walk order. Opacity,
// pointer flags and the drawn graphic do not move anything, so they are
// brought up to date in place rather than laid out again.
struct Checker {
    CanvasLayout& layout;
    size_t next = 0;

    bool Node(GameObject& g, uint32_t depth, float alpha, bool blocks, bool interactable) {
        if (next >= layout.entries.size()) return false;
        const Entry& e = layout.entries[next];
        if (e.object != &g || e.generation != g.handleGeneration() || e.depth != depth ||
            e.componentsVersion != g.componentsVersion())
            return false;
        // Same object, same components: its parts entry is the one kept.
        const UiParts& parts = *e.parts;
        if (e.hasRect) {
            if (depth > 0) {
                const Transform& t = g.transform();
                if (t.localRotation.changedAt() != e.rotationAt || t.localScale.changedAt() != e.scaleAt)
                    return false;
            }
            if (!(RectValuesOf(parts.rect) == e.rect)) return false;
        }
        if (MaskOn(parts) != e.maskOn) return false;
        if (e.layoutValues >= 0 && !(LayoutValuesOf(parts) == layout.layoutValues[size_t(e.layoutValues)]))
            return false;
        if (e.feedsLayout && parts.graphics.front()->contentVersion() != e.contentVersion) return false;
        UiNode& n = layout.nodes[next];
        n.alpha = alpha;
        n.blocksRaycasts = blocks;
        n.groupsInteractable = interactable;
        ApplyGroups(n, parts);
        n.graphic = LiveGraphic(parts);
        ++next;
        for (Transform* t : g.transform().children()) {
            GameObject& child = t->gameObject();
            if (child.activeSelf() && !Node(child, depth + 1, n.alpha, n.blocksRaycasts, n.groupsInteractable))
                return false;
        }
        return true;
    }
};

bool StillCurrent(Canvas& canvas, CanvasLayout& layout) {
    if (!layout.kept) return false;
    if (layout.unsettled && layout.frame != Time::frameCount()) return false;
    // The screen's size and safe area and the scaler's settings all end in
    // the canvas's placement (a world canvas's size is its rect's).
    if (canvas.isWorldSpace() != layout.worldSpace) return false;
    if (!layout.worldSpace && (canvas.placementVersion() != layout.placementVersion ||
                               canvas.transform().changedAt() != layout.rootMovedAt))
        return false;
    Checker check{layout};
    return check.Node(canvas.gameObject(), 0, 1.f, true, true) && check.next == layout.entries.size();
}

// More passes are needed only when a pass resized an element after laying
// out what is inside it; a layout that never settles is left for the next frame.
constexpr int kMaxLayoutPasses = 3;

// Everything under the canvas, shown or hidden, gets its parts entry and
// room in the kept layout: a panel shown later (a countdown, a dialog) is
// then laid out without reaching the allocator. Done for one canvas a frame
// once it has been laid out, so the scene's load does not pay for it.
void Prime(CanvasLayout& layout, GameObject& root) {
    size_t objects = 0, withLayout = 0;
    auto gather = [&](auto& self, GameObject& g) -> void {
        const UiParts& parts = UiPartsOf(g);
        ++objects;
        if (parts.layoutGroup || parts.layoutElement || parts.fitter) ++withLayout;
        for (Transform* t : g.transform().children()) self(self, t->gameObject());
    };
    gather(gather, root);
    layout.nodes.reserve(objects);
    layout.entries.reserve(objects);
    layout.layoutValues.reserve(withLayout);
    layout.primed = true;
}

void LayOut(Canvas& c, CanvasLayout& layout) {
    RectTransform& root = c.rectTransform();
    if (!c.isWorldSpace()) {
        // Screen canvases fill the safe area; their transform maps to pixels.
        root.sizeDelta = c.canvasSize();
        if (!c.transform().parent()) {
            const glm::mat4 m = c.canvasToWorldMatrix();
            c.transform().localPosition = glm::vec3(m[3]);
            c.transform().localRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
            c.transform().localScale = glm::vec3(m[0][0], m[1][1], 1.f);
        }
    }
    int passes = 1;
    bool again = detail::RunLayout(root);
    for (; again && passes < kMaxLayoutPasses; ++passes) again = detail::RunLayout(root);
    layout.nodes.clear();
    layout.entries.clear();
    layout.layoutValues.clear();
    UiNode node = RootNode(c);
    Walker{nullptr, nullptr, &layout}.Visit(node, 0, false);
    layout.worldSpace = c.isWorldSpace();
    if (!layout.worldSpace) {
        layout.placementVersion = c.placementVersion();
        layout.rootMovedAt = c.transform().changedAt();
    }
    layout.kept = true;
    layout.unsettled = again;
    layout.frame = Time::frameCount();
    ++gCounters.layouts;
}

CanvasLayout& CurrentLayout(Canvas& c) {
    CanvasLayout& layout = c.keptLayout();
    if (layout.walking > 0) return layout;
    if (StillCurrent(c, layout))
        ++gCounters.checks;
    else
        LayOut(c, layout);
    return layout;
}

}  // namespace

void detail::WalkCanvas(Canvas& canvas, UiVisit visit, void* context) {
    if (!canvas.isRootCanvas()) {
        // A canvas inside another has no layout of its own: walked as it is.
        UiNode root = RootNode(canvas);
        Walker{visit, context, nullptr}.Visit(root, 0, false);
        return;
    }
    CanvasLayout& layout = CurrentLayout(canvas);
    ++layout.walking;
    for (size_t i = 0; i < layout.nodes.size(); ++i) visit(context, layout.nodes[i]);
    --layout.walking;
}

const InterfaceCounters& interfaceCounters() {
    return gCounters;
}

void detail::ForgetInterfaceLayouts() {
    for (Canvas* c : ComponentRegistry<Canvas>::All()) c->keptLayout().kept = false;
}

void PrepareInterface() {
    static std::vector<Canvas*> pool;
    ScratchVector<Canvas*> canvases(pool);
    ActiveRootCanvases(canvases.v);
    for (Canvas* c : canvases.v) CurrentLayout(*c);
    for (Canvas* c : canvases.v)
        if (CanvasLayout& layout = c->keptLayout(); layout.kept && !layout.primed) {
            Prime(layout, c->gameObject());
            break;
        }
    static int lastFrame = -1;
    const int frame = Time::frameCount();
    const float dt = frame == lastFrame ? 0.f : Time::unscaledDeltaTime();
    lastFrame = frame;
    for (Selectable* s : ComponentRegistry<Selectable>::All())
        if (s->isActiveAndEnabled()) s->UpdateTransition(dt);
}

}  // namespace engine
