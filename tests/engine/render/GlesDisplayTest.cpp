// The renderer on an OpenGL ES 3.0 context, as a phone gives it: the same
// fixture draws without a GL error, and a call outside the subset is caught
// by the pass that made it.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

TEST(GlesDisplayTest, EveryDrawPathRunsOnAnEsContextAndOutOfSubsetCallsAreReported) {
    if (!Display::OffscreenAvailable()) GTEST_SKIP() << "this SDL build has no off-screen video driver";
    Runtime rt;
    testsupport::LogCapture log;
    DisplayOptions o;
    o.offscreen = true;
    o.gles = true;
    o.width = 320;
    o.height = 180;
    std::string error;
    auto display = Display::Open(o, &error);
    ASSERT_NE(display, nullptr) << error;
    EXPECT_TRUE(display->gles());
    EXPECT_NE(display->glVersion().find("OpenGL ES 3"), std::string::npos) << display->glVersion();

    // Lit and unlit meshes, an outline, a camera into a texture, sprites and text.
    auto& camObj = GameObject::Create("Main Camera");
    camObj.tag = "MainCamera";
    camObj.transform().localPosition = {0.f, 1.f, 4.f};
    camObj.AddComponent<Camera>();
    GameObject::Create("sun").AddComponent<Light>();
    auto& box = GameObject::Create("box");
    auto& mr = box.AddComponent<MeshRenderer>();
    mr.mesh = MeshFactory::Box();
    mr.SetSharedMaterial(Material::Create("box", {0.8f, 0.2f, 0.2f, 1.f}));
    box.AddComponent<Outline>();
    // Every shader variant: a point light on the box, a textured box, fog
    // below, copies drawn together, and the probe camera inside a solid (its
    // faces from inside).
    auto& lamp = GameObject::Create("lamp");
    lamp.transform().localPosition = {0.5f, 1.5f, 1.f};
    lamp.AddComponent<Light>().type = LightType::Point;
    auto& textured = GameObject::Create("textured");
    textured.transform().localPosition = {-2.f, 0.f, 0.f};
    auto& tmr = textured.AddComponent<MeshRenderer>();
    tmr.mesh = MeshFactory::Box();
    auto texMat = Material::Create("textured", glm::vec4(1.f), ShaderKind::Unlit);
    texMat->mainTexture = Texture2D::Create(2, 2);
    tmr.SetSharedMaterial(texMat);
    // Copies of the lit and the textured box, drawn together.
    for (MeshRenderer* original : {&mr, &tmr}) {
        auto& copy = GameObject::Create("copy");
        copy.transform().localPosition = original->transform().localPosition + glm::vec3(0.f, 1.2f, 0.f);
        auto& cmr = copy.AddComponent<MeshRenderer>();
        cmr.mesh = original->mesh;
        cmr.SetSharedMaterial(original->sharedMaterial());
    }
    auto& room = GameObject::Create("room");
    room.transform().localPosition = {0.f, 0.f, 40.f};
    room.transform().localScale = glm::vec3(6.f);
    auto& rmr = room.AddComponent<MeshRenderer>();
    rmr.mesh = MeshFactory::Box();
    rmr.SetSharedMaterial(Material::Create("room", glm::vec4(0.7f)));
    auto& probe = GameObject::Create("probe").AddComponent<Camera>();
    probe.transform().localPosition = {0.f, 0.f, 40.f};
    auto target = std::make_shared<RenderTexture>(64, 64);
    probe.targetTexture = target.get();
    auto& canvas = GameObject::Create("canvas").AddComponent<Canvas>();
    auto& img = GameObject::Create("img", &canvas.transform()).AddComponent<Image>();
    img.color = {0.f, 0.f, 1.f, 1.f};
    GameObject::Create("txt", &canvas.transform()).AddComponent<Text>().text = "ES";
    rt.RunFrames(3);
    RenderSettings::active().fog = true;
    rt.RunFrames(2);
    // The sky by day (gradient and sun) and by night (stars).
    for (bool night : {false, true}) {
        RenderSettings::active().skybox = Material::CreateSky("sky", glm::vec4(0.3f), glm::vec4(0.6f),
                                                              glm::vec4(0.2f), night);
        rt.RunFrames(1);
    }
    EXPECT_FALSE(log.Contains("GL error")) << "the fixture left a GL error on ES";
    EXPECT_FALSE(log.Contains("does not build")) << "a shader variant failed on ES";

    glEnable(GL_PROGRAM_POINT_SIZE);  // desktop GL only
    rt.Step(1.f / 60);
    EXPECT_TRUE(log.Contains("Renderer: GL error 0x0500 in the ")) << "an out-of-subset call went unnoticed";
    probe.targetTexture = nullptr;
}

}  // namespace
