// The game's full-screen layers come from builders in different files; what
// the player gets when several are up at once is their stacking. A result
// panel under the rating request once hid its own buttons.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/NativeAlert.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "support/RealSceneFixture.h"

using namespace engine;

namespace {

class CanvasStackTest : public testsupport::RealSceneFixture {
protected:
    // The alert and the ad's cover of the app outlive the runtime.
    void TearDown() override {
        NativeAlert::Clear();
        AppLifecycle::ResetForTests();
    }
};

// The root canvases under the screen centre, front to back, of those named in `layers`.
std::vector<std::string> StackAtCentre(const std::set<std::string>& layers) {
    std::vector<std::string> stack;
    const glm::vec2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
    for (const RaycastResult& hit : EventSystem::Raycast(centre)) {
        const std::string& name = hit.canvas->gameObject().name;
        if (layers.count(name) && (stack.empty() || stack.back() != name)) stack.push_back(name);
    }
    return stack;
}

TEST_F(CanvasStackTest, AdsOverTheMessageBoxOverTheAdCountOverResultsOverTheRatingRequest) {
    // Back to front, each one brought up over what is already there.
    const std::vector<std::string> layers = {"AdSimulationView", "AlertCanvas", "TimerAdCanvas", "MissionPanels",
                                             "RateUsCanvas"};
    const std::vector<std::function<void()>> show = {
        [&] {
            for (const char* part : {"**/rateUsBG", "**/rateUsPanel"}) rt.FindByPath(part)->SetActive(true);
        },
        [&] { rt.FindByPath("**/levelFailedUi")->SetActive(true); },
        [&] { rt.FindByPath("**/adCounter")->SetActive(true); },
        [] { NativeAlert::Show("Try Later", "No ad to show.", "OK", [] {}); },
        [] {
            sdk::FullScreenAd ad;
            ad.format = "INTER";
            ASSERT_TRUE(sdk::AdSimulation::Get().OpenFullScreen(ad));
        },
    };
    const std::set<std::string> names(layers.begin(), layers.end());
    for (size_t up = 1; up <= show.size(); ++up) {
        show[up - 1]();
        rt.RunFrames(1);
        const std::vector<std::string> expected(layers.end() - long(up), layers.end());
        EXPECT_EQ(StackAtCentre(names), expected) << "with " << up << " up";
    }
}

}  // namespace
