#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Rect.h"

namespace engine {

// MarkerKeepOut: on an interface element the edge icons must not cover (the
// movement stick, the objective bar, the HUD's buttons). It counts while
// its object is active and not faded out by a CanvasGroup.
class MarkerKeepOut : public Behaviour {
public:
    MarkerKeepOut();
    ~MarkerKeepOut() override;

    // The screen rects, in pixels of a target of `screenSize`, of the ones
    // that count now; `out` is cleared first (a renderer reuses it).
    static void ShownRects(glm::vec2 screenSize, std::vector<Rect>& out);
};

}  // namespace engine
