/*
 * Tests when the app asks for the notification permission over repeated launches, and how the
 * in-game console collects, colours and trims log lines. The permission tests simulate a launch by
 * starting the component, destroying it and reloading the saved preferences. The console tests run
 * one frame first, so that the component has started before lines are logged, and another before
 * reading the text built from them.
 */
#include <gtest/gtest.h>

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Permissions.h"
#include "game/services/InGameDebugConsole.h"
#include "game/services/Zu_NotificationPermission.h"
#include "ServicesFixture.h"

using namespace servicestest;
using game::Zu_NotificationPermission;

namespace {

class NotificationTest : public ServicesFixture {
protected:
    // One launch: the component starts, then the next launch reads the store
    // as saved (unsaved writes are lost, as in a crash).
    void Launch() {
        auto& go = engine::GameObject::Create("n");
        go.AddComponent<Zu_NotificationPermission>();
        Frames(2);
        engine::Destroy(go);
        Frames(1);
        Relaunch();
    }
};

TEST_F(NotificationTest, AsksOnLaunchesOneSixElevenAndSavesTheCountFirst) {
    engine::DeviceInfo::Override("apiLevel", "33");
    // A refusal keeps the permission missing, so later launches still have a reason to ask.
    engine::Permissions::SetAnswer(false);
    std::vector<int> asked;
    for (int launch = 1; launch <= 11; ++launch) {
        // The request counter keeps running across launches, so a rise during one launch shows
        // that it asked.
        const int before = engine::Permissions::requestCount(Zu_NotificationPermission::Permission);
        Launch();
        if (engine::Permissions::requestCount(Zu_NotificationPermission::Permission) > before) asked.push_back(launch);
    }
    // One request at the first launch and then one every five: 1, 1 + 5 = 6, 6 + 5 = 11.
    EXPECT_EQ(asked, (std::vector<int>{1, 6, 11}));
    EXPECT_EQ(Zu_NotificationPermission::PremissionCount(), 11) << "each count survived its launch";
}

TEST_F(NotificationTest, OlderAndroidOrGrantedChangeNothingButTheCount) {
    // Android has the runtime notification permission from API level 33 on; at 32 the launch is
    // not even counted.
    engine::DeviceInfo::Override("apiLevel", "32");
    Launch();
    EXPECT_FALSE(engine::Prefs::HasKey("PremissionCount"));
    EXPECT_EQ(engine::Permissions::requestCount(Zu_NotificationPermission::Permission), 0);

    engine::DeviceInfo::Override("apiLevel", "34");
    engine::Permissions::Grant(Zu_NotificationPermission::Permission);
    Launch();
    // The first launch stored nothing, so this one brings the count to 1, even though the granted
    // permission leaves nothing to ask.
    EXPECT_EQ(Zu_NotificationPermission::PremissionCount(), 1);
    EXPECT_EQ(engine::Permissions::requestCount(Zu_NotificationPermission::Permission), 0);
}

class ConsoleTest : public ServicesFixture {
protected:
    // Wires a console before its first frame. Tests step a frame before logging, so that it is
    // started and listening.
    game::InGameDebugConsole& Console() {
        auto& go = engine::GameObject::Create("console");
        auto& c = go.AddComponent<game::InGameDebugConsole>();
        c.logText = &engine::GameObject::Create("logText", &go.transform()).AddComponent<engine::Text>();
        c.consolePanel = &engine::GameObject::Create("consolePanel", &go.transform());
        c.toggleButtonLabel = &engine::GameObject::Create("label", &go.transform()).AddComponent<engine::Text>();
        return c;
    }
};

TEST_F(ConsoleTest, SeveritiesColoursAndTheWindowOf150) {
    auto& c = Console();
    Frames(1);
    engine::Log::Warning("careful");
    engine::Log::Error("broken");
    engine::Log::Assert(false, "assumed");
    engine::Log::Exception("thrown", "at Foo()");
    engine::Log::Info("note");
    ASSERT_EQ(c.entries().size(), 5u);
    EXPECT_EQ(c.entries()[0], "<color=#FFD700>[WARN]   careful</color>");
    EXPECT_EQ(c.entries()[1], "<color=#FF4C4C>[ERROR]  broken</color>");
    EXPECT_EQ(c.entries()[2], "<color=#FF4C4C>[ASSERT] assumed</color>");
    EXPECT_EQ(c.entries()[3], "<color=#FF4C4C>[EXCPT]  thrown</color>") << "the stack trace is not shown";
    EXPECT_EQ(c.entries()[4], "<color=#FFFFFF>[LOG]    note</color>");

    // Five lines are there already, so 145 more fill the window to exactly 150 and nothing is
    // dropped yet.
    for (int i = 0; i < 145; ++i) engine::Log::Info(std::to_string(i));
    EXPECT_EQ(c.entries().size(), 150u);
    EXPECT_EQ(c.entries().front(), "<color=#FFD700>[WARN]   careful</color>");
    engine::Log::Info("151st");
    EXPECT_EQ(c.entries().size(), 150u);
    EXPECT_EQ(c.entries().front(), "<color=#FF4C4C>[ERROR]  broken</color>") << "the 151st line drops the first";
    EXPECT_TRUE(c.logText->text.empty()) << "rebuilt once, in the next frame";
    Frames(1);
    // 150 lines are joined by 149 line breaks, with none after the last, so the text after the
    // final break is the newest line.
    EXPECT_EQ(std::count(c.logText->text.begin(), c.logText->text.end(), '\n'), 149);
    EXPECT_EQ(c.logText->text.substr(c.logText->text.rfind('\n') + 1), "<color=#FFFFFF>[LOG]    151st</color>");
}

TEST_F(ConsoleTest, ToggleAndClearWhileLinesKeepComing) {
    auto& c = Console();
    Frames(1);
    EXPECT_FALSE(c.consolePanel->activeSelf());
    EXPECT_EQ(c.toggleButtonLabel->text, "Show Logs");
    c.TogglePanel();
    EXPECT_TRUE(c.consolePanel->activeSelf());
    EXPECT_EQ(c.toggleButtonLabel->text, "Hide Logs");
    // Both lines and the clearing fall between two frames. The text is built once afterwards from
    // what is left, so the cleared line never reaches it.
    engine::Log::Info("before");
    c.ClearLogs();
    engine::Log::Info("after");
    Frames(1);
    EXPECT_EQ(c.logText->text, "<color=#FFFFFF>[LOG]    after</color>");
}

}  // namespace
