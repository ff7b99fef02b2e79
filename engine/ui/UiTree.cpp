#include "engine/ui/UiTree.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Selectable.h"

namespace engine {

std::vector<Canvas*> ActiveRootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : ComponentRegistry<Canvas>::All())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->isWorldSpace() != b->isWorldSpace()) return !a->isWorldSpace();
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

namespace {

void Visit(UiNode node, const std::function<void(const UiNode&)>& visit) {
    GameObject& g = *node.object;
    for (CanvasGroup* group : g.GetComponents<CanvasGroup>()) {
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
    for (Graphic* gr : g.GetComponents<Graphic>())
        if (gr->isActiveAndEnabled()) {
            node.graphic = gr;
            break;
        }
    visit(node);
    if (auto* mask = g.GetComponent<RectMask2D>(); mask && mask->isActiveAndEnabled() && node.rect) {
        const Rect r = node.rect->rect();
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
    for (Transform* t : g.transform().children()) {
        GameObject& child = t->gameObject();
        if (!child.activeSelf()) continue;
        UiNode c = node;
        c.object = &child;
        c.rect = child.GetComponent<RectTransform>();
        if (c.rect) {
            const Transform& ct = child.transform();
            c.toCanvas = parentToCanvas *
                         glm::translate(glm::mat4(1.f), glm::vec3(c.rect->pivotInParent(), 0.f)) *
                         glm::mat4_cast(ct.localRotation) * glm::scale(glm::mat4(1.f), ct.localScale);
        }
        Visit(c, visit);
    }
}

}  // namespace

void WalkCanvas(Canvas& canvas, const std::function<void(const UiNode&)>& visit) {
    UiNode root;
    root.object = &canvas.gameObject();
    root.rect = &canvas.rectTransform();
    root.canvas = &canvas;
    Visit(root, visit);
}

void PrepareInterface() {
    for (Canvas* c : ActiveRootCanvases()) {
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
        WalkCanvas(*c, [](const UiNode& n) {
            if (n.rect) n.rect->SyncTransform();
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
