// Off-screen rendering through the real GL renderer (Mesa's software
// rasteriser in CI). Checks colours in regions, never exact pixels.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/string_cast.hpp>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/Room.h"
#include "engine/render/WaypointMarker.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "support/ScopedTempDir.h"

using namespace engine;

namespace {

class DisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!Display::OffscreenAvailable()) return;
        DisplayOptions o;
        o.offscreen = true;
        o.width = 480;
        o.height = 270;
        std::string error;
        display_ = Display::Open(o, &error).release();
        openError_ = error;
    }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }
    void SetUp() override {
        if (!Display::OffscreenAvailable()) GTEST_SKIP() << "this SDL build has no off-screen video driver";
        ASSERT_NE(display_, nullptr) << "GL must render off-screen: " << openError_;
        display_->Resize(480, 270);
        display_->Attach(rt);
    }

    // The frame as pixels, through the screenshot path.
    std::shared_ptr<Texture2D> Frame() {
        rt.Step(1.f / 60);
        const auto path = dir.path() / "frame.png";
        EXPECT_TRUE(display_->SaveScreenshot(path));
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto tex = Texture2D::Create(2, 2);
        EXPECT_TRUE(tex->LoadImage(bytes));
        return tex;
    }

    // The colours at world points with a lamp off, on with a room off, and on with it.
    struct LampSamples {
        std::vector<glm::vec3> dark, open, walled;
    };
    LampSamples SampleLamp(Camera& cam, Light& lamp, Room& room, const std::vector<glm::vec3>& at) {
        auto samples = [&](std::vector<glm::vec3>& out) {
            auto f = Frame();
            for (const glm::vec3& w : at) {
                const glm::vec3 p = cam.WorldToScreenPoint(w);
                out.push_back(glm::vec3(f->GetPixel(int(p.x), int(p.y))));
            }
        };
        LampSamples s;
        lamp.SetEnabled(false);
        samples(s.dark);
        lamp.SetEnabled(true);
        room.SetEnabled(false);
        samples(s.open);
        room.SetEnabled(true);
        samples(s.walled);
        return s;
    }

    Camera& MainCamera(glm::vec3 at) {
        auto& go = GameObject::Create("Main Camera");
        go.tag = "MainCamera";
        go.transform().localPosition = at;
        return go.AddComponent<Camera>();
    }

    static MeshRenderer& Box(const char* name, glm::vec3 at, glm::vec4 color,
                             ShaderKind shader = ShaderKind::Lit) {
        auto& go = GameObject::Create(name);
        go.transform().localPosition = at;
        auto& mr = go.AddComponent<MeshRenderer>();
        mr.mesh = MeshFactory::Box();
        mr.SetSharedMaterial(Material::Create(name, color, shader));
        return mr;
    }

    // A 4 x 2 x 4 m room, turned and moved off the origin, a doorway in its +x wall.
    static Room& TurnedRoom() {
        auto& go = GameObject::Create("Room");
        go.transform().localPosition = {5, 0, -3};
        go.transform().SetLocalEulerAngles({0, 90, 0});
        auto& room = go.AddComponent<Room>();
        room.box = Bounds::FromMinMax({-2, -1, -2}, {2, 1, 2});
        room.openings.push_back(Bounds::FromMinMax({1.9f, -0.6f, -0.4f}, {2.1f, 0.6f, 0.4f}));
        return room;
    }

    // A red 3 m point lamp, and the camera looking down into TurnedRoom's floor.
    static Light& RedLampOverTurnedRoom(Camera& cam, const Transform& space) {
        auto& lamp = GameObject::Create("Lamp").AddComponent<Light>();
        lamp.type = LightType::Point;
        lamp.range = 3.f;
        lamp.intensity = 6.f;
        lamp.color = {1, 0.2f, 0.2f, 1};
        cam.transform().localPosition = space.TransformPoint({0.4f, 8, 1.5f});
        cam.transform().LookAt(space.TransformPoint({0.4f, -1, -0.5f}));
        return lamp;
    }

    static GameObject& UiElement(Transform& parent, const char* name, glm::vec2 at, glm::vec2 size) {
        auto& go = GameObject::Create(name, &parent);
        auto& r = go.AddComponent<RectTransform>();
        r.anchoredPosition = at;
        r.sizeDelta = size;
        return go;
    }

    // The renderer behind display_ (its interface counters).
    static const detail::GlRenderer& Gl() { return *static_cast<detail::GlRenderer*>(ActiveRenderBackend()); }

    static inline Display* display_ = nullptr;
    static inline std::string openError_;
    Runtime rt;
    testsupport::ScopedTempDir dir;
};

bool Near(glm::vec4 c, glm::vec3 want, float tol = 0.15f) {
    return glm::all(glm::lessThanEqual(glm::abs(glm::vec3(c) - want), glm::vec3(tol)));
}

// Pixels of two 480x270 frames more than rounding apart.
int PixelsApart(const Texture2D& a, const Texture2D& b) {
    int n = 0;
    for (int y = 0; y < 270; ++y)
        for (int x = 0; x < 480; ++x) n += !Near(a.GetPixel(x, y), glm::vec3(b.GetPixel(x, y)), 1.5f / 255.f);
    return n;
}

TEST_F(DisplayTest, FixtureSceneShowsSkyLitBoxOutlineMarkerAndInterface) {
    Camera& cam = MainCamera({0, 1, 5});
    auto sky = Material::CreateSky("Day", {0.1f, 0.3f, 0.9f, 1}, {0.8f, 0.85f, 0.95f, 1},
                                   {0.3f, 0.3f, 0.3f, 1}, false);
    sky->sunDisc = false;
    RenderSettings::active().skybox = sky;
    auto& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({-50, 20, 0});
    sun.AddComponent<Light>().intensity = 1.f;
    Box("Red", {-1.2f, 1, 0}, {0.9f, 0.1f, 0.1f, 1});
    MeshRenderer& green = Box("Green", {1.2f, 1, 0}, {0.1f, 0.8f, 0.1f, 1}, ShaderKind::Unlit);
    auto& outline = green.gameObject().AddComponent<Outline>();
    outline.outlineColor = {1, 0, 1, 1};
    outline.outlineWidth = 16;  // 4 px at this size
    auto& target = GameObject::Create("FarTarget");
    target.transform().localPosition = {200, 1, 0};
    auto& marker = target.AddComponent<WaypointMarker>();
    marker.iconColor = {1, 1, 0, 1};
    marker.offset = {0, 0, 0};

    auto& canvasGo = GameObject::Create("Hud");
    canvasGo.AddComponent<Canvas>();
    auto& panel = GameObject::Create("Panel", &canvasGo.transform());
    auto& pr = panel.AddComponent<RectTransform>();
    pr.anchorMin = pr.anchorMax = pr.pivot = {0, 0};
    pr.anchoredPosition = {40, 40};
    pr.sizeDelta = {600, 200};
    panel.AddComponent<Image>().color = {0.05f, 0.05f, 0.3f, 1};
    auto& label = GameObject::Create("Score", &panel.transform());
    label.AddComponent<RectTransform>().Stretch();
    auto& text = label.AddComponent<Text>();
    text.text = "<b>SCORE</b> 42";
    text.fontSize = 120;
    text.alignment = TextAnchor::MiddleCenter;
    auto& bar = GameObject::Create("Bar", &canvasGo.transform());
    auto& br = bar.AddComponent<RectTransform>();
    br.anchorMin = br.anchorMax = br.pivot = {1, 0};
    br.anchoredPosition = {-40, 40};
    br.sizeDelta = {800, 80};
    auto& fill = bar.AddComponent<Image>();
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.SetFillAmount(0.5f);
    fill.color = {0, 1, 0, 1};
    // A quarter clock sweep from the top, clockwise: the upper-right quarter.
    auto& dial = GameObject::Create("Dial", &canvasGo.transform());
    auto& dr = dial.AddComponent<RectTransform>();
    dr.anchorMin = dr.anchorMax = {0, 1};
    dr.anchoredPosition = {100, -100};
    dr.sizeDelta = {160, 160};
    auto& sweep = dial.AddComponent<Image>();
    sweep.type = ImageType::Filled;
    sweep.fillOrigin = 2;
    sweep.SetFillAmount(0.25f);
    sweep.color = {1, 0, 0, 1};

    auto f = Frame();
    ASSERT_EQ(f->width(), 480);
    ASSERT_EQ(Screen::width(), 480);
    auto at = [&](glm::vec3 world) {
        glm::vec3 s = cam.WorldToScreenPoint(world);
        return f->GetPixel(int(s.x), int(s.y));
    };
    const glm::vec4 top = f->GetPixel(240, 262);
    EXPECT_GT(top.b, top.r + 0.2f) << "day sky towards the zenith";
    const glm::vec4 red = at({-1.2f, 1, 0.5f});
    EXPECT_GT(red.r, 0.35f);
    EXPECT_LT(red.g, red.r * 0.5f) << "lit red box";
    EXPECT_TRUE(Near(at({1.2f, 1, 0.5f}), {0.1f, 0.8f, 0.1f}, 0.05f)) << "unlit green box";

    // Going right from the green box's centre: green, then the magenta outline, then sky.
    const glm::vec3 c = cam.WorldToScreenPoint({1.2f, 1, 0.5f});
    int x = int(c.x);
    while (x < 479 && Near(f->GetPixel(x, int(c.y)), {0.1f, 0.8f, 0.1f}, 0.1f)) ++x;
    int magenta = 0;
    for (int k = 0; k < 8; ++k) magenta += Near(f->GetPixel(x + k, int(c.y)), {1, 0, 1}, 0.2f) ? 1 : 0;
    EXPECT_GE(magenta, 2) << "outline just outside the box";
    EXPECT_LE(magenta, 6);

    // The marker sits on the right edge (margin 60 reference px = 15 px here), level with the camera.
    EXPECT_TRUE(Near(f->GetPixel(465, 135), {1, 1, 0}, 0.2f)) << "waypoint marker on the screen edge";

    // Panel: mostly dark blue with white text across its middle.
    int bright = 0, blue = 0;
    for (int y = 12; y < 58; ++y)
        for (int px = 12; px < 158; ++px) {
            const glm::vec4 p = f->GetPixel(px, y);
            bright += p.r > 0.8f && p.g > 0.8f && p.b > 0.8f;
            blue += Near(p, {0.05f, 0.05f, 0.3f}, 0.05f);
        }
    EXPECT_GT(bright, 100) << "text drawn";
    EXPECT_GT(blue, bright) << "on the panel";
    // The bar runs from x = 270 to 470 (200 px): its left half green, its right half empty.
    EXPECT_TRUE(Near(f->GetPixel(300, 20), {0, 1, 0}, 0.05f));
    EXPECT_FALSE(Near(f->GetPixel(440, 20), {0, 1, 0}, 0.3f));
    // The dial's centre is at (25, 245).
    EXPECT_TRUE(Near(f->GetPixel(35, 255), {1, 0, 0}, 0.05f));
    EXPECT_FALSE(Near(f->GetPixel(15, 255), {1, 0, 0}, 0.3f));
    EXPECT_FALSE(Near(f->GetPixel(35, 235), {1, 0, 0}, 0.3f));
}

// Lighting and fog vary over a surface as they should: a point light
// brightens a long wall only near itself (its reach is worked out per pixel,
// not at the wall's far corners); fog pulls far surfaces towards its colour;
// faces seen from inside a solid are drawn and lit from their own side; a
// mirrored solid keeps its front faces.
TEST_F(DisplayTest, LightsFogAndFacesVaryAsTheyShould) {
    Camera& cam = MainCamera({0, 1, 5});
    cam.clearWithSky = false;
    cam.backgroundColor = {0, 0, 0, 1};
    enum Kind { kPointLight, kFog, kInside };
    const std::pair<Kind, const char*> cases[] = {
        {kPointLight, "point light on a wall, mirrored box"}, {kFog, "fog"}, {kInside, "inside a solid"}};
    for (const auto& [kind, what] : cases) {
        SCOPED_TRACE(what);
        // Each case's objects live under one root, put away after the case.
        auto& root = GameObject::Create(what);
        auto box = [&](const char* name, glm::vec3 at, glm::vec4 color, glm::vec3 scale,
                       ShaderKind shader = ShaderKind::Lit) -> MeshRenderer& {
            MeshRenderer& mr = Box(name, at, color, shader);
            mr.transform().localScale = scale;
            mr.transform().SetParent(&root.transform());
            return mr;
        };
        RenderSettings::active().fog = kind == kFog;
        std::shared_ptr<Texture2D> f;
        auto at = [&](glm::vec3 world) {
            const glm::vec3 p = cam.WorldToScreenPoint(world);
            return glm::vec3(f->GetPixel(int(p.x), int(p.y)));
        };
        if (kind == kPointLight) {
            box("Wall", {0, 1, -2}, {0.5f, 0.5f, 0.5f, 1}, {20.f, 6.f, 0.2f});
            auto& lamp = GameObject::Create("Lamp", &root.transform());
            lamp.transform().localPosition = {-3, 1, -1.2f};
            auto& light = lamp.AddComponent<Light>();
            light.type = LightType::Point;
            light.range = 3.f;
            light.intensity = 2.f;
            light.color = {1, 0.2f, 0.2f, 1};
            box("Mirrored", {2.5f, 1, 0}, {0.1f, 0.2f, 0.9f, 1}, {-1.f, 1.f, 1.f}, ShaderKind::Unlit);
            f = Frame();
            const glm::vec3 lit = at({-3, 1, -1.9f}), away = at({-0.5f, 1, -1.9f});
            EXPECT_GT(lit.r, away.r + 0.3f) << "brighter beside the lamp";
            EXPECT_GT(lit.r, lit.g + 0.3f) << "in the lamp's colour";
            EXPECT_TRUE(Near(glm::vec4(at({2.5f, 1, 0.5f}), 1), {0.1f, 0.2f, 0.9f}, 0.05f)) << "mirrored box's front";
        } else if (kind == kFog) {
            RenderSettings::active().fogColor = {1, 0, 1, 1};
            RenderSettings::active().fogDensity = 0.03f;
            box("Near", {-1, 1, 0}, {1, 1, 1, 1}, glm::vec3(1.f), ShaderKind::Unlit);
            box("Far", {12, 1, -60}, {1, 1, 1, 1}, glm::vec3(8.f), ShaderKind::Unlit);
            f = Frame();
            const glm::vec3 near = at({-1, 1, 0.5f}), far = at({12, 1, -56});
            EXPECT_GT(near.g, 0.8f) << "little fog close by";
            EXPECT_LT(far.g, near.g - 0.4f) << "far away the fog colour takes over";
            EXPECT_GT(far.r, 0.7f);
        } else {
            box("Room", {0, 1, 0}, {0.8f, 0.8f, 0.8f, 1}, glm::vec3(30.f));
            f = Frame();
            EXPECT_GT(f->GetPixel(240, 135).r, 0.2f) << "the far wall, seen from inside, is drawn and lit";
        }
        root.SetActive(false);
    }
    RenderSettings::active().fog = false;
}

// Levels of detail as drawn: a ball close by is drawn whole, far off with
// fewer triangles (and still in its place and colour); a box has no level to
// lose, and a ball whose arrays were edited after it was built is drawn
// whole at any distance (its coarser lists may no longer fit).
TEST_F(DisplayTest, FarMeshesDrawFewerTrianglesNearOnesTheFullMesh) {
    Camera& cam = MainCamera({0, 0, 0});
    cam.clearWithSky = false;
    cam.backgroundColor = {0, 0, 0, 1};
    auto ball = MeshFactory::Sphere(0.5f);
    auto edited = MeshFactory::Sphere(0.5f);
    edited->positions[0] += glm::vec3(0.f, 0.01f, 0.f);
    edited->MarkModified();
    const int full = int(ball->indices.size() / 3);
    struct Case {
        const char* what;
        std::shared_ptr<Mesh> mesh;
        float distance, scale;
        bool fewer;
    };
    const Case cases[] = {
        {"near ball", ball, 3.f, 1.f, false},
        {"far ball", ball, 60.f, 1.f, true},
        {"far ball made big", ball, 60.f, 40.f, false},
        {"far box", MeshFactory::Box(), 60.f, 1.f, false},
        {"far edited ball", edited, 60.f, 1.f, false},
    };
    auto& go = GameObject::Create("Shape");
    auto& mr = go.AddComponent<MeshRenderer>();
    mr.SetSharedMaterial(Material::Create("Shape", {0.1f, 0.9f, 0.2f, 1}, ShaderKind::Unlit));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mr.mesh = c.mesh;
        go.transform().localPosition = {0, 0, -c.distance};
        go.transform().localScale = glm::vec3(c.scale);
        auto f = Frame();
        const int drawn = display_->meshTriangles();
        const int whole = int(c.mesh->indices.size() / 3);
        if (c.fewer) {
            EXPECT_LT(drawn, full / 4);
            EXPECT_GT(drawn, 0);
        } else {
            EXPECT_EQ(drawn, whole);
        }
        EXPECT_TRUE(Near(f->GetPixel(240, 135), {0.1f, 0.9f, 0.2f}, 0.05f)) << "drawn where it stands";
    }
}

// Copies of one mesh with one look are drawn together, whether they share a
// material or each has its own copy of it: each copy keeps its place, turn,
// scale, mirroring, light and state. Every case's frame is compared with the
// same scene where each copy has a look of its own (a colour a ten-thousandth
// apart: the same pixels, but each drawn on its own).
TEST_F(DisplayTest, CopiesDrawnTogetherLookAsWhenDrawnOneByOne) {
    Camera& cam = MainCamera({0, 0, 6});
    cam.clearWithSky = false;
    cam.backgroundColor = {0, 0, 0, 1};
    enum Change {
        kNone,
        kOneDisabled,
        kOneOutOfMask,
        kOneRecoloured,
        kOneGlowing,
        kOneOutlined,
        kFogAndLamp,
        kTwiceAsMany
    };
    const std::pair<Change, const char*> cases[] = {
        {kNone, "as built"},          {kOneDisabled, "one renderer disabled"},
        {kOneOutOfMask, "one on a layer the camera does not see"},
        {kOneRecoloured, "one given another material"},
        {kOneGlowing, "one given a material of the same colour that glows"},
        {kOneOutlined, "one outlined"},
        {kFogAndLamp, "fog and a point light"},
        // Last: more copies than any frame before, so the matrices outgrow their buffer.
        {kTwiceAsMany, "twice as many copies"}};
    enum Materials { kOneByOne, kShared, kCopies };
    auto build = [&](Materials materials, Change change, GameObject& root) {
        auto shared = Material::Create("Shared", {0.9f, 0.5f, 0.2f, 1});
        auto box = MeshFactory::Box();
        std::vector<MeshRenderer*> copies;
        for (int i = 0; i < (change == kTwiceAsMany ? 16 : 8); ++i) {
            auto& go = GameObject::Create("Copy", &root.transform());
            go.transform().localPosition = {float(i % 4) * 1.6f - 2.4f + (i < 8 ? 0.f : 0.8f), i % 8 < 4 ? 0.9f : -0.9f,
                                            -float(i % 3) - (i < 8 ? 0.f : 3.f)};
            go.transform().SetLocalEulerAngles({15.f * float(i), 30.f * float(i), 0.f});
            go.transform().localScale = i == 5 ? glm::vec3(-0.8f, 0.8f, 0.8f) : glm::vec3(0.6f + 0.05f * float(i));
            auto& mr = go.AddComponent<MeshRenderer>();
            mr.mesh = box;
            if (materials == kOneByOne)
                mr.SetSharedMaterial(Material::Create("Own", shared->color + glm::vec4(1e-4f * float(i), 0, 0, 0)));
            else
                mr.SetSharedMaterial(materials == kShared ? shared : shared->Clone());
            copies.push_back(&mr);
        }
        MeshRenderer& odd = *copies[2];
        if (change == kOneDisabled) odd.SetEnabled(false);
        if (change == kOneOutOfMask) odd.gameObject().layer = 5;
        if (change == kOneRecoloured) odd.SetSharedMaterial(Material::Create("Blue", {0.1f, 0.2f, 0.9f, 1}));
        if (change == kOneGlowing) odd.material()->emission = {0.f, 0.6f, 0.6f};
        if (change == kOneOutlined) odd.gameObject().AddComponent<Outline>();
        if (change == kFogAndLamp) {
            RenderSettings::active().fog = true;
            RenderSettings::active().fogColor = {0.2f, 0.9f, 0.9f, 1};
            RenderSettings::active().fogDensity = 0.08f;
            auto& lamp = GameObject::Create("Lamp", &root.transform());
            lamp.transform().localPosition = {-1.6f, 0, 0.5f};
            auto& light = lamp.AddComponent<Light>();
            light.type = LightType::Point;
            light.range = 2.5f;
            light.color = {0.2f, 1, 0.2f, 1};
        }
    };
    cam.cullingMask = ~(1u << 5);
    auto& sun = GameObject::Create("Sun");
    sun.transform().SetLocalEulerAngles({40.f, -30.f, 0.f});
    sun.AddComponent<Light>();
    for (const auto& [change, what] : cases) {
        SCOPED_TRACE(what);
        std::shared_ptr<Texture2D> frames[3];
        int draws[3] = {0, 0, 0};
        for (Materials materials : {kOneByOne, kShared, kCopies}) {
            auto& root = GameObject::Create(what);
            build(materials, change, root);
            frames[materials] = Frame();
            draws[materials] = display_->drawCalls();
            root.SetActive(false);
            RenderSettings::active().fog = false;
        }
        for (Materials materials : {kShared, kCopies}) {
            SCOPED_TRACE(materials == kShared ? "one material" : "a copy each");
            EXPECT_LT(draws[materials], draws[kOneByOne]) << "the copies were drawn together";
            int differ = 0, shown = 0;
            for (int y = 0; y < 270; ++y)
                for (int x = 0; x < 480; ++x) {
                    const glm::vec4 a = frames[kOneByOne]->GetPixel(x, y), b = frames[materials]->GetPixel(x, y);
                    shown += glm::length(glm::vec3(a)) > 0.05f;
                    differ += !Near(a, glm::vec3(b), 0.03f);
                }
            EXPECT_GT(shown, 6000) << "the copies are on screen";
            EXPECT_LT(differ, 60) << "pixels that differ (a copy covers ~1000)";
        }
    }
}

// A renderer keeps where it is drawn between frames; each change that moves
// it (its own, an ancestor's, a new parent) or changes its mesh shows in the
// next frame, at the place a fresh scene would draw it.
TEST_F(DisplayTest, KeptPlacesFollowEveryMove) {
    Camera& cam = MainCamera({0, 0, 8});
    cam.clearWithSky = false;
    cam.backgroundColor = {0, 0, 0, 1};
    auto& holder = GameObject::Create("Holder");
    auto& arm = GameObject::Create("Arm", &holder.transform());
    MeshRenderer& box = Box("Box", {0, 0, 0}, {0.9f, 0.5f, 0.2f, 1}, ShaderKind::Unlit);
    box.transform().SetParent(&arm.transform(), false);
    box.transform().localScale = glm::vec3(0.5f);
    auto& other = GameObject::Create("Other holder");
    other.transform().localPosition = {0, -1.5f, 0};
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"as built", [] {}},
        {"the holder moved", [&] { holder.transform().localPosition = {-2, 0, 0}; }},
        {"the arm turned", [&] { arm.transform().SetLocalEulerAngles({0, 0, 90}); }},
        {"the arm moved", [&] { arm.transform().localPosition = {1.5f, 0, 0}; }},
        {"the holder scaled", [&] { holder.transform().localScale = glm::vec3(1.5f); }},
        {"itself moved", [&] { box.transform().localPosition = {0, 1, 0}; }},
        {"a bigger mesh", [&] { box.mesh = MeshFactory::Box(glm::vec3(2.f)); }},
        {"under another parent", [&] { box.transform().SetParent(&other.transform(), false); }},
    };
    for (const auto& [what, move] : moves) {
        SCOPED_TRACE(what);
        move();
        auto f = Frame();
        // Where the box's corners are now, worked out afresh.
        const glm::mat4 world = box.transform().localToWorldMatrix();
        const Bounds b = box.mesh->bounds.Transformed(world);
        const glm::vec3 c = cam.WorldToScreenPoint(b.center);
        EXPECT_TRUE(Near(f->GetPixel(int(c.x), int(c.y)), {0.9f, 0.5f, 0.2f}, 0.05f)) << "drawn where it is";
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (int k = 0; k < 8; ++k) {
            const glm::vec3 corner = b.center + b.extents * glm::vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
            const glm::vec2 p(cam.WorldToScreenPoint(corner));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        int inside = 0, outside = 0;
        for (int y = 0; y < 270; ++y)
            for (int x = 0; x < 480; ++x) {
                const bool lit = glm::length(glm::vec3(f->GetPixel(x, y))) > 0.1f;
                const bool within = x >= lo.x - 1 && x <= hi.x + 1 && y >= lo.y - 1 && y <= hi.y + 1;
                (within ? inside : outside) += lit;
            }
        EXPECT_GT(inside, 50) << "on screen";
        EXPECT_EQ(outside, 0) << "nothing left where it was";
    }
}

// Interface pieces that would read only white texels are drawn without the
// texture, and those of full opacity without blending: the pixels must be
// the same as drawn textured and blended, over a busy background, for
// sprites white only in parts, near a coloured texel (the filter reads one
// past a piece), faded by a group, filled, and after the picture changes.
TEST_F(DisplayTest, InterfacePiecesDrawnPlainLookAsWhenTextured) {
    Camera& cam = MainCamera({0, 0, 6});
    cam.clearWithSky = false;
    cam.backgroundColor = {0.2f, 0.6f, 0.3f, 1};
    Box("Behind", {0, 0, 0}, {0.9f, 0.3f, 0.6f, 1}, ShaderKind::Unlit).transform().localScale = {4, 2, 1};
    // 8x8, white but for one texel in the left border next to the centre.
    auto nearCentre = Texture2D::Create(8, 8);
    nearCentre->Fill(glm::vec4(1.f));
    nearCentre->SetPixel(1, 4, {0.3f, 0.3f, 0.3f, 1});
    nearCentre->Apply();
    // White left half, grey right half.
    auto halves = Texture2D::Create(8, 8);
    halves->Fill(glm::vec4(1.f));
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x) halves->SetPixel(x, y, {0.5f, 0.5f, 0.5f, 1});
    halves->Apply();
    auto changed = Texture2D::Create(8, 8);
    changed->Fill(glm::vec4(1.f));
    changed->Apply();

    enum Kind { kPlain, kRounded, kNearCentre, kHalves, kRadial, kChanged };
    struct Case {
        const char* what;
        Kind kind;
        float alpha, groupAlpha, fill;
    };
    const Case cases[] = {
        {"plain, opaque", kPlain, 1, 1, 1},
        {"plain, see-through", kPlain, 0.5f, 1, 1},
        {"plain, opaque under a faded group", kPlain, 1, 0.6f, 1},
        {"rounded, opaque", kRounded, 1, 1, 1},
        {"rounded, see-through", kRounded, 0.7f, 1, 1},
        {"rounded, faded group", kRounded, 1, 0.4f, 1},
        {"sliced, coloured texel by the centre", kNearCentre, 1, 1, 1},
        {"filled over the white half only", kHalves, 1, 1, 0.4f},
        {"filled into the grey half", kHalves, 1, 1, 0.8f},
        {"radial over a disc", kRadial, 1, 1, 0.6f},
        {"white picture changed after it was drawn", kChanged, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& canvasGo = GameObject::Create("Hud");
        canvasGo.AddComponent<Canvas>();
        auto& panel = GameObject::Create("Panel", &canvasGo.transform());
        auto& pr = panel.AddComponent<RectTransform>();
        pr.sizeDelta = {1400, 700};
        if (c.groupAlpha < 1) panel.AddComponent<CanvasGroup>().alpha = c.groupAlpha;
        auto& img = panel.AddComponent<Image>();
        img.color = {0.95f, 0.8f, 0.1f, c.alpha};
        auto own = [](std::shared_ptr<Texture2D> t) {
            auto s = Sprite::Create(std::move(t), {}, {0.5f, 0.5f}, glm::vec4(2.f));
            s->pixelsPerUnit = 1.f;  // 2 texels: 200 units of border
            return s;
        };
        switch (c.kind) {
            case kPlain: break;
            case kRounded:
                img.sprite = Sprite::Builtin(BuiltinSprite::RoundedRect);
                img.type = ImageType::Sliced;
                break;
            case kNearCentre:
                img.sprite = own(nearCentre);
                img.type = ImageType::Sliced;
                break;
            case kHalves:
                img.sprite = own(halves);
                img.type = ImageType::Filled;
                img.fillMethod = FillMethod::Horizontal;
                img.SetFillAmount(c.fill);
                break;
            case kRadial:
                img.sprite = Sprite::Builtin(BuiltinSprite::Circle);
                img.type = ImageType::Filled;
                img.fillMethod = FillMethod::Radial360;
                img.SetFillAmount(c.fill);
                break;
            case kChanged: img.sprite = own(changed); break;
        }
        std::shared_ptr<Texture2D> frames[2];
        for (bool shortcuts : {false, true}) {
            detail::GlRenderer::interfaceShortcuts = shortcuts;
            if (c.kind == kChanged) {
                changed->SetPixel(4, 4, glm::vec4(1.f));
                changed->Apply();
                Frame();  // drawn all white first
                changed->SetPixel(4, 4, {0.2f, 0.2f, 0.8f, 1});
                changed->Apply();
            }
            frames[shortcuts] = Frame();
        }
        detail::GlRenderer::interfaceShortcuts = true;
        canvasGo.SetActive(false);
        const auto bare = Frame();
        int differ = 0, shown = 0;
        for (int y = 0; y < 270; ++y)
            for (int x = 0; x < 480; ++x) {
                const glm::vec4 a = frames[0]->GetPixel(x, y), b = frames[1]->GetPixel(x, y);
                differ += !Near(a, glm::vec3(b), 1.5f / 255.f);
                shown += !Near(a, glm::vec3(bare->GetPixel(x, y)), 0.02f);
            }
        EXPECT_GT(shown, 20000) << "the panel is on screen";
        EXPECT_EQ(differ, 0) << "pixels that differ from the textured, blended drawing";
        Destroy(canvasGo);
    }
}

// A screen label whose glyphs stand still is drawn from a picture of them:
// the same pixels as its glyphs drawn one by one, and drawn anew (glyph by
// glyph, then a new picture) after any change to what it shows.
TEST_F(DisplayTest, LabelsDrawnFromAPictureLookAsTheirGlyphs) {
    Camera& cam = MainCamera({0, 0, 6});
    cam.clearWithSky = false;
    cam.backgroundColor = {0.2f, 0.6f, 0.3f, 1};
    Box("Behind", {0, 0, 0}, {0.9f, 0.3f, 0.6f, 1}, ShaderKind::Unlit).transform().localScale = {4, 2, 1};
    auto& canvasGo = GameObject::Create("Hud");
    canvasGo.AddComponent<Canvas>();
    auto& panel = GameObject::Create("Panel", &canvasGo.transform());
    auto& pr = panel.AddComponent<RectTransform>();
    pr.sizeDelta = {1600, 800};
    panel.AddComponent<Image>().color = {0.1f, 0.1f, 0.3f, 0.6f};
    auto& group = panel.AddComponent<CanvasGroup>();
    auto& label = GameObject::Create("Label", &panel.transform());
    auto& lr = label.AddComponent<RectTransform>();
    lr.Stretch();
    auto& text = label.AddComponent<Text>();
    const auto reset = [&] {
        text.text = "<color=#FFD700>[WARN]</color> line 7\n<b>BAGS PLACED</b>";
        text.fontSize = 90;
        text.color = {1, 1, 1, 1};
        text.lineSpacing = 1.f;
        text.alignment = TextAnchor::MiddleCenter;
        text.bold = false;
        text.transitionTint = glm::vec4(1.f);
        lr.anchoredPosition = {0, 0};
        lr.sizeDelta = {0, 0};
        group.alpha = 1.f;
    };
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"as it was", [] {}},
        {"other words", [&] { text.text = "<b>DOOR CLOSED</b> 12"; }},
        {"other colour", [&] { text.color = {0.2f, 0.9f, 1, 1}; }},
        {"see-through colour", [&] { text.color = {1, 1, 1, 0.5f}; }},
        {"other size", [&] { text.fontSize = 60; }},
        {"moved by whole pixels", [&] { lr.anchoredPosition = {48, -20}; }},
        {"moved by part of a pixel", [&] { lr.anchoredPosition = {3, 1}; }},
        {"faded by its group", [&] { group.alpha = 0.5f; }},
        {"aligned otherwise", [&] { text.alignment = TextAnchor::LowerRight; }},
        {"bold", [&] { text.bold = true; }},
        {"lines spaced out", [&] { text.lineSpacing = 1.5f; }},
        {"tinted as a pressed control", [&] { text.transitionTint = {0.7f, 0.7f, 0.7f, 1}; }},
        {"narrower, so the lines wrap anew", [&] { lr.sizeDelta = {-1000, 0}; }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        reset();
        Frame();
        Frame();  // a picture from here on
        EXPECT_EQ(Gl().labelPicturesDrawn(), 1);
        change();
        std::shared_ptr<Texture2D> seen[3];
        seen[0] = Frame();  // glyph by glyph, unless nothing changed
        seen[1] = Frame();  // a picture of the changed glyphs
        EXPECT_EQ(Gl().labelPicturesDrawn(), 1);
        detail::GlRenderer::interfaceShortcuts = false;
        seen[2] = Frame();
        detail::GlRenderer::interfaceShortcuts = true;
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(PixelsApart(*seen[k], *seen[2]), 0) << (k == 0 ? "the frame of the change" : "the frame after it");
        }
    }
    // Lines pressed together: glyphs overlap, and only drawing them one over
    // another blends them right.
    reset();
    text.lineSpacing = 0.4f;
    Frame();
    const auto pressed = Frame();
    EXPECT_EQ(Gl().labelPicturesDrawn(), 0);
    detail::GlRenderer::interfaceShortcuts = false;
    const auto glyphs = Frame();
    detail::GlRenderer::interfaceShortcuts = true;
    EXPECT_EQ(PixelsApart(*pressed, *glyphs), 0);
}

// What lies whole under a later opaque piece is left out; what shows
// through (a see-through or faded panel, a rounded corner, past a mask's
// edge, beside the panel) is drawn as before: the same pixels either way.
TEST_F(DisplayTest, InterfaceHiddenUnderOpaquePanelsIsLeftOutUnseen) {
    Camera& cam = MainCamera({0, 0, 6});
    cam.clearWithSky = false;
    cam.backgroundColor = {0.2f, 0.6f, 0.3f, 1};
    enum Cover { kOpaque, kSeeThrough, kFaded, kRounded, kMasked, kLaterCanvas, kBeside };
    const std::pair<Cover, const char*> cases[] = {
        {kOpaque, "opaque panel"},        {kSeeThrough, "see-through panel"},
        {kFaded, "opaque panel, faded group"}, {kRounded, "opaque rounded panel"},
        {kMasked, "opaque panel, half masked off"}, {kLaterCanvas, "opaque panel on a later canvas"},
        {kBeside, "opaque panel beside part of it"}};
    const auto element = UiElement;
    for (const auto& [cover, what] : cases) {
        SCOPED_TRACE(what);
        auto& root = GameObject::Create("Root");
        auto& under = GameObject::Create("Under", &root.transform());
        under.AddComponent<Canvas>();
        // Beneath: a picture with text, a small dot in the panel's corner.
        auto& card = element(under.transform(), "Card", {-100, 0}, {900, 500});
        card.AddComponent<Image>().color = {0.9f, 0.3f, 0.6f, 1};
        auto& label = element(card.transform(), "Label", {0, 0}, {800, 300});
        label.AddComponent<Text>().text = "<b>HIDDEN</b> 42";
        label.GetComponent<Text>()->fontSize = 90;
        element(under.transform(), "Dot", {-690, 390}, {30, 30}).AddComponent<Image>().color = {1, 1, 0, 1};
        Transform* top = &under.transform();
        if (cover == kLaterCanvas) {
            auto& over = GameObject::Create("Over", &root.transform());
            over.AddComponent<Canvas>().sortingOrder = 5;
            top = &over.transform();
        }
        if (cover == kMasked) {
            auto& mask = element(*top, "Mask", {-400, 0}, {800, 1080});
            mask.AddComponent<RectMask2D>();
            top = &mask.transform();
        }
        const glm::vec2 at = cover == kBeside ? glm::vec2(400, 0) : glm::vec2(0, 0);
        auto& panel = element(*top, "Panel", cover == kMasked ? glm::vec2(400, 0) : at, {1400, 800});
        auto& img = panel.AddComponent<Image>();
        img.color = {0.1f, 0.1f, 0.3f, cover == kSeeThrough ? 0.6f : 1.f};
        if (cover == kFaded) panel.AddComponent<CanvasGroup>().alpha = 0.7f;
        if (cover == kRounded) {
            img.sprite = Sprite::Builtin(BuiltinSprite::RoundedRect);
            img.type = ImageType::Sliced;
        }
        Frame();
        std::shared_ptr<Texture2D> frames[2];
        int hidden[2] = {0, 0};
        for (bool shortcuts : {false, true}) {
            detail::GlRenderer::interfaceShortcuts = shortcuts;
            frames[shortcuts] = Frame();
            hidden[shortcuts] = Gl().interfacePiecesHidden();
        }
        detail::GlRenderer::interfaceShortcuts = true;
        EXPECT_EQ(PixelsApart(*frames[0], *frames[1]), 0) << "pixels that differ from drawing everything";
        EXPECT_EQ(hidden[0], 0);
        const bool hides = cover == kOpaque || cover == kRounded || cover == kLaterCanvas;
        if (hides)
            EXPECT_GT(hidden[1], 0) << "something was left out";
        else
            EXPECT_EQ(hidden[1], 0) << "it shows through";
        Destroy(root);
        Frame();
    }
}

// Label pictures share pages: a hundred lines of text (most of them below
// the screen), three in four then changed (the pages are full, mostly of
// pictures of old words, and are packed anew), and a line wider than a
// page, still look as their glyphs drawn one by one; lines made together go
// out in one draw.
TEST_F(DisplayTest, LabelPicturesOnSharedPagesLookAsTheirGlyphs) {
    Camera& cam = MainCamera({0, 0, 6});
    cam.clearWithSky = false;
    cam.backgroundColor = {0.2f, 0.3f, 0.6f, 1};
    auto& canvasGo = GameObject::Create("Hud");
    canvasGo.AddComponent<Canvas>();
    const std::string ems(17, 'M');
    std::vector<Text*> lines;
    for (int i = 0; i < 101; ++i) {
        auto& t = UiElement(canvasGo.transform(), "Line", {0, 480.f - float(i) * 220.f}, {1920, 210})
                      .AddComponent<Text>();
        t.fontSize = 200;
        t.wrap = false;
        t.alignment = TextAnchor::MiddleLeft;
        t.text = std::to_string(i % 10) + (i == 1 ? ems + ems : ems);
        lines.push_back(&t);
    }
    // The next frame against the same drawn glyph by glyph (which leaves the
    // pictures as they are).
    const auto compare = [&](const char* when, int maxDraws, int pictured) {
        SCOPED_TRACE(when);
        const auto pictures = Frame();
        EXPECT_LE(display_->drawCalls(), maxDraws);
        if (pictured >= 0) {
            EXPECT_EQ(Gl().labelPicturesDrawn(), pictured);
        }
        detail::GlRenderer::interfaceShortcuts = false;
        const auto glyphs = Frame();
        detail::GlRenderer::interfaceShortcuts = true;
        EXPECT_EQ(PixelsApart(*pictures, *glyphs), 0);
    };
    rt.Step(1.f / 60);  // glyph by glyph, then pictures
    compare("as made", 5, 101);  // the wide line's own page, and few shared ones
    for (size_t i = 0; i < lines.size(); ++i)
        if (i % 4 != 0 && i != 1) lines[i]->text = "x" + ems;
    compare("glyph by glyph where changed", 200, 27);
    compare("new pictures, until the pages are full", 200, -1);
    compare("packed anew", 5, 101);
    Destroy(canvasGo);
}

// A focused input field draws a caret after its text, blinking: on in every
// frame of the first half second (the label's picture is reused then too),
// off in the next, and gone when the field lets go.
TEST_F(DisplayTest, FocusedInputFieldBlinksACaretAfterItsText) {
    Camera& cam = MainCamera({0, 0, 6});
    cam.clearWithSky = false;
    cam.backgroundColor = {0, 0, 0, 1};
    auto& canvasGo = GameObject::Create("Hud");
    canvasGo.AddComponent<Canvas>();
    auto& fieldGo = UiElement(canvasGo.transform(), "Field", {0, 0}, {1600, 300});
    auto& label = UiElement(fieldGo.transform(), "Label", {0, 0}, {1600, 300});
    auto& text = label.AddComponent<Text>();
    text.fontSize = 120;
    text.alignment = TextAnchor::MiddleCenter;
    auto& field = fieldGo.AddComponent<InputField>();
    field.textComponent = &text;
    field.SetText("AB");
    Frame();
    const auto lit = [](const Texture2D& f) {
        int n = 0;
        for (int y = 0; y < 270; ++y)
            for (int x = 0; x < 480; ++x) n += f.GetPixel(x, y).r > 0.5f;
        return n;
    };
    const int unfocused = lit(*Frame());
    field.ActivateInputField();
    int on[3], off = 0;
    for (int& n : on) n = lit(*Frame());
    for (int i = 0; i < 40; ++i) rt.Step(1.f / 60);  // past half a second
    off = lit(*Frame());
    field.DeactivateInputField();
    const int after = lit(*Frame());
    for (int n : on) EXPECT_GT(n, unfocused + 20) << "the caret shows";
    EXPECT_EQ(off, unfocused) << "blinked off";
    EXPECT_EQ(after, unfocused);
    Destroy(canvasGo);
}

// Pieces of one kind are drawn together only where nothing drawn between
// them can touch their pixels: panels side by side or edge to edge take
// fewer draws, stacked, masked or later-canvas ones keep their order; the
// pixels are those of drawing every piece in turn either way.
TEST_F(DisplayTest, InterfaceDrawnTogetherOnlyWhereNothingBetweenOverlaps) {
    Camera& cam = MainCamera({0, 0, 6});
    cam.clearWithSky = false;
    cam.backgroundColor = {0.2f, 0.6f, 0.3f, 1};
    enum Layout { kSideBySide, kEdgeToEdge, kStacked, kRadialsOverPanels, kLaterCanvas, kMasked };
    const std::pair<Layout, const char*> cases[] = {
        {kSideBySide, "rounded panels with labels and dials, side by side"},
        {kEdgeToEdge, "plain and textured panels edge to edge"},
        {kStacked, "plain and rounded panels stacked"},
        {kRadialsOverPanels, "dials reaching over the next panel"},
        {kLaterCanvas, "a later canvas over the first"},
        {kMasked, "panels in two masks"}};
    // See-through, and each of its own colour, so any change of order shows.
    int made = 0;
    const auto panel = [&](Transform& parent, glm::vec2 at, glm::vec2 size, bool rounded) -> Image& {
        auto& img = UiElement(parent, "Panel", at, size).AddComponent<Image>();
        const float k = float(made++ % 7) / 7.f;
        img.color = {0.2f + 0.7f * k, 0.9f - 0.6f * k, 0.5f, 0.55f};
        if (rounded) {
            img.sprite = Sprite::Builtin(BuiltinSprite::RoundedRect);
            img.type = ImageType::Sliced;
        }
        return img;
    };
    const auto dial = [&](Transform& parent, glm::vec2 at, float size) {
        auto& img = panel(parent, at, {size, size}, false);
        img.sprite = Sprite::Builtin(BuiltinSprite::Circle);
        img.type = ImageType::Filled;
        img.fillMethod = FillMethod::Radial360;
        img.SetFillAmount(0.7f);
    };
    for (const auto& [layout, what] : cases) {
        SCOPED_TRACE(what);
        auto& root = GameObject::Create("Root");
        auto& under = GameObject::Create("Under", &root.transform());
        under.AddComponent<Canvas>();
        Transform& t = under.transform();
        switch (layout) {
            case kSideBySide:
                for (int i = 0; i < 6; ++i) {
                    const glm::vec2 at(-600.f + float(i % 3) * 600.f, i < 3 ? 250.f : -250.f);
                    Image& p = panel(t, at, {560, 440}, true);
                    auto& label = UiElement(p.transform(), "Label", {0, 60}, {500, 200});
                    label.AddComponent<Text>().text = "<b>PANEL</b> " + std::to_string(i);
                    label.GetComponent<Text>()->fontSize = 70;
                    dial(p.transform(), {0, -120}, 150);
                }
                break;
            case kEdgeToEdge:
                for (int i = 0; i < 6; ++i) panel(t, {-750.f + float(i) * 300.f, 0}, {300, 600}, i % 2 == 1);
                break;
            case kStacked:
                for (int i = 0; i < 6; ++i) panel(t, {-500.f + float(i) * 180.f, 200.f - float(i) * 80.f}, {700, 500}, i % 2 == 1);
                break;
            case kRadialsOverPanels:
                for (int i = 0; i < 4; ++i) {
                    panel(t, {-675.f + float(i) * 450.f, 0}, {400, 400}, false);
                    dial(t, {-450.f + float(i) * 450.f, 0}, 300);
                }
                break;
            case kLaterCanvas: {
                auto& over = GameObject::Create("Over", &root.transform());
                over.AddComponent<Canvas>().sortingOrder = 5;
                for (int i = 0; i < 3; ++i) {
                    panel(t, {-500.f + float(i) * 500.f, 100}, {600, 500}, i == 1);
                    panel(over.transform(), {-250.f + float(i) * 500.f, -100}, {600, 500}, i != 1);
                }
                break;
            }
            case kMasked:
                for (int m = 0; m < 2; ++m) {
                    auto& mask = UiElement(t, "Mask", {m == 0 ? -450.f : 450.f, 0}, {700, 800});
                    mask.AddComponent<RectMask2D>();
                    for (int i = 0; i < 3; ++i) panel(mask.transform(), {-300.f + float(i) * 300.f, 0}, {280, 1000}, false);
                }
                break;
        }
        Frame();
        std::shared_ptr<Texture2D> frames[2];
        int draws[2] = {0, 0};
        for (bool shortcuts : {false, true}) {
            detail::GlRenderer::interfaceShortcuts = shortcuts;
            Frame();  // label pictures from the second frame on
            frames[shortcuts] = Frame();
            draws[shortcuts] = display_->drawCalls();
        }
        detail::GlRenderer::interfaceShortcuts = true;
        EXPECT_EQ(PixelsApart(*frames[0], *frames[1]), 0) << "pixels that differ from drawing each piece in turn";
        if (layout == kSideBySide || layout == kEdgeToEdge) {
            EXPECT_LE(draws[1] * 2, draws[0]) << "drawn together";
        }
        Destroy(root);
        Frame();
    }
}

// A particle without a texture of its own is the built-in soft dot, worked
// out per pixel: it must look as the dot's picture drawn as its texture, near
// and far, in colour, see-through, added, over the background and a box.
TEST_F(DisplayTest, ParticlesWithoutATextureLookAsTheSoftDotsPicture) {
    Camera& cam = MainCamera({0, 0, 5});
    cam.clearWithSky = false;
    cam.backgroundColor = {0.1f, 0.1f, 0.15f, 1};
    Box("Back", {1.2f, -0.6f, -1}, {0.8f, 0.1f, 0.1f, 1}, ShaderKind::Unlit).transform().localScale = {2.f, 1.f, 0.2f};
    struct Dot {
        glm::vec3 at;
        float size;
        glm::vec4 color;
        BlendMode blend;
    };
    const Dot dots[] = {
        {{-1.6f, 0.4f, 2}, 1.4f, {1, 1, 1, 1}, BlendMode::Transparent},        // near: ~170 px across
        {{-0.3f, 0.9f, -6}, 0.5f, {1, 0.6f, 0.1f, 1}, BlendMode::Transparent}, // far: ~15 px
        {{1.0f, -0.5f, 0}, 1.2f, {0.2f, 0.4f, 1, 0.5f}, BlendMode::Transparent},  // half see-through, over the box
        {{2.0f, 0.6f, 0}, 1.0f, {0.1f, 0.8f, 0.2f, 1}, BlendMode::Additive},
    };
    std::vector<ParticleSystem*> systems;
    for (const Dot& d : dots) {
        auto& go = GameObject::Create("Dot");
        go.transform().localPosition = d.at;
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.shape.enabled = false;
        ps.emission.rateOverTime = 0;
        ps.main.startSpeed = 0;
        ps.main.startSize = d.size;
        ps.main.startColor = d.color;
        ps.rendering.blend = d.blend;
        systems.push_back(&ps);
    }
    auto background = Frame();
    for (ParticleSystem* ps : systems) ps->Emit(1);
    auto worked = Frame();
    auto drawnAs = [&](const std::shared_ptr<Sprite>& sprite) {
        for (ParticleSystem* ps : systems) ps->rendering.texture = sprite->texture;
        return Frame();
    };
    auto pictured = drawnAs(Sprite::Builtin(BuiltinSprite::SoftDot));
    auto squares = drawnAs(Sprite::Builtin(BuiltinSprite::White));

    float furthest = 0;
    for (int y = 0; y < 270; ++y)
        for (int x = 0; x < 480; ++x) {
            const glm::vec4 d = glm::abs(worked->GetPixel(x, y) - pictured->GetPixel(x, y));
            furthest = std::max({furthest, d.r, d.g, d.b});
        }
    EXPECT_LE(furthest * 255.f, 2.5f) << "levels between the dots worked out and drawn from their picture";
    for (const Dot& d : dots) {
        const glm::vec3 c = cam.WorldToScreenPoint(d.at);
        // The dot's centre shows; its square's corner only when the texture is the square.
        const glm::vec3 corner = cam.WorldToScreenPoint(d.at + glm::vec3(0.45f, 0.45f, 0) * d.size);
        auto moved = [&](const std::shared_ptr<Texture2D>& f, glm::vec3 p) {
            const glm::vec4 v = glm::abs(f->GetPixel(int(p.x), int(p.y)) - background->GetPixel(int(p.x), int(p.y)));
            return std::max({v.r, v.g, v.b});
        };
        EXPECT_GT(moved(worked, c), 0.2f) << "the dot at " << glm::to_string(d.at) << " shows";
        EXPECT_LT(moved(worked, corner), 1.5f / 255.f) << "the dot at " << glm::to_string(d.at) << " is round";
        EXPECT_GT(moved(squares, corner), 0.2f) << "a particle's own texture is drawn: " << glm::to_string(d.at);
    }
}

// A trail blends from its head's colour to its older points' along its
// length (quads and glyphs are one colour each; a trail's segments are not).
TEST_F(DisplayTest, TrailColoursBlendAlongItsLength) {
    Camera& cam = MainCamera({0, 0, 5});
    cam.clearWithSky = false;
    cam.backgroundColor = {0, 0, 0, 1};
    auto& go = GameObject::Create("Trail");
    auto& trail = go.AddComponent<TrailRenderer>();
    trail.emitting = false;
    trail.time = 1.f;
    trail.startWidth = trail.endWidth = 0.4f;
    trail.startColor = {1, 0, 0, 1};
    trail.endColor = {0, 0, 1, 1};
    trail.AddPosition({-1.5f, 0, 0});
    rt.RunFor(0.5f);
    trail.AddPosition({1.5f, 0, 0});  // the head: half a second younger
    auto f = Frame();
    std::vector<float> red;
    for (int i = 0; i <= 12; ++i) {
        const glm::vec3 p = cam.WorldToScreenPoint({-1.2f + 0.2f * float(i), 0, 0});
        red.push_back(f->GetPixel(int(p.x), int(p.y)).r);
    }
    EXPECT_NEAR(red.front(), 0.5f, 0.1f) << "half way to the end's blue near the older point";
    EXPECT_NEAR(red.back(), 1.f, 0.1f) << "the head's red";
    for (size_t i = 1; i < red.size(); ++i) {
        EXPECT_GE(red[i], red[i - 1] - 1.f / 255.f) << "redder towards the head, sample " << i;
        EXPECT_LT(red[i] - red[i - 1], 0.08f) << "no step along the trail, sample " << i;
    }
}

// A see-through mesh is drawn after the opaque ones, blended over them (and
// over the background where nothing is behind it).
TEST_F(DisplayTest, SeeThroughMeshesBlendOverWhatIsBehind) {
    Camera& cam = MainCamera({0, 0, 5});
    cam.clearWithSky = false;
    cam.backgroundColor = {0, 0, 0, 1};
    Box("Back", {-0.6f, 0, -2}, {1, 0, 0, 1}, ShaderKind::Unlit).transform().localScale = {1.2f, 2.f, 0.2f};
    MeshRenderer& glass = Box("Glass", {0, 0, 0}, {0, 0, 1, 0.5f}, ShaderKind::Unlit);
    glass.mesh = MeshFactory::Quad(1.f, 1.f);  // one layer of glass
    glass.sharedMaterial()->blend = BlendMode::Transparent;
    auto f = Frame();
    auto at = [&](glm::vec3 world) {
        const glm::vec3 p = cam.WorldToScreenPoint(world);
        return f->GetPixel(int(p.x), int(p.y));
    };
    const glm::vec4 overRed = at({-0.3f, 0, 0.5f}), overBlack = at({0.3f, 0, 0.5f});
    EXPECT_TRUE(Near(overRed, {0.5f, 0, 0.5f}, 0.08f)) << "glass over the red box: " << glm::to_string(overRed);
    EXPECT_TRUE(Near(overBlack, {0, 0, 0.5f}, 0.08f)) << "glass over the background: " << glm::to_string(overBlack);
}

// A closed room (turned and moved, as a cabin in its level) with a doorway
// in one wall: from outside, what is wholly inside is not drawn unless the
// doorway is in view; from inside, what is wholly outside likewise; a wall
// whose face is (nearly) the room's own is drawn from both sides. Each shape has a
// triangle count of its own, so a frame's total tells which were drawn; each
// view is drawn with the room switched off too, to show what it would hide.
TEST_F(DisplayTest, RoomWallsHideWhatIsBehindThemButThroughTheDoorway) {
    Camera& cam = MainCamera({0, 0, 0});
    cam.clearWithSky = false;
    Room& room = TurnedRoom();
    Transform& space = room.transform();
    auto shape = [&](const char* name, std::shared_ptr<Mesh> mesh, glm::vec3 local, glm::vec3 scale) {
        auto& go = GameObject::Create(name);
        go.transform().localPosition = space.TransformPoint(local);
        go.transform().localRotation = space.localRotation;
        go.transform().localScale = scale;
        auto& mr = go.AddComponent<MeshRenderer>();
        mr.mesh = std::move(mesh);
        mr.SetSharedMaterial(Material::Create(name, {0.8f, 0.8f, 0.8f, 1}));
    };
    enum Shape { kNone = 0, kInside = 1, kOutside = 2, kWall = 4 };
    shape("inside", MeshFactory::Plane(1, 1, 2), {0, 0, 0}, glm::vec3(1.f));       // 8 triangles
    shape("outside", MeshFactory::Plane(1, 1, 3), {0, 0, -9}, glm::vec3(1.f));     // 18
    // 12: the -z wall, its inner face a centimetre off the room's box, as a
    // wall built to the box's size may be after rounding.
    shape("wall", MeshFactory::Box(), {0, 0, -2.06f}, {4.f, 2.f, 0.1f});
    auto drawn = [](int triangles) {
        for (int set = 0; set < 8; ++set)
            if ((set & kInside ? 8 : 0) + (set & kOutside ? 18 : 0) + (set & kWall ? 12 : 0) == triangles) return set;
        return -1;
    };
    struct Case {
        const char* what;
        glm::vec3 eye, target;  // in the room's space
        int hidden;
    };
    const Case cases[] = {
        {"outside, the doorway out of view", {0, 0.5f, -6}, {-6, 0, 0}, kInside},
        {"outside, the doorway in view", {7, 0.5f, 0}, {0, 0, 0}, kNone},
        {"inside, the doorway out of view", {-1.5f, 0.2f, 1.8f}, {-1.5f, 0, -9}, kOutside},
        {"inside, the doorway in view", {1.5f, 0.2f, 1.8f}, {0, 0, -9}, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cam.transform().localPosition = space.TransformPoint(c.eye);
        cam.transform().LookAt(space.TransformPoint(c.target));
        room.SetEnabled(false);
        Frame();
        const int all = drawn(display_->meshTriangles());
        room.SetEnabled(true);
        Frame();
        const int shown = drawn(display_->meshTriangles());
        ASSERT_GE(all, 0);
        EXPECT_EQ(all & (c.hidden | kWall), c.hidden | kWall) << "the view takes in what the case is about";
        EXPECT_EQ(shown, all & ~c.hidden);
    }
}

// A lamp on one side of a room's walls lights nothing wholly on the other
// but what it can reach through an opening; what stands in the walls' box (a
// floor on it) is lit from both sides.
TEST_F(DisplayTest, RoomWallsStopLampLightButThroughTheDoorway) {
    Camera& cam = MainCamera({0, 0, 0});
    cam.clearWithSky = false;
    Room& room = TurnedRoom();
    Transform& space = room.transform();
    auto shape = [&](const char* name, glm::vec3 local, glm::vec3 scale) {
        auto& go = GameObject::Create(name);
        go.transform().localPosition = space.TransformPoint(local);
        go.transform().localRotation = space.localRotation;
        go.transform().localScale = scale;
        auto& mr = go.AddComponent<MeshRenderer>();
        mr.mesh = MeshFactory::Box();
        mr.SetSharedMaterial(Material::Create(name, {0.5f, 0.5f, 0.5f, 1}));
    };
    // Cubes on the floor, seen from above; samples on their tops.
    enum Sample { kInside, kByDoor, kBehindWall, kOutDoor, kBesideDoor, kFloor, kMeshes };
    const glm::vec3 cubeAt[kFloor] = {{0, -0.7f, -1.2f}, {1.3f, -0.7f, 0}, {0, -0.7f, -2.6f}, {2.6f, -0.7f, 0},
                                      {2.6f, -0.7f, -1.6f}};
    const char* names[kMeshes] = {"inside", "inside by the doorway", "behind the -z wall", "out of the doorway",
                                  "outside, beside the doorway", "floor"};
    for (int m = 0; m < kFloor; ++m) shape(names[m], cubeAt[m], glm::vec3(0.5f));
    shape(names[kFloor], {0, -1.04f, 0}, {4.f, 0.1f, 4.f});  // its top a centimetre inside the box
    Light& lamp = RedLampOverTurnedRoom(cam, space);

    struct Case {
        const char* what;
        glm::vec3 lampAt, floorAt;  // in the room's space
        unsigned reached, lit;      // bits of Sample: lit with the room off, and with it
    };
    constexpr unsigned kI = 1u << kInside, kD = 1u << kByDoor, kW = 1u << kBehindWall, kO = 1u << kOutDoor,
                       kB = 1u << kBesideDoor, kF = 1u << kFloor;
    const Case cases[] = {
        {"inside, the doorway out of reach", {-1.2f, 0.8f, -1.4f}, {-1.5f, -0.99f, -1.5f}, kI | kW | kF, kI | kF},
        {"inside, by the doorway", {1.2f, 0.8f, -1.2f}, {1.5f, -0.99f, -1.5f}, kI | kD | kW | kO | kB | kF,
         kI | kD | kO | kF},
        {"outside, behind the -z wall", {0, 0.8f, -2.7f}, {0, -0.99f, -1.8f}, kI | kW | kF, kW | kF},
        {"outside, by the doorway", {2.9f, 0.8f, 0}, {1.8f, -0.99f, -0.6f}, kD | kO | kB | kF,
         kD | kO | kB | kF},
        {"outside the -z wall, the doorway in reach but in another wall", {1.5f, 0.8f, -2.6f},
         {1.5f, -0.99f, -1.8f}, kI | kW | kB | kF, kW | kB | kF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lamp.transform().localPosition = space.TransformPoint(c.lampAt);
        std::vector<glm::vec3> at(kMeshes);
        for (int m = 0; m < kFloor; ++m) at[size_t(m)] = space.TransformPoint(cubeAt[m] + glm::vec3(0, 0.25f, 0));
        at[kFloor] = space.TransformPoint(c.floorAt);
        const auto [dark, open, walled] = SampleLamp(cam, lamp, room, at);
        for (int m = 0; m < kMeshes; ++m) {
            SCOPED_TRACE(names[m]);
            const bool reached = c.reached & (1u << m), lit = c.lit & (1u << m);
            EXPECT_EQ(open[size_t(m)].r > dark[size_t(m)].r + 0.03f, reached) << "the lamp's reach without the room";
            if (lit)
                EXPECT_NEAR(walled[size_t(m)].r, open[size_t(m)].r, 0.01f) << "lit as without the room";
            else
                EXPECT_TRUE(Near(glm::vec4(walled[size_t(m)], 1), dark[size_t(m)], 0.005f)) << "as with the lamp off";
        }
    }
}

// A mesh crossing a room's wall (a wing through the hull) takes the lamp
// inside only on its inside part, and outside where the doorway lets the
// light through.
TEST_F(DisplayTest, RoomWallsStopLampLightOnTheOutsidePartOfAMeshCrossingThem) {
    Camera& cam = MainCamera({0, 0, 0});
    cam.clearWithSky = false;
    Room& room = TurnedRoom();
    Transform& space = room.transform();
    auto& slabGo = GameObject::Create("Slab");
    slabGo.transform().localRotation = space.localRotation;
    auto& mr = slabGo.AddComponent<MeshRenderer>();
    mr.mesh = MeshFactory::Box();
    mr.SetSharedMaterial(Material::Create("Slab", {0.5f, 0.5f, 0.5f, 1}));
    Light& lamp = RedLampOverTurnedRoom(cam, space);

    struct Case {
        const char* what;
        glm::vec3 lampAt, slabAt, slabSize, inside, outside;  // in the room's space; samples on the slab's top
        bool outsideLit;
    };
    const Case cases[] = {
        {"through the -z wall, the doorway out of reach", {-1.2f, 0.8f, -1.4f}, {-1, -0.9f, -2}, {1, 0.1f, 2},
         {-1, -0.85f, -1.5f}, {-1, -0.85f, -2.5f}, false},
        {"through the doorway", {1.2f, 0.8f, 0}, {2.5f, -0.5f, 0}, {2, 0.1f, 0.6f}, {1.7f, -0.45f, 0},
         {2.8f, -0.45f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lamp.transform().localPosition = space.TransformPoint(c.lampAt);
        slabGo.transform().localPosition = space.TransformPoint(c.slabAt);
        slabGo.transform().localScale = c.slabSize;
        const auto [dark, open, walled] =
            SampleLamp(cam, lamp, room, {space.TransformPoint(c.inside), space.TransformPoint(c.outside)});
        for (int m = 0; m < 2; ++m) {
            SCOPED_TRACE(m == 0 ? "inside part" : "outside part");
            ASSERT_GT(open[size_t(m)].r, dark[size_t(m)].r + 0.03f) << "in the lamp's reach";
            if (m == 0 || c.outsideLit)
                EXPECT_NEAR(walled[size_t(m)].r, open[size_t(m)].r, 0.01f) << "lit as without the room";
            else
                EXPECT_TRUE(Near(glm::vec4(walled[size_t(m)], 1), dark[size_t(m)], 0.005f)) << "as with the lamp off";
        }
    }
}

// The sky: the gradient by height, the sun's disc and glow fading smoothly
// into it (no edge where the glow's square ends), stars at night above the
// horizon only.
TEST_F(DisplayTest, SkyShowsGradientSunAndStars) {
    Camera& cam = MainCamera({0, 1, 0});
    auto day = Material::CreateSky("Day", {0.1f, 0.3f, 0.9f, 1}, {0.8f, 0.85f, 0.95f, 1}, {0.3f, 0.3f, 0.3f, 1},
                                   false);
    day->sunColor = {1, 0.2f, 0.1f, 1};  // far from every sky colour
    RenderSettings::active().skybox = day;
    auto& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({-20, 180, 0});  // shining down towards us: 20 degrees up, ahead
    sun.AddComponent<Light>();
    cam.transform().SetEulerAngles({20, 0, 0});
    auto f = Frame();
    const glm::vec3 sunAt = cam.WorldToScreenPoint(cam.transform().position() - sun.transform().forward() * 100.f);
    const glm::vec3 disc = glm::vec3(f->GetPixel(int(sunAt.x), int(sunAt.y)));
    EXPECT_TRUE(Near(glm::vec4(disc, 1), {1, 0.2f, 0.1f}, 0.05f)) << "the sun's disc";
    // Along a row from the disc outwards the red glow fades without a step.
    float last = disc.r - disc.b, biggestStep = 0;
    for (int x = int(sunAt.x) + 6; x < 479; ++x) {
        const glm::vec4 p = f->GetPixel(x, int(sunAt.y));
        const float glow = p.r - p.b;
        if (x > int(sunAt.x) + 24) biggestStep = std::max(biggestStep, std::abs(glow - last));
        last = glow;
    }
    EXPECT_LT(biggestStep, 0.03f) << "the glow ends smoothly";
    EXPECT_LT(last, -0.05f) << "far from the sun the sky is its own blue";

    // Night: stars above the horizon, none below it.
    sun.SetActive(false);
    RenderSettings::active().skybox = Material::CreateSky("Night", {0.02f, 0.03f, 0.1f, 1}, {0.1f, 0.12f, 0.25f, 1},
                                                          {0.05f, 0.05f, 0.07f, 1}, true);
    auto brightPixels = [&](float pitch) {
        cam.transform().SetEulerAngles({pitch, 0, 0});
        auto night = Frame();
        int bright = 0;
        for (int y = 20; y < 250; ++y)
            for (int x = 0; x < 480; ++x) bright += night->GetPixel(x, y).g > 0.45f;
        return bright;
    };
    EXPECT_GT(brightPixels(60.f), 20) << "stars overhead";
    EXPECT_EQ(brightPixels(-60.f), 0) << "no stars below the horizon";
}

// A frame with the sky does not clear its colour first: the dome must reach
// every pixel no surface covers, in any view. Each view follows a frame
// filled with magenta (no sky), so a pixel the sky missed keeps it.
TEST_F(DisplayTest, SkyCoversEveryPixelNoSurfaceCovers) {
    Camera& cam = MainCamera({0, 1, 0});
    cam.backgroundColor = {1, 0, 1, 1};
    auto day = Material::CreateSky("Day", {0.1f, 0.3f, 0.9f, 1}, {0.8f, 0.85f, 0.95f, 1}, {0.3f, 0.3f, 0.3f, 1},
                                   false);
    day->sunDisc = false;
    RenderSettings::active().skybox = day;
    Box("Near", {0, 1, -3}, {0.1f, 0.8f, 0.1f, 1});
    struct View {
        glm::vec3 euler;
        float fov;
    };
    const View views[] = {{{0, 0, 0}, 60},   {{89.9f, 0, 0}, 60},  {{-89.9f, 0, 0}, 60}, {{90, 0, 0}, 100},
                          {{-90, 37, 0}, 100}, {{10, 123, 45}, 60}, {{-25, 250, -80}, 150}, {{3, 300, 0}, 5}};
    for (const View& v : views) {
        cam.transform().SetEulerAngles(v.euler);
        cam.fieldOfView = v.fov;
        cam.clearWithSky = false;
        auto before = Frame();
        ASSERT_TRUE(Near(before->GetPixel(0, 0), {1, 0, 1}, 0.02f)) << "the background fills the first frame";
        cam.clearWithSky = true;
        auto f = Frame();
        int left = 0;
        for (int y = 0; y < 270; ++y)
            for (int x = 0; x < 480; ++x) left += Near(f->GetPixel(x, y), {1, 0, 1}, 0.1f);
        EXPECT_EQ(left, 0) << "pixels without sky looking " << glm::to_string(v.euler) << " fov " << v.fov;
    }
}

TEST_F(DisplayTest, CameraRendersIntoATextureAndReadsBack) {
    Camera& cam = MainCamera({0, 0, 3});
    cam.clearWithSky = false;
    cam.backgroundColor = {0.2f, 0.4f, 0.6f, 1};
    Box("White", {0, 0, 0}, {1, 1, 1, 1}, ShaderKind::Unlit);
    RenderTexture target(64, 32, 24);
    cam.targetTexture = &target;
    ASSERT_TRUE(Graphics::RenderCamera(cam));
    EXPECT_EQ(cam.pixelWidth(), 64);
    RenderTexture::SetActive(&target);
    auto tex = Texture2D::Create(64, 32, TextureFormat::RGB24);
    ASSERT_TRUE(tex->ReadPixels(Rect(0, 0, 64, 32), 0, 0));
    RenderTexture::SetActive(nullptr);
    EXPECT_TRUE(Near(tex->GetPixel(1, 1), {0.2f, 0.4f, 0.6f}, 0.02f));
    EXPECT_TRUE(Near(tex->GetPixel(62, 30), {0.2f, 0.4f, 0.6f}, 0.02f));
    EXPECT_TRUE(Near(tex->GetPixel(32, 16), {1, 1, 1}, 0.02f));

    cam.targetTexture = nullptr;
    auto shot = Graphics::CaptureCamera(cam, 96, 48);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 96);
    EXPECT_EQ(shot->format(), TextureFormat::RGB24);
    EXPECT_TRUE(Near(shot->GetPixel(48, 24), {1, 1, 1}, 0.02f));
    EXPECT_EQ(cam.targetTexture, nullptr) << "the camera goes back to the screen";
}

TEST_F(DisplayTest, ResizeKeepsTheInterfaceAnchored) {
    auto& cam = MainCamera({0, 0, 0});
    cam.clearWithSky = false;
    cam.backgroundColor = {0, 0, 0, 1};
    auto& canvasGo = GameObject::Create("Hud");
    canvasGo.AddComponent<Canvas>();
    auto& btn = GameObject::Create("pauseBtn", &canvasGo.transform());
    auto& r = btn.AddComponent<RectTransform>();
    r.anchorMin = r.anchorMax = r.pivot = {1, 1};
    r.anchoredPosition = {-40, -40};
    r.sizeDelta = {160, 160};
    btn.AddComponent<Image>().color = {1, 0.5f, 0, 1};

    for (auto [w, h] : {std::pair{480, 270}, std::pair{640, 240}, std::pair{300, 400}}) {
        display_->Resize(w, h);
        auto f = Frame();
        ASSERT_EQ(f->width(), w);
        ASSERT_EQ(Screen::height(), h);
        const float k = Canvas::ScaleFor(w, h, {1920, 1080}, 0.5f);
        const int inset = int((40 + 80) * k);  // the button's centre from the corner
        EXPECT_TRUE(Near(f->GetPixel(w - inset, h - inset), {1, 0.5f, 0}, 0.05f)) << w << "x" << h;
        EXPECT_TRUE(Near(f->GetPixel(w - inset, h - inset - int(100 * k)), {0, 0, 0}, 0.05f))
            << w << "x" << h;
    }
}

// What the window shows is the drawn frame itself: same size, no flip, no
// shift, no filtering (the screenshot reads the frame, not the window).
TEST_F(DisplayTest, TheWindowShowsTheDrawnFramePixelForPixel) {
    MainCamera({0, 1, 5});
    GameObject::Create("sun").AddComponent<Light>();
    Box("left", {-1.5f, 1, 0}, {1, 0.2f, 0.2f, 1});
    Box("right", {1.5f, 0.5f, 0}, {0.2f, 0.3f, 1, 1});
    auto& canvasGo = GameObject::Create("Hud");
    canvasGo.AddComponent<Canvas>();
    auto& corner = GameObject::Create("corner", &canvasGo.transform());
    auto& r = corner.AddComponent<RectTransform>();
    r.anchorMin = r.anchorMax = r.pivot = {0, 1};  // top left only: a flip would move it
    r.sizeDelta = {300, 120};
    corner.AddComponent<Image>().color = {0.1f, 0.9f, 0.3f, 1};

    // Sizes within the surface the display opened with (an off-screen
    // surface keeps its first size).
    for (auto [w, h] : {std::pair{480, 270}, std::pair{320, 180}}) {
        display_->Resize(w, h);
        auto shot = Frame();
        ASSERT_EQ(shot->width(), w);
        ASSERT_EQ(shot->height(), h);
        std::vector<uint8_t> shown(size_t(w) * size_t(h) * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        int differing = 0;
        std::string first;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const glm::vec4 want = shot->GetPixel(x, y);
                const uint8_t* got = &shown[(size_t(y) * size_t(w) + size_t(x)) * 4];
                const glm::vec3 seen(got[0] / 255.f, got[1] / 255.f, got[2] / 255.f);
                if (Near(want, seen, 0.5f / 255.f)) continue;
                if (differing++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y) + ": frame " +
                            glm::to_string(glm::vec3(want)) + ", window " + glm::to_string(seen);
            }
        EXPECT_EQ(differing, 0) << w << "x" << h << ", first at " << first;
    }
}

}  // namespace
