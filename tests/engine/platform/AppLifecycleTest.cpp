// The game sent to the background: what is pending is on disk, game time and
// sound stand still, and the window's own lifecycle events get there.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/ScopedConnection.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Application.h"
#include "engine/render/Display.h"
#include "support/PrefsFixture.h"

using namespace engine;

namespace {

class AppLifecycleTest : public testsupport::PrefsFixture {
protected:
    AppLifecycleTest() {
        Application::ResetForTests();
        AppLifecycle::ResetForTests();
        Audio::SetDefaultOutput(AudioOutput::Silent);
        heard = Application::pauseChanged().AddListener([this](bool p) { events.push_back(p ? "pause" : "resume"); });
    }
    ~AppLifecycleTest() override {
        AppLifecycle::ResetForTests();
        Application::ResetForTests();
    }

    // What the next launch would read: the file itself, not the store in memory.
    nlohmann::json OnDisk() const {
        std::ifstream in(file);
        if (!in) return nullptr;
        return nlohmann::json::parse(in, nullptr, false);
    }

    Runtime rt;
    std::vector<std::string> events;
    ScopedConnection heard;
};

TEST_F(AppLifecycleTest, BackgroundSavesPendingWritesAndStopsGameTimeAndSound) {
    auto& go = GameObject::Create("speaker");
    auto& src = go.AddComponent<AudioSource>();
    src.clip = AudioClip::Create("hum", 8000, std::vector<float>(8000 * 4, 0.25f));
    src.loop = true;
    src.ignoreTimeScale = true;  // even music that ignores the game's own pause stops
    src.Play();
    rt.RunFrames(6);

    Prefs::SetInt("Mission", 1);  // written without a save, as a mission's completion does
    ASSERT_TRUE(Prefs::HasPendingChanges());
    AppLifecycle::EnterBackground();
    EXPECT_EQ(events, std::vector<std::string>{"pause"});
    EXPECT_FALSE(Prefs::HasPendingChanges());
    EXPECT_EQ(OnDisk()["entries"]["Mission"]["value"], 1);

    const double gameTime = rt.clock.time, realTime = rt.clock.unscaledTime;
    const float heardUpTo = src.time();
    rt.RunFrames(30);
    EXPECT_EQ(rt.clock.time, gameTime);
    EXPECT_GT(rt.clock.unscaledTime, realTime + 0.4);
    EXPECT_EQ(rt.clock.deltaTime, 0.f);
    EXPECT_FLOAT_EQ(src.time(), heardUpTo);
    EXPECT_TRUE(Audio::EnsureSystem().lastMix().empty());

    AppLifecycle::EnterBackground();  // already there: nothing again
    AppLifecycle::EnterForeground();
    AppLifecycle::EnterForeground();
    EXPECT_EQ(events, (std::vector<std::string>{"pause", "resume"}));
    rt.RunFrames(6);
    EXPECT_GT(rt.clock.time, gameTime + 0.05);
    EXPECT_GT(src.time(), heardUpTo);
}

TEST_F(AppLifecycleTest, WindowEventsSendTheGameToTheBackgroundAndBack) {
    if (!Display::OffscreenAvailable()) GTEST_SKIP() << "this SDL build has no off-screen video driver";
    DisplayOptions o;
    o.offscreen = true;
    o.width = 320;
    o.height = 180;
    auto display = Display::Open(o);
    ASSERT_NE(display, nullptr);

    auto push = [](Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_WINDOWEVENT) e.window.event = windowEvent;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    struct Case {
        const char* what;
        Uint32 away, awayWindow, back, backWindow;
    } cases[] = {
        {"phone: will enter background, did enter foreground", SDL_APP_WILLENTERBACKGROUND, 0,
         SDL_APP_DIDENTERFOREGROUND, 0},
        {"desktop: minimise and restore", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT,
         SDL_WINDOWEVENT_RESTORED},
    };
    int key = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        Prefs::SetInt("Written", ++key);
        push(c.away, Uint8(c.awayWindow));
        EXPECT_TRUE(display->PumpEvents());
        EXPECT_TRUE(AppLifecycle::inBackground());
        EXPECT_EQ(OnDisk()["entries"]["Written"]["value"], key);
        // Idle in the background sleeps instead of spinning.
        EXPECT_FALSE(display->WaitForEvents(20));
        push(c.back, Uint8(c.backWindow));
        EXPECT_TRUE(display->WaitForEvents(20));
        // SDL may hold an event pushed after its last poll for the next one,
        // as the main loop's next turn would take it.
        EXPECT_TRUE(display->PumpEvents());
        EXPECT_TRUE(display->PumpEvents());
        EXPECT_FALSE(AppLifecycle::inBackground());
        EXPECT_EQ(events, (std::vector<std::string>{"pause", "resume"}));
    }
    // The system ending the app is an orderly quit.
    push(SDL_APP_TERMINATING);
    display->PumpEvents();
    EXPECT_FALSE(display->PumpEvents());
}

// An ad's screen over the game pauses it as the background does, but the app
// stays in front; covers and the background overlap in any order and the game
// hears one pause and one resume around all of them.
TEST_F(AppLifecycleTest, FullScreenAdCoversPauseTheGameOnceAndOverlapWithTheBackground) {
    using Step = void (*)();
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<bool> pausedAfter;  // game time stopped after each step
    };
    const Step cover = AppLifecycle::CoverWithFullScreenAd, uncover = AppLifecycle::UncoverFullScreenAd;
    const Step away = AppLifecycle::EnterBackground, back = AppLifecycle::EnterForeground;
    const Case cases[] = {
        {"one ad", {cover, uncover}, {true, false}},
        {"a second ad opens before the first one's close", {cover, cover, uncover, uncover}, {true, true, true, false}},
        {"sent away under the ad, back before it closes", {cover, away, back, uncover}, {true, true, true, false}},
        {"an ad opens in the background, closes after the return", {away, cover, back, uncover},
         {true, true, true, false}},
        {"a close that never covered", {uncover, cover, uncover}, {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        Prefs::SetInt("Written", 1);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i]();
            const double gameTime = rt.clock.time, realTime = rt.clock.unscaledTime;
            rt.RunFrames(3);
            EXPECT_GT(rt.clock.unscaledTime, realTime) << "step " << i;
            EXPECT_EQ(rt.clock.time == gameTime, c.pausedAfter[i]) << "step " << i;
            EXPECT_EQ(Application::isPaused(), c.pausedAfter[i]) << "step " << i;
        }
        EXPECT_EQ(events, (std::vector<std::string>{"pause", "resume"}));
        EXPECT_FALSE(Prefs::HasPendingChanges()) << "the pause saves, as any pause does";
        EXPECT_FALSE(AppLifecycle::coveredByFullScreenAd());
        EXPECT_FALSE(AppLifecycle::inBackground());
    }
}

}  // namespace
