#include "engine/platform/PlatformSystem.h"

#include <algorithm>

namespace engine {

bool MainThreadGate::Post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    if (!runtime_) return false;
    runtime_->Post(std::move(fn));
    return true;
}

void MainThreadGate::Close() {
    std::lock_guard lock(mutex_);
    runtime_ = nullptr;
}

PlatformSystem::PlatformSystem() : gate_(std::make_shared<MainThreadGate>(Runtime::Current())) {}

PlatformSystem::~PlatformSystem() {
    gate_->Close();
}

PlatformSystem& PlatformSystem::Ensure() {
    Runtime& rt = Runtime::Current();
    if (auto* s = rt.GetSystem<PlatformSystem>()) return *s;
    return rt.AddSystem<PlatformSystem>();
}

void PlatformSystem::AfterFrames(int frames, std::function<void()> fn) {
    pending_.push_back({Runtime::Current().clock.frameCount + std::max(1, frames), -1, std::move(fn)});
}

void PlatformSystem::AfterUnscaledSeconds(double seconds, std::function<void()> fn) {
    const auto& c = Runtime::Current().clock;
    pending_.push_back({c.frameCount + 1, c.unscaledTime + std::max(0.0, seconds) - 1e-6, std::move(fn)});
}

void PlatformSystem::BeginFrame() {
    if (pending_.empty()) return;
    const auto& c = Runtime::Current().clock;
    // Completions may schedule more; those wait for their own due frame.
    std::vector<Pending> due;
    std::vector<Pending> keep;
    for (auto& p : pending_) {
        const bool ready = c.frameCount >= p.dueFrame && (p.dueTime < 0 || c.unscaledTime >= p.dueTime);
        (ready ? due : keep).push_back(std::move(p));
    }
    pending_ = std::move(keep);
    for (auto& p : due) p.fn();
}

}  // namespace engine
