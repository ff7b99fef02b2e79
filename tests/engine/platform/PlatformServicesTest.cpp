/*
 * Tests device facts, permission requests, the review flow and native alerts as the platform
 * controls shape them. A test typically sets controls by string key and value, makes a call, and
 * then looks at the reported value or at what a callback stored. Permission and review answers
 * need stepped frames, whereas an alert's callback can also run directly from a dismissal. Much of
 * this state is reached through static calls, so the fixture resets the controls before and after
 * each test.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/NativeAlert.h"
#include "engine/platform/Permissions.h"
#include "engine/platform/PlatformControls.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/StoreReview.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformControls::Reset(); }
    void TearDown() override { PlatformControls::Reset(); }
    // As a member it is built before SetUp and destroyed after TearDown, so both resets happen
    // while a runtime exists.
    Runtime rt;
};

TEST_F(PlatformTest, DeviceInfoDefaultsComeFromTheMachine) {
    // These two defaults are fixed numbers; the checks on memory, processors, model and battery
    // accept whatever a real machine may report.
    EXPECT_EQ(DeviceInfo::apiLevel(), 33);
    EXPECT_EQ(DeviceInfo::graphicsMemorySize(), 2048);
    EXPECT_GT(DeviceInfo::systemMemorySize(), 0);
    EXPECT_GE(DeviceInfo::processorCount(), 1);
    EXPECT_FALSE(DeviceInfo::deviceModel().empty());
    EXPECT_NE(DeviceInfo::operatingSystem().find("Linux"), std::string::npos);
    const float battery = DeviceInfo::batteryLevel();
    EXPECT_TRUE(battery == -1.f || (battery >= 0.f && battery <= 1.f)) << battery;
}

TEST_F(PlatformTest, DeviceInfoOverridesThroughTheControls) {
    struct Case {
        const char* key;
        const char* value;
        bool accepted;
    };
    const Case cases[] = {
        {"platform.apiLevel", "32", true},      {"platform.apiLevel", "thirty", false},
        {"platform.battery", "0.15", true},     {"platform.battery", "1.5", false},
        {"platform.battery", "-1", true},       {"platform.systemMemory", "1024", true},
        {"platform.systemMemory", "-5", false}, {"platform.graphicsMemory", "512", true},
        {"platform.model", "Galaxy A10", true}, {"platform.os", "Android OS 12 / API-32", true},
        {"platform.processorCount", "4", true}, {"platform.noSuchFact", "1", false},
    };
    // The rows run in order on shared state, and the checks below see the sum of them. The battery
    // goes to 0.15, stays there when 1.5 is refused and ends at -1; the system memory is set to
    // 1024 and must survive the refused -5.
    for (const Case& c : cases)
        EXPECT_EQ(PlatformControls::Set(c.key, c.value), c.accepted) << c.key << " " << c.value;
    // The accepted values are what the device now reports; rejected ones changed nothing.
    EXPECT_EQ(DeviceInfo::apiLevel(), 32);
    EXPECT_FLOAT_EQ(DeviceInfo::batteryLevel(), -1.f);
    EXPECT_EQ(DeviceInfo::systemMemorySize(), 1024);
    EXPECT_EQ(DeviceInfo::graphicsMemorySize(), 512);
    EXPECT_EQ(DeviceInfo::deviceModel(), "Galaxy A10");
    EXPECT_EQ(DeviceInfo::operatingSystem(), "Android OS 12 / API-32");
    EXPECT_EQ(DeviceInfo::processorCount(), 4);

    // Override takes the name without the "platform." prefix. The value "auto" gives up the
    // override, so the level goes from 32 back to the default 33.
    EXPECT_TRUE(DeviceInfo::Override("apiLevel", "auto"));
    EXPECT_EQ(DeviceInfo::apiLevel(), 33);
    EXPECT_FALSE(DeviceInfo::Override("ram", "1"));
}

TEST_F(PlatformTest, EveryDescribedControlIsKnownAndUnknownKeysAreNot) {
    // Without this check an empty list would let the loop below pass without testing anything.
    ASSERT_FALSE(PlatformControls::Describe().empty());
    for (auto& info : PlatformControls::Describe()) {
        EXPECT_TRUE(PlatformControls::Has(info.key)) << info.key;
        EXPECT_FALSE(info.meaning.empty()) << info.key;
    }
    EXPECT_FALSE(PlatformControls::Set("ads.fillRate", "0.5"));  // another module's key
    EXPECT_FALSE(PlatformControls::Has("ads.fillRate"));
}

TEST_F(PlatformTest, PermissionAnswersArriveNextFrame) {
    const std::string notif = "android.permission.POST_NOTIFICATIONS";
    struct Case {
        const char* grant;
        bool granted;
    };
    // The refusal has to come first because a grant sticks: in the other order the second request
    // would be answered yes and the expected refusal would not appear.
    for (const Case& c : {Case{"false", false}, Case{"true", true}}) {
        SCOPED_TRACE(c.grant);
        ASSERT_TRUE(PlatformControls::Set("permission.grant", c.grant));
        std::optional<bool> answer;
        Permissions::Request(notif, [&](bool g) { answer = g; });
        // Even though the control already decides the answer, the callback must not run inside
        // Request.
        EXPECT_FALSE(answer);
        rt.Step(1.f / 60.f);
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, c.granted);
        EXPECT_EQ(Permissions::Has(notif), c.granted);
    }
    // Counts dialogs and not calls: two after the loop, and still two after the third request
    // below, which the earlier grant answers.
    EXPECT_EQ(Permissions::requestCount(notif), 2);
    // Once granted there is no dialog any more, and the answer stays yes.
    PlatformControls::Set("permission.grant", "false");
    std::optional<bool> again;
    Permissions::Request(notif, [&](bool g) { again = g; });
    rt.Step(1.f / 60.f);
    // Compares the optional itself, so a missing answer fails the check just as a "no" does.
    EXPECT_EQ(again, true);
    EXPECT_EQ(Permissions::requestCount(notif), 2);
}

TEST_F(PlatformTest, CompletionsMayInstallSystems) {
    // A completion that makes the first sound source installs the audio
    // system; that must be safe wherever in the frame completions run.
    Audio::SetDefaultOutput(AudioOutput::Silent);
    // The platform system first, then a list filled to 16, so (with doubling
    // growth) adding the audio system reallocates it under any loop walking it.
    PlatformSystem::Ensure();
    for (int i = 0; i < 15; ++i) rt.AddSystem<EngineSystem>();
    bool played = false;
    Permissions::Request("android.permission.CAMERA", [&](bool) {
        AudioSource& s = GameObject::Create("click").AddComponent<AudioSource>();
        // Looked up inside the callback, to show that the audio system is there as soon as the
        // component has been added and not only from the next frame.
        played = rt.GetSystem<AudioSystem>() != nullptr;
        s.Stop();
    });
    rt.RunFrames(2);
    // The default output is set by a static call and outlives this runtime, so it is put back
    // here, before the check.
    Audio::SetDefaultOutput(AudioOutput::Device);
    EXPECT_TRUE(played);
}

TEST_F(PlatformTest, ReviewFlowOutcomes) {
    struct Case {
        const char* requestError;
        const char* launchError;
        bool skipRequest;
        // The outcomes expected from the two calls. The control values are numeric codes: "3"
        // comes back as ErrorLaunchingFlow and "2" as ErrorRequestingFlow. A launch with no
        // successful request before it, whether that request failed (second row) or was skipped
        // (fourth row), gives ErrorLaunchingFlow although its own control is "0".
        ReviewErrorCode request, launch;
        int shown;
    };
    const Case cases[] = {
        {"0", "0", false, ReviewErrorCode::NoError, ReviewErrorCode::NoError, 1},
        {"3", "0", false, ReviewErrorCode::ErrorLaunchingFlow, ReviewErrorCode::ErrorLaunchingFlow, 0},
        {"0", "2", false, ReviewErrorCode::NoError, ReviewErrorCode::ErrorRequestingFlow, 0},
        {"0", "0", true, ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchingFlow, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.requestError << "/" << c.launchError << " skip " << c.skipRequest);
        // The rows share one runtime and the static review state. Resetting here lets
        // launchCount() start again from zero, which the rows that expect 0 after the first row's
        // 1 depend on.
        PlatformControls::Reset();
        ASSERT_TRUE(PlatformControls::Set("review.error", c.requestError));
        ASSERT_TRUE(PlatformControls::Set("review.launchError", c.launchError));
        std::optional<ReviewErrorCode> requested, launched;
        if (!c.skipRequest) {
            StoreReview::RequestReviewFlow([&](ReviewErrorCode e) { requested = e; });
            // Two frames must not be enough and the third must bring the answer, which pins the
            // delay to exactly three frames.
            rt.RunFrames(2);
            EXPECT_FALSE(requested) << "takes a few frames";
            rt.RunFrames(1);
            ASSERT_TRUE(requested);
            EXPECT_EQ(*requested, c.request);
        }
        StoreReview::LaunchReviewFlow([&](ReviewErrorCode e) { launched = e; });
        rt.RunFrames(3);
        ASSERT_TRUE(launched);
        EXPECT_EQ(*launched, c.launch);
        EXPECT_EQ(StoreReview::launchCount(), c.shown);
    }
    EXPECT_STREQ(ReviewErrorName(ReviewErrorCode::ErrorLaunchingFlow), "ErrorLaunchingFlow");
    EXPECT_FALSE(PlatformControls::Set("review.error", "7"));
}

TEST_F(PlatformTest, AlertsQueueAndDismissInOrder) {
    std::vector<std::string> done;
    NativeAlert::Show("No Internet Connection", "Check Your Internet Connection And Try Again.", "OK",
                      [&] { done.push_back("net"); });
    NativeAlert::Show("Try Later", "Ad is Not Available right now.", "OK", [&] {
        done.push_back("ad");
        // A completion may open the next alert straight away.
        NativeAlert::Show("Again", "", "OK", [&] { done.push_back("again"); });
    });
    // Both alerts are queued by now and neither callback has run. No frame is stepped in this
    // test, so the callbacks recorded below run from the dismissals themselves.
    ASSERT_NE(NativeAlert::Pending(), nullptr);
    EXPECT_EQ(NativeAlert::Pending()->title, "No Internet Connection");
    EXPECT_EQ(NativeAlert::pendingCount(), 2);
    EXPECT_TRUE(NativeAlert::DismissPending());
    EXPECT_EQ(NativeAlert::Pending()->title, "Try Later");
    // Runs the callback that queues "Again" while this dismissal is still under way; the new alert
    // must then be the pending one.
    EXPECT_TRUE(NativeAlert::DismissPending());
    EXPECT_EQ(NativeAlert::Pending()->title, "Again");
    // The control dismisses just as DismissPending does. It takes the last alert, so the call
    // after it finds nothing and returns false.
    EXPECT_TRUE(PlatformControls::Set("alert.dismiss", ""));
    EXPECT_FALSE(NativeAlert::DismissPending());
    EXPECT_EQ(done, (std::vector<std::string>{"net", "ad", "again"}));
}

TEST_F(PlatformTest, AlertCompletionSkippedWhenItsOwnerIsGoneAndAutoDismiss) {
    GameObject& checker = GameObject::Create("InternetCheck");
    int calls = 0;
    NativeAlert::Show(
        "t", "m", "OK", [&] { ++calls; }, Ref<Object>(&checker));
    Destroy(checker);
    rt.Step(1.f / 60.f);
    // The alert outlives its owner: it is still pending and can be dismissed, and only its
    // callback is skipped.
    EXPECT_TRUE(NativeAlert::DismissPending());
    EXPECT_EQ(calls, 0);

    ASSERT_TRUE(PlatformControls::Set("alert.autoDismiss", "true"));
    NativeAlert::Show("t", "m", "OK", [&] { ++calls; });
    // Automatic dismissal waits for a frame: the alert is pending right after Show and gone after
    // one step, with its callback run once.
    EXPECT_EQ(NativeAlert::pendingCount(), 1);
    rt.Step(1.f / 60.f);
    EXPECT_EQ(NativeAlert::pendingCount(), 0);
    EXPECT_EQ(calls, 1);
}

}  // namespace
