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

const UiParts& UiPartsOf(const GameObject& g) {
    static std::unordered_map<const GameObject*, UiParts> cache;
    UiParts& p = cache[&g];
    // A new object at a dead one's address has a fresh handle, so the
    // owner check catches reuse as well as component changes.
    if (p.version == g.componentsVersion() && p.owner.get() == &g) return p;
    p.owner = Ref<GameObject>(const_cast<GameObject*>(&g));
    p.version = g.componentsVersion();
    p.rect = nullptr;
    p.canvas = nullptr;
    p.mask = nullptr;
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
        if (auto* gr = dynamic_cast<CanvasGroup*>(comp)) p.groups.push_back(gr);
        if (auto* gr = dynamic_cast<Graphic*>(comp)) p.graphics.push_back(gr);
        if (auto* h = dynamic_cast<PointerHandler*>(comp))
            if (auto* b = dynamic_cast<Behaviour*>(comp)) p.handlers.push_back({b, h});
    }
    return p;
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

struct Walker {
    detail::UiVisit visit;
    void* context;

    void Visit(UiNode& node) const {
        const UiParts& parts = UiPartsOf(*node.object);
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
        node.graphic = nullptr;
        for (Graphic* gr : parts.graphics)
            if (gr->isActiveAndEnabled()) {
                node.graphic = gr;
                break;
            }
        visit(context, node);
        if (RectMask2D* mask = parts.mask; mask && mask->isActiveAndEnabled() && node.rect) {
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
        for (Transform* t : node.object->transform().children()) {
            GameObject& child = t->gameObject();
            if (!child.activeSelf()) continue;
            UiNode c = node;
            c.object = &child;
            c.rect = UiPartsOf(child).rect;
            c.hasParentRect = parentIsElement;
            if (c.rect) {
                c.parentRect = parentRect;
                c.localRect = c.rect->RectIn(parentRect);
                c.pivotInParent = c.rect->PivotIn(parentRect);
                const Transform& ct = child.transform();
                c.toCanvas = parentToCanvas * glm::translate(glm::mat4(1.f), glm::vec3(c.pivotInParent, 0.f)) *
                             glm::mat4_cast(ct.localRotation) * glm::scale(glm::mat4(1.f), ct.localScale);
            }
            Visit(c);
        }
    }
};

}  // namespace

void detail::WalkCanvas(Canvas& canvas, UiVisit visit, void* context) {
    UiNode root;
    root.object = &canvas.gameObject();
    root.rect = &canvas.rectTransform();
    root.canvas = &canvas;
    root.localRect = root.rect->rect();
    Walker{visit, context}.Visit(root);
}

void PrepareInterface() {
    static std::vector<Canvas*> pool;
    ScratchVector<Canvas*> canvases(pool);
    ActiveRootCanvases(canvases.v);
    for (Canvas* c : canvases.v) {
        RectTransform& root = c->rectTransform();
        if (!c->isWorldSpace()) {
            // Screen canvases fill the safe area; their transform maps to pixels.
            root.sizeDelta = c->canvasSize();
            if (!c->transform().parent()) {
                const glm::mat4 m = c->canvasToWorldMatrix();
                c->transform().localPosition = glm::vec3(m[3]);
                c->transform().localRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
                c->transform().localScale = glm::vec3(m[0][0], m[1][1], 1.f);
            }
        }
        LayoutRebuilder::ForceRebuildLayoutImmediate(root);
        // Layout places elements through anchoredPosition; their transforms follow.
        WalkCanvas(*c, [](const UiNode& n) {
            if (!n.rect || !n.hasParentRect) return;
            Transform& t = n.rect->transform();
            t.localPosition = glm::vec3(n.pivotInParent, t.localPosition.z);
        });
    }
    static int lastFrame = -1;
    const int frame = Time::frameCount();
    const float dt = frame == lastFrame ? 0.f : Time::unscaledDeltaTime();
    lastFrame = frame;
    for (Selectable* s : ComponentRegistry<Selectable>::All())
        if (s->isActiveAndEnabled()) s->UpdateTransition(dt);
}

}  // namespace engine
