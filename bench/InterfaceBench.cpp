// The interface's share of a frame, headless: what the event system and the
// renderer ask of it (layout before the pointer is handled, a hover ray, the
// layout again before drawing), on a menu-like fixture and on the real
// scenes, in a steady frame and in one where a single label changes; and,
// offscreen, the floor of its pixels: a screen of see-through quads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "bench/OffscreenDisplay.h"
#include "bench/Stats.h"
#include "scenes/BuildList.h"

using namespace engine;

namespace {

struct Menu {
    Text* heading = nullptr;  // in the list: its height moves every row below
    Text* score = nullptr;    // a HUD label with a fixed rect
};

// A scrolling list of a heading and 40 rows (label and button), stacked by a
// layout group and fitted, under a HUD of 24 panels with a label each.
Menu BuildMenu() {
    Menu menu;
    auto& root = GameObject::Create("Menu");
    root.AddComponent<Canvas>();
    GameObject::Create("EventSystem").AddComponent<EventSystem>();
    auto& view = GameObject::Create("List", &root.transform());
    auto& vr = view.AddComponent<RectTransform>();
    vr.sizeDelta = {900, 700};
    view.AddComponent<Image>().color = {0, 0, 0, 0.6f};
    auto& content = GameObject::Create("Content", &view.transform());
    auto& cr = content.AddComponent<RectTransform>();
    cr.anchorMin = {0, 1};
    cr.anchorMax = {1, 1};
    cr.pivot = {0.5f, 1};
    cr.sizeDelta = {0, 0};
    auto& group = content.AddComponent<VerticalLayoutGroup>();
    group.spacing = 8;
    group.padding = {16, 16, 16, 16};
    group.childControlHeight = true;
    content.AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.content = &cr;
    scroll.horizontal = false;
    auto& heading = GameObject::Create("Heading", &content.transform());
    heading.AddComponent<RectTransform>();
    menu.heading = &heading.AddComponent<Text>();
    menu.heading->fontSize = 36;
    for (int i = 0; i < 40; ++i) {
        auto& row = GameObject::Create("Row" + std::to_string(i), &content.transform());
        row.AddComponent<RectTransform>();
        row.AddComponent<LayoutElement>().preferredHeight = 90;
        row.AddComponent<Image>().color = {0.2f, 0.3f, 0.5f, 1};
        auto& label = GameObject::Create("Label", &row.transform());
        auto& lr = label.AddComponent<RectTransform>();
        lr.Stretch();
        lr.SetOffsets({20, 0}, {-220, 0});
        auto& t = label.AddComponent<Text>();
        t.text = "Mission " + std::to_string(i) + ": <b>place the bags</b>";
        t.fontSize = 30;
        auto& button = GameObject::Create("Play", &row.transform());
        auto& br = button.AddComponent<RectTransform>();
        br.anchorMin = br.anchorMax = {1, 0.5f};
        br.anchoredPosition = {-110, 0};
        br.sizeDelta = {180, 70};
        button.AddComponent<Image>();
        button.AddComponent<Button>();
    }
    for (int i = 0; i < 24; ++i) {
        auto& panel = GameObject::Create("Panel" + std::to_string(i), &root.transform());
        auto& r = panel.AddComponent<RectTransform>();
        r.anchorMin = r.anchorMax = {0, 0};
        r.anchoredPosition = {160.f + float(i % 6) * 320.f, 140.f + float(i / 6) * 260.f};
        r.sizeDelta = {300, 60};
        panel.AddComponent<Image>().color = {0, 0, 0, 0.5f};
        auto& label = GameObject::Create("Label", &panel.transform());
        label.AddComponent<RectTransform>().Stretch();
        Text& score = label.AddComponent<Text>();
        score.text = "Score " + std::to_string(i * 100);
        if (i == 0) menu.score = &score;
    }
    return menu;
}

// What one frame asks of the interface headless and offscreen alike.
void InterfaceFrame() {
    PrepareInterface();  // the event system, before it reads the pointer
    benchmark::DoNotOptimize(EventSystem::Raycast({960, 540}));
    PrepareInterface();  // the renderer, before drawing
}

// Every frame, 0: nothing changes; 1: the HUD score changes (its rect
// stays); 2: the list's heading changes between one line and two, moving
// the 40 rows below it.
void BM_InterfaceMenuFrame(benchmark::State& state) {
    const int change = int(state.range(0));
    Runtime rt;
    Screen::SetSize(1920, 1080);
    Screen::SetSafeArea({0, 0, 1920, 1080});
    const Menu menu = BuildMenu();
    const std::string headings[2] = {"Today's missions",
                                     "Today's missions: <b>place the bags</b>, then close every overhead locker"};
    const std::string scores[2] = {"Score 1200", "Score 1300"};
    menu.heading->text = headings[0];
    rt.RunFrames(3);
    int n = 0;
    const uint64_t layouts = interfaceCounters().layouts;
    for (auto _ : state) {
        ++n;
        if (change == 1) menu.score->text = scores[n & 1];
        if (change == 2) menu.heading->text = headings[n & 1];
        InterfaceFrame();
    }
    state.counters["layouts/frame"] = double(interfaceCounters().layouts - layouts) / double(n);
}
BENCHMARK(BM_InterfaceMenuFrame)->ArgName("change")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The real scenes' interfaces in a steady frame: 1 the main menu, 2 the game.
void BM_InterfaceSceneFrame(benchmark::State& state) {
    Runtime rt;
    Audio::SetDefaultOutput(AudioOutput::Silent);
    Log::SetStderrEnabled(false);
    Prefs::Open("/tmp/skymonkey-bench-prefs.json");
    SceneManager::SetBuildList(scenes::BuildList());
    rt.LoadSceneNow(0);
    rt.LoadSceneNow(int(state.range(0)));
    rt.RunFrames(600);  // past the openings' timed hints
    const uint64_t layouts = interfaceCounters().layouts;
    for (auto _ : state) InterfaceFrame();
    state.counters["layouts/frame"] = double(interfaceCounters().layouts - layouts) / double(state.iterations());
    Prefs::Close();
}
BENCHMARK(BM_InterfaceSceneFrame)->ArgName("scene")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The floor of the interface's pixels on this driver: one screen of
// see-through quads over the bare path (a camera clearing to a colour, no
// layer), against the bare path in the same run, in alternating blocks of
// frames. 0: one quad of colour alone (the plain program); 1: one quad
// reading a texture on every pixel; 2: the same texture in the 6 x 4 places
// of the render fixture's panels, edge to edge. "ms/Mpx" is what the quads add
// per million pixels, to set against what a real interface adds for its own.
void BM_InterfaceScreenOfQuadsVsBare(benchmark::State& state) {
    const int kind = int(state.range(0));
    Runtime rt;
    auto display = bench::OpenOffscreenDisplay(state);
    if (!display) return;
    bench::BareCamera().GetComponent<Camera>()->cullingMask = 0;
    auto texture = Texture2D::Create(64, 64);
    texture->Fill({0.8f, 0.8f, 0.8f, 1});
    texture->Apply();
    const auto sprite = Sprite::Create(texture);
    auto& root = GameObject::Create("Quads");
    root.AddComponent<Canvas>();
    const int columns = kind == 2 ? 6 : 1, rows = kind == 2 ? 4 : 1;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            auto& quad = GameObject::Create("Quad", &root.transform());
            auto& r = quad.AddComponent<RectTransform>();
            r.anchorMin = {float(i) / float(columns), float(j) / float(rows)};
            r.anchorMax = {float(i + 1) / float(columns), float(j + 1) / float(rows)};
            r.sizeDelta = {0, 0};
            auto& img = quad.AddComponent<Image>();
            img.color = {0, 0, 0, 0.5f};
            if (kind > 0) img.sprite = sprite;
        }
    rt.RunFrames(3);
    // Wall time, and the main thread's own time: the driver's drawing is on
    // it when the rasteriser runs without threads (LP_NUM_THREADS=0), and
    // that clock does not count the time other programs take the core.
    std::vector<double> bareMs, quadsMs, own[2];
    for (auto _ : state)
        bench::TimeAlternating(rt, bareMs, quadsMs, [&](bool shown) { root.SetActive(shown); }, own);
    const double b = bench::Median(bareMs), q = bench::Median(quadsMs);
    const double mpx = 1280.0 * 720.0 / 1e6;
    bench::ReportAgainstBare(state, b, q);
    state.counters["ms/Mpx"] = (q - b) / mpx;
    state.counters["thread ms/Mpx"] = (bench::Median(own[1]) - bench::Median(own[0])) / mpx;
    state.counters["draws"] = double(display->drawCalls());
}
BENCHMARK(BM_InterfaceScreenOfQuadsVsBare)
    ->ArgName("kind")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
