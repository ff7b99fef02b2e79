#include "engine/ui/RawImage.h"

namespace engine {

glm::vec2 RawImage::preferredSize() const {
    if (renderTexture)
        return {float(renderTexture->width) * uvRect.width, float(renderTexture->height) * uvRect.height};
    if (texture) return {float(texture->width()) * uvRect.width, float(texture->height()) * uvRect.height};
    return Graphic::preferredSize();
}

void RawImage::SetNativeSize() {
    if (!texture && !renderTexture) return;
    RectTransform& r = rectTransform();
    r.anchorMax = r.anchorMin;
    r.sizeDelta = preferredSize();
}

}  // namespace engine
