/*
 * Drives the game frame by frame: it owns the objects, two scenes, routines, delayed calls and
 * systems, and Step runs them in a fixed order. Creation and activation lead to EnableBehaviour,
 * which calls Awake and OnEnable and queues Start for RunPendingStarts. MarkDestroy only queues;
 * ProcessDestroys does the work late in the frame, so raw pointers taken during the hooks stay
 * usable. Engine code finds its instance through gCurrent, which Step and scene loading set and
 * restore around their work. Callbacks may re-enter much of this, so many loops walk copies,
 * handles or indices.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Runtimes nest like a stack: each saves the one before it and puts it back when it ends, so they
// must end in reverse order of creation.
Runtime* gCurrent = nullptr;
}

Runtime::Runtime() {
    previous_ = gCurrent;
    gCurrent = this;
    active_ = std::make_unique<Scene>("Untitled", -1);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

Runtime::~Runtime() {
    // Unloading comes first so that OnDisable and OnDestroy still find both scenes and the
    // systems. The systems go last, from the back of their list.
    UnloadScene(*active_);
    UnloadScene(*persistent_);
    for (auto& e : routines_)
        if (e->handle) e->handle.destroy();
    routines_.clear();
    invokes_.clear();
    objects_.clear();
    active_.reset();
    persistent_.reset();
    while (!systems_.empty()) systems_.pop_back();
    gCurrent = previous_;
}

// Needs a live runtime; HasCurrent tells whether there is one.
Runtime& Runtime::Current() {
    return *gCurrent;
}
bool Runtime::HasCurrent() {
    return gCurrent != nullptr;
}

// Returns a copy with the active scene's roots first. FindByPath searches in this order, so an
// active object wins over a persistent one with the same path.
std::vector<GameObject*> AllRootObjects() {
    Runtime& rt = Runtime::Current();
    std::vector<GameObject*> out = rt.activeScene().rootObjects();
    const auto& p = rt.persistentScene().rootObjects();
    out.insert(out.end(), p.begin(), p.end());
    return out;
}

Scene::~Scene() = default;

// ---------------------------------------------------------------- objects

GameObject& Runtime::CreateObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject& go = *owned;
    objects_.push_back(std::move(owned));
    // A child joins its parent's scene, which may be the persistent one; the active scene is only
    // the default for roots.
    go.scene_ = parent ? parent->gameObject().scene_ : active_.get();
    auto t = std::unique_ptr<Transform>(new Transform());
    t->owner_ = &go;
    go.transform_ = t.get();
    go.components_.reserve(4);
    go.components_.push_back(std::move(t));
    if (parent) {
        go.transform_->parent_ = parent;
        parent->children_.push_back(go.transform_);
    } else {
        go.scene_->roots_.push_back(&go);
    }
    return go;
}

// Plain components get no callbacks and are left alone. During a scene build Awake is put off
// until the whole scene exists, and on an inactive object it waits until ActivateTree gets there.
void Runtime::OnComponentAttached(GameObject& go, Component& c) {
    Behaviour* b = c.AsBehaviour();
    if (!b) return;
    behaviours_.push_back(b);
    ++go.behaviourCount_;
    if (building_)
        pendingAwake_.push_back(Ref<Behaviour>(b));
    else if (go.activeInHierarchy())
        EnableBehaviour(*b);
}

// Brings a behaviour up as far as its state allows. Awake runs once, even for a disabled
// behaviour, while OnEnable also needs the enabled flag and an active hierarchy. A second call on
// a live behaviour does nothing.
void Runtime::EnableBehaviour(Behaviour& b) {
    if (b.destroyed_) return;
    if (!b.awoken_) {
        // Set before the call, so an Awake that leads back here does not run again.
        b.awoken_ = true;
        b.Awake();
    }
    // Tested after Awake, which may have disabled the behaviour or switched its object off.
    if (b.enabled_ && !b.live_ && b.gameObject().activeInHierarchy()) {
        b.live_ = true;
        b.OnEnable();
        // A behaviour switched off and on before its Start is queued twice; RunPendingStarts skips
        // the second entry because started_ is set by then.
        if (!b.started_) pendingStart_.push_back(Ref<Behaviour>(&b));
    }
}

void Runtime::DisableBehaviour(Behaviour& b) {
    if (!b.live_) return;
    // Cleared before the callback, so an OnDisable that disables the behaviour again is not called
    // twice.
    b.live_ = false;
    b.OnDisable();
}

void Runtime::SetActive(GameObject& go, bool active) {
    if (go.activeSelf_ == active) return;
    // The effective state is compared before and after, because an object under an inactive parent
    // changes its own flag without any callback being due.
    const bool was = go.activeInHierarchy();
    go.activeSelf_ = active;
    GameObject::HierarchyChanged();
    // The flag is enough during a build: LoadSceneNow looks at the final state when it wakes the
    // queued behaviours.
    if (building_) return;
    const bool now = go.activeInHierarchy();
    if (!was && now)
        ActivateTree(go);
    else if (was && !now)
        DeactivateTree(go);
}

namespace {
// Runs fn over a copy of the list (callbacks may change the list), kept on a
// reused stack: a nested call pushes above and pops back.
template <typename T, typename List, typename F>
void OverCopy(std::vector<T>& stack, const List& list, F&& fn) {
    const size_t from = stack.size();
    for (const auto& item : list) stack.push_back(&*item);
    const size_t to = stack.size();
    // Goes by index because a nested call may grow the stack and move its storage. Items from..to
    // belong to this call alone.
    for (size_t i = from; i < to; ++i) fn(stack[i]);
    stack.resize(from);
}
}  // namespace

// Walks parents before children. A child whose own flag is off stays down with its subtree. The
// hierarchy is asked again before each step, since a callback may have switched the object off
// meanwhile.
void Runtime::ActivateTree(GameObject& go) {
    if (!go.activeSelf_) return;
    if (go.behaviourCount_ > 0)
        OverCopy(treeComponents_, go.components_, [&](Component* c) {
            if (Behaviour* b = c->AsBehaviour(); b && go.activeInHierarchy()) EnableBehaviour(*b);
        });
    OverCopy(treeChildren_, go.transform_->children_, [&](Transform* c) {
        if (go.activeInHierarchy()) ActivateTree(c->gameObject());
    });
}

// Routines and delayed calls end here, whereas SetBehaviourEnabled(false) leaves them running.
// Children that are off by their own flag are skipped, as their subtrees are already inactive.
void Runtime::DeactivateTree(GameObject& go) {
    if (go.behaviourCount_ > 0)
        OverCopy(treeComponents_, go.components_, [&](Component* c) {
            if (Behaviour* b = c->AsBehaviour()) {
                DisableBehaviour(*b);
                StopAllRoutines(*b);
                CancelInvoke(*b, nullptr);
            }
        });
    OverCopy(treeChildren_, go.transform_->children_, [&](Transform* c) {
        if (c->gameObject().activeSelf_) DeactivateTree(c->gameObject());
    });
}

void Runtime::SetBehaviourEnabled(Behaviour& b, bool on) {
    if (b.enabled_ == on) return;
    b.enabled_ = on;
    if (building_) return;
    if (on) {
        if (b.gameObject().activeInHierarchy()) EnableBehaviour(b);
    } else {
        DisableBehaviour(b);
    }
}

// A negative delay counts as 0. Only an undelayed request sets the pending flag, so an object due
// in 2 seconds still gets its Start in the meantime.
void Runtime::MarkDestroy(GameObject& go, float delay) {
    if (delay <= 0.f) go.pendingDestroy_ = true;
    destroys_.push_back({Ref<Object>(&go), clock.time + std::max(0.f, delay)});
}

void Runtime::MarkDestroy(Component& c, float delay) {
    // The object's transform_ points at this component for as long as the object lives, so it
    // cannot go alone.
    if (dynamic_cast<Transform*>(&c)) {
        Log::Error("Destroying Transform component is not permitted. Destroy the GameObject instead.");
        return;
    }
    if (delay <= 0.f) c.pendingDestroy_ = true;
    destroys_.push_back({Ref<Object>(&c), clock.time + std::max(0.f, delay)});
}

void Runtime::MakePersistent(GameObject& go) {
    GameObject* root = &go.transform_->root().gameObject();
    if (root != &go)
        Log::Warning("DontDestroyOnLoad only works for root GameObjects; applying it to '{}'.", root->name);
    if (root->scene_ == persistent_.get()) return;
    // The root leaves its old list before scene_ changes, since that pointer is what finds the
    // list.
    std::erase(root->scene_->roots_, root);
    SetSceneRecursive(*root, *persistent_);
    persistent_->roots_.push_back(root);
}

void Runtime::SetSceneRecursive(GameObject& go, Scene& s) {
    go.scene_ = &s;
    for (auto* c : go.transform_->children_) SetSceneRecursive(c->gameObject(), s);
}

// Takes a subtree down in passes: every OnDisable comes before the first OnDestroy. Objects are
// only marked dead here, so the caller must follow with ReapDead to free them.
void Runtime::DestroyNow(GameObject& go) {
    // Collect the subtree and its behaviours first: callbacks may reshape the
    // hierarchy. Each handle is looked up once per pass (nothing is freed
    // before the reap); an unload passes over every object of the scene.
    std::vector<Ref<GameObject>> tree;
    std::vector<Ref<Behaviour>> bs;
    std::vector<GameObject*> stack{&go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (g->dead_) continue;
        tree.push_back(Ref<GameObject>(g));
        if (g->behaviourCount_ > 0)
            for (auto& c : g->components_)
                if (Behaviour* b = c->AsBehaviour()) bs.push_back(Ref<Behaviour>(b));
        for (auto* c : g->transform_->children_) stack.push_back(&c->gameObject());
    }
    for (auto& r : bs) {
        Behaviour* b = r.get();
        if (!b) continue;
        DisableBehaviour(*b);
        StopAllRoutines(*b);
        CancelInvoke(*b, nullptr);
    }
    for (auto& r : bs) {
        Behaviour* b = r.get();
        if (!b || b->destroyed_) continue;
        // Set before the callback and tested above, so OnDestroy runs at most once. A behaviour
        // that never had its Awake gets no OnDestroy either.
        b->destroyed_ = true;
        if (b->awoken_) b->OnDestroy();
    }
    // Callbacks may have destroyed or re-created things; drop what is gone.
    for (auto& r : bs)
        if (Behaviour* b = r.get()) {
            StopAllRoutines(*b);
            CancelInvoke(*b, nullptr);
        }
    // Only the top of the subtree is unlinked; the rest still hangs below it and is reaped along
    // with it.
    if (Transform* parent = go.transform_->parent_)
        std::erase(parent->children_, go.transform_);
    else
        std::erase(go.scene_->roots_, &go);
    go.transform_->parent_ = nullptr;
    GameObject::HierarchyChanged();
    for (auto& r : tree)
        if (GameObject* g = r.get()) g->dead_ = true;
}

void Runtime::DestroyComponentNow(Component& c) {
    GameObject& go = c.gameObject();
    if (Behaviour* b = c.AsBehaviour()) {
        DisableBehaviour(*b);
        StopAllRoutines(*b);
        CancelInvoke(*b, nullptr);
        if (!b->destroyed_) {
            b->destroyed_ = true;
            if (b->awoken_) b->OnDestroy();
        }
        // OnDestroy may have scheduled new calls on this behaviour, so they are cancelled before
        // it is freed.
        StopAllRoutines(*b);
        CancelInvoke(*b, nullptr);
        // behaviours_ holds raw pointers, so the entry must go before the erase below frees the
        // component.
        std::erase(behaviours_, b);
        --go.behaviourCount_;
    }
    std::erase_if(go.components_, [&](const auto& p) { return p.get() == &c; });
    ++go.componentsVersion_;
}

void Runtime::ProcessDestroys() {
    if (destroys_.empty()) return;
    // Works on a list moved aside: a destroy requested from OnDestroy lands in destroys_ and waits
    // for a later pass.
    auto due = std::move(destroys_);
    destroys_.clear();
    bool any = false;
    for (auto& d : due) {
        Object* o = d.target.get();
        if (!o) continue;
        // A request made at time 10 with delay 2 goes back on the list until the clock reaches 12;
        // the small margin absorbs rounding.
        if (d.due > clock.time + 1e-9) {
            destroys_.push_back(d);
            continue;
        }
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            if (!go->dead_) {
                DestroyNow(*go);
                any = true;
            }
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            // When the object died earlier in this pass, the component is left for ReapDead to
            // free with it.
            if (!c->gameObject().dead_) DestroyComponentNow(*c);
        }
    }
    if (any) ReapDead();
}

void Runtime::ReapDead() {
    // The test reads each behaviour's owner, so this must run while the dead objects still exist.
    std::erase_if(behaviours_, [](Behaviour* b) { return b->gameObject().dead_; });
    // Freed in creation order, as the list they came from was; the emptied
    // slots close up in one pass.
    for (auto& g : objects_)
        if (g->dead_) g.reset();
    std::erase(objects_, nullptr);
}

void Runtime::UnloadScene(Scene& s) {
    s.loaded_ = false;
    // A copy, because DestroyNow takes each root out of roots_. The pointers hold until ReapDead,
    // even for roots that a callback destroyed.
    auto roots = s.roots_;
    for (auto* r : roots)
        if (!r->dead_) DestroyNow(*r);
    ReapDead();
}

// ---------------------------------------------------------------- frame

void Runtime::Post(std::function<void()> fn) {
    // Step swaps the list out under this lock but runs the calls without it, so a posted call may
    // itself post; that one runs in the next frame.
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
}

template <typename F>
void Runtime::ForEachSystem(F&& f) {
    // By index: a hook may install a new system (a click creating the first
    // audio source), which grows the list under us.
    for (size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
}

void Runtime::RunPendingStarts() {
    if (pendingStart_.empty()) return;
    // Both lists keep their storage (a Start may add to the pending one; a nested call gets its own).
    std::vector<Ref<Behaviour>> list;
    list.swap(startingNow_);
    list.clear();
    list.swap(pendingStart_);
    for (auto& r : list) {
        Behaviour* b = r.get();
        // Things may have changed since queuing. A behaviour that is off now is dropped here and
        // queued again by its next OnEnable.
        if (!b || b->started_ || !b->live_) continue;
        // An object already marked for destruction (a duplicate that removed
        // itself in Awake, say) never begins.
        if (b->isPendingDestroy() || b->gameObject().isPendingDestroy()) continue;
        b->started_ = true;
        b->Start();
    }
    list.clear();
    if (list.capacity() > startingNow_.capacity()) list.swap(startingNow_);
}

void Runtime::ForEachBehaviour(void (Behaviour::*hook)()) {
    // The snapshot's storage is kept from call to call; a nested call gets its own.
    std::vector<Behaviour*> snapshot;
    snapshot.swap(hookSnapshot_);
    // A behaviour attached by a hook is not in this snapshot, so it waits for a later pass.
    snapshot.assign(behaviours_.begin(), behaviours_.end());
    for (Behaviour* b : snapshot) {
        // Pointers stay valid within a frame: destruction waits for its end.
        if (b->live_ && b->started_ && !b->destroyed_) (b->*hook)();
    }
    if (snapshot.capacity() >= hookSnapshot_.capacity()) snapshot.swap(hookSnapshot_);
}

// Runs one frame. Starts are run before the fixed steps and again before Update, so a behaviour
// created in FixedUpdate can begin before its first Update. Destruction and scene loading come
// after rendering, when the hook and routine passes are over.
void Runtime::Step(float dt) {
    Runtime* saved = gCurrent;
    gCurrent = this;
    clock.frameCount++;
    clock.unscaledDeltaTime = dt;
    clock.unscaledTime += dt;
    // The cap applies before the scale: dt 0.5 with a maximum of 0.1 and a scale of 2 moves game
    // time by 0.2. Unscaled time takes the full dt, even while suspended.
    clock.deltaTime = clock.suspended ? 0.f : std::min(dt, clock.maximumDeltaTime) * clock.timeScale;
    clock.time += clock.deltaTime;

    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(postMutex_);
        posted.swap(posted_);
    }
    for (auto& fn : posted) fn();
    Log::DeliverPending();
    ForEachSystem([](EngineSystem& s) { s.BeginFrame(); });

    RunPendingStarts();
    clock.fixedAccumulator += clock.deltaTime;
    // Runs as many fixed steps as fit and carries the rest over: 0.05 with a step of 0.02 gives
    // two steps and leaves 0.01. The margin accepts a sum that rounds just short of a step. The
    // step must be above 0 for the loop to end.
    while (clock.fixedAccumulator + 1e-7 >= clock.fixedDeltaTime) {
        clock.fixedAccumulator -= clock.fixedDeltaTime;
        clock.fixedTime += clock.fixedDeltaTime;
        clock.inFixed = true;
        ForEachBehaviour(&Behaviour::FixedUpdate);
        ForEachSystem([&](EngineSystem& s) { s.FixedStep(clock.fixedDeltaTime); });
        clock.inFixed = false;
    }
    RunPendingStarts();
    ForEachBehaviour(&Behaviour::Update);
    ResumeRoutines(false);
    RunInvokes();
    ForEachBehaviour(&Behaviour::LateUpdate);
    ForEachSystem([](EngineSystem& s) { s.Render(); });
    ResumeRoutines(true);
    ProcessDestroys();
    if (loadRequest_) PerformSceneLoad();
    ForEachSystem([](EngineSystem& s) { s.EndFrame(); });
    gCurrent = saved;
}

void Runtime::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Step(dt);
}

void Runtime::RunFor(float seconds, float dt) {
    // The margin keeps rounding from costing an extra frame: ten steps of 0.1 that add up to
    // 0.9999999 still end a run of 1 second.
    double end = clock.time + seconds - 1e-6;
    while (clock.time < end && !quitRequested_) {
        if (clock.timeScale <= 0.f) {
            Log::Warning("RunFor: game time is frozen (time scale 0); use RunFrames");
            return;
        }
        // A suspended frame (background, a full-screen ad) moves no game
        // time; it counts in real time, so the run still ends.
        const bool suspended = clock.suspended;
        Step(dt);
        if (suspended) end -= clock.unscaledDeltaTime;
    }
}

// ---------------------------------------------------------------- routines

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn the type. Returning normally takes the coroutine to its final
        // suspend, so FinishEntry cleans up as after a plain end and a waiting parent carries on.
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine stopped by an exception: {}", e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    // False tells the language not to suspend, so the parent goes straight on when the child has
    // already ended.
    return Runtime::Current().StartChildRoutine(parent, child);
}

namespace detail {
void SuspendOn(Routine::Handle h, WaitKind kind, double amount, std::function<bool()> pred) {
    Runtime::Current().SuspendRoutine(h, kind, amount, std::move(pred));
}
}  // namespace detail

// Runs the body up to its first wait before returning, so the handle may name a routine that has
// already ended. An empty routine or an inactive owner gives handle 0, and a refused frame is
// destroyed along with `r`.
RoutineHandle Runtime::StartRoutine(Behaviour& owner, Routine r) {
    if (!r.valid()) return {};
    if (!owner.gameObject().activeInHierarchy() || owner.destroyed_) {
        Log::Warning("Coroutine couldn't be started because the game object '{}' is inactive!", owner.name());
        return {};
    }
    // Lets StopAllRoutines skip the search for owners that never started a routine.
    owner.hadRoutines_ = true;
    detail::RoutineEntry& ref = NewRoutineEntry();
    ref.owner = &owner;
    ref.handle = r.Release();
    // Must be linked before Resume, because an await in the body finds its entry through the
    // promise.
    ref.handle.promise().entry = &ref;
    Resume(ref);
    return RoutineHandle{ref.id};
}

// Records what the routine waits for; ResumeRoutines does the waking. The frame number keeps even
// Seconds(0) from ending in the frame it began. EndOfFrame waits ignore it.
void Runtime::SuspendRoutine(Routine::Handle h, detail::WaitKind kind, double amount,
                             std::function<bool()> pred) {
    detail::RoutineEntry* e = h.promise().entry;
    e->wait = kind;
    e->suspendFrame = clock.frameCount;
    e->predicate = std::move(pred);
    if (kind == detail::WaitKind::GameTime) e->wakeAt = clock.time + amount;
    if (kind == detail::WaitKind::RealTime) e->wakeAt = clock.unscaledTime + amount;
}

detail::RoutineEntry& Runtime::NewRoutineEntry() {
    if (spareRoutines_.empty()) {
        routines_.push_back(std::make_unique<detail::RoutineEntry>());
    } else {
        // Moves the list node itself, so reusing an entry allocates nothing for the list.
        routines_.splice(routines_.end(), spareRoutines_, spareRoutines_.begin());
        *routines_.back() = detail::RoutineEntry{};
    }
    detail::RoutineEntry& e = *routines_.back();
    // A fresh id on each use keeps an old handle from stopping the routine that now has this
    // entry.
    e.id = nextRoutineId_++;
    return e;
}

bool Runtime::StartChildRoutine(Routine::Handle parent, Routine::Handle child) {
    detail::RoutineEntry* pe = parent.promise().entry;
    detail::RoutineEntry& ce = NewRoutineEntry();
    // Sharing the owner lets StopAllRoutines end parent and child in one pass.
    ce.owner = pe->owner;
    ce.handle = child;
    child.promise().entry = &ce;
    Resume(ce);
    if (ce.finished || ce.stopped) return false;  // ran to its end at once: no wait
    // Set only once the child has really paused. If it were set before Resume, a child ending at
    // once would make FinishEntry resume the parent inside its own await.
    pe->wait = detail::WaitKind::Child;
    ce.parent = pe;
    return true;
}

void Runtime::Resume(detail::RoutineEntry& e) {
    if (e.stopped || e.finished || !e.handle) return;
    e.wait = detail::WaitKind::None;
    // While this is set, the stop methods only mark the entry, because a frame must not be
    // destroyed while its code is executing. The destroy follows below, once control is back here.
    e.running = true;
    e.handle.resume();
    e.running = false;
    if (e.stopped) {
        e.handle.destroy();
        e.handle = {};
        return;
    }
    if (e.handle.done()) FinishEntry(e);
}

void Runtime::FinishEntry(detail::RoutineEntry& e) {
    e.finished = true;
    e.handle.destroy();
    e.handle = {};
    if (detail::RoutineEntry* p = e.parent) {
        e.parent = nullptr;
        // The parent goes on within this same call, not in the next frame, so nested routines that
        // end together unwind in one go.
        if (!p->stopped && p->wait == detail::WaitKind::Child) Resume(*p);
    }
}

void Runtime::StopRoutine(Behaviour& owner, RoutineHandle h) {
    for (auto& e : routines_) {
        // Both id and owner must match, so a behaviour cannot stop another's routine. An unknown
        // or ended id does nothing.
        if (e->id != h.id || e->owner != &owner || e->stopped || e->finished) continue;
        // A routine waiting for a child takes the child down with it.
        std::vector<detail::RoutineEntry*> chain{e.get()};
        while (!chain.empty()) {
            detail::RoutineEntry* x = chain.back();
            chain.pop_back();
            x->stopped = true;
            if (!x->running && x->handle) {
                x->handle.destroy();
                x->handle = {};
            }
            for (auto& c : routines_)
                if (c->parent == x && !c->stopped) chain.push_back(c.get());
        }
        return;
    }
}

void Runtime::StopAllRoutines(Behaviour& owner) {
    if (!owner.hadRoutines_) return;
    for (auto& e : routines_) {
        if (e->owner != &owner || e->stopped || e->finished) continue;
        // The entry itself stays in the list until ResumeRoutines clears it away, so a pass under
        // way can still read its flags.
        e->stopped = true;
        if (!e->running && e->handle) {
            e->handle.destroy();
            e->handle = {};
        }
    }
}

void Runtime::ResumeRoutines(bool endOfFrame) {
    // The snapshot's storage is kept from call to call; a nested call gets its own.
    std::vector<detail::RoutineEntry*> snapshot;
    snapshot.swap(routineSnapshot_);
    snapshot.clear();
    for (auto& e : routines_) snapshot.push_back(e.get());
    using detail::WaitKind;
    for (auto* e : snapshot) {
        // A routine resumed earlier in this pass may have stopped or finished this one.
        if (e->stopped || e->finished || e->running) continue;
        bool ready = false;
        const bool later = clock.frameCount > e->suspendFrame;
        if (endOfFrame) {
            ready = e->wait == WaitKind::EndOfFrame;
        } else {
            switch (e->wait) {
                case WaitKind::GameTime:
                    ready = later && clock.time + 1e-7 >= e->wakeAt;
                    break;
                case WaitKind::RealTime:
                    ready = later && clock.unscaledTime + 1e-7 >= e->wakeAt;
                    break;
                case WaitKind::NextFrame:
                    ready = later;
                    break;
                case WaitKind::Until:
                    // Until has already tried its predicate in await_ready, so it is not asked
                    // again before a later frame.
                    ready = later && e->predicate && e->predicate();
                    break;
                // EndOfFrame waits are served by the other call in Step, and Child waits are woken
                // by FinishEntry.
                default:
                    break;
            }
        }
        if (ready) Resume(*e);
    }
    // Ended entries go to the spare list with their list nodes, for the next start.
    for (auto it = routines_.begin(); it != routines_.end();) {
        const auto& e = *it;
        if (!((e->finished || e->stopped) && !e->running)) {
            ++it;
            continue;
        }
        // Taken before the splice, which carries the node, and `it` with it, into the other list.
        auto next = std::next(it);
        if (spareRoutines_.size() < kSpareRoutineEntries)
            spareRoutines_.splice(spareRoutines_.end(), routines_, it);
        else
            routines_.erase(it);
        it = next;
    }
    if (snapshot.capacity() >= routineSnapshot_.capacity()) snapshot.swap(routineSnapshot_);
}

// ---------------------------------------------------------------- named calls

void Runtime::ScheduleInvoke(Behaviour& owner, const std::string& name, float delay, float rate,
                             std::function<void()> fn) {
    // A negative rate means a single call and a negative delay counts as 0. The flag lets
    // CancelInvoke and IsInvoking skip the search for owners without calls.
    owner.hadInvokes_ = true;
    invokes_.push_back(
        {Ref<Behaviour>(&owner), name, clock.time + std::max(0.f, delay), rate, std::move(fn)});
}

// A null name matches all of the owner's calls. They are only flagged, since this may be reached
// from a call that RunInvokes is making; it removes them after its loop.
void Runtime::CancelInvoke(const Behaviour& owner, const std::string* name) {
    if (!owner.hadInvokes_) return;
    for (auto& i : invokes_)
        if (i.owner.get() == &owner && (!name || i.name == *name)) i.cancelled = true;
}

bool Runtime::IsInvoking(const Behaviour& owner, const std::string* name) const {
    if (!owner.hadInvokes_) return false;
    for (auto& i : invokes_)
        if (!i.cancelled && i.owner.get() == &owner && (!name || i.name == *name)) return true;
    return false;
}

void Runtime::RunInvokes() {
    // Only calls scheduled before this pass may run in it.
    size_t n = invokes_.size();
    for (auto it = invokes_.begin(); n > 0 && it != invokes_.end(); ++it, --n) {
        if (it->cancelled) continue;
        if (!it->owner) {
            it->cancelled = true;
            continue;
        }
        if (clock.time + 1e-7 < it->due) continue;
        // Settled before the call, so fn can cancel its own repeats. A repeat counts from its due
        // time rather than from now, so lateness does not add up: due at 1.0 with rate 0.5 and run
        // at 1.1, it is next due at 1.5. Each entry runs at most once per pass.
        if (it->rate < 0)
            it->cancelled = true;
        else
            it->due += std::max(it->rate, 1e-4f);
        // A copy, so the running callable does not depend on its list entry.
        auto fn = it->fn;
        fn();
    }
    invokes_.remove_if([](const PendingInvoke& i) { return i.cancelled; });
}

// ---------------------------------------------------------------- scenes

void Runtime::RequestLoad(int buildIndex, std::shared_ptr<AsyncLoad> async) {
    if (buildIndex < 0 || buildIndex >= int(buildList_.size())) {
        Log::Error(
            "Scene with build index {} couldn't be loaded because it is not in the build list "
            "(count {}).",
            buildIndex, buildList_.size());
        return;
    }
    // Progress rests here until PerformSceneLoad has finished and sets it to 1.
    if (async) async->progress = 0.9f;
    // A newer request replaces one that is still waiting.
    loadRequest_ = LoadRequest{buildIndex, std::move(async)};
}

void Runtime::PerformSceneLoad() {
    LoadRequest req = *loadRequest_;
    if (req.async && !req.async->allowSceneActivation) return;  // held until allowed
    // Cleared before the load, so a request made by the new scene's own callbacks survives and is
    // taken up in a later frame.
    loadRequest_.reset();
    const SceneDefinition def = buildList_[req.buildIndex];
    LoadSceneNow(def.name, def.build, req.buildIndex);
    if (req.async) {
        req.async->progress = 1.f;
        req.async->isDone = true;
    }
}

void Runtime::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= int(buildList_.size())) {
        Log::Error("Scene with build index {} is not in the build list.", buildIndex);
        return;
    }
    const SceneDefinition def = buildList_[buildIndex];
    LoadSceneNow(def.name, def.build, buildIndex);
}

void Runtime::LoadSceneNow(const std::string& name, const std::function<void(Scene&)>& build,
                           int buildIndex) {
    Runtime* saved = gCurrent;
    gCurrent = this;
    // Systems are told while the old scene's objects still exist.
    ForEachSystem([&](EngineSystem& s) { s.OnSceneUnloading(*active_); });
    UnloadScene(*active_);
    // Requests whose target went with the scene are dropped; delayed ones for persistent objects
    // stay.
    destroys_.erase(
        std::remove_if(destroys_.begin(), destroys_.end(), [](const PendingDestroy& d) { return !d.target; }),
        destroys_.end());
    active_ = std::make_unique<Scene>(name, buildIndex);
    // While this is set, attached behaviours are queued instead of woken. The loop below then
    // calls Awake in order of attachment, when build has put its objects in place.
    building_ = true;
    if (build) build(*active_);
    building_ = false;
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (auto& r : pending)
        if (Behaviour* b = r.get(); b && b->gameObject().activeInHierarchy()) EnableBehaviour(*b);
    // Systems hear of the new scene before the subscribers do. Awake and OnEnable have run for its
    // active behaviours, but their Start waits for the next RunPendingStarts.
    ForEachSystem([&](EngineSystem& s) { s.OnSceneLoaded(*active_); });
    sceneLoaded_.Invoke(*active_);
    gCurrent = saved;
}

GameObject* Runtime::FindByPath(std::string_view path) const {
    auto roots = AllRootObjects();
    if (path.starts_with("**/")) {
        path.remove_prefix(3);
        const auto [first, rest] = SplitPathHead(path);
        // Pushed in reverse, as the children are below, so the stack pops them in list order and a
        // parent is tried before its children.
        std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            // A match on the first name alone does not end the search: if the rest is not found
            // below it, another object of that name may still have it.
            if (g->name == first) {
                if (rest.empty()) return g;
                if (Transform* t = g->transform().Find(rest)) return &t->gameObject();
            }
            const auto& ch = g->transform().children();
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
        }
        return nullptr;
    }
    if (path.starts_with('/')) path.remove_prefix(1);
    const auto [first, rest] = SplitPathHead(path);
    for (GameObject* r : roots) {
        if (r->name != first) continue;
        if (rest.empty()) return r;
        if (Transform* t = r->transform().Find(rest)) return &t->gameObject();
    }
    return nullptr;
}

}  // namespace engine
