#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "support/RealSceneFixture.h"

using namespace engine;

namespace {

class GameSceneReloadTest : public testsupport::RealSceneFixture {};

struct Drawn {
    std::shared_ptr<const Mesh> mesh;
    size_t vertices = 0, indices = 0, subMeshes = 0;
    std::vector<glm::vec4> colors;
};

std::string PathOf(const Transform& t) {
    return t.parent() ? PathOf(*t.parent()) + "/" + t.gameObject().name : t.gameObject().name;
}

// Every renderer of the scene by its path (names repeat, so a count goes with it).
std::map<std::string, Drawn> Renderers() {
    std::map<std::string, Drawn> out;
    for (GameObject* root : AllRootObjects())
        for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true)) {
            std::string path = PathOf(r->transform());
            for (int n = 1; out.count(path); ++n) path = PathOf(r->transform()) + "#" + std::to_string(n);
            Drawn d;
            d.mesh = r->mesh;
            if (r->mesh) {
                d.vertices = r->mesh->vertexCount();
                d.indices = r->mesh->indices.size();
                d.subMeshes = r->mesh->subMeshCount();
            }
            for (const auto& m : r->sharedMaterials()) d.colors.push_back(m ? m->color : glm::vec4(-1.f));
            out[path] = std::move(d);
        }
    return out;
}

// A retry loads "GameScene" again: the same objects draw the same shapes in
// the same colours, and the shapes built the first time (characters, boxes)
// are the very same meshes, not rebuilt.
TEST_F(GameSceneReloadTest, LoadingAgainDrawsTheSameWithTheMeshesBuiltBefore) {
    const auto first = Renderers();
    ASSERT_GT(first.size(), 500u);
    rt.LoadSceneNow(2);
    rt.RunFrames(5);
    const auto second = Renderers();
    ASSERT_EQ(second.size(), first.size());
    size_t reused = 0;
    for (const auto& [path, d] : second) {
        auto it = first.find(path);
        ASSERT_NE(it, first.end()) << path;
        const Drawn& was = it->second;
        EXPECT_EQ(d.vertices, was.vertices) << path;
        EXPECT_EQ(d.indices, was.indices) << path;
        EXPECT_EQ(d.subMeshes, was.subMeshes) << path;
        EXPECT_EQ(d.colors, was.colors) << path;
        if (d.mesh && d.mesh == was.mesh) ++reused;  // the first load's meshes are still held here
    }
    EXPECT_GT(reused, second.size() * 9 / 10);
}

}  // namespace
