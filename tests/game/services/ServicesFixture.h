#pragma once
// Shared by the services' tests: the game fixture with the simulated
// services, settings, ad state and remote switches back at their defaults,
// a private event log, and a controller fake that notes its start-up calls.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/platform/Application.h"
#include "engine/platform/HttpProbe.h"
#include "engine/platform/PlatformControls.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/AnalyticsEventLog.h"
#include "engine/sdk/AnalyticsService.h"
#include "engine/sdk/AttributionSdk.h"
#include "engine/sdk/RemoteConfigService.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "game/ads/ZuRemoteConfig.h"
#include "game/services/ZuAnalysisManager.h"
#include "support/GameFixture.h"

namespace servicestest {

inline std::vector<std::string> journal;

// The real controller marks its start-up with the saved "AppOpenSplash" flag.
inline bool ControllerStarted() {
    return engine::Prefs::HasKey("AppOpenSplash");
}

class ServicesFixture : public testsupport::GameFixture {
protected:
    void SetUp() override {
        journal.clear();
        Reset();
        fetched_ = game::AdController::onFirebaseRemoteConfigSuccess.AddListener(
            [](const std::map<std::string, std::string>& values) {
                journal.push_back("OnFirebaseCompleteFetching(" + std::to_string(values.size()) + ")");
            });
    }
    void TearDown() override {
        fetched_.Disconnect();
        Reset();
        engine::Log::SetFilter(engine::LogFilter::All);
    }
    static void Reset() {
        engine::Settings::Clear();
        engine::PlatformControls::Reset();
        engine::HttpProbe::SetMode(engine::HttpProbeMode::ForceOk);
        engine::sdk::AnalyticsService::ResetForTests();
        engine::sdk::RemoteConfigService::ResetForTests();
        engine::sdk::AttributionSdk::ResetForTests();
        engine::sdk::AnalyticsEventLog::ResetForTests();
        game::AdConstants::ResetForTests();
        game::ZuRemoteConfig::ResetForTests();
        // A QA device: listed in the remote "deviceIds", so a fetch keeps informational lines on.
        engine::Application::OverrideDeviceUniqueIdentifier("qa-device");
        engine::Settings::SetJson("remoteConfig.deviceIds", nlohmann::json::array({"qa-device"}));
    }
    // One remote value on the simulated server.
    static void Remote(const std::string& key, nlohmann::json value) {
        engine::Settings::SetJson("remoteConfig." + key, std::move(value));
    }

    // This run's event-log records of one kind ("event", "fetch", ...), as "service/kind[/name]".
    static std::vector<std::string> Records() {
        std::vector<std::string> out;
        for (auto& r : engine::sdk::AnalyticsEventLog::ReadSession()) {
            std::string s = r.value("service", "") + "/" + r.value("kind", "");
            if (r.contains("name")) s += "/" + r["name"].get<std::string>();
            out.push_back(s);
        }
        return out;
    }
    static std::vector<nlohmann::json> Events(const std::string& name) {
        std::vector<nlohmann::json> out;
        for (auto& r : engine::sdk::AnalyticsEventLog::ReadSession())
            if (r.value("kind", "") == "event" && r.value("name", "") == name) out.push_back(r);
        return out;
    }

    // The persistent object of the first scene: controller fake, analytics, the scene's fetch listener.
    game::ZuAnalysisManager& MakeServices(bool withController = true) {
        auto& go = engine::GameObject::Create("Services");
        if (withController) {
            go.AddComponent<game::AdController>();
            // A listed device: the controller turned informational lines off.
            engine::Log::SetFilter(engine::LogFilter::All);
        }
        auto& analytics = go.AddComponent<game::ZuAnalysisManager>();
        engine::Ref<game::ZuAnalysisManager> ref(&analytics);
        // The scene's listener runs first; the controller starts right after it, in the same raise.
        analytics.OnFirebaseInitialized.AddListener([ref] {
            journal.push_back(ControllerStarted() ? "OnFirebaseInitialized (late)" : "OnFirebaseInitialized");
            if (ref) ref->FetchFireBase();
        });

        analytics.OnRemoteConfigInitialized.AddListener([] { journal.push_back("OnRemoteConfigInitialized"); });
        return analytics;
    }

    engine::Connection fetched_;

    // Lines that matter for ordering, in the order they were logged.
    std::vector<std::string> LinesAmong(const std::vector<std::string>& wanted) const {
        std::vector<std::string> out;
        for (auto& l : logs.lines)
            for (auto& w : wanted)
                if (l.text.rfind(w, 0) == 0) out.push_back(w);
        return out;
    }
};

}  // namespace servicestest
