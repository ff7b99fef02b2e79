/*
 * Computes sizes and positions for stacked children and for objects fitted to their content.
 * Rebuild walks the tree depth first: a group sets sizes across its stacking axis on the way down,
 * the children lay themselves out, and on the way up the group sizes and places them along the
 * stacking axis before a fitter resizes the object itself. Sizes set on the way up can invalidate
 * what was laid out below; gResizedLate records that for the running pass, and RunLayout returns
 * it so its caller can run another.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTree.h"

namespace engine {
namespace {

// Set when the running pass resized an element after laying out what is
// inside it: what is inside may then need another pass.
bool gResizedLate = false;

// Writes only on a difference and tells whether it wrote, so a settled layout reports no change.
template <typename T>
bool Set(T& field, const T& v) {
    if (field == v) return false;
    field = v;
    return true;
}

HorizontalOrVerticalLayoutGroup* GroupOf(RectTransform& r);

// Whether what is inside `r` was laid out from its size along the axes
// given: a child stretches along one, or r's group sizes or places its
// children from it (sizes across, or an alignment other than the start).
bool InsideDependsOn(RectTransform& r, glm::bvec2 axes) {
    bool children = false;
    for (Transform* t : r.transform().children()) {
        if (!t->gameObject().activeSelf()) continue;
        const RectTransform* c = UiPartsOf(t->gameObject()).rect;
        if (!c) continue;
        children = true;
        for (int a = 0; a < 2; ++a)
            if (axes[a] && c->anchorMin[a] != c->anchorMax[a]) return true;
    }
    if (!children) return false;
    if (HorizontalOrVerticalLayoutGroup* g = GroupOf(r)) {
        // Across the stacking axis a controlled child takes the group's inner size, so a change
        // there reaches it even with start alignment.
        const int cross = g->vertical() ? 0 : 1;
        const bool controlCross = cross == 0 ? g->childControlWidth : g->childControlHeight;
        const int align = int(g->childAlignment);
        for (int a = 0; a < 2; ++a) {
            // The alignment value is read as row * 3 + column: 5 gives column 2 and row 1.
            const int alignOnAxis = a == 0 ? align % 3 : align / 3;
            if (axes[a] && (alignOnAxis != 0 || (a == cross && controlCross))) return true;
        }
    }
    return false;
}

bool Enabled(const Behaviour* b) {
    return b && b->enabled();
}

// The active children with a rect that layout places, in order.
template <typename F>
void ForEachLayoutChild(RectTransform& parent, F&& f) {
    for (Transform* t : parent.transform().children()) {
        GameObject& g = t->gameObject();
        if (!g.activeSelf()) continue;
        const UiParts& parts = UiPartsOf(g);
        if (!parts.rect) continue;
        // A child that opts out takes no space and is not moved by the group, but Rebuild still
        // lays out its inside. A disabled LayoutElement has no say.
        if (Enabled(parts.layoutElement) && parts.layoutElement->ignoreLayout) continue;
        f(*parts.rect);
    }
}

HorizontalOrVerticalLayoutGroup* GroupOf(RectTransform& r) {
    auto* g = UiPartsOf(r.gameObject()).layoutGroup;
    return Enabled(g) ? g : nullptr;
}

// The minimum can only raise the preferred size: 20 preferred with a minimum of 30 gives 30, and a
// negative minimum is skipped.
float ChildPreferred(RectTransform& child, int axis) {
    glm::vec2 p = LayoutRebuilder::PreferredSize(child);
    if (auto* le = UiPartsOf(child.gameObject()).layoutElement; Enabled(le)) {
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
    ForEachLayoutChild(node, [&](RectTransform& c) {
        // Point anchors at the parent's top-left corner make sizeDelta the real size. No late mark
        // is needed here, since Rebuild visits the children after this.
        Set(c.anchorMin, glm::vec2(0.f, 1.f));
        Set(c.anchorMax, glm::vec2(0.f, 1.f));
        // Padding larger than the group would give a negative size, so it stops at 0.
        Set(c.sizeDelta[cross], std::max(inner, 0.f));
    });
}

void ApplyMainAxis(RectTransform& node, HorizontalOrVerticalLayoutGroup& g) {
    const bool vert = g.vertical();
    const int main = vert ? 1 : 0;
    const bool controlMain = main == 0 ? g.childControlWidth : g.childControlHeight;
    const Rect r = node.rect();
    float total = 0.f;
    int count = 0;
    ForEachLayoutChild(node, [&](RectTransform& c) {
        // The child is laid out already: a new size may not reach inside it this pass.
        bool anchored = Set(c.anchorMin, glm::vec2(0.f, 1.f));
        // Set stands before the || so that it runs even when anchorMin has already changed.
        anchored = Set(c.anchorMax, glm::vec2(0.f, 1.f)) || anchored;
        const bool sized = controlMain && Set(c.sizeDelta[main], ChildPreferred(c, main));
        if (anchored || sized) {
            // New anchors can change the size on both axes, while a new preferred size touches the
            // stacking axis alone.
            const glm::bvec2 axes = anchored ? glm::bvec2(true) : glm::bvec2(main == 0, main == 1);
            if (InsideDependsOn(c, axes)) gResizedLate = true;
        }
        total += c.sizeDelta[main];
        ++count;
    });
    if (count > 0) total += g.spacing * float(count - 1);
    const int a = int(g.childAlignment);
    // Column and row 0, 1, 2 become 0, 0.5, 1: the share of the free space left before the
    // content.
    const float alignX = float(a % 3) * 0.5f, alignY = float(a / 3) * 0.5f;
    const float innerW = r.width - g.padding.left - g.padding.right;
    const float innerH = r.height - g.padding.top - g.padding.bottom;
    // Offsets from the group's top-left corner: x right, y down.
    float cursor =
        vert ? g.padding.top + (innerH - total) * alignY : g.padding.left + (innerW - total) * alignX;
    ForEachLayoutChild(node, [&](RectTransform& c) {
        const glm::vec2 size = c.sizeDelta;  // anchors are a point, so this is the size
        float x, y;
        if (vert) {
            y = cursor;
            x = g.padding.left + (innerW - size.x) * alignX;
        } else {
            x = cursor;
            y = g.padding.top + (innerH - size.y) * alignY;
        }
        // anchoredPosition places the pivot, measured from the top-left anchor with y up, hence
        // the minus sign. A child 30 high with pivot 0.5 at y = 25 gets -(25 + 15) = -40.
        Set(c.anchoredPosition, glm::vec2(x + size.x * c.pivot.x, -(y + size.y * (1.f - c.pivot.y))));
        cursor += size[main] + g.spacing;
    });
}

void Rebuild(RectTransform& node) {
    GameObject& object = node.gameObject();
    if (!object.activeSelf()) return;
    HorizontalOrVerticalLayoutGroup* group = GroupOf(node);
    // Widths come first because a text's height depends on its width; the children's own passes
    // below then work with the final cross size.
    if (group) ApplyCrossAxis(node, *group);
    for (Transform* t : node.transform().children())
        if (RectTransform* r = UiPartsOf(t->gameObject()).rect) Rebuild(*r);
    if (group) ApplyMainAxis(node, *group);
    // The fitter goes last, as its preferred size is built from child sizes that the steps above
    // have just set.
    if (auto* fit = UiPartsOf(object).fitter; Enabled(fit)) {
        const glm::vec2 p = LayoutRebuilder::PreferredSize(node);
        const glm::vec2 before = node.sizeDelta;
        if (fit->horizontalFit == FitMode::PreferredSize) node.SetSizeWithCurrentAnchors(true, p.x);
        if (fit->verticalFit == FitMode::PreferredSize) node.SetSizeWithCurrentAnchors(false, p.y);
        // The comparison is made per axis, so a change of height alone asks for another pass only
        // if something inside depends on the height.
        if (InsideDependsOn(node, glm::notEqual(node.sizeDelta, before))) gResizedLate = true;
    }
}

}  // namespace

// A group's content decides first, then the first graphic, else the current rect; a LayoutElement
// can then override either axis. A vertical group with children of 30 and 50, spacing 10 and
// padding 5 above and below wants 30 + 50 + 10 + 10 = 100.
glm::vec2 LayoutRebuilder::PreferredSize(RectTransform& element) {
    glm::vec2 p = element.rect().size();
    const UiParts& parts = UiPartsOf(element.gameObject());
    if (HorizontalOrVerticalLayoutGroup* g = GroupOf(element)) {
        const int main = g->vertical() ? 1 : 0, cross = 1 - main;
        const bool controlMain = main == 0 ? g->childControlWidth : g->childControlHeight;
        float sum = 0.f, widest = 0.f;
        int count = 0;
        ForEachLayoutChild(element, [&](RectTransform& c) {
            const glm::vec2 size = c.rect().size();
            sum += controlMain ? ChildPreferred(c, main) : size[main];
            widest = std::max(widest, size[cross]);
            ++count;
        });
        if (count > 0) sum += g->spacing * float(count - 1);
        const float padMain =
            main == 1 ? g->padding.top + g->padding.bottom : g->padding.left + g->padding.right;
        const float padCross =
            main == 1 ? g->padding.left + g->padding.right : g->padding.top + g->padding.bottom;
        p[main] = sum + padMain;
        p[cross] = widest + padCross;
    } else if (!parts.graphics.empty()) {
        p = parts.graphics.front()->preferredSize();
    }
    if (auto* le = parts.layoutElement; Enabled(le)) {
        if (le->preferredWidth >= 0.f) p.x = le->preferredWidth;
        if (le->preferredHeight >= 0.f) p.y = le->preferredHeight;
    }
    return p;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    Rebuild(root);
}

bool detail::RunLayout(RectTransform& root) {
    // Cleared for each run so that the result speaks of this pass alone.
    gResizedLate = false;
    Rebuild(root);
    return gResizedLate;
}

}  // namespace engine
