#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

bool Enabled(const Behaviour* b) {
    return b && b->enabled();
}

std::vector<RectTransform*> LayoutChildren(RectTransform& parent) {
    std::vector<RectTransform*> out;
    for (Transform* t : parent.transform().children()) {
        GameObject& g = t->gameObject();
        if (!g.activeSelf()) continue;
        auto* r = g.GetComponent<RectTransform>();
        if (!r) continue;
        if (auto* le = g.GetComponent<LayoutElement>(); Enabled(le) && le->ignoreLayout) continue;
        out.push_back(r);
    }
    return out;
}

HorizontalOrVerticalLayoutGroup* GroupOf(RectTransform& r) {
    auto* g = r.GetComponent<HorizontalOrVerticalLayoutGroup>();
    return Enabled(g) ? g : nullptr;
}

float ChildPreferred(RectTransform& child, int axis) {
    glm::vec2 p = LayoutRebuilder::PreferredSize(child);
    if (auto* le = child.GetComponent<LayoutElement>(); Enabled(le)) {
        float mn = axis == 0 ? le->minWidth : le->minHeight;
        if (mn >= 0.f) p[axis] = std::max(p[axis], mn);
    }
    return p[axis];
}

// Sizes across the stacking axis; they must be known before children lay
// themselves out (a text's height depends on its width).
void ApplyCrossAxis(RectTransform& node, HorizontalOrVerticalLayoutGroup& g) {
    const int main = g.vertical() ? 1 : 0, cross = 1 - main;
    const bool control = cross == 0 ? g.childControlWidth : g.childControlHeight;
    if (!control) return;
    const Rect r = node.rect();
    const float inner =
        cross == 0 ? r.width - g.padding.left - g.padding.right : r.height - g.padding.top - g.padding.bottom;
    for (RectTransform* c : LayoutChildren(node)) {
        c->anchorMin = c->anchorMax = {0.f, 1.f};
        c->sizeDelta[cross] = std::max(inner, 0.f);
    }
}

void ApplyMainAxis(RectTransform& node, HorizontalOrVerticalLayoutGroup& g) {
    const bool vert = g.vertical();
    const int main = vert ? 1 : 0, cross = 1 - main;
    const bool controlMain = main == 0 ? g.childControlWidth : g.childControlHeight;
    const Rect r = node.rect();
    const auto children = LayoutChildren(node);
    float total = 0.f;
    for (RectTransform* c : children) {
        c->anchorMin = c->anchorMax = {0.f, 1.f};
        if (controlMain) c->sizeDelta[main] = ChildPreferred(*c, main);
        total += c->sizeDelta[main];
    }
    if (!children.empty()) total += g.spacing * float(children.size() - 1);
    const int a = int(g.childAlignment);
    const float alignX = float(a % 3) * 0.5f, alignY = float(a / 3) * 0.5f;
    const float innerW = r.width - g.padding.left - g.padding.right;
    const float innerH = r.height - g.padding.top - g.padding.bottom;
    // Offsets from the group's top-left corner: x right, y down.
    float cursor =
        vert ? g.padding.top + (innerH - total) * alignY : g.padding.left + (innerW - total) * alignX;
    for (RectTransform* c : children) {
        const glm::vec2 size = c->sizeDelta;  // anchors are a point, so this is the size
        float x, y;
        if (vert) {
            y = cursor;
            x = g.padding.left + (innerW - size.x) * alignX;
        } else {
            x = cursor;
            y = g.padding.top + (innerH - size.y) * alignY;
        }
        c->anchoredPosition = {x + size.x * c->pivot.x, -(y + size.y * (1.f - c->pivot.y))};
        cursor += size[main] + g.spacing;
    }
    (void)cross;
}

void Rebuild(RectTransform& node) {
    if (!node.gameObject().activeSelf()) return;
    HorizontalOrVerticalLayoutGroup* group = GroupOf(node);
    if (group) ApplyCrossAxis(node, *group);
    for (Transform* t : node.transform().children())
        if (auto* r = t->gameObject().GetComponent<RectTransform>()) Rebuild(*r);
    if (group) ApplyMainAxis(node, *group);
    if (auto* fit = node.GetComponent<ContentSizeFitter>(); Enabled(fit)) {
        const glm::vec2 p = LayoutRebuilder::PreferredSize(node);
        if (fit->horizontalFit == FitMode::PreferredSize) node.SetSizeWithCurrentAnchors(true, p.x);
        if (fit->verticalFit == FitMode::PreferredSize) node.SetSizeWithCurrentAnchors(false, p.y);
    }
}

}  // namespace

glm::vec2 LayoutRebuilder::PreferredSize(RectTransform& element) {
    glm::vec2 p = element.rect().size();
    if (HorizontalOrVerticalLayoutGroup* g = GroupOf(element)) {
        const int main = g->vertical() ? 1 : 0, cross = 1 - main;
        float sum = 0.f, widest = 0.f;
        const auto children = LayoutChildren(element);
        for (RectTransform* c : children) {
            const bool controlMain = main == 0 ? g->childControlWidth : g->childControlHeight;
            sum += controlMain ? ChildPreferred(*c, main) : c->rect().size()[main];
            widest = std::max(widest, c->rect().size()[cross]);
        }
        if (!children.empty()) sum += g->spacing * float(children.size() - 1);
        const float padMain =
            main == 1 ? g->padding.top + g->padding.bottom : g->padding.left + g->padding.right;
        const float padCross =
            main == 1 ? g->padding.left + g->padding.right : g->padding.top + g->padding.bottom;
        p[main] = sum + padMain;
        p[cross] = widest + padCross;
    } else if (auto* gr = element.GetComponent<Graphic>()) {
        p = gr->preferredSize();
    }
    if (auto* le = element.GetComponent<LayoutElement>(); Enabled(le)) {
        if (le->preferredWidth >= 0.f) p.x = le->preferredWidth;
        if (le->preferredHeight >= 0.f) p.y = le->preferredHeight;
    }
    return p;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    Rebuild(root);
}

}  // namespace engine
