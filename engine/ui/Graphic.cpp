/*
 * Finds the root canvas a graphic is drawn on, by walking up the parents when it has no
 * RectTransform, and gives its current rect size as the fallback preferred size.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Canvas* Graphic::canvas() const {
    auto* r = GetComponent<RectTransform>();
    if (r) return r->rootCanvas();
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isRootCanvas()) return c;
    return nullptr;
}

glm::vec2 Graphic::preferredSize() const {
    auto* r = GetComponent<RectTransform>();
    return r ? r->rect().size() : glm::vec2(0.f);
}

}  // namespace engine
