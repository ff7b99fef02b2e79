#pragma once
// Runtime: owns every object, the scenes, the clock, routines and delayed
// calls, and runs frames. Exactly one is current at a time (tests make one per
// test). Frame order:
//   main-thread posts, systems' BeginFrame (input)
//   fixed steps of 0.02 s of game time: FixedUpdate, systems' FixedStep
//     (physics step, then trigger and collision callbacks)
//   Update -> routines waiting on time, frames or predicates, and named calls
//   -> LateUpdate -> systems' Render -> end-of-frame routines
//   -> deferred destroys -> a requested scene load -> systems' EndFrame
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

// An engine module that takes part in the frame (input, physics, audio, renderer).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void Render() {}
    virtual void EndFrame() {}
    virtual void OnSceneLoaded(Scene&) {}
    virtual void OnSceneUnloading(Scene&) {}
};

namespace detail {
struct RoutineEntry {
    uint64_t id = 0;
    Behaviour* owner = nullptr;
    Routine::Handle handle;
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;
    int suspendFrame = 0;
    std::function<bool()> predicate;
    RoutineEntry* parent = nullptr;  // waiting for this one to finish
    bool running = false;
    bool stopped = false;
    bool finished = false;
};
}  // namespace detail

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    // Runs one frame of dt seconds of unscaled time.
    void Step(float dt);
    void RunFrames(int frames, float dt = 1.f / 60.f);
    // Advances game time by at least `seconds` (needs timeScale > 0).
    void RunFor(float seconds, float dt = 1.f / 60.f);

    template <typename T, typename... Args>
    T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systems_.push_back(std::move(s));
        return ref;
    }
    template <typename T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* p = dynamic_cast<T*>(s.get())) return p;
        return nullptr;
    }

    // Thread-safe: runs fn on the main thread at the start of the next frame.
    void Post(std::function<void()> fn);

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    // Loads a scene right away (outside any frame); used by tests and start-up.
    void LoadSceneNow(int buildIndex);
    void LoadSceneNow(const std::string& name, const std::function<void(Scene&)>& build,
                      int buildIndex = -1);

    // "/"-separated path from a root of any loaded scene; "**/name" matches the
    // first object of that name anywhere. Inactive objects included.
    GameObject* FindByPath(std::string_view path) const;

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- used by the core's own classes ---
    GameObject& CreateObject(std::string name, Transform* parent);
    void OnComponentAttached(GameObject& go, Component& c);
    void SetActive(GameObject& go, bool active);
    void SetBehaviourEnabled(Behaviour& b, bool on);
    void MarkDestroy(GameObject& go, float delay);
    void MarkDestroy(Component& c, float delay);
    void MakePersistent(GameObject& go);
    RoutineHandle StartRoutine(Behaviour& owner, Routine r);
    void StopRoutine(Behaviour& owner, RoutineHandle h);
    void StopAllRoutines(Behaviour& owner);
    void ScheduleInvoke(Behaviour& owner, const std::string& name, float delay, float rate,
                        std::function<void()> fn);
    void CancelInvoke(const Behaviour& owner, const std::string* name);
    bool IsInvoking(const Behaviour& owner, const std::string* name) const;
    void SuspendRoutine(Routine::Handle h, detail::WaitKind kind, double amount,
                        std::function<bool()> pred);
    bool StartChildRoutine(Routine::Handle parent, Routine::Handle child);
    void RequestLoad(int buildIndex, std::shared_ptr<AsyncLoad> async);
    std::vector<SceneDefinition>& buildList() { return buildList_; }
    Event<Scene&>& sceneLoaded() { return sceneLoaded_; }
    bool building() const { return building_; }

    struct Clock {
        double time = 0, unscaledTime = 0, fixedTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0;
        float fixedDeltaTime = 0.02f;
        float maximumDeltaTime = 1.f / 3.f;
        float timeScale = 1.f;
        int frameCount = 0;
        bool inFixed = false;
        double fixedAccumulator = 0;
        // In the background (AppLifecycle): game time stands still whatever
        // the time scale, real time goes on.
        bool suspended = false;
    } clock;

private:
    friend class GameObject;
    void RunPendingStarts();
    void ForEachBehaviour(void (Behaviour::*hook)());
    template <typename F>
    void ForEachSystem(F&& f);
    void ActivateTree(GameObject& go);
    void DeactivateTree(GameObject& go);
    void EnableBehaviour(Behaviour& b);  // Awake/OnEnable as the state requires
    void DisableBehaviour(Behaviour& b);
    void ResumeRoutines(bool endOfFrame);
    void Resume(detail::RoutineEntry& e);
    void FinishEntry(detail::RoutineEntry& e);
    void RunInvokes();
    void ProcessDestroys();
    void ReapDead();
    void DestroyNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void UnloadScene(Scene& s);
    void PerformSceneLoad();
    void RemoveRoot(GameObject& go);
    void SetSceneRecursive(GameObject& go, Scene& s);

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<Behaviour*> behaviours_;  // every behaviour, creation order
    std::vector<Behaviour*> hookSnapshot_;  // ForEachBehaviour's reused copy
    std::vector<Component*> treeComponents_;  // ActivateTree / DeactivateTree stacks
    std::vector<Transform*> treeChildren_;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<Ref<Behaviour>> startingNow_;  // RunPendingStarts' reused list
    std::vector<Ref<Behaviour>> pendingAwake_;  // collected while building
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<SceneDefinition> buildList_;
    Event<Scene&> sceneLoaded_;
    bool building_ = false;

    std::list<std::unique_ptr<detail::RoutineEntry>> routines_;
    // Ended entries kept for reuse, so starting a routine allocates nothing once warm.
    std::list<std::unique_ptr<detail::RoutineEntry>> spareRoutines_;
    static constexpr size_t kSpareRoutineEntries = 64;
    detail::RoutineEntry& NewRoutineEntry();
    std::vector<detail::RoutineEntry*> routineSnapshot_;  // ResumeRoutines' reused copy
    uint64_t nextRoutineId_ = 1;

    struct PendingInvoke {
        Ref<Behaviour> owner;
        std::string name;
        double due;
        float rate;  // < 0: once
        std::function<void()> fn;
        bool cancelled = false;
    };
    std::list<PendingInvoke> invokes_;

    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };
    std::vector<PendingDestroy> destroys_;

    struct LoadRequest {
        int buildIndex = -1;
        std::shared_ptr<AsyncLoad> async;
    };
    std::optional<LoadRequest> loadRequest_;

    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    bool quitRequested_ = false;
    Runtime* previous_ = nullptr;
};

}  // namespace engine
