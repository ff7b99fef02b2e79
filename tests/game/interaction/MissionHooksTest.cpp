/*
 * Tests how registered mission rows steer the picking, closing and outlining of objects, first by
 * asking MissionHookRegistry directly and then through the pick/drop controller. A test registers
 * a FakeMission at some place in the order and fills in the answers it cares about. The fixture
 * keeps the registrations, because a row counts only while its registration lives. The controller
 * tests call the button handlers and check what is held, what is shown and what the mission was
 * told.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/interaction/MissionHooks.h"
#include "game/missions/GameplayManager.h"
#include "support/MissionFlowSupport.h"
#include "tests/game/interaction/InteractionFixture.h"

namespace {

using engine::GameObject;
using game::MissionHookOrder;
using game::MissionHookRegistry;
using game::MissionHooks;
using game::PickableObject;
using game::PickOutcome;
using game::TargetAnswer;
using testsupport::InteractionFixture;

// A mission whose rows are set per test; every row is neutral unless given.
class FakeMission : public MissionHooks {
public:
    bool active = true;
    // An unset function gives the neutral answer: an empty optional here, which leaves the
    // decision to other rows or the default, true for allows, false for takes, refuses and owns,
    // and Held for picked.
    std::function<std::optional<bool>(PickableObject&)> closeTarget, pickTarget, resting, keepColliders;
    std::function<bool(PickableObject&)> allows, takes, refuses, owns;
    std::function<PickOutcome(PickableObject&)> picked;
    std::vector<std::string> closed;

    bool IsActive() const override { return active; }
    std::optional<bool> CloseTarget(PickableObject& t) override {
        return closeTarget ? closeTarget(t) : std::nullopt;
    }
    bool AllowsTarget(PickableObject& t) override { return allows ? allows(t) : true; }
    std::optional<bool> PickTarget(PickableObject& t) override {
        return pickTarget ? pickTarget(t) : std::nullopt;
    }
    std::optional<bool> RestingOutline(PickableObject& t) override {
        return resting ? resting(t) : std::nullopt;
    }
    // The function is tested before the call because calling an empty std::function throws
    // std::bad_function_call.
    bool TakeInsteadOfPick(PickableObject& t) override { return takes && takes(t); }
    bool RefusesPick(PickableObject& t) override { return refuses && refuses(t); }
    std::optional<bool> KeepCollidersWhenHeld(PickableObject& t) override {
        return keepColliders ? keepColliders(t) : std::nullopt;
    }
    PickOutcome OnPicked(PickableObject& t) override { return picked ? picked(t) : PickOutcome::Held; }
    bool OwnsClose(PickableObject& t) override { return owns && owns(t); }
    // Appends each report, so a door reported closed twice would show as two entries.
    void OnClosed(PickableObject& t) override { closed.push_back(t.gameObject().name); }
};

class MissionHooksTest : public InteractionFixture {
public:  // the case tables register rows through a reference
    // The registry takes ownership of the mission, and the returned reference lets a test set rows
    // after registering. Clearing registrations removes the mission, so the reference must not be
    // used after that.
    FakeMission& Register(MissionHookOrder order) {
        auto hooks = std::make_unique<FakeMission>();
        FakeMission& ref = *hooks;
        registrations.push_back(MissionHookRegistry::Add(order, std::move(hooks)));
        return ref;
    }
    // Wraps the answer in an optional, so that false is a definite no and not a missing opinion.
    static auto Is(bool v) {
        return [v](PickableObject&) { return std::optional<bool>(v); };
    }

    std::vector<MissionHookRegistry::Registration> registrations;
};

// Close rows are asked before the gates and the gates before the pick rows; if none of them
// decides, a pickable object may be picked. Within one kind the mission's place in the order
// decides.
TEST_F(MissionHooksTest, FirstRowThatAppliesDecidesTheTarget) {
    auto& prop = MakeProp("Thing", 2.f);
    struct Case {
        const char* name;
        std::function<void(MissionHooksTest&)> rows;
        TargetAnswer expected;
    };
    const std::vector<Case> cases = {
        {"no rows: a pickable object", [](MissionHooksTest&) {}, TargetAnswer::PickTarget},
        {"a mission door beats a veto of the gates",
         [](MissionHooksTest& t) {
             t.Register(MissionHookOrder::Turbulence).closeTarget = Is(true);
             t.Register(MissionHookOrder::CabinService).allows = [](PickableObject&) { return false; };
         },
         TargetAnswer::CloseTarget},
        {"a gate clears before any pick row",
         [](MissionHooksTest& t) {
             t.Register(MissionHookOrder::Turbulence).pickTarget = Is(true);
             t.Register(MissionHookOrder::AngryPassenger).allows = [](PickableObject&) { return false; };
         },
         TargetAnswer::Cleared},
        {"the earlier pick row wins",
         [](MissionHooksTest& t) {
             // LostLuggage is registered first and says yes, but Turbulence comes earlier in the
             // order, so its no gives Cleared. The time of registration does not matter.
             t.Register(MissionHookOrder::LostLuggage).pickTarget = Is(true);
             t.Register(MissionHookOrder::Turbulence).pickTarget = Is(false);
         },
         TargetAnswer::Cleared},
        {"an inactive mission has no say",
         [](MissionHooksTest& t) {
             auto& m = t.Register(MissionHookOrder::Turbulence);
             m.active = false;
             m.pickTarget = Is(false);
         },
         TargetAnswer::PickTarget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the previous case's rows out of the registry; a leftover veto would otherwise
        // decide this case.
        registrations.clear();
        c.rows(*this);
        EXPECT_EQ(MissionHookRegistry::Targeting(prop), c.expected);
    }
}

TEST_F(MissionHooksTest, RestingOutlineOrderPutsBoardingBagsBetweenMissions) {
    // The bag rows are the gameplay manager's, added when the flow registers it.
    auto& gm = GameObject::Create("GameplayManager").AddComponent<game::GameplayManager>();
    testsupport::AddMissionFlow(gm);
    auto& bag = MakeProp("Bag", 2.f);
    bag.isMissionObject = true;
    // A later mission saying "on" does not override the bag rule...
    Register(MissionHookOrder::CabinService).resting = Is(true);
    // CabinService says yes, but the bag rule is asked before it and answers no.
    EXPECT_FALSE(MissionHookRegistry::RestingOutline(bag));
    // ...an earlier one does.
    Register(MissionHookOrder::Turbulence).resting = Is(true);
    // Turbulence was added last and still wins, as its place in the order is ahead of the bag
    // rule.
    EXPECT_TRUE(MissionHookRegistry::RestingOutline(bag));
}

// Here one no is enough: the bag rule alone keeps the colliders, and a single mission answering
// false overturns it.
TEST_F(MissionHooksTest, AnyMissionCanForbidKeepingCollidersWhenHeld) {
    engine::Prefs::SetInt("Mission", 0);
    // The bag rows are the gameplay manager's, added when the flow registers it.
    auto& gm = GameObject::Create("GameplayManager").AddComponent<game::GameplayManager>();
    testsupport::AddMissionFlow(gm);
    auto& bag = MakeProp("Bag", 2.f);
    bag.isMissionObject = true;
    EXPECT_TRUE(MissionHookRegistry::KeepCollidersWhenHeld(bag));
    Register(MissionHookOrder::AngryPassenger).keepColliders = Is(false);
    EXPECT_FALSE(MissionHookRegistry::KeepCollidersWhenHeld(bag));
}

TEST_F(MissionHooksTest, RegistrationEndsWithItsOwner) {
    auto& prop = MakeProp("Thing", 2.f);
    {
        // The row lives as long as reg, so the end of the block removes it and the default answer
        // returns.
        auto reg = MissionHookRegistry::Add(MissionHookOrder::Turbulence, [] {
            auto m = std::make_unique<FakeMission>();
            m->pickTarget = Is(false);
            return m;
        }());
        EXPECT_EQ(MissionHookRegistry::Targeting(prop), TargetAnswer::Cleared);
    }
    EXPECT_EQ(MissionHookRegistry::Targeting(prop), TargetAnswer::PickTarget);
}

// ------------------------------------------------- the controller asks the rows

TEST_F(MissionHooksTest, CollectedObjectLeavesTheHandsAtOnce) {
    auto& loose = MakeProp("LooseCup", 2.f);
    auto& m = Register(MissionHookOrder::Turbulence);
    std::vector<std::string> told;
    m.pickTarget = Is(true);
    // Collected means that the mission has kept the object, so the controller must let go of it
    // within the same press: hidden, without a parent and not held.
    m.picked = [&](PickableObject& t) {
        told.push_back(t.gameObject().name);
        return PickOutcome::Collected;
    };
    int picked = 0;
    loose.OnPicked.AddListener([&] { ++picked; });
    // Gives the controller a frame to find the object as its target before the press.
    Frames(1);
    controller->OnPickButtonPressed();
    EXPECT_EQ(told, std::vector<std::string>{"LooseCup"});
    EXPECT_FALSE(controller->isHolding);
    EXPECT_FALSE(controller->heldObject);
    EXPECT_FALSE(loose.isPicked);
    EXPECT_FALSE(loose.gameObject().activeSelf());
    EXPECT_EQ(loose.transform().parent(), nullptr);
    // Collider and layer must be as they were before the pick, or the object would still be set up
    // as a held one if it were shown again.
    EXPECT_TRUE(loose.GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_EQ(loose.gameObject().layer, engine::LayerMask::NameToLayer("Pickable"));
    // The object's own event stays silent for a collected object; the mission is told through its
    // row instead.
    EXPECT_EQ(picked, 0);
    Frames(1);
    EXPECT_FALSE(Shown(dropBtn));
    EXPECT_FALSE(Shown(pickBtn));
}

TEST_F(MissionHooksTest, PickPressesAMissionTurnsAway) {
    struct Case {
        const char* name;
        std::function<void(FakeMission&)> rows;
        bool taken;  // handed to the mission
    };
    const std::vector<Case> cases = {
        {"pick row refuses", [](FakeMission& m) { m.pickTarget = Is(false); }, false},
        {"mission refuses the pick", [](FakeMission& m) { m.refuses = [](PickableObject&) { return true; }; },
         false},
        {"mission takes the object", [](FakeMission& m) { m.takes = [](PickableObject&) { return true; }; },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        registrations.clear();
        auto& prop = MakeProp("Trash", 2.f);
        Frames(1);
        ASSERT_EQ(controller->targetedObject.get(), &prop);
        // Added after the prop became the target and with no frame before the press, so the press
        // itself has to ask the rows and cannot rely on earlier targeting.
        c.rows(Register(MissionHookOrder::AngryPassenger));
        controller->OnPickButtonPressed();
        EXPECT_FALSE(controller->isHolding);
        EXPECT_FALSE(prop.isPicked);
        EXPECT_EQ(prop.transform().parent(), nullptr);
        // An object handed to the mission also leaves the target slot during the press, before
        // another frame runs.
        if (c.taken) {
            EXPECT_FALSE(controller->targetedObject);
        }
        engine::Destroy(prop.gameObject());
        Frames(1);
    }
}

TEST_F(MissionHooksTest, MissionDoorClosesOnlyWhenTheMissionSaysSo) {
    auto& door = MakeProp("BinDoor", 2.f, false);
    door.closedRotation = {0.f, 0.f, 80.f};
    auto& m = Register(MissionHookOrder::Turbulence);
    bool may = false;
    // Says no until may is set, and no again once the door is closed, so a shut door stops being a
    // close target.
    m.closeTarget = [&](PickableObject& t) { return std::optional<bool>(may && !t.isClosed); };
    m.owns = [](PickableObject&) { return true; };
    Frames(1);
    EXPECT_FALSE(Shown(altButton));

    // Sets the target by hand, so the press is tested on its own even though the row has declined
    // the door.
    controller->targetedObject = &door;
    controller->OnCloseButtonPressed();
    // The same time is enough for the door to shut further down, so a door still open here was
    // refused and is not just slow.
    RunFor(0.6f);
    EXPECT_FALSE(door.isClosed);

    may = true;
    Frames(1);
    EXPECT_TRUE(Shown(altButton));
    controller->OnCloseButtonPressed();
    // A second press while it swings shut (the crosshair still on it) does not close it twice.
    Frames(3);
    controller->targetedObject = &door;
    controller->OnCloseButtonPressed();
    RunFor(0.6f);
    EXPECT_TRUE(door.isClosed);
    EXPECT_FALSE(Outlined(door));
    // Two presses followed once may was true, yet the mission hears of one closing.
    EXPECT_EQ(m.closed, std::vector<std::string>{"BinDoor"});
    EXPECT_NEAR(door.transform().localEulerAngles().z, 80.f, 1e-2f);
}

}  // namespace
