// Frame cost of the renderer: a cabin-sized scene of 300 meshes under a full
// interface, and the real "GameScene" as a player first sees it, drawn
// off-screen at 1280x720; and the interface's per-frame preparation and hit
// testing on their own (headless).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/render/Display.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/platform/PlatformControls.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WaypointMarker.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTree.h"
#include "scenes/BuildList.h"
#include "bench/OffscreenDisplay.h"
#include "bench/Stats.h"

using namespace engine;

namespace {

// The fixture's parts, to weigh each against the bare path on its own.
enum FixturePart : unsigned {
    kMeshes = 1,  // the 300 props and their outlines
    kSky = 2,
    kParticles = 4,
    kInterface = 8,
    kWholeFixture = kMeshes | kSky | kParticles | kInterface,
};

// The fixture's camera is named "Main Camera", its interface "Hud".
void BuildScene(unsigned parts = kWholeFixture) {
    auto& cam = GameObject::Create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().localPosition = {0, 1.6f, 12};
    cam.AddComponent<Camera>();
    if (parts & kSky)
        RenderSettings::active().skybox = Material::CreateSky(
            "Day", {0.2f, 0.45f, 0.9f, 1}, {0.8f, 0.88f, 0.96f, 1}, {0.4f, 0.4f, 0.42f, 1}, false);
    RenderSettings::active().fog = true;
    GameObject::Create("Sun").AddComponent<Light>();
    std::shared_ptr<Mesh> shapes[] = {MeshFactory::Box({0.6f, 0.5f, 0.4f}), MeshFactory::Sphere(0.3f),
                                      MeshFactory::Cylinder(0.25f, 0.8f), MeshFactory::Capsule(0.2f, 0.9f)};
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 8; ++i)
        materials.push_back(
            Material::Create("M" + std::to_string(i), {0.2f + 0.1f * i, 0.5f, 0.8f - 0.08f * i, 1}));
    for (int i = 0; i < ((parts & kMeshes) ? 300 : 0); ++i) {
        auto& go = GameObject::Create("Prop" + std::to_string(i));
        go.transform().localPosition = {float(i % 20) - 10.f, 0.4f + float((i / 20) % 3),
                                        -float(i / 60) * 2.f};
        auto& mr = go.AddComponent<MeshRenderer>();
        mr.mesh = shapes[i % 4];
        mr.SetSharedMaterial(materials[size_t(i) % materials.size()]);
        if (i % 50 == 0) go.AddComponent<Outline>();
    }
    auto& fx = GameObject::Create("Fx");
    fx.AddComponent<ParticleSystem>().emission.rateOverTime = (parts & kParticles) ? 100.f : 0.f;

    auto& hud = GameObject::Create("Hud");
    hud.AddComponent<Canvas>();
    GameObject::Create("EventSystem").AddComponent<EventSystem>();
    for (int i = 0; i < ((parts & kInterface) ? 24 : 0); ++i) {
        auto& panel = GameObject::Create("Panel" + std::to_string(i), &hud.transform());
        auto& r = panel.AddComponent<RectTransform>();
        r.anchorMin = r.anchorMax = {0, 0};
        r.anchoredPosition = {160.f + float(i % 6) * 320.f, 140.f + float(i / 6) * 260.f};
        r.sizeDelta = {300, 240};
        auto& img = panel.AddComponent<Image>();
        img.sprite = Sprite::Builtin(BuiltinSprite::RoundedRect);
        img.type = ImageType::Sliced;
        img.color = {0, 0, 0, 0.5f};
        auto& label = GameObject::Create("Label", &panel.transform());
        label.AddComponent<RectTransform>().Stretch();
        auto& t = label.AddComponent<Text>();
        t.text =
            "<color=#FFD700>[WARN]</color> line " + std::to_string(i) + "\n<b>BAGS SUCCESSFULLY PLACED</b>";
        t.fontSize = 28;
        auto& bar = GameObject::Create("Bar", &panel.transform());
        auto& br = bar.AddComponent<RectTransform>();
        br.sizeDelta = {260, 24};
        br.anchoredPosition = {0, -90};
        auto& fill = bar.AddComponent<Image>();
        fill.type = ImageType::Filled;
        fill.fillMethod = FillMethod::Radial360;
        fill.SetFillAmount(float(i) / 24.f);
        bar.AddComponent<Slider>();
    }
}

void BM_RenderFixtureFrame(benchmark::State& state) {
    Runtime rt;
    auto display = bench::OpenOffscreenDisplay(state);
    if (!display) return;
    BuildScene();
    rt.RunFrames(3);  // uploads and glyphs happen once
    for (auto _ : state) rt.Step(1.f / 60);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderFixtureFrame)->Unit(benchmark::kMillisecond);

// The fixture's frame against the floor of the same path (a camera clearing
// to a colour, the off-screen target blitted and swapped), measured in the
// same run, in alternating blocks of frames, so the machine's speed (and
// other work on a shared one) cancels out. The bare camera sees no layer;
// the fixture's camera and interface are off while it draws.
void FixtureAgainstBare(benchmark::State& state, unsigned parts) {
    Runtime rt;
    auto display = bench::OpenOffscreenDisplay(state);
    if (!display) return;
    Camera& bare = *bench::BareCamera().GetComponent<Camera>();
    bare.cullingMask = 0;
    BuildScene(parts);
    Camera& fixture = *GameObject::Find("Main Camera")->GetComponent<Camera>();
    GameObject& hud = *GameObject::Find("Hud");
    rt.RunFrames(60);  // particles up to their steady count, uploads and glyphs done
    std::vector<double> bareMs, sceneMs;
    bench::ThreadTimes raster[2];
    for (auto _ : state)
        bench::TimeAlternating(
            rt, bareMs, sceneMs,
            [&](bool scene) {
                bare.SetEnabled(!scene);
                fixture.SetEnabled(scene);
                hud.SetActive(scene);
            },
            nullptr, raster);
    bench::ReportAgainstBare(state, bench::Median(bareMs), bench::Median(sceneMs));
    bench::ReportRasterThreads(state, raster);
    state.counters["triangles"] = double(display->meshTriangles());
    state.counters["draws"] = double(display->drawCalls());
}

void BM_RenderFrameVsBare(benchmark::State& state) { FixtureAgainstBare(state, kWholeFixture); }
BENCHMARK(BM_RenderFrameVsBare)->Unit(benchmark::kMillisecond)->Iterations(1);

// Where the whole fixture's ratio comes from: its meshes alone (sky,
// particles and interface left out), and everything but its meshes.
void BM_RenderFixturePartsVsBare(benchmark::State& state) {
    const bool meshes = state.range(0) == 0;
    state.SetLabel(meshes ? "meshes only" : "all but the meshes");
    FixtureAgainstBare(state, meshes ? unsigned(kMeshes) : unsigned(kWholeFixture & ~kMeshes));
}
BENCHMARK(BM_RenderFixturePartsVsBare)->ArgName("part")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The fixture's interface alone over the bare path (its camera off, the bare
// camera clearing behind it), against the bare path in the same run: the
// interface's own pixels, which the full frame's figure mixes with the meshes'.
void BM_InterfaceFrameVsBare(benchmark::State& state) {
    Runtime rt;
    auto display = bench::OpenOffscreenDisplay(state);
    if (!display) return;
    bench::BareCamera().GetComponent<Camera>()->cullingMask = 0;
    BuildScene();
    GameObject::Find("Main Camera")->GetComponent<Camera>()->SetEnabled(false);
    GameObject& hud = *GameObject::Find("Hud");
    rt.RunFrames(3);
    std::vector<double> bareMs, hudMs;
    bench::ThreadTimes raster[2];
    for (auto _ : state)
        bench::TimeAlternating(rt, bareMs, hudMs, [&](bool shown) { hud.SetActive(shown); }, nullptr, raster);
    bench::ReportAgainstBare(state, bench::Median(bareMs), bench::Median(hudMs));
    bench::ReportRasterThreads(state, raster);
    state.counters["draws"] = double(display->drawCalls());
}
BENCHMARK(BM_InterfaceFrameVsBare)->Unit(benchmark::kMillisecond)->Iterations(1);

// A running scene drawn through the bare path: every camera only clears to
// its colour, and the interface and waypoint markers are off; Restore puts
// back what it changed. The game keeps running, as the fixture's does in its
// bare blocks.
class BareView {
public:
    void Set() {
        for (Camera* cam : Camera::allCameras()) {
            cameras_.push_back({cam, cam->cullingMask, cam->clearWithSky});
            cam->cullingMask = 0;
            cam->clearWithSky = false;
        }
        for (Canvas* c : ActiveRootCanvases()) off_.push_back(c);
        for (WaypointMarker* m : ComponentRegistry<WaypointMarker>::All())
            if (m->isActiveAndEnabled()) off_.push_back(m);
        for (Behaviour* b : off_) b->SetEnabled(false);
    }
    void Restore() {
        for (const Saved& s : cameras_) {
            s.camera->cullingMask = s.mask;
            s.camera->clearWithSky = s.sky;
        }
        for (Behaviour* b : off_) b->SetEnabled(true);
        cameras_.clear();
        off_.clear();
    }

private:
    struct Saved {
        Camera* camera;
        uint32_t mask;
        bool sky;
    };
    std::vector<Saved> cameras_;
    std::vector<Behaviour*> off_;
};

// The real "GameScene" on a first start, past the intro and the welcome
// panel (the apron, the HUD, characters walking), against the same scene
// drawn through the bare path, in alternating blocks of frames as the
// fixture's. "bare draws" shows that the bare blocks drew nothing the game
// turned back on.
void BM_GameSceneFrameVsBare(benchmark::State& state) {
    Audio::SetDefaultOutput(AudioOutput::Silent);
    Log::SetStderrEnabled(false);
    const std::filesystem::path prefs = "/tmp/skymonkey-bench-render-prefs.json";
    std::filesystem::remove(prefs);
    Prefs::Open(prefs);
    // As on a connected phone: no no-internet panel over the view.
    PlatformControls::Set("http.force", "ok");
    {
        Runtime rt;
        SceneManager::SetBuildList(scenes::BuildList());
        auto display = bench::OpenOffscreenDisplay(state);
        if (!display) return;
        rt.RunFrames(3);
        std::vector<double> bareMs, sceneMs;
        bench::ThreadTimes raster[2];
        int bareDraws = 0;
        bool reached = true;
        for (auto _ : state) {
            rt.LoadSceneNow(0);
            rt.LoadSceneNow(2);
            rt.RunFor(0.6f);
            for (const char* button : {"**/skipButton", "**/letsGoButton"}) {
                GameObject* go = rt.FindByPath(button);
                Button* b = go ? go->GetComponent<Button>() : nullptr;
                reached = reached && b && b->Click();
                rt.RunFor(0.5f);
            }
            BareView bare;
            // A scene block follows each bare one: what the display counted
            // then is the bare frames'; after the loop, the scene's.
            bench::TimeAlternating(
                rt, bareMs, sceneMs,
                [&](bool scene) {
                    if (scene) {
                        bareDraws = std::max(bareDraws, display->drawCalls());
                        bare.Restore();
                    } else {
                        bare.Set();
                    }
                },
                nullptr, raster);
        }
        if (!reached) state.SkipWithError("the intro's buttons were not found");
        bench::ReportAgainstBare(state, bench::Median(bareMs), bench::Median(sceneMs));
        bench::ReportRasterThreads(state, raster);
        state.counters["triangles"] = double(display->meshTriangles());
        state.counters["draws"] = double(display->drawCalls());
        state.counters["point-lit draws"] = double(display->pointLitDraws());
        state.counters["bare draws"] = double(bareDraws);
    }
    Prefs::Close();
    Log::SetStderrEnabled(true);
}
BENCHMARK(BM_GameSceneFrameVsBare)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_InterfacePrepareAndHitTest(benchmark::State& state) {
    Runtime rt;
    Screen::SetSize(1920, 1080);
    BuildScene();
    rt.RunFrames(1);
    for (auto _ : state) {
        PrepareInterface();
        benchmark::DoNotOptimize(EventSystem::Raycast({960, 540}));
    }
}
BENCHMARK(BM_InterfacePrepareAndHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
