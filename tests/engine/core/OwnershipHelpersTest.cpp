// The scene-scoped instance slot and listeners that end with their owner.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneInstance.h"
#include "engine/core/ScopedConnection.h"

using namespace engine;

namespace {

struct Manager : Behaviour {
    // One slot shared by all Managers. Awake tries to claim it, and the result is kept in claimed
    // so the test can see who won.
    static inline SceneInstance<Manager> instance;
    bool claimed = false;
    int starts = 0;
    void Awake() override { claimed = instance.Claim(*this); }
    void Start() override {
        // Only the holder of the slot counts its Start.
        if (instance.Is(*this)) ++starts;
    }
};

struct Listener : Behaviour {
    int heard = 0;
};

TEST(SceneInstanceTest, ASecondInstanceRemovesItselfAndTheSlotEndsWithTheScene) {
    Runtime rt;
    Manager* first = nullptr;
    Manager* second = nullptr;
    rt.LoadSceneNow("One", [&](Scene&) {
        // First is created before Second, so its Awake comes first and takes the slot.
        first = &GameObject::Create("First").AddComponent<Manager>();
        second = &GameObject::Create("Second").AddComponent<Manager>();
    });
    EXPECT_TRUE(first->claimed);
    EXPECT_FALSE(second->claimed);
    rt.RunFrames(1);  // the duplicate goes at the end of this frame
    EXPECT_EQ(Manager::instance.get(), first);
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(rt.FindByPath("Second"), nullptr) << "the duplicate's object is gone";

    // Loading another scene ends the first manager, and the slot reads empty with it.
    rt.LoadSceneNow("Two", [](Scene&) {});
    EXPECT_FALSE(Manager::instance) << "no one has to clear the slot";
    Manager* next = nullptr;
    rt.LoadSceneNow("Three", [&](Scene&) { next = &GameObject::Create("Next").AddComponent<Manager>(); });
    EXPECT_TRUE(next->claimed) << "a new scene's manager takes the slot";
}

TEST(ScopedConnectionTest, ListenersEndWithTheirOwner) {
    Runtime rt;
    Event<int> event;
    int scopedCalls = 0;
    {
        ScopedConnection scoped = event.AddListener([&](int) { ++scopedCalls; });
        event.Invoke(1);
        // The listener now belongs to moved, so it still hears 2. Both objects end at the closing
        // brace, before 3 is raised, which leaves two calls.
        ScopedConnection moved = std::move(scoped);
        event.Invoke(2);
    }
    event.Invoke(3);
    EXPECT_EQ(scopedCalls, 2) << "moving keeps the listener, destruction ends it";

    auto& go = GameObject::Create("Owner");
    auto& owner = go.AddComponent<Listener>();
    // The callback is handed its owner as an argument and captures nothing, so the link to the
    // owner is left to Listen.
    Listen(event, owner, [](Listener& l, int v) { l.heard += v; });
    event.Invoke(5);
    EXPECT_EQ(owner.heard, 5);
    Destroy(go);
    rt.RunFrames(1);
    // The count is read after this raise because the raise is what removes the listener.
    event.Invoke(7);  // the owner is gone: the listener drops itself
    EXPECT_EQ(event.listenerCount(), 0u);
}

}  // namespace
