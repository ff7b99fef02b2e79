#include "engine/render/MarkerKeepOut.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace engine {

namespace {

// Faded out by a CanvasGroup on it or above it (as the interface draws it).
bool FadedOut(const Transform& t) {
    for (const Transform* at = &t; at; at = at->parent()) {
        bool stop = false;
        for (const CanvasGroup* g : UiPartsOf(at->gameObject()).groups) {
            if (!g->enabled()) continue;
            if (g->alpha <= 0.01f) return true;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return false;
}

}  // namespace

MarkerKeepOut::MarkerKeepOut() {
    ComponentRegistry<MarkerKeepOut>::Add(this);
}
MarkerKeepOut::~MarkerKeepOut() {
    ComponentRegistry<MarkerKeepOut>::Remove(this);
}

void MarkerKeepOut::ShownRects(glm::vec2 screenSize, std::vector<Rect>& out) {
    out.clear();
    // Interface rects are in the screen's pixels; a target of another size scales them.
    const glm::vec2 k =
        screenSize / glm::max(glm::vec2(float(Screen::width()), float(Screen::height())), 1.f);
    for (const MarkerKeepOut* m : ComponentRegistry<MarkerKeepOut>::All()) {
        if (!m->isActiveAndEnabled() || FadedOut(m->transform())) continue;
        const RectTransform* rt = UiPartsOf(m->gameObject()).rect;
        if (!rt) continue;
        const Rect r = rt->screenRect();
        out.push_back(Rect(r.x * k.x, r.y * k.y, r.width * k.x, r.height * k.y));
    }
}

}  // namespace engine
