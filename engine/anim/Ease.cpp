/*
 * Limits progress to 0..1, then shapes it with the chosen curve's polynomial.
 */
#include "engine/anim/Ease.h"

#include <algorithm>

namespace engine {

float EaseEvaluate(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::SmoothStep:
            return t * t * (3.f - 2.f * t);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.f - t);
        case Ease::InOutQuad:
            // Two parabolas meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
    }
    return t;
}

}  // namespace engine
