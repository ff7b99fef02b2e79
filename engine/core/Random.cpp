/*
 * Draws every number from one shared Mersenne Twister, so each call that draws moves the sequence
 * on for all callers.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <random>

namespace engine {
namespace {
std::mt19937& Gen() {
    // Without InitState each run starts from this seed and repeats the same sequence.
    static std::mt19937 g(12345u);
    return g;
}
// Uniform in [0, 1] with both ends reachable.
float Unit() { return float(Gen()()) / float(std::mt19937::max()); }
}  // namespace

void Random::InitState(uint32_t seed) { Gen().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Gen());
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Unit();
}

float Random::value() { return Unit(); }

glm::vec2 Random::insideUnitCircle() {
    const float a = Range(0.f, 6.2831853f);
    // The root spreads points evenly over the area: a draw of 0.25 gives radius 0.5, which
    // encloses a quarter of the disc.
    const float r = std::sqrt(Unit());
    return {r * std::cos(a), r * std::sin(a)};
}

glm::vec3 Random::onUnitSphere() {
    const float z = Range(-1.f, 1.f);
    const float a = Range(0.f, 6.2831853f);
    // The max keeps rounding from handing sqrt a negative number.
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

glm::vec3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(Unit()); }

}  // namespace engine
