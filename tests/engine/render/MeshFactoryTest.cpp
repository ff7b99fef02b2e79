#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/LevelOfDetail.h"
#include "engine/render/MeshFactory.h"

using namespace engine;

namespace {

// Every triangle of a convex solid centred on `centre` faces away from it
// (counter-clockwise seen from outside), and its normals point outwards.
void ExpectOutwardFacing(const Mesh& m, const uint32_t* idx, size_t count, glm::vec3 centre, const char* name) {
    ASSERT_EQ(count % 3, 0u) << name;
    ASSERT_EQ(m.normals.size(), m.positions.size()) << name;
    int bad = 0;
    for (size_t i = 0; i < count; i += 3) {
        glm::vec3 a = m.positions[idx[i]], b = m.positions[idx[i + 1]], c = m.positions[idx[i + 2]];
        glm::vec3 face = glm::cross(b - a, c - a);
        glm::vec3 centroid = (a + b + c) / 3.f;
        if (glm::dot(face, centroid - centre) <= 0.f) ++bad;
        if (glm::dot(m.normals[idx[i]], centroid - centre) <= 0.f) ++bad;
    }
    EXPECT_EQ(bad, 0) << name;
}
void ExpectOutwardFacing(const Mesh& m, const char* name) {
    ExpectOutwardFacing(m, m.indices.data(), m.indices.size(), m.bounds.center, name);
}

float PointTriangleDistance(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const glm::vec3 q = p - n * glm::dot(p - a, n);  // onto the plane
    const bool inside = glm::dot(glm::cross(b - a, q - a), n) >= 0.f && glm::dot(glm::cross(c - b, q - b), n) >= 0.f &&
                        glm::dot(glm::cross(a - c, q - c), n) >= 0.f;
    if (inside) return glm::distance(p, q);
    auto toSegment = [&](glm::vec3 u, glm::vec3 v) {
        const float t = glm::clamp(glm::dot(p - u, v - u) / glm::dot(v - u, v - u), 0.f, 1.f);
        return glm::distance(p, u + t * (v - u));
    };
    return std::min({toSegment(a, b), toSegment(b, c), toSegment(c, a)});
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

// The coarser levels of the round shapes (and of a character's bone made of
// them): each has fewer triangles than the one before, still faces outwards,
// and lies within its stated error of every vertex
// of the full surface, so the renderer's choice by that error is honest.
TEST(MeshFactoryTest, CoarserLevelsAreFewerOutwardAndWithinTheirError) {
    auto ball = MeshFactory::Sphere(0.5f, 20, 14);
    const glm::mat4 stretchedMirrored = glm::scale(glm::translate(glm::mat4(1.f), {0, 0.4f, 0}), {-0.3f, 1.2f, 0.3f});
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        size_t atLeastLevels;
        float tightness;  // the share of the stated error the worst vertex reaches at least
    };
    // Stretched, the error of the widest axis holds for all of them.
    const Case cases[] = {
        {"sphere", MeshFactory::Sphere(0.3f), 2, 0.3f},
        {"small sphere", MeshFactory::Sphere(0.5f, 8, 6), 1, 0.3f},
        {"capsule", MeshFactory::Capsule(0.2f, 0.9f), 1, 0.3f},
        {"cylinder", MeshFactory::Cylinder(0.5f, 1.f, 20), 2, 0.3f},
        {"stretched mirrored ball", MeshFactory::Combine({{ball, stretchedMirrored}}), 2, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = *c.mesh;
        ASSERT_GE(m.lods().size(), c.atLeastLevels);
        const glm::vec3 centre = m.bounds.center;
        size_t finer = m.indices.size();
        float lastError = 0.f;
        for (const MeshLod& level : m.lods()) {
            ASSERT_EQ(level.subMeshes.size(), 1u);
            const uint32_t* idx = m.lodIndices().data() + level.subMeshes[0].indexStart;
            const size_t count = level.subMeshes[0].indexCount;
            EXPECT_LT(count, finer);
            EXPECT_GT(level.error, lastError);
            ExpectOutwardFacing(m, idx, count, centre, c.name);
            float worst = 0.f;
            for (const glm::vec3& p : m.positions) {
                float nearest = 1e9f;
                for (size_t i = 0; i < count; i += 3)
                    nearest = std::min(nearest, PointTriangleDistance(p, m.positions[idx[i]], m.positions[idx[i + 1]],
                                                                      m.positions[idx[i + 2]]));
                worst = std::max(worst, nearest);
            }
            EXPECT_LE(worst, level.error * 1.001f) << "level of " << count / 3 << " triangles";
            EXPECT_GT(worst, level.error * c.tightness) << "an error stated far too high keeps detail nobody sees";
            finer = count;
            lastError = level.error;
        }
    }
    // Flat and straight-edged shapes have nothing to lose.
    for (auto& m : {MeshFactory::Box(), MeshFactory::Plane(), MeshFactory::Quad(),
                    MeshFactory::Combine({{MeshFactory::Box(), glm::mat4(1.f)}})})
        EXPECT_TRUE(m->lods().empty()) << m->name;
}

// Levels that do not fit the mesh are refused (a clear log line, the full
// mesh drawn at every size), and editing the mesh drops the ones it had.
TEST(MeshFactoryTest, LevelsThatDoNotFitAreRefusedAndEditsDropThem) {
    auto fresh = [] { return MeshFactory::Box(); };  // 24 vertices, 36 indices
    struct Case {
        const char* what;
        std::vector<uint32_t> indices;
        std::vector<MeshLod> levels;
    };
    const Case bad[] = {
        {"index past the vertices", {0, 1, 99}, {{0.1f, {{0, 3}}}}},
        {"two ranges for one sub-mesh", {0, 1, 2}, {{0.1f, {{0, 3}, {0, 3}}}}},
        {"range outside the list", {0, 1, 2}, {{0.1f, {{0, 6}}}}},
        {"not whole triangles", {0, 1, 2}, {{0.1f, {{0, 2}}}}},
        {"errors not rising", {0, 1, 2}, {{0.2f, {{0, 3}}}, {0.1f, {{0, 3}}}}},
    };
    for (const Case& c : bad) {
        auto m = fresh();
        EXPECT_FALSE(m->SetLods(c.indices, c.levels)) << c.what;
        EXPECT_TRUE(m->lods().empty()) << c.what;
    }
    auto m = fresh();
    const uint64_t before = m->version();
    ASSERT_TRUE(m->SetLods({0, 1, 2}, {{0.1f, {{0, 3}}}}));
    EXPECT_GT(m->version(), before) << "the GPU copy must take the new lists";
    EXPECT_EQ(m->lods().size(), 1u);
    m->positions[0] += glm::vec3(0.1f);
    m->MarkModified();
    EXPECT_TRUE(m->lods().empty());
}

// The level drawn: the full mesh close by, coarser ones further away, the
// coarsest far off; near a switching distance the level drawn last holds.
TEST(MeshFactoryTest, LevelChosenBySizeOnScreenWithHysteresis) {
    auto sphere = MeshFactory::Sphere(0.3f);
    ASSERT_GE(sphere->lods().size(), 2u);
    const float e1 = sphere->lods()[0].error, e2 = sphere->lods()[1].error;
    const float ppu = 600.f;
    // The distance at which level k's error shows as `pixels`.
    auto at = [&](float error, float pixels) { return error * ppu / pixels; };
    struct Case {
        float distance;
        int previous;
        int want;
    };
    const Case cases[] = {
        {0.5f, 0, 0},
        {at(e1, kLodPixelError * 1.1f), 1, 0},                    // level 1 too coarse even when drawn last
        {at(e1, kLodPixelError * 0.9f), 0, 0},                    // in the band: stays full
        {at(e1, kLodPixelError * 0.9f), 1, 1},                    // in the band: stays coarse
        {at(e1, kLodPixelError * kLodHysteresis * 0.95f), 0, 1},  // under the band: coarser
        {at(e2, kLodPixelError * 0.99f), 2, 2},
        {1e6f, 0, int(sphere->lods().size())},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseLod(*sphere, 1.f, c.distance, ppu, c.previous), c.want)
            << "at " << c.distance << " m after level " << c.previous;
    // Scaled up, the same distance needs more detail.
    // (Where level 1 is just fine enough, level 2 is not: the levels are about 1.6x apart in error.)
    const float d = at(e1, kLodPixelError * kLodHysteresis * 0.95f);
    EXPECT_EQ(ChooseLod(*sphere, 1.f, d, ppu, 0), 1);
    EXPECT_EQ(ChooseLod(*sphere, 4.f, d, ppu, 0), 0);
    EXPECT_EQ(ChooseLod(*MeshFactory::Box(), 1.f, 1e6f, ppu, 0), 0);
}

