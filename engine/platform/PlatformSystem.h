#pragma once
// PlatformSystem: the per-runtime home of the platform services. It runs
// their delayed completions (permission answers, review flows, simulated
// probes) at the start of a frame, on the main thread, and is the gate through which
// worker threads hand results to the main thread. The gate closes when the
// runtime goes away, so late results are dropped instead of touching a dead
// runtime. Installed on first use by the services themselves.
#include <functional>
#include <memory>
#include <mutex>

#include "engine/core/Runtime.h"

namespace engine {

// Thread-safe hand-off to one runtime's main thread; a no-op once closed.
class MainThreadGate {
public:
    explicit MainThreadGate(Runtime& rt) : runtime_(&rt) {}
    // Returns false when the runtime is gone and fn was dropped.
    bool Post(std::function<void()> fn);
    void Close();

private:
    std::mutex mutex_;
    Runtime* runtime_;
};

class PlatformSystem : public EngineSystem {
public:
    PlatformSystem();
    ~PlatformSystem() override;

    // The current runtime's platform system, installed when missing.
    static PlatformSystem& Ensure();

    // Runs fn at the start of the frame `frames` frames from now (1: the next frame).
    void AfterFrames(int frames, std::function<void()> fn);
    // Runs fn at the start of the first frame whose unscaled time is `seconds` later.
    void AfterUnscaledSeconds(double seconds, std::function<void()> fn);

    const std::shared_ptr<MainThreadGate>& gate() const { return gate_; }

private:
    // Completions run among the runtime's posted calls, before any system's
    // frame hook, so they may freely install systems or load scenes.
    void PostWhenDue(int dueFrame, double dueTime, std::function<void()> fn);

    Runtime& runtime_;
    std::shared_ptr<MainThreadGate> gate_;
};

}  // namespace engine
