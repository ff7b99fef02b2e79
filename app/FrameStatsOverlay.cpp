/*
 * Measures what frames cost while its box is visible and prints averages. F3 builds the box on
 * first use, later toggles it, and clears the sums each time; every shown frame then adds its
 * figures until a quarter of a second has gathered, when the text is rewritten and the sums start
 * again. Allocations and layouts come from running totals, so Update keeps the last reading and
 * adds the difference.
 */
#include "app/FrameStatsOverlay.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "scenes/common/UiKit.h"

namespace app {

namespace {
// Not owned, and null until the executable sets it. Install keeps the pointer it is handed, so
// setting another one later does not reach an overlay already installed.
const std::atomic<std::uint64_t>* gCounter = nullptr;
constexpr float kWindow = 0.25f;
}  // namespace

void FrameStatsOverlay::SetAllocationCounter(const std::atomic<std::uint64_t>* counter) {
    gCounter = counter;
}
const std::atomic<std::uint64_t>* FrameStatsOverlay::allocationCounter() {
    return gCounter;
}

void FrameStatsOverlay::Install(std::function<int()> drawCalls, const std::atomic<std::uint64_t>* allocations) {
    auto& go = engine::GameObject::Create("FrameStatsOverlay");
    engine::Runtime::Current().MakePersistent(go);
    auto& o = go.AddComponent<FrameStatsOverlay>();
    o.drawCalls_ = std::move(drawCalls);
    o.allocations_ = allocations;
}

bool FrameStatsOverlay::shown() const {
    return box_ && box_->activeSelf();
}

void FrameStatsOverlay::Build() {
    auto& canvas = scenes::ui::MakeCanvas("frameStatsCanvas", engine::CanvasOrder::FrameStats);
    // The canvas is made apart from the overlay's own object, so it needs its own call to survive
    // scene loads.
    engine::Runtime::Current().MakePersistent(canvas.gameObject());
    auto& panel =
        scenes::ui::Panel(canvas.transform(), "frameStats", {0.f, 1.f}, {370, -40}, {720, 60}, {0.f, 0.f, 0.f, 0.6f});
    panel.raycastTarget = false;
    text_ = &scenes::ui::Label(panel.transform(), "frameStatsText", "", 26, {0.5f, 0.5f}, {0, 0}, {700, 50});
    box_ = &canvas.gameObject();
}

void FrameStatsOverlay::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::F3)) {
        if (!box_) Build();
        else box_->SetActive(!box_->activeSelf());
        window_ = 0.f;
        frames_ = draws_ = 0;
        allocs_ = 0;
        // Update does not read the counters while the box is hidden, so a fresh baseline is taken
        // here; otherwise the first average would include everything allocated since the box was
        // last shown.
        if (allocations_) lastAllocations_ = allocations_->load(std::memory_order_relaxed);
        layouts_ = 0;
        lastLayouts_ = engine::interfaceCounters().layouts;
    }
    if (!shown()) return;
    // Counted here, once a frame: the last frame's draws and what the heap
    // saw between two of these calls.
    ++frames_;
    if (drawCalls_) draws_ += drawCalls_();
    if (allocations_) {
        const std::uint64_t now = allocations_->load(std::memory_order_relaxed);
        allocs_ += now - lastAllocations_;
        lastAllocations_ = now;
    }
    const std::uint64_t layouts = engine::interfaceCounters().layouts;
    layouts_ += layouts - lastLayouts_;
    lastLayouts_ = layouts;
    // Unscaled time keeps the figures refreshing while the game is paused.
    window_ += engine::Time::unscaledDeltaTime();
    if (window_ < kWindow || !text_) return;
    // The count above makes the divisor at least 1. Fifteen frames in 0.25 s give 1000 * 0.25 / 15
    // = 16.7 ms; 31 draws over them print as 2, since that division is between whole numbers.
    const float ms = 1000.f * window_ / float(frames_);
    const std::string allocText = allocations_ ? fmt::format("{:.0f}", double(allocs_) / frames_) : "n/a";
    // The text changes four times a second, so the overlay's own cost stays out of the figures.
    text_->text = fmt::format("{:.1f} ms  ·  {} draws  ·  {} allocs  ·  {:.1f} layouts", ms, draws_ / frames_,
                              allocText, double(layouts_) / frames_);
    window_ = 0.f;
    frames_ = draws_ = 0;
    allocs_ = 0;
    layouts_ = 0;
}

}  // namespace app
