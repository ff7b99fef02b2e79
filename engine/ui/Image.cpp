/*
 * Holds the fill amount within 0..1 (NaN becomes 0) and reports the sprite's pixel size to layout,
 * with a content version that moves when the sprite pointer or its size changes.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f);
}

glm::vec2 Image::preferredSize() const {
    if (sprite) return sprite->rect.size();
    return Graphic::preferredSize();
}

uint32_t Image::contentVersion() const {
    return seen_.Look({sprite.get(), sprite ? sprite->rect.size() : glm::vec2(0.f)});
}

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform& r = rectTransform();
    // With both anchors at one point the parent adds nothing, so sizeDelta is the size itself.
    r.anchorMax = r.anchorMin;
    r.sizeDelta = sprite->rect.size();
}

}  // namespace engine
