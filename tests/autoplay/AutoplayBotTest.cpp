// The bot's contract with whoever runs it: a step over its budget ends the
// run loudly, and in a window the person's key or click takes over at once.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/NativeAlert.h"
#include "game/autoplay/AutoplayBot.h"
#include "scenes/common/AlertView.h"
#include "support/GameFixture.h"

namespace {

class AutoplayBotTest : public testsupport::GameFixture {
protected:
    void Play(game::AutoplayBot& bot, int frames) {
        for (int i = 0; i < frames && !bot.over(); ++i) {
            bot.Tick();
            rt.Step(dt);
        }
    }
};

TEST_F(AutoplayBotTest, AStepOverItsBudgetFailsWithTheStepAndWhereThePlayerStood) {
    // A scene the bot has no way to play: it waits, then gives up.
    rt.LoadSceneNow("Nowhere", [](engine::Scene&) { engine::GameObject::Create("floor"); });
    game::AutoplayOptions o;
    o.stepBudget = 1.f;
    game::AutoplayBot bot(o);
    Play(bot, 30);
    EXPECT_FALSE(bot.over());
    Play(bot, 60);
    ASSERT_TRUE(bot.over());
    EXPECT_EQ(bot.exitCode(), 1);
    EXPECT_TRUE(logs.Has("autoplay: step \"wait in the Nowhere scene\""));
    EXPECT_TRUE(logs.Contains("autoplay: step \"wait in the Nowhere scene\" failed: it did not finish within 1 s of "
                              "game time; the player stood at"));
    EXPECT_TRUE(rt.quitRequested());
}

TEST_F(AutoplayBotTest, InAWindowAnyKeyOrClickHandsControlBack) {
    const struct {
        const char* what;
        std::function<void(bool)> press;
    } cases[] = {
        {"a key", [](bool down) { engine::Input::InjectKey(engine::KeyCode::W, down); }},
        {"a click", [](bool down) { engine::Input::InjectMouseButton(engine::MouseButton::Left, down); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Runtime local;
        engine::Input::EnsureSystem();
        local.LoadSceneNow("Somewhere", [](engine::Scene&) {});
        game::AutoplayOptions o;
        o.window = true;
        game::AutoplayBot bot(o);
        for (int i = 0; i < 5; ++i) {
            bot.Tick();
            local.Step(dt);
        }
        EXPECT_TRUE(engine::Input::gamepadConnected()) << "the bot plays with a controller";
        c.press(true);
        local.Step(dt);
        bot.Tick();
        EXPECT_TRUE(bot.over());
        EXPECT_EQ(bot.exitCode(), 0);
        EXPECT_FALSE(local.quitRequested()) << "the game goes on, in the person's hands";
        local.Step(dt);
        EXPECT_FALSE(engine::Input::gamepadConnected()) << "the bot's controller is unplugged";
        c.press(false);
        local.Step(dt);
    }
    EXPECT_TRUE(logs.Has("autoplay: control handed back to the player (a key or a click)"));
}

// The system's message box takes every touch until answered: the bot
// presses its OK as a player does ("Try Later" when a rewarded ad is not there).
TEST_F(AutoplayBotTest, AnOpenMessageBoxIsAnsweredWithItsButton) {
    engine::Input::EnsureSystem();
    rt.LoadSceneNow("Somewhere", [](engine::Scene&) { scenes::BuildAlertView(); });
    bool answered = false;
    engine::NativeAlert::Show("Try Later", "Ad is Not Available right now.", "OK", [&answered] { answered = true; });
    game::AutoplayBot bot(game::AutoplayOptions{});
    Play(bot, 20);
    EXPECT_TRUE(answered);
    EXPECT_EQ(engine::NativeAlert::Pending(), nullptr);
    EXPECT_TRUE(logs.Has("autoplay: step \"answer the popup (alertButton)\""));
    engine::NativeAlert::Clear();
}

}  // namespace
