#pragma once
// RawImage: shows a whole texture (or a part of it, uvRect) tinted by the
// colour: a RenderTexture a camera draws into, the current frame of a
// VideoPlayer, or a Texture2D that code fills (photos) — first set wins in
// that order.
#include <memory>

#include "engine/render/Rect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<RenderTexture> renderTexture;
    Ref<VideoPlayer> videoPlayer;
    Rect uvRect{0.f, 0.f, 1.f, 1.f};

    // The picture shown now when no render texture is set: the video's
    // frame (copied when it changes), else `texture`; may be null.
    std::shared_ptr<Texture2D> currentTexture();

    void SetNativeSize();
    glm::vec2 preferredSize() const override;
    uint32_t contentVersion() const override;

private:
    struct Content {
        glm::vec2 size{-1.f};  // the picture's own size (negative: none, the rect's)
        bool operator==(const Content&) const = default;
    };
    SeenValues<Content> seen_;
    std::shared_ptr<Texture2D> videoTexture_;
    int64_t videoFrame_ = -1;
    const VideoClip* videoClip_ = nullptr;
};

}  // namespace engine
