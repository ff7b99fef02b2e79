#pragma once
// Image: a rectangle in a colour, or a sprite tinted by the colour. Filled
// images show only fillAmount (0..1, clamped) of the picture: horizontally,
// vertically or as a clock sweep; Sliced ones stretch a sprite's middle and
// keep its border corners.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType : uint8_t { Simple, Sliced, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };
// fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;  // none: a plain rectangle in `color`
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    // Size the rect to the sprite's pixel size.
    void SetNativeSize();
    glm::vec2 preferredSize() const override;
    uint32_t contentVersion() const override;

private:
    float fillAmount_ = 1.f;
    struct Content {
        const Sprite* sprite = nullptr;
        glm::vec2 size{0.f};
        bool operator==(const Content&) const = default;
    };
    SeenValues<Content> seen_;
};

}  // namespace engine
