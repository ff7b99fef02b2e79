#pragma once
// Random: the game's one seedable generator. Integer ranges exclude the upper
// bound; real ranges include both bounds.
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);  // min when max <= min
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
    static glm::vec2 insideUnitCircle();
    static glm::vec3 insideUnitSphere();
    static glm::vec3 onUnitSphere();
};

}  // namespace engine
