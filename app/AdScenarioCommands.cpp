/*
 * Lets a scenario script act on the world around the game and check the result. The handlers call
 * shared engine state and answer with a string: empty when the command worked, otherwise the usage
 * or the failure. Handlers that change something step one frame afterwards so the game can react
 * before the next command, except clock-advance; the expect- handlers only read. Arguments are
 * checked first, so a mistyped command changes nothing.
 */
#include "app/AdScenarioCommands.h"

#include <fmt/format.h>

#include "app/ScenarioRunner.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/NativeAlert.h"
#include "engine/platform/WallClock.h"
#include "engine/sdk/AdSimulation.h"

namespace app {
namespace {

using Args = std::vector<std::string>;

// Any format other than the two named counts as an interstitial, so a new format would pass as one
// until it gets its own line here.
std::string FullScreenKind() {
    const auto* ad = engine::sdk::AdSimulation::Get().fullScreen();
    if (!ad) return "none";
    if (ad->format == "REWARDED") return "rewarded";
    if (ad->format == "APPOPEN") return "appopen";
    return "interstitial";
}

}  // namespace

void RegisterAdCommands(ScenarioRunner& runner) {
    // Closes the full-screen ad as the player would: "reward" after watching
    // to the reward, "skip" before it; without an argument, as it stands.
    runner.Register("ad-close", [&runner](const Args& a) -> std::string {
        if (a.size() > 1 || (a.size() == 1 && a[0] != "reward" && a[0] != "skip")) return "usage: ad-close [reward|skip]";
        // Left unset without an argument, which differs from false: false is an explicit skip.
        std::optional<bool> reward;
        if (a.size() == 1) reward = a[0] == "reward";
        auto err = engine::sdk::AdSimulation::Get().CloseFullScreen(reward);
        // A refused close returns before the frame is stepped, so the failed command costs no game
        // time.
        if (!err.empty()) return err;
        // The SDK's closed event and the return to the game arrive on the next frame.
        runner.StepFrame();
        return {};
    });
    runner.Register("expect-ad", [](const Args& a) -> std::string {
        if (a.size() != 1) return "usage: expect-ad interstitial|rewarded|appopen|none";
        const auto kind = FullScreenKind();
        if (kind != a[0]) return fmt::format("expected full-screen ad '{}', showing '{}'", a[0], kind);
        return {};
    });
    // Counts the visible banner and MREC frames whose label starts with the text.
    runner.Register("expect-ad-frame", [](const Args& a) -> std::string {
        int want = 0;
        if (a.size() != 2 || !ParseScenarioInt(a[1], want)) return "usage: expect-ad-frame \"LABEL\" COUNT";
        int n = 0;
        // With position 0, rfind can match only at the start: "Ban" counts a label "Banner 1" but
        // not "Top Banner". COUNT 0 checks that no such frame is visible.
        for (const auto& [id, f] : engine::sdk::AdSimulation::Get().frames())
            if (f.visible && f.label.rfind(a[0], 0) == 0) ++n;
        if (n != want) return fmt::format("expected {} visible ad frames \"{}\", found {}", want, a[0], n);
        return {};
    });
    runner.Register("clock-advance", [](const Args& a) -> std::string {
        float s = 0;
        if (a.size() != 1 || !ParseScenarioFloat(a[0], s) || s < 0) return "usage: clock-advance SECONDS";
        // No frame runs here; the game meets the new time when a later command steps one.
        engine::WallClock::Advance(s);
        return {};
    });
    runner.Register("app-pause", [&runner](const Args& a) -> std::string {
        if (!a.empty()) return "usage: app-pause";
        engine::AppLifecycle::EnterBackground();
        runner.StepFrame();
        return {};
    });
    runner.Register("app-resume", [&runner](const Args& a) -> std::string {
        if (!a.empty()) return "usage: app-resume";
        engine::AppLifecycle::EnterForeground();
        runner.StepFrame();
        return {};
    });
    runner.Register("expect-alert", [](const Args& a) -> std::string {
        if (a.size() != 2) return "usage: expect-alert \"TITLE\" \"MESSAGE\" (or none none)";
        const auto* alert = engine::NativeAlert::Pending();
        // With "none" as the title the second argument is not read, and an open alert is the
        // failure.
        if (a[0] == "none") return alert ? fmt::format("an alert is open: \"{}\"", alert->title) : std::string();
        if (!alert) return "no alert is open";
        if (alert->title != a[0] || alert->message != a[1])
            return fmt::format("the open alert is \"{}\": \"{}\"", alert->title, alert->message);
        return {};
    });
    runner.Register("alert-answer", [&runner](const Args& a) -> std::string {
        if (!a.empty()) return "usage: alert-answer";
        if (!engine::NativeAlert::DismissPending()) return "no alert is open";
        runner.StepFrame();
        return {};
    });
}

}  // namespace app
