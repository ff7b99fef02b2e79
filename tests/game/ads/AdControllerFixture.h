#pragma once
// The real ad controller on the simulated SDKs, stepped on the virtual
// clock (see support/AdsSupport.h), with every log line kept with the game
// time it was written at.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "support/AdsSupport.h"

namespace adstest {

class AdControllerFixture : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        ads.emplace();
        timed = engine::Log::Subscribe([this](engine::LogLevel, const std::string& t) {
            lines.push_back({t, engine::Runtime::Current().clock.time});
        });
    }
    void TearDown() override {
        timed.Disconnect();
        ads.reset();
        AdsFixture::TearDown();
    }

    // On the current runtime, so a test may run cases in runtimes of their own.
    void Frames(int n) { engine::Runtime::Current().RunFrames(n, dt); }
    void RunFor(float seconds) { engine::Runtime::Current().RunFor(seconds, dt); }

    static void Control(const std::string& key, const std::string& value) { engine::Settings::Set(key, value); }

    // Creates the controller (tunables set by `tune` before it starts), starts
    // it and runs until the SDK is up and the first loads are answered.
    game::AdController& Start(const std::function<void(game::AdController&)>& tune = {}) {
        return testsupport::StartAdController(tune, 3.f, dt);
    }

    engine::sdk::AdSimulation& Sim() { return engine::sdk::AdSimulation::Get(); }
    std::string ShowingFormat() { return testsupport::ShowingAd(); }
    void CloseAd(std::optional<bool> reward = std::nullopt) { testsupport::CloseFullScreenAd(reward); }

    int Count(const std::string& text) const {
        return int(std::count_if(lines.begin(), lines.end(), [&](auto& l) { return l.text == text; }));
    }
    bool Has(const std::string& text) const { return Count(text) > 0; }
    // Index of the first line with this text, or -1.
    int IndexOf(const std::string& text) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text == text) return int(i);
        return -1;
    }
    // Game times of every line that starts with the text.
    std::vector<double> TimesOf(const std::string& prefix) const {
        std::vector<double> out;
        for (auto& l : lines)
            if (l.text.rfind(prefix, 0) == 0) out.push_back(l.time);
        return out;
    }

    struct TimedLine {
        std::string text;
        double time;
    };
    std::vector<TimedLine> lines;
    engine::Connection timed;
    std::optional<testsupport::ScopedAdSettings> ads;
};

}  // namespace adstest
