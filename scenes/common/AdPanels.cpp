/*
 * Builds ad-related objects in code and wires their components together through plain references.
 * Each builder stands alone and can be called for just the scenes that need it; two of them return
 * without building anything when the billboard is absent or the test setting is off. The visible
 * parts come from the UiKit helpers, while the behaviour sits in game components that receive
 * their labels, panels and buttons here.
 */
#include "scenes/common/AdPanels.h"

#include "engine/core/Settings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/sdk/InWorldNativeAd.h"
#include "engine/ui/CanvasOrder.h"
#include "game/ads/AdTestUI.h"
#include "game/ads/AdsIds.h"
#include "game/ads/NativeAdExitHandler.h"
#include "game/ads/TestingAds.h"
#include "game/ads/TimerAdController.h"
#include "game/ads/ZuAdmob.h"
#include "scenes/common/UiKit.h"

namespace scenes {

using namespace scenes::ui;
using engine::GameObject;

void BuildDirectNetworkManager() {
    auto& admob = GameObject::Create("ZuAdmob").AddComponent<game::ZuAdmob>();
    // The same place and size as the mediation banner it stands in for.
    admob.bannerId = game::AdsIds::AdmobBannerAdUnitId();
    admob.bannerPosition = engine::sdk::AdPosition::Bottom;
    admob.bannerSize = game::ZuAdmob::BannerType::SimpleBanner;
    admob.appOpenID = game::AdsIds::AdmobAppOpenAdUnitId();
    // Called last, when the ids, placement and size are already set.
    admob.Init();
}

void BuildInWorldNativeAd() {
    auto* board = engine::Runtime::Current().FindByPath("**/immersiveAds");
    if (!board) return;  // a level without the billboard has no in-world ad
    // The space in front of the board where a passer-by sees it.
    auto& area = board->AddComponent<engine::BoxCollider>();
    // In the board's local space the box runs from -4 to 4 across, 0 to 4 up and -2 to 6 in depth,
    // so it reaches mostly to the +Z side.
    area.center = {0.f, 2.f, 2.f};
    area.size = {8.f, 4.f, 8.f};
    // A trigger reports the player without blocking the way past the board.
    area.isTrigger = true;
    board->AddComponent<engine::sdk::InWorldNativeAd>();
    board->AddComponent<game::NativeAdExitHandler>();
}

void BuildTimedInterstitial(const std::vector<engine::Ref<GameObject>>& blockingPanels) {
    auto& canvas = MakeCanvas("TimerAdCanvas", engine::CanvasOrder::TimedAdCount);
    auto& counter = Panel(canvas.transform(), "adCounter", {0.5f, 0.5f}, {0, 0}, {560, 200}, palette::kPanel);
    auto& text = Label(counter.transform(), "timerTextMesh", "Ad in 3", 72, {0.5f, 0.5f}, {0, 0}, {520, 160},
                       engine::TextAnchor::MiddleCenter, palette::kText, true);
    auto& countdown = counter.gameObject().AddComponent<game::TimerAdCountdown>();
    countdown.label = &text;
    // The label is a child of the counter, so hiding the counter hides both.
    counter.gameObject().SetActive(false);

    // The controller has an object of its own, apart from the counter, which starts inactive.
    auto& timer = GameObject::Create("TimerAdController").AddComponent<game::TimerAdController>();
    timer.adCounter = &counter.gameObject();
    timer.timerTextMesh = &text;
    timer.panels = blockingPanels;
}

void BuildAdTestPanel() {
    if (!engine::Settings::GetBool("ads.testPanel", false)) return;
    auto& canvas = MakeCanvas("AdTestCanvas", engine::CanvasOrder::AdTestPanel);
    // Anchored to the middle of the left edge: a centre at 190 and a width of 340 leave a 20 pixel
    // margin.
    auto& panel = Element(canvas.transform(), "buttonsPanel", {0.f, 0.5f}, {190, 0}, {340, 860});
    struct Entry {
        const char* name;
        const char* label;
    };
    // The order matters: the buttons are picked by index further down, so a new entry belongs at
    // the end unless those indices change too.
    const Entry entries[] = {{"interstitialButton", "Interstitial"}, {"rewardedButton", "Rewarded"},
                             {"bannerToggleButton", "Show Banner"},  {"nativeToggleButton", "Show Native Ad"},
                             {"appOpenButton", "App Open"},          {"directRewardedButton", "Rewarded (direct)"},
                             {"debuggerButton", "Debugger"}};
    std::vector<engine::Button*> buttons;
    // Centres run 370, 258, 146 and so on down to -302. A step of 112 with buttons 96 high leaves
    // gaps of 16, and the column stays inside the panel's 860.
    float y = 370;
    for (const Entry& e : entries) {
        buttons.push_back(&MakeButton(panel.transform(), e.name, e.label, {0.5f, 0.5f}, {0, y}, {320, 96},
                                      palette::kButtonBlue, 30));
        y -= 112;
    }
    // Finds a text because each entry has a non-empty label; MakeButton adds no label child for an
    // empty one.
    auto labelOf = [](engine::Button* b) { return b->gameObject().GetComponentInChildren<engine::Text>(); };

    auto& ui = canvas.gameObject().AddComponent<game::AdTestUI>();
    ui.buttonsPanel = &panel;
    ui.interstitialButton = buttons[0];
    ui.rewardedButton = buttons[1];
    ui.bannerToggleButton = buttons[2];
    ui.nativeToggleButton = buttons[3];
    ui.appOpenButton = buttons[4];
    ui.bannerButtonLabel = labelOf(buttons[2]);
    ui.nativeButtonLabel = labelOf(buttons[3]);

    auto& debug = Label(canvas.transform(), "debugText", "", 26, {0.5f, 0.f}, {0, 170}, {1500, 80},
                        engine::TextAnchor::MiddleCenter, palette::kText);
    auto& testing = canvas.gameObject().AddComponent<game::TestingAds>();
    testing.debugText = &debug;
    // Captured as a Ref and tested at each press, so the handlers do nothing once it no longer
    // points to a component.
    engine::Ref<game::TestingAds> t = &testing;
    buttons[5]->onClick.AddListener([t] {
        if (t) t->ShowRewardedAd();
    });
    buttons[6]->onClick.AddListener([t] {
        if (t) t->ShowDebugger();
    });
}

}  // namespace scenes
