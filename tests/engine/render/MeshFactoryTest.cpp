#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshFactory.h"

using namespace engine;

namespace {

// Every triangle of a convex solid centred on the origin faces away from it
// (counter-clockwise seen from outside), and its normals point outwards.
void ExpectOutwardFacing(const Mesh& m, const char* name) {
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    ASSERT_EQ(m.normals.size(), m.positions.size()) << name;
    int bad = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                  c = m.positions[m.indices[i + 2]];
        glm::vec3 face = glm::cross(b - a, c - a);
        glm::vec3 centroid = (a + b + c) / 3.f;
        if (glm::dot(face, centroid - m.bounds.center) <= 0.f) ++bad;
        if (glm::dot(m.normals[m.indices[i]], centroid - m.bounds.center) <= 0.f) ++bad;
    }
    EXPECT_EQ(bad, 0) << name;
}

TEST(MeshFactoryTest, PrimitivesFaceOutwardsAndHaveTheirSize) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        glm::vec3 size;
    };
    const Case cases[] = {
        {"box", MeshFactory::Box({2, 1, 0.5f}), {2, 1, 0.5f}},
        {"sphere", MeshFactory::Sphere(0.5f, 16, 12), {1, 1, 1}},
        {"capsule", MeshFactory::Capsule(0.3f, 1.8f, 16), {0.6f, 1.8f, 0.6f}},
        {"cylinder", MeshFactory::Cylinder(0.5f, 2.f, 20), {1, 2, 1}},
        {"dome", MeshFactory::Dome(0.5f, 16, 6), {1, 0.5f, 1}},
    };
    for (const auto& c : cases) {
        ExpectOutwardFacing(*c.mesh, c.name);
        const glm::vec3 s = c.mesh->bounds.size();
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(s[k], c.size[k], 0.02f) << c.name << " axis " << k;
    }
}

TEST(MeshFactoryTest, FlatShapesFaceTheirNormal) {
    for (auto [mesh, normal] : {std::pair{MeshFactory::Plane(4, 2, 3), glm::vec3(0, 1, 0)},
                                std::pair{MeshFactory::Quad(1, 2), glm::vec3(0, 0, 1)}}) {
        for (size_t i = 0; i < mesh->indices.size(); i += 3) {
            auto& p = mesh->positions;
            glm::vec3 f = glm::cross(p[mesh->indices[i + 1]] - p[mesh->indices[i]],
                                     p[mesh->indices[i + 2]] - p[mesh->indices[i]]);
            EXPECT_GT(glm::dot(f, normal), 0.f) << mesh->name;
        }
    }
}

TEST(MeshFactoryTest, CombinePlacesPartsAndKeepsMirroredPartsOutward) {
    auto box = MeshFactory::Box({1, 1, 1});
    const glm::mat4 right = glm::translate(glm::mat4(1.f), {3, 0, 0});
    const glm::mat4 mirroredLeft = glm::scale(glm::translate(glm::mat4(1.f), {-3, 0, 0}), {-1, 1, 1});
    auto both = MeshFactory::Combine({{box, right}, {box, mirroredLeft}}, false);
    EXPECT_EQ(both->positions.size(), 2 * box->positions.size());
    EXPECT_EQ(both->subMeshCount(), 2u);
    EXPECT_NEAR(both->bounds.size().x, 7.f, 1e-4f);
    // Each part on its own is still an outward-facing box.
    for (size_t part = 0; part < 2; ++part) {
        const SubMesh sm = both->GetSubMesh(part);
        Mesh piece;
        piece.positions = both->positions;
        piece.normals = both->normals;
        piece.indices.assign(both->indices.begin() + sm.indexStart,
                             both->indices.begin() + sm.indexStart + sm.indexCount);
        piece.bounds.center = part == 0 ? glm::vec3(3, 0, 0) : glm::vec3(-3, 0, 0);
        ExpectOutwardFacing(piece, part == 0 ? "right" : "mirrored left");
    }
}

}  // namespace

// Only solids may lose their back faces to culling; a flat part (a quad
// wall, a sign) anywhere in a combination keeps the whole drawn both sides.
TEST(MeshFactoryTest, SolidsAreClosedAndFlatShapesAreNot) {
    for (auto& m : {MeshFactory::Box(), MeshFactory::Sphere(), MeshFactory::Capsule(), MeshFactory::Cylinder()})
        EXPECT_TRUE(m->closed) << m->name;
    // A dome is open at its rim, so its inside may be seen.
    for (auto& m : {MeshFactory::Plane(), MeshFactory::Quad(), MeshFactory::Dome()})
        EXPECT_FALSE(m->closed) << m->name;
    EXPECT_TRUE(MeshFactory::Combine({{MeshFactory::Box(), glm::mat4(1.f)}, {MeshFactory::Sphere(), glm::mat4(1.f)}})
                    ->closed);
    EXPECT_FALSE(
        MeshFactory::Combine({{MeshFactory::Box(), glm::mat4(1.f)}, {MeshFactory::Quad(), glm::mat4(1.f)}})->closed);
    EXPECT_FALSE(MeshFactory::Combine({})->closed);
}
