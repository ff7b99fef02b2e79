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

// A bone of a character: parts grouped by material, one sub-mesh per group,
// in one pass. Each vertex sits where its part's transform puts it, normals
// stay unit length and outward under stretching and mirroring, the bounds
// hold every vertex, and an empty group keeps its (empty) slot so the
// materials after it still line up.
TEST(MeshFactoryTest, CombineGroupsPlacesEachGroupInItsOwnSubMesh) {
    auto box = MeshFactory::Box({1, 1, 1});
    auto ball = MeshFactory::Sphere(0.5f, 12, 8);
    const glm::mat4 right = glm::translate(glm::mat4(1.f), {3, 0, 0});
    const glm::mat4 mirroredLeft = glm::scale(glm::translate(glm::mat4(1.f), {-3, 0, 0}), {-1, 1, 1});
    const glm::mat4 stretchedUp = glm::scale(glm::translate(glm::mat4(1.f), {0, 5, 0}), {2, 0.5f, 1});
    const std::vector<std::vector<MeshPart>> groups{{{box, right}, {box, mirroredLeft}}, {}, {{ball, stretchedUp}}};
    auto m = MeshFactory::CombineGroups(groups);

    ASSERT_EQ(m->subMeshCount(), 3u);
    ASSERT_EQ(m->positions.size(), 2 * box->positions.size() + ball->positions.size());
    ASSERT_EQ(m->normals.size(), m->positions.size());
    ASSERT_EQ(m->uvs.size(), m->positions.size());
    const SubMesh first = m->GetSubMesh(0), empty = m->GetSubMesh(1), last = m->GetSubMesh(2);
    EXPECT_EQ(first.indexStart, 0u);
    EXPECT_EQ(first.indexCount, 2 * box->indices.size());
    EXPECT_EQ(empty.indexCount, 0u);
    EXPECT_EQ(last.indexStart, first.indexCount);
    EXPECT_EQ(last.indexStart + last.indexCount, m->indices.size());
    EXPECT_TRUE(m->closed);

    // Vertices in part order, each placed by its own transform; uvs carried over.
    struct Piece {
        const Mesh* source;
        glm::mat4 transform;
        glm::vec3 centre;
        SubMesh indices;
    };
    const size_t boxIdx = box->indices.size();
    const Piece pieces[] = {{box.get(), right, {3, 0, 0}, {0, uint32_t(boxIdx)}},
                            {box.get(), mirroredLeft, {-3, 0, 0}, {uint32_t(boxIdx), uint32_t(boxIdx)}},
                            {ball.get(), stretchedUp, {0, 5, 0}, last}};
    size_t v = 0;
    for (const Piece& p : pieces) {
        for (size_t i = 0; i < p.source->positions.size(); ++i, ++v) {
            const glm::vec3 want = glm::vec3(p.transform * glm::vec4(p.source->positions[i], 1.f));
            EXPECT_NEAR(glm::distance(m->positions[v], want), 0.f, 1e-5f) << "vertex " << v;
            EXPECT_NEAR(glm::length(m->normals[v]), 1.f, 1e-4f) << "vertex " << v;
            EXPECT_EQ(m->uvs[v], p.source->uvs[i]) << "vertex " << v;
        }
        Mesh piece;
        piece.positions = m->positions;
        piece.normals = m->normals;
        piece.indices.assign(m->indices.begin() + p.indices.indexStart,
                             m->indices.begin() + p.indices.indexStart + p.indices.indexCount);
        piece.bounds.center = p.centre;
        ExpectOutwardFacing(piece, p.source->name.c_str());
    }

    Mesh copy;
    copy.positions = m->positions;
    copy.RecalculateBounds();
    EXPECT_NEAR(glm::distance(m->bounds.min(), copy.bounds.min()), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(m->bounds.max(), copy.bounds.max()), 0.f, 1e-5f);
    EXPECT_NEAR(m->bounds.max().y, 5.25f, 1e-4f);  // the stretched ball's top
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
