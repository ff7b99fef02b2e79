/*
 * Picks the texture to show and the size layout should give it. Video frames are copied into a
 * texture owned by the image, which is reused until the frame size changes.
 */
#include "engine/ui/RawImage.h"

#include <algorithm>

namespace engine {

// Only the part shown counts: a 200 pixel wide texture with uvRect.width 0.5 wants 100.
glm::vec2 RawImage::preferredSize() const {
    if (renderTexture)
        return {float(renderTexture->width) * uvRect.width, float(renderTexture->height) * uvRect.height};
    if (texture) return {float(texture->width()) * uvRect.width, float(texture->height()) * uvRect.height};
    return Graphic::preferredSize();
}

std::shared_ptr<Texture2D> RawImage::currentTexture() {
    if (!videoPlayer) return texture;
    const VideoFrame& f = videoPlayer->CurrentFrame();
    // Until the player has a usable frame, the plain texture stands in.
    if (f.index < 0 || f.width <= 0 || f.height <= 0) return texture;
    const VideoClip* clip = videoPlayer->clip().get();
    // The clip is compared too, since two clips can share a frame index.
    if (videoTexture_ && f.index == videoFrame_ && clip == videoClip_) return videoTexture_;
    if (!videoTexture_ || videoTexture_->width() != f.width || videoTexture_->height() != f.height)
        videoTexture_ = Texture2D::Create(f.width, f.height, TextureFormat::RGBA32);
    // Video rows run top to bottom; textures bottom to top.
    const size_t row = size_t(f.width) * 4;
    auto& out = videoTexture_->data();
    if (f.rgba.size() >= row * size_t(f.height))
        for (int y = 0; y < f.height; ++y)
            std::copy_n(&f.rgba[size_t(f.height - 1 - y) * row], row, &out[size_t(y) * row]);
    videoTexture_->Apply();
    videoFrame_ = f.index;
    videoClip_ = clip;
    return videoTexture_;
}

uint32_t RawImage::contentVersion() const {
    // Without a picture preferredSize returns the rect's size, so a fixed marker keeps mere
    // resizing from looking like new content.
    return seen_.Look({(renderTexture || texture) ? preferredSize() : glm::vec2(-1.f)});
}

void RawImage::SetNativeSize() {
    if (!texture && !renderTexture) return;
    RectTransform& r = rectTransform();
    r.anchorMax = r.anchorMin;
    r.sizeDelta = preferredSize();
}

}  // namespace engine
