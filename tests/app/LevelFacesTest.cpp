// Two boxes of the level whose faces lie in one plane, facing the same way
// and overlapping, flicker against each other in the depth test as the view
// moves (the stairs truck's bed and the lowest step once did).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "support/RealSceneFixture.h"

using namespace engine;

namespace {

struct Box {
    std::string name;
    glm::vec3 min, max;
};

// The boxes under `root` that stand square to the world axes, read from
// their world bounds (exact for those). `unit` is the shared box mesh.
std::vector<Box> SquareBoxes(Transform& root, const Mesh* unit) {
    std::vector<Box> out;
    for (MeshRenderer* mr : root.gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        if (mr->mesh.get() != unit) continue;
        const glm::mat3 r = glm::mat3_cast(mr->transform().rotation());
        bool square = true;
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k) {
                const float v = std::abs(r[c][k]);
                square = square && (v < 1e-4f || v > 1.f - 1e-4f);
            }
        if (!square) continue;
        const Bounds b = mr->worldBounds();
        out.push_back({mr->gameObject().name, b.min(), b.max()});
    }
    return out;
}

// Same-facing faces of a and b in one plane with an overlap of some area.
std::string SharedFace(const Box& a, const Box& b) {
    constexpr float kPlane = 1e-3f, kArea = 1e-4f;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        const float du = std::min(a.max[u], b.max[u]) - std::max(a.min[u], b.min[u]);
        const float dv = std::min(a.max[v], b.max[v]) - std::max(a.min[v], b.min[v]);
        if (du <= 0.f || dv <= 0.f || du * dv < kArea) continue;
        const char* names[] = {"x", "y", "z"};
        if (std::abs(a.max[axis] - b.max[axis]) < kPlane) return std::string("+") + names[axis];
        if (std::abs(a.min[axis] - b.min[axis]) < kPlane) return std::string("-") + names[axis];
    }
    return {};
}

class LevelFacesTest : public testsupport::RealSceneFixture {};

TEST_F(LevelFacesTest, TheBoardingStairsHaveNoFacesInOnePlane) {
    GameObject* stairs = rt.FindByPath("**/plainStairs");
    GameObject* platform = rt.FindByPath("**/stairsPlatform");
    ASSERT_NE(stairs, nullptr);
    ASSERT_NE(platform, nullptr);
    const auto boxes = SquareBoxes(stairs->transform(), platform->GetComponent<MeshRenderer>()->mesh.get());
    ASSERT_GE(boxes.size(), 8u) << "the platform, steps, truck and cab";
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const std::string face = SharedFace(boxes[i], boxes[j]);
            EXPECT_TRUE(face.empty()) << boxes[i].name << " and " << boxes[j].name << " share a " << face
                                      << " face";
        }
}

}  // namespace
