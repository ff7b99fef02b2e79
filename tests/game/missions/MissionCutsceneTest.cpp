// The story cutscene: which half plays for which stage, where each half
// ends, the skip button through each ad path, and a scene without a player.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/video/VideoPlayer.h"
#include "game/ads/AdsManager.h"
#include "engine/core/Time.h"
#include "game/missions/HideWhilePaused.h"
#include "game/missions/MissionCutsceneController.h"
#include "support/GameFixture.h"
#include "support/AdsSupport.h"

namespace {

using engine::GameObject;

// The canvas carries the controller and is also what it hides, with the player and the skip button
// as its children. Load never hands the player to the controller, so the tests also cover how it
// comes by one.
class CutsceneTest : public testsupport::GameFixture {
protected:
    // The ad controller is reached through a static instance that outlives the scene, so it is
    // reset lest the next test start with this one's ads.
    void TearDown() override { game::AdController::instance.Reset(); }

    // A 40 s clip; stage absent when nullopt.
    void Load(std::optional<int> stage, float midPoint = 0.5f, bool withPlayer = true) {
        if (stage)
            engine::Prefs::SetInt("Mission", *stage);
        else
            engine::Prefs::DeleteKey("Mission");
        rt.LoadSceneNow("GameScene", [&](engine::Scene&) {
            canvas = &GameObject::Create("videoCanvas");
            // A test without a player must load only once, because player keeps its old value when
            // this branch is skipped.
            if (withPlayer) {
                player = &GameObject::Create("videoPlayer", &canvas->transform()).AddComponent<engine::VideoPlayer>();
                player->SetClip(engine::VideoClip::TestPattern("story", 40.0, 16, 9));
            }
            skip = &GameObject::Create("skipButton", &canvas->transform()).AddComponent<engine::Button>();
            cutscene = &canvas->AddComponent<game::MissionCutsceneController>();
            cutscene->videoCanvas = canvas;
            cutscene->skipButton = skip;
            // A fraction of the clip and not a time: 0.5 of 40 s puts the middle at 20 s.
            cutscene->midPoint = midPoint;
        });
        Frames(1);
    }
    bool Shown() const { return canvas->activeSelf(); }

    GameObject* canvas = nullptr;
    engine::VideoPlayer* player = nullptr;
    engine::Button* skip = nullptr;
    game::MissionCutsceneController* cutscene = nullptr;
};

TEST_F(CutsceneTest, EachStageGetsItsHalfOrNone) {
    struct Case {
        std::optional<int> stage;
        bool plays;
        // Read only when plays is true; the zeros in the other rows mean nothing.
        double from, to;  // seconds of the clip
    };
    const Case cases[] = {
        {std::nullopt, true, 0, 20}, {-1, true, 0, 20}, {2, true, 20, 40},
        {0, false, 0, 0},            {1, false, 0, 0},  {3, false, 0, 0}, {4, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage ? std::to_string(*c.stage) : "absent");
        // Clears the lines of the case before, so the count of one at the end speaks for this case
        // alone.
        logs.Clear();
        Load(c.stage);
        if (!c.plays) {
            EXPECT_FALSE(Shown());
            continue;
        }
        Frames(4);  // prepared, started
        EXPECT_TRUE(player->isPlaying());
        // The tolerance allows for the few frames the clip may already have played.
        EXPECT_NEAR(player->time(), c.from, 0.1);
        EXPECT_TRUE(logs.Has(c.from == 0 ? "Cutscene: Playing START -> MID" : "Cutscene: Playing MID -> END"));
        EXPECT_TRUE(logs.Has("Video Prepared. Length: 40 seconds"));
        // For a half of 20 s this stops at about 19.7 s, and the next 0.5 s carries it over the
        // end. The two checks pin the end from both sides.
        RunFor(float(c.to - c.from) - 0.3f);
        EXPECT_TRUE(Shown()) << "still playing just before its end";
        RunFor(0.5f);
        EXPECT_FALSE(Shown());
        EXPECT_TRUE(cutscene->cutsceneFinished);
        EXPECT_EQ(logs.Count("Cutscene Finished."), 1u);
    }
}

TEST_F(CutsceneTest, AMiddleAtOrPastTheEndStillFinishesAtTheClipsEnd) {
    // A middle of 1.5 would lie at 60 s, which a 40 s clip never reaches, so the clip's own end
    // has to finish the cutscene.
    Load(-1, 1.5f);
    RunFor(39.5f);
    EXPECT_TRUE(Shown());
    RunFor(1.f);
    EXPECT_FALSE(Shown()) << "the first half ends with the clip";

    // Here the middle is at 40 s, so the second half would run from 40 to 40 and must end without
    // playing.
    Load(2, 1.f);
    Frames(4);
    EXPECT_FALSE(Shown()) << "nothing is left of the second half";
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(CutsceneTest, WithoutAVideoPlayerTheCanvasIsHidden) {
    Load(-1, 0.5f, /*withPlayer=*/false);
    EXPECT_TRUE(logs.Has(engine::LogLevel::Error, "MissionCutsceneController: VideoPlayer not assigned."));
    // Hiding matters as much as the error: a canvas left up would stay, with no clip whose end
    // could take it away.
    EXPECT_FALSE(Shown());
}

TEST_F(CutsceneTest, SkipEndsTheCutsceneThroughEachAdPath) {
    struct Case {
        const char* name;
        bool withAds, rewarded, interstitial;
        const char* ad;           // the ad on screen after the press
        bool endsAtOnce;          // without waiting
        bool endsAfterASecond;    // real time
    };
    // An interstitial may still be open when the cutscene ends after its second, while a rewarded
    // ad holds the end back until the reward. The row without a controller comes first, before any
    // has been started in this test.
    const Case cases[] = {
        {"no ad controller", false, false, false, "none", true, true},
        {"nothing ready", true, false, false, "none", true, true},
        {"interstitial", true, false, true, "INTER", false, true},
        {"rewarded", true, true, true, "REWARDED", false, false},
    };
    // The real controller on the simulated network; the fill says what is ready.
    // No app-open ad: one would follow each closed interstitial.
    testsupport::ScopedAdSettings adSettings;
    engine::Settings::Set("sdk.ads.appopen.fill", "0");
    engine::Settings::Set("sdk.admob.appopen.fill", "0");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fills are set before the controller starts, because its first loads are answered by
        // them.
        engine::Settings::Set("sdk.ads.rewarded.fill", c.rewarded ? "1" : "0");
        engine::Settings::Set("sdk.ads.interstitial.fill", c.interstitial ? "1" : "0");
        Load(-1, 0.5f, true);
        if (c.withAds) testsupport::StartAdController();  // its loads answered; the clip plays on
        Frames(4);
        skip->Click();
        // Checked before any frame runs: with no ad to show, the click itself must end the
        // cutscene.
        EXPECT_EQ(!Shown(), c.endsAtOnce);
        Frames(2);
        EXPECT_EQ(testsupport::ShowingAd(), c.ad);
        // Just over the one second after which the interstitial path ends. The clip is still far
        // from its middle at 20 s, so an end seen here comes from the skip.
        RunFor(1.1f);
        EXPECT_EQ(!Shown(), c.endsAfterASecond);
        if (c.rewarded) {
            EXPECT_TRUE(player->isPlaying()) << "plays on until the reward comes";
            RunFor(1.f);
            // The argument grants the reward, and that, not the passing of time, is what ends the
            // cutscene on this path.
            testsupport::CloseFullScreenAd(true);
            EXPECT_FALSE(Shown());
        } else if (testsupport::ShowingAd() != "none") {
            testsupport::CloseFullScreenAd();
        }
        // For the interstitial the cutscene ended before the ad was closed, so a count of one
        // shows that the closing doesn't finish it again.
        EXPECT_EQ(logs.Count("Cutscene Finished."), 1u);
        logs.Clear();
        skip->Click();  // once finished, skip does nothing
        EXPECT_FALSE(logs.Has("Cutscene Skip Button Pressed."));
    }
}

TEST_F(CutsceneTest, PausingHidesTheViewAndHoldsTheClip) {
    Load(-1);
    auto& view = GameObject::Create("view", &canvas->transform());
    // Sits on the canvas and not on the view it hides, so it stays active and can bring the view
    // back.
    auto& aside = canvas->AddComponent<game::HideWhilePaused>();
    aside.target = &view;
    aside.videoPlayer = player;
    RunFor(2.f);
    const double at = player->time();
    engine::Time::SetTimeScale(0.f);
    // A frame still runs at time scale 0, and it is in this frame that the pause is noticed.
    Frames(1);
    EXPECT_FALSE(view.activeSelf());
    EXPECT_FLOAT_EQ(player->playbackSpeed, 0.f);
    engine::Time::SetTimeScale(1.f);
    Frames(1);
    EXPECT_TRUE(view.activeSelf());
    EXPECT_FLOAT_EQ(player->playbackSpeed, 1.f);
    // The tolerance is far smaller than a frame, so even one frame of the clip played during the
    // pause would fail this.
    EXPECT_NEAR(player->time(), at, 1e-9) << "no clip time passed while paused";
}

}  // namespace
