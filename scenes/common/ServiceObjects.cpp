/*
 * Equips the persistent service object with its components and builds the overlay canvases that go
 * with them. AddServiceComponents is the entry point: it fills a settings template, hands it to
 * the device manager, then sets up analytics and the remaining services. The no-internet panel,
 * the alert box and the optional console each get a separate canvas that survives scene loads. The
 * builders pass the created elements to their components by reference, so those components do not
 * have to search for them.
 */
#include "scenes/common/ServiceObjects.h"

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/ScrollRect.h"
#include "game/services/AdsSettings.h"
#include "game/services/DeviceSettingsManager.h"
#include "game/services/InGameDebugConsole.h"
#include "game/services/InternetMonitor.h"
#include "game/services/TenjinSdkInitializer.h"
#include "game/services/ZuAnalysisManager.h"
#include "game/services/ZuSessionAnalyticsManager.h"
#include "game/services/Zu_NotificationPermission.h"
#include "scenes/common/AlertView.h"
#include "scenes/common/UiKit.h"

namespace scenes {

using engine::GameObject;
using namespace scenes::ui;

namespace {

// The shipped device rules: phones with 2 GB of memory or less, or a weak
// GPU, count as low-end and skip the MREC and app-open ads.
void FillDeviceRules(game::AdsSettings& s) {
    game::AndroidDevice any;
    any.os = game::AndroidOS::Any;
    any.deviceHardware.threshold_SystemMemory = 2048;
    any.deviceHardware.onLowMemorySettings.lowEndDevice = true;
    any.deviceHardware.threshold_GraphicsMemory = 512;
    any.deviceHardware.onlowGraphicsMemorySettings.lowEndDevice = true;
    any.deviceHardware.threshold_BatteryLevel = 0;
    // Copied after the general rule is complete, so the version rule differs from it just in the
    // two fields set below.
    game::AndroidDevice old = any;
    old.os = game::AndroidOS::Android_8_0;
    // Memory is in megabytes: a phone with 2560 is above the general limit of 2048 but below this
    // one.
    old.deviceHardware.threshold_SystemMemory = 3072;
    s.deviceSettings.androidSettings = {old, any};
    s.deviceSettings.lowEndDeviceSettings.native = false;
    s.deviceSettings.lowEndDeviceSettings.ApplovinAppOpenAd = false;
    s.deviceSettings.lowEndDeviceSettings.AdDelay = 30;
    // Models listed by name, in addition to the hardware thresholds above.
    s.lowEndDevices.Devices = {"SM-J200", "SM-G530", "Redmi 4A"};
}

void BuildNoInternetPanel(game::InternetMonitor& monitor) {
    auto& canvas = MakeCanvas("NoInternetCanvas", engine::CanvasOrder::NoInternet);
    engine::DontDestroyOnLoad(canvas.gameObject());
    auto& root = canvas.transform();
    // Blocking: the dim layer takes every touch, the box is opaque so nothing behind competes with it.
    auto& panel = FullScreenPanel(root, "noInternetPanel", {0.f, 0.f, 0.f, 0.85f});
    auto& p = panel.transform();
    // The box, texts and buttons are siblings under the dim layer. The opaque box is made first so
    // that the others lie over it.
    Panel(p, "noInternetBox", {0.5f, 0.5f}, {0, 0}, {900, 480}, {0.11f, 0.14f, 0.24f, 1.f});
    Label(p, "noInternetTitle", "NO INTERNET", 64, {0.5f, 0.5f}, {0, 140}, {860, 90}, engine::TextAnchor::MiddleCenter,
          palette::kText, true);
    Label(p, "noInternetMessage", "Check your connection and try again.", 38, {0.5f, 0.5f}, {0, 40}, {860, 70});
    // The two buttons are 320 wide and centred at -200 and 200, so they cover -360 to -40 and 40
    // to 360, well within the 900 wide box.
    monitor.retryButton = &MakeButton(p, "retryButton", "Retry", {0.5f, 0.5f}, {-200, -120}, {320, 110});
    monitor.closeButton = &MakeButton(p, "closeButton", "Close", {0.5f, 0.5f}, {200, -120}, {320, 110});
    monitor.noInternetPanel = &panel.gameObject();
}

// The buttons sit on the canvas root and not inside the panel, so the toggle stays reachable while
// the panel is hidden.
void BuildDebugConsole() {
    auto& canvas = MakeCanvas("DebugConsoleCanvas", engine::CanvasOrder::DebugConsole);
    engine::DontDestroyOnLoad(canvas.gameObject());
    auto& root = canvas.transform();
    auto& console = canvas.gameObject().AddComponent<game::InGameDebugConsole>();
    auto& toggle = MakeButton(root, "toggleButton", "Show Logs", {1.f, 1.f}, {-130, -240}, {230, 70},
                              palette::kButton, 28);
    auto& clear = MakeButton(root, "clearButton", "Clear", {1.f, 1.f}, {-130, -320}, {230, 70}, palette::kButton, 28);
    auto& panel = Panel(root, "consolePanel", {0.5f, 0.5f}, {-120, 0}, {1500, 800}, {0.f, 0.f, 0.f, 0.75f}, false);
    // An inset of 12 on each side turns the 1500x800 panel into a 1476x776 view, which matches the
    // height given to the text below.
    auto& view = Fill(panel.transform(), "scrollRect", 12.f);
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    auto& text = Label(view.transform(), "logText", "", 22, {0.5f, 1.f}, {0, 0}, {1460, 776},
                       engine::TextAnchor::UpperLeft, {1, 1, 1, 1});
    if (auto* rect = text.gameObject().GetComponent<engine::RectTransform>()) {
        // With anchor and pivot both at the top edge, the text starts at the top of the view and
        // grows downwards; a centred pivot would push half of a long log above it.
        rect->pivot = {0.5f, 1.f};
        scroll.content = rect;
    }
    console.consolePanel = &panel.gameObject();
    console.scrollRect = &scroll;
    console.logText = &text;
    console.toggleButton = &toggle;
    console.clearButton = &clear;
    console.toggleButtonLabel = toggle.gameObject().GetComponentInChildren<engine::Text>(true);
}

}  // namespace

// The services object must already carry its AdController, because the analytics manager looks it
// up here. Call this once while building the object, since each call adds the whole set again.
void AddServiceComponents(GameObject& services) {
    // A child of the services object, so the settings live as long as the manager that points to
    // them.
    auto& templateObject = GameObject::Create("AdsSettingsTemplate", &services.transform());
    auto& adsSettings = templateObject.AddComponent<game::AdsSettings>();
    // Filled before the device manager receives the pointer, so it does not get half-set rules.
    FillDeviceRules(adsSettings);
    auto& device = services.AddComponent<game::DeviceSettingsManager>();
    device._adsSettingsPrefab = &adsSettings;
    device._adsSettings = &adsSettings;  // the device records are built from it before the first apply

    auto& analytics = services.AddComponent<game::ZuAnalysisManager>();
    analytics.analyticsType = game::ZuAnalysisManager::AnalyticsType::FIREBASE;
    analytics.adController = services.GetComponent<game::AdController>();
    // The listener keeps a Ref and tests it, so the event does nothing if the manager is gone by
    // then.
    engine::Ref<game::ZuAnalysisManager> ref(&analytics);
    analytics.OnFirebaseInitialized.AddListener([ref] {
        if (ref) ref->FetchFireBase();
    });

    services.AddComponent<game::TenjinSdkInitializer>();
    auto& milestones = services.AddComponent<game::ZuSessionAnalyticsManager>();
    // Walks over the addresses of the flags, since the loop has to write to the fields themselves.
    // A milestone missing from this list keeps its default.
    for (bool* on : {&milestones.for1minutes, &milestones.for2minutes, &milestones.for3minutes,
                     &milestones.for4minutes, &milestones.for5minutes, &milestones.for10minutes,
                     &milestones.for15inutes, &milestones.for20inutes, &milestones.for25inutes,
                     &milestones.for30inutes, &milestones.for35inutes, &milestones.for40inutes,
                     &milestones.for45inutes, &milestones.for50inutes})
        *on = true;
    services.AddComponent<game::Zu_NotificationPermission>();

    auto& monitorObject = GameObject::Create("InternetMonitor");
    auto& monitor = monitorObject.AddComponent<game::InternetMonitor>();
    BuildNoInternetPanel(monitor);
    // Built in every case, unlike the console, which needs its setting and is off by default.
    BuildAlertView();

    if (engine::Settings::GetBool("services.debugConsole", false)) BuildDebugConsole();
}

}  // namespace scenes
