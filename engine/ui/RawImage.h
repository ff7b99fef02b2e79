#pragma once
// RawImage: shows a whole texture (or a part of it, uvRect) tinted by the
// colour: a Texture2D that code fills (photos, video frames) or a
// RenderTexture a camera draws into. The render texture wins when both are set.
#include <memory>

#include "engine/render/Rect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<RenderTexture> renderTexture;
    Rect uvRect{0.f, 0.f, 1.f, 1.f};

    void SetNativeSize();
    glm::vec2 preferredSize() const override;
};

}  // namespace engine
