/*
 * Walks the levels from finest to coarsest and keeps the last one whose error, in pixels, is
 * within the limit.
 */
#include "engine/render/LevelOfDetail.h"

#include <algorithm>

namespace engine {

int ChooseLod(const Mesh& mesh, float scale, float distance, float pixelsPerUnit, int previous) {
    const auto& lods = mesh.lods();
    if (lods.empty()) return 0;
    const float toPixels = scale * pixelsPerUnit / std::max(distance, 1e-3f);
    int level = 0;
    for (size_t k = 0; k < lods.size(); ++k) {
        const int candidate = int(k) + 1;
        // With previous 1, level 2 needs at most 0.8 pixels, while level 1 may stay up to 1.
        const float limit = candidate > previous ? kLodPixelError * kLodHysteresis : kLodPixelError;
        if (!(lods[k].error * toPixels <= limit)) break;
        level = candidate;
    }
    return level;
}

}  // namespace engine
