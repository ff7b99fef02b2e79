#pragma once
// FrameStatsOverlay: F3 shows (and hides) a small box in the top-left
// corner with the frame time, the draw calls, the heap allocations and the
// interface layouts (canvases laid out again) of the last frame, averaged
// over a quarter of a second so it can be read.
// It lives for the whole run (it survives scene loads).
#include <atomic>
#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace app {

class FrameStatsOverlay : public engine::Behaviour {
public:
    // The renderer's draw calls of the last frame; allocations counted by
    // the executable (null where nothing counts them).
    static void Install(std::function<int()> drawCalls, const std::atomic<std::uint64_t>* allocations);
    // Where the game executable counts its allocations (set from main).
    static void SetAllocationCounter(const std::atomic<std::uint64_t>* counter);
    static const std::atomic<std::uint64_t>* allocationCounter();

    bool shown() const;
    void Update() override;

private:
    void Build();
    std::function<int()> drawCalls_;
    const std::atomic<std::uint64_t>* allocations_ = nullptr;
    engine::Ref<engine::GameObject> box_;
    engine::Ref<engine::Text> text_;
    std::uint64_t lastAllocations_ = 0;
    std::uint64_t lastLayouts_ = 0, layouts_ = 0;
    float window_ = 0.f;
    int frames_ = 0, draws_ = 0;
    std::uint64_t allocs_ = 0;
};

}  // namespace app
