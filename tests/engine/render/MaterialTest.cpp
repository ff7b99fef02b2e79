/*
 * Checks who owns a material and how long a scene's sky lasts. A renderer draws with the shared
 * material until material() is called, which gives it a copy of its own, while a skybox set
 * through RenderSettings ends with the scene it was set in.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

namespace {

TEST(MaterialTest, RendererMaterialIsItsOwnCopyOfTheSharedOne) {
    Runtime rt;
    auto seat = Material::Create("Seat", {0.2f, 0.3f, 0.8f, 1.f});
    auto& a = GameObject::Create("PassengerA").AddComponent<MeshRenderer>();
    auto& b = GameObject::Create("PassengerB").AddComponent<MeshRenderer>();
    a.SetSharedMaterial(seat);
    b.SetSharedMaterial(seat);

    // The first call clones seat and puts the clone in the shared slot too, so recolouring it
    // reaches neither seat nor b.
    auto own = a.material();
    EXPECT_NE(own, seat);
    EXPECT_EQ(own->name, "Seat (Instance)");
    EXPECT_EQ(a.material(), own) << "one copy per renderer, made once";
    own->color = {0.7725f, 0.3765f, 0.3765f, 1.f};
    EXPECT_EQ(seat->color, glm::vec4(0.2f, 0.3f, 0.8f, 1.f));
    EXPECT_EQ(b.sharedMaterial(), seat);
    EXPECT_EQ(a.sharedMaterial(), own) << "the copy is what the renderer now draws with";

    // An assigned material is used as it is, not copied again.
    auto skin = Material::Create("MonkeySkin2");
    b.SetMaterial(skin);
    EXPECT_EQ(b.material(), skin);
    // Assigning a shared material again makes the next material() copy it.
    b.SetSharedMaterial(seat);
    EXPECT_NE(b.material(), seat);
}

TEST(MaterialTest, EachSceneHasItsOwnSkyAndSettings) {
    Runtime rt;
    auto night = Material::CreateSky("Night", {0, 0, 0.1f, 1}, {0.1f, 0.1f, 0.2f, 1}, {0, 0, 0, 1}, true);
    RenderSettings::active().skybox = night;
    EXPECT_TRUE(night->stars);
    EXPECT_FALSE(night->sunDisc);
    // The empty loader sets no sky, so the null skybox below shows that night did not carry over.
    rt.LoadSceneNow("GameScene", [](Scene&) {});
    EXPECT_EQ(RenderSettings::active().skybox, nullptr);
}

}  // namespace
