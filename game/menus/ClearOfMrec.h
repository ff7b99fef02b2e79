#pragma once
// ClearOfMrec: keeps a menu panel's content out from under the MREC. The
// MREC stays up across several panels of the menu chain and covers a good
// part of a small screen; while it shows over the content, the content
// moves beside it (on the wider side) and shrinks as far as it must to fit
// there. When the MREC goes, the content returns to its place.
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Rect.h"

namespace game {

class ClearOfMrec : public engine::Behaviour {
public:
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    // The screen rectangles (pixels) of the content's visible parts; called
    // with the content at rest.
    std::vector<engine::Rect> RestRects();
    void Rest();

    glm::vec2 restPosition_{0.f};
    glm::vec3 restScale_{1.f};
    // What the current pose was worked out for: the MREC's place and the screen's size.
    std::optional<engine::Rect> fittedTo_;
    glm::ivec2 fittedScreen_{0};
    bool fitted_ = false;
};

}  // namespace game
