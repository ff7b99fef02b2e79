/*
 * Delays callbacks by frames or by unscaled time, and guards posts that come from other threads.
 * Both delay methods reduce to PostWhenDue(), which keeps reposting a callback until its frame and
 * time are reached.
 */
#include "engine/platform/PlatformSystem.h"

#include <algorithm>

namespace engine {

bool MainThreadGate::Post(std::function<void()> fn) {
    // The lock is held through the runtime's Post, so Close() waits for a hand-off in progress and
    // none can use the pointer afterwards.
    std::lock_guard lock(mutex_);
    if (!runtime_) return false;
    runtime_->Post(std::move(fn));
    return true;
}

void MainThreadGate::Close() {
    std::lock_guard lock(mutex_);
    runtime_ = nullptr;
}

PlatformSystem::PlatformSystem()
    : runtime_(Runtime::Current()), gate_(std::make_shared<MainThreadGate>(runtime_)) {}

PlatformSystem::~PlatformSystem() {
    gate_->Close();
}

PlatformSystem& PlatformSystem::Ensure() {
    Runtime& rt = Runtime::Current();
    if (auto* s = rt.GetSystem<PlatformSystem>()) return *s;
    return rt.AddSystem<PlatformSystem>();
}

void PlatformSystem::AfterFrames(int frames, std::function<void()> fn) {
    // A due time of -1 switches the time test off. At frame 10, 3 frames gives 13, and 0 still
    // gives 11.
    PostWhenDue(runtime_.clock.frameCount + std::max(1, frames), -1, std::move(fn));
}

void PlatformSystem::AfterUnscaledSeconds(double seconds, std::function<void()> fn) {
    const auto& c = runtime_.clock;
    // The small allowance keeps rounding in the clock from costing an extra frame.
    PostWhenDue(c.frameCount + 1, c.unscaledTime + std::max(0.0, seconds) - 1e-6, std::move(fn));
}

void PlatformSystem::PostWhenDue(int dueFrame, double dueTime, std::function<void()> fn) {
    // Posted calls run at the start of the next frame; one that is not due yet
    // posts itself again for the frame after.
    Runtime* rt = &runtime_;
    runtime_.Post([this, rt, dueFrame, dueTime, fn = std::move(fn)]() mutable {
        const auto& c = rt->clock;
        if (c.frameCount >= dueFrame && (dueTime < 0 || c.unscaledTime >= dueTime))
            fn();
        else
            PostWhenDue(dueFrame, dueTime, std::move(fn));
    });
}

}  // namespace engine
