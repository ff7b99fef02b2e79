/*
 * Plays short command scripts through the scenario runner and checks the exit code together with
 * what it prints. The tokenizer is tested by itself; the other tests go through one fixture, whose
 * Run helper executes a script on a live Runtime and returns the code and the captured stdout. A
 * second fixture builds on it with more commands, a scene of known values and a record of restart
 * requests. One runner serves a whole test, so the loaded scene and the preferences left by one
 * script are what the next script in that test meets.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "app/AdScenarioCommands.h"
#include "app/ScenarioCommands.h"
#include "app/ScenarioRunner.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/input/FirstPersonController.h"
#include "engine/input/Input.h"
#include "engine/input/MoveJoystick.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

TEST(ScenarioTokenizerTest, SplitsOnSpacesAndKeepsQuotedArguments) {
    struct Case {
        std::string line;
        std::vector<std::string> want;
        bool ok;
    };
    // Quotes join words into one argument and are dropped, \" inside them gives a plain quote, and
    // "" still counts as an argument, so that line yields two tokens. A # outside quotes ends the
    // line: the fifth case succeeds with no tokens at all, while the unclosed quote in the last
    // one is an error.
    const Case cases[] = {
        {"wait 1.5", {"wait", "1.5"}, true},
        {"  expect-text **/msgBarText \"BAG PLACED SUCCESSFULLY.\"  # note",
         {"expect-text", "**/msgBarText", "BAG PLACED SUCCESSFULLY."},
         true},
        {"expect-log \"say \\\"hi\\\"\"", {"expect-log", "say \"hi\""}, true},
        {"expect-log \"\"", {"expect-log", ""}, true},
        {"# only a comment", {}, true},
        {"expect-log \"open", {}, false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        EXPECT_EQ(app::TokenizeScenarioLine(c.line, got), c.ok) << c.line;
        // After a failed split the contents of got are left open; a caller may rely on the false
        // result alone.
        if (c.ok) {
            EXPECT_EQ(got, c.want) << c.line;
        }
    }
}

// Gives each test its own directory, preference file and two-scene game, with the runner on top.
class ScenarioRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, the test name keeps the
        // tests of one process apart. The remove_all below clears what an earlier process with the
        // same id may have left.
        dir = std::filesystem::temp_directory_path() /
              ("scenario-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The file lies in the test's own directory, so the pref commands write there and the file
        // commands can find it later as prefs.json.
        Prefs::Open(dir / "prefs.json");
        // Splash has build index 0 and MainMenu 1, which makes `load 9` a request for a missing
        // scene. The inactive child under the panel gives expect-active a false to find.
        SceneManager::SetBuildList({{"Splash", [](Scene&) { GameObject::Create("logo"); }},
                                    {"MainMenu", [](Scene&) {
                                         auto& p = GameObject::Create("panel");
                                         GameObject::Create("hidden", &p.transform()).SetActive(false);
                                     }}});
        rt.LoadSceneNow(0);
        runner = std::make_unique<app::ScenarioRunner>(rt, 1.f / 60.f, nullptr);
    }
    void TearDown() override {
        // The runner goes before the things it works on, and the preferences are closed before
        // their directory is deleted.
        runner.reset();
        Prefs::Close();
        std::filesystem::remove_all(dir);
    }
    // Runs text; returns exit code and what the runner printed on stdout.
    std::pair<int, std::string> Run(const std::string& text) {
        // stderr is captured just to keep the logs of scripts that fail on purpose out of the test
        // output. GoogleTest allows one capture per stream at a time, so both must be ended before
        // Run is called again.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int rc = runner->RunText(text);
        std::string out = testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        return {rc, out};
    }
    std::filesystem::path dir;
    // Declared before the runner that is built on it, so it is also destroyed after it.
    Runtime rt;
    std::unique_ptr<app::ScenarioRunner> runner;
};

TEST_F(ScenarioRunnerTest, PassingScenarioExitsZero) {
    auto [rc, out] =
        Run("pref-set int Mission 3\n"
            "pref-set float MusicVolume 0.5\n"
            "pref-set string Name \"Big Monkey\"\n"
            "pref-save\n"
            "expect-pref Mission 3\n"
            "expect-pref MusicVolume 0.5\n"
            "expect-pref Name \"Big Monkey\"\n"
            "expect-pref Nope <absent>\n"
            "load MainMenu\n"
            "expect-scene MainMenu\n"
            "expect-active panel true\n"
            "expect-active **/hidden false\n"
            "wait 0.5\n"
            "frames 3\n");
    EXPECT_EQ(rc, 0) << out;
}

TEST_F(ScenarioRunnerTest, FailuresNameTheLineAndTheReason) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"pref-set int Mission 3\npref-save\nexpect-pref Mission 4\n",
         "scenario: line 3: expect-pref: expected 'Mission' = 4, got 3"},
        {"expect-pref Missing 1\n",
         "scenario: line 1: expect-pref: expected 'Missing' = 1, but the key is absent"},
        {"\n# comment\nfly away\n", "scenario: line 3: unknown command 'fly'"},
        {"load 9\n", "scenario: line 1: load: no scene with build index 9"},
        {"expect-scene GameScene\n",
         "scenario: line 1: expect-scene: expected scene 'GameScene', got 'Splash'"},
        {"expect-active nothing/here true\n", "scenario: line 1: expect-active: no object at 'nothing/here'"},
        {"mark\nexpect-log \"never said\"\n",
         "scenario: line 2: expect-log: no log line containing \"never said\""},
        {"wait-log \"never\" 0.2\n",
         "scenario: line 1: wait-log: no log line containing \"never\" within 0.2 s"},
        {"wait soon\n", "scenario: line 1: wait: usage: wait SECONDS"},
        {"expect-log \"unclosed\n", "scenario: line 1: unclosed quote"},
    };
    // The cases share one runner and one preference store, so their order matters. Mission stays
    // set after the first case, hence the other key in the second, and the scene is still Splash
    // for expect-scene because `load 9` changed nothing.
    for (const auto& c : cases) {
        auto [rc, out] = Run(c.text);
        // A failed expectation, an unknown command, wrong usage and a broken line all end with the
        // same code; the message tells them apart.
        EXPECT_EQ(rc, 1) << c.text;
        EXPECT_NE(out.find(c.message), std::string::npos) << "got: " << out;
    }
}

TEST_F(ScenarioRunnerTest, LogExpectationsLookOnlyAfterTheMark) {
    // Logged before the script starts and still found by its first line: without a mark the search
    // reaches back past the start of the run. After `mark` the same text must be gone.
    Log::Info("before the mark");
    auto [rc, out] =
        Run("expect-log \"before the mark\"\n"
            "mark\n"
            "expect-no-log \"before the mark\"\n");
    EXPECT_EQ(rc, 0) << out;
}

TEST_F(ScenarioRunnerTest, WaitStopsWhenGameTimeIsFrozen) {
    Time::SetTimeScale(0.f);
    auto [rc, out] = Run("wait-real 0.1\nwait 1\n");
    EXPECT_EQ(rc, 1);
    EXPECT_NE(out.find("line 2: wait: game time is frozen"), std::string::npos) << out;
}

TEST_F(ScenarioRunnerTest, QuitEndsTheRunSuccessfully) {
    // The second line would fail, as the scene is Splash; code 0 shows that it was not run.
    auto [rc, out] = Run("quit\nexpect-scene Nowhere\n");
    EXPECT_EQ(rc, 0) << out;
}

// The observing commands: fields, poses, sounds, files and restarting.
class ScenarioObserveTest : public ScenarioRunnerTest {
protected:
    // The base set-up comes first because it creates the runner that the commands and the restart
    // handler are attached to.
    void SetUp() override {
        ScenarioRunnerTest::SetUp();
        Audio::SetDefaultOutput(AudioOutput::Silent);
        app::RegisterEngineCommands(*runner);
        rt.LoadSceneNow("Observed", [this](Scene&) {
            auto& meter = GameObject::Create("angerMeter");
            meter.AddComponent<Image>().SetFillAmount(0.5f);
            auto& door = GameObject::Create("door");
            door.transform().localPosition = {1.f, 2.f, 3.f};
            // Pitch 10 and yaw 90. The expect-rot command takes the yaw first, so the scripts
            // write this as `90 10 0`.
            door.transform().SetEulerAngles({10.f, 90.f, 0.f});
            source = &GameObject::Create("sfxSource").AddComponent<AudioSource>();
            source->playOnAwake = false;
        });
        // Stands in for a real restart: it notes the request and returns a reason why none took
        // place, which makes the script end with code 1.
        runner->SetRestartHandler([this](int next, bool qa) {
            restarts.emplace_back(next, qa);
            return std::string("no restarts in this test");
        });
    }
    // Borrowed from the scene's sfxSource object, which owns the component.
    AudioSource* source = nullptr;
    // One entry per request: the script line to go on from, and the flag passed with it.
    std::vector<std::pair<int, bool>> restarts;
};

TEST_F(ScenarioObserveTest, FieldsAndPosesReadWithTolerances) {
    // The tolerance is an optional last number: 0.45 against 0.5 is 0.05 off and passes with 0.06.
    // Angles are compared around the circle, so a yaw of 450 equals 90.
    auto [rc, out] =
        Run("expect-field angerMeter Image.fillAmount 0.5\n"
            "expect-field angerMeter Image.fillAmount 0.45 0.06\n"
            "expect-field angerMeter Image.color 1,1,1,1\n"
            "expect-field angerMeter Image.enabled true\n"
            "expect-field angerMeter GameObject.activeSelf true\n"
            "expect-pos door 1 2 3 0.001\n"
            "expect-rot door 90 10 0 0.01\n"
            "expect-rot door 450 10 0 0.01\n");
    EXPECT_EQ(rc, 0) << out;

    struct Case {
        std::string text;
        std::string message;
    };
    // Each kind of mistake has its own message: a wrong value, an unknown field, a component the
    // object lacks, and a component name with no field table. Types are strict, so 1 does not pass
    // for true and a colour needs all four numbers. The door is 1 away from 1,2,4, beyond the 0.5
    // allowed.
    const Case cases[] = {
        {"expect-field angerMeter Image.fillAmount 0.4\n", "expected 0.4, got 0.5"},
        {"expect-field angerMeter Image.fill 0.4\n",
         "Image has no field 'fill' (it has: enabled, fillAmount"},
        {"expect-field angerMeter Rigidbody.isKinematic true\n", "'angerMeter' has no Rigidbody"},
        {"expect-field angerMeter Gizmo.size 1\n", "no field table for a component named 'Gizmo'"},
        {"expect-field angerMeter Image.enabled 1\n", "the field is a bool (true), not '1'"},
        {"expect-field angerMeter Image.color 1,1,1\n", "expected 3 numbers, the field has 4"},
        {"expect-rot door 0 10 0 1\n", "'door' has yaw 90"},
        {"expect-pos door 1 2 4 0.5\n", "'door' is at 1,2,3, not within 0.5 of 1,2,4"},
    };
    for (const auto& c : cases) {
        auto [failed, text] = Run(c.text);
        EXPECT_EQ(failed, 1) << c.text;
        EXPECT_NE(text.find(c.message), std::string::npos) << "got: " << text;
    }
}

TEST_F(ScenarioObserveTest, SoundsAreRecordedWithTheirSourceSinceTheMark) {
    // Silent samples will do, since the commands look at which clip was started and on which
    // source.
    auto clip = AudioClip::Create("click", 44100, std::vector<float>(441, 0.f));
    source->PlayOneShot(clip);
    // One script asks twice: the sound is there before the mark and no longer counts after it.
    EXPECT_EQ(Run("expect-sound click sfxSource\nmark\nexpect-no-sound click\n").first, 0);
    source->clip = clip;
    // Started and stopped with no frame in between. The start is still on record for expect-sound,
    // while expect-sound-stopped sees the source at rest.
    source->Play();
    source->Stop();
    auto [rc, out] =
        Run("expect-sound click\nexpect-sound-stopped sfxSource\nexpect-sound click elsewhere\n");
    EXPECT_EQ(rc, 1);
    EXPECT_NE(out.find("line 3: expect-sound: 'click' did not play on 'elsewhere' since the mark"),
              std::string::npos)
        << out;
}

TEST_F(ScenarioObserveTest, FilesStayInsideTheDataDirAndRestartGoesOnAtTheNextLine) {
    // Points the file commands at the directory where the fixture opened prefs.json. The override
    // outlives the fixture, so it is cleared at the end.
    DataDir::SetOverride(dir);
    ASSERT_TRUE(Run("pref-set int Mission 2\npref-save\n").first == 0);
    // Dots in the key walk down the JSON objects, and `<absent>` works for a file as well as for a
    // key.
    EXPECT_EQ(Run("expect-file prefs.json\n"
                  "expect-file other.json <absent>\n"
                  "expect-json-key prefs.json entries.Mission.value 2\n"
                  "expect-json-key prefs.json entries.Level <absent>\n")
                  .first,
              0);
    // A relative path that climbs out and an absolute one are both refused, with a message that
    // names the data dir.
    for (const char* bad : {"expect-file ../prefs.json\n", "expect-file /etc/passwd\n"}) {
        auto [rc, out] = Run(bad);
        EXPECT_EQ(rc, 1) << bad;
        EXPECT_NE(out.find("data dir"), std::string::npos) << out;
    }
    auto [rc, out] = Run("frames 1\nrestart\n");
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(restarts, (std::vector<std::pair<int, bool>>{{3, true}}));
    Run("no-qa-device\n");
    EXPECT_EQ(restarts.back(), (std::pair<int, bool>{2, false}));
    DataDir::ClearOverride();
}

// `wait`, `key` and `move` hold on game time, which stands still under a
// full-screen ad and in the background: each ends with the reason (the ad's
// in real time) instead of stepping for ever.
TEST_F(ScenarioObserveTest, HoldsOnGameTimeEndWhenTheTimeCannotPass) {
    app::RegisterAdCommands(*runner);
    const auto saved = Settings::GetJson("sdk");
    // With autoClose at 0 the ad stays until `ad-close`, which is the state the messages below
    // describe. The setting is shared, so the old value is kept and put back at the end.
    Settings::SetJson("sdk", {{"ads", {{"autoClose", 0}}}});
    auto& player = GameObject::Create("player");
    player.tag = "Player";
    player.AddComponent<MoveJoystick>();
    player.AddComponent<FirstPersonController>();
    rt.RunFrames(2);
    struct Case {
        bool underAd;
        std::string text, message;
    };
    const Case cases[] = {
        {true, "wait 2\n", "line 1: wait: game time is frozen under a full-screen ad that does not close"},
        {true, "key W 2\n", "line 1: key: game time is frozen under a full-screen ad that does not close"},
        {true, "move 1 0 2\n", "line 1: move: game time is frozen under a full-screen ad that does not close"},
        {false, "app-pause\nkey W 2\n", "line 2: key: game time is frozen (the game is in the background)"},
        {false, "app-pause\nmove 1 0 2\n", "line 2: move: game time is frozen (the game is in the background)"},
    };
    for (const auto& c : cases) {
        if (c.underAd) {
            sdk::FullScreenAd ad;
            ad.format = "INTER";
            ASSERT_TRUE(sdk::AdSimulation::Get().OpenFullScreen(ad));
        }
        auto [rc, out] = Run(c.text);
        EXPECT_EQ(rc, 1) << c.text;
        EXPECT_NE(out.find(c.message), std::string::npos) << "got: " << out;
        // A hold that is cut short must still release its key, or W would stay down into the next
        // case.
        EXPECT_FALSE(Input::GetKey(KeyCode::W)) << c.text << "the held key is let go";
        // Undoes this case's freeze, so that the next case and the final check start with a
        // running clock.
        EXPECT_EQ(Run(c.underAd ? "ad-close\n" : "app-resume\n").first, 0);
    }
    // Held for what the clock gives once nothing stops it.
    EXPECT_EQ(Run("key W 0.5\nmove 1 0 0.5\n").first, 0);
    Settings::SetJson("sdk", saved.value_or(nullptr));
}

}  // namespace
