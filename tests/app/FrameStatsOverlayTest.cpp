// F3's frame statistics: toggled by the key, averaged figures of what the
// renderer and the allocation counter report.
#include <gtest/gtest.h>

#include "app/FrameStatsOverlay.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

TEST(FrameStatsOverlayTest, F3ShowsFrameTimeDrawCallsAllocationsAndLayoutsPerFrame) {
    Runtime rt;
    Input::ResetAll();
    Input::EnsureSystem();
    std::atomic<std::uint64_t> allocations{100};
    app::FrameStatsOverlay::Install([] { return 42; }, &allocations);
    auto press = [&] {
        Input::InjectKey(KeyCode::F3, true);
        rt.Step(0.02f);
        Input::InjectKey(KeyCode::F3, false);
    };
    auto* overlay = FindObjectsOfType<app::FrameStatsOverlay>().at(0);
    rt.RunFrames(3, 0.02f);
    EXPECT_FALSE(overlay->shown());

    press();
    ASSERT_TRUE(overlay->shown());
    for (int i = 0; i < 20; ++i) {
        allocations += 3;  // three allocations a frame
        rt.Step(0.02f);
    }
    auto* text = rt.FindByPath("**/frameStatsText")->GetComponent<Text>();
    // One layout in the 13 frames of the window: the box's own canvas as it appears.
    EXPECT_EQ(text->text, "20.0 ms  ·  42 draws  ·  3 allocs  ·  0.1 layouts");

    press();
    EXPECT_FALSE(overlay->shown());
    Input::ResetAll();
}

}  // namespace
