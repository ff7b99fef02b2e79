/*
 * Stored on/off states are checked in four forms: a single prop toggled by its own key, an array
 * of objects kept as one comma-joined text, eatables revealed in turn, and a cage that opens and
 * then vanishes. Tests build a scene, run a frame so the components can start, change a state, and
 * compare active flags with the values in Prefs. Calling Relaunch before a read drops what was set
 * but not saved, while the scene objects and running timers carry on.
 */
#include <gtest/gtest.h>

#include "engine/anim/Tween.h"
#include "engine/ui/Text.h"
#include "game/interaction/DoorState.h"
#include "game/interaction/EatPropsController.h"
#include "game/interaction/ObjectArrayStateManager.h"
#include "game/interaction/PersistentEnableState.h"
#include "game/state/MG_UIManager.h"
#include "game/state/PreferenceManager.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Prefs;
using game::PersistentEnableState;

class PersistentStateTest : public testsupport::GameFixture {
protected:
    // A holder that stays active with the prop as its first child.
    PersistentEnableState& MakeHolder(const std::string& key, int firstDefault, bool child = true) {
        // The prop has to be child 0, because that is the child the state resolves as its target.
        // Fields are set after AddComponent, so callers run a frame before they read the state.
        auto& holder = GameObject::Create(key + "Holder");
        GameObject::Create(key + "Prop", &holder.transform());
        auto& state = holder.AddComponent<PersistentEnableState>();
        state.preferenceKey = key;
        state.keyValue = firstDefault;
        state.child = child;
        return state;
    }
    // Dereferences targetChild, so it needs the frame in which the state finds its target.
    static bool Shown(PersistentEnableState& s) { return s.targetChild->activeSelf(); }
};

TEST_F(PersistentStateTest, SceneStartShowsTheTargetExactlyWhenTheStoredValueIsOne) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        int firstDefault;
        bool shown;
    };
    const Case cases[] = {
        {"first launch, shown by default", std::nullopt, 1, true},
        {"first launch, hidden by default", std::nullopt, 0, false},
        {"stored 0 beats the default", 0, 1, false},
        {"stored 1", 1, 0, true},
        {"a value other than 1 hides", 5, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's position gives each row its own key, Toggle0 to Toggle4, so a value stored for
        // one row cannot decide another.
        const std::string key = std::string("Toggle") + std::to_string(&c - cases);
        // Without a stored value the key stays absent and firstDefault decides.
        if (c.stored) Prefs::SetInt(key, *c.stored);
        auto& state = MakeHolder(key, c.firstDefault);
        Frames(1);
        EXPECT_EQ(state.targetChild.get(),
                  state.transform().GetChild(0) ? &state.transform().GetChild(0)->gameObject() : nullptr);
        EXPECT_EQ(Shown(state), c.shown);
        EXPECT_TRUE(state.gameObject().activeSelf());  // the holder itself stays
    }
}

TEST_F(PersistentStateTest, SetEnableStateClampsStoresAndSaves) {
    auto& state = MakeHolder("Banana", 0);
    Frames(1);
    // 5 clamps to 1 and -2 to 0. The stored results run 1, 0, 1, 0, so each call has to change the
    // state left by the one before.
    for (auto [value, stored] : {std::pair{5, 1}, {-2, 0}, {1, 1}, {0, 0}}) {
        SCOPED_TRACE(value);
        state.SetEnableState(value);
        EXPECT_EQ(state.keyValue, stored);
        EXPECT_EQ(Shown(state), stored == 1);
        Relaunch();  // only saved values survive
        // The fallback of -1 tells a missing key from a stored 0.
        EXPECT_EQ(Prefs::GetInt("Banana", -1), stored);
    }
    // Turned on first, so that the reset has something to undo.
    state.SetEnableState(1);
    state.ResetToDisabled();
    Relaunch();
    EXPECT_EQ(Prefs::GetInt("Banana", -1), 0);
    EXPECT_FALSE(Shown(state));
}

TEST_F(PersistentStateTest, EmptyKeyIsInert) {
    // With child false the holder itself is the object that would be hidden, so its own active
    // flag is read instead of Shown.
    auto& state = MakeHolder("", 0, false);
    Frames(1);
    EXPECT_TRUE(state.gameObject().activeSelf());
    state.SetEnableState(0);
    state.ResetToDisabled();
    EXPECT_TRUE(state.gameObject().activeSelf());
    EXPECT_FALSE(Prefs::HasKey(""));
}

// ------------------------------------------------------------- object array

class ObjectArrayTest : public testsupport::GameFixture {
protected:
    // Three active objects, Reward0 to Reward2, fill the list in index order, which is also the
    // order of the digits in the stored text.
    ObjectArrayTest() {
        auto& go = GameObject::Create("ObjectArrayStateManager");
        manager = &go.AddComponent<game::ObjectArrayStateManager>();
        for (int i = 0; i < 3; ++i)
            manager->objects.emplace_back(&GameObject::Create("Reward" + std::to_string(i)));
    }
    // Must not be used for an entry that has been destroyed, since the reference would be empty.
    engine::GameObject& At(int i) { return *manager->objects[size_t(i)]; }
    std::string Stored() { return Prefs::GetString("ObjectArrayStates", "<absent>"); }

    game::ObjectArrayStateManager* manager = nullptr;
};

TEST_F(ObjectArrayTest, SavedTextHasOneDigitPerEntryJoinedByCommas) {
    Frames(1);
    EXPECT_EQ(game::ObjectArrayStateManager::instance.get(), manager);
    manager->SaveObjectStates();
    EXPECT_EQ(Stored(), "1,1,1");

    At(2).SetActive(false);
    manager->SaveObjectStates();
    EXPECT_EQ(Stored(), "1,1,0");

    // A destroyed entry is still there in its frame, hidden: written as 0;
    // afterwards it is missing, and still written as 0.
    manager->DisableObjectByIndex(1);
    // No explicit save comes before this, so the text that survives proves that
    // DisableObjectByIndex saves by itself.
    Relaunch();
    EXPECT_EQ(Stored(), "1,0,0");
    Frames(1);
    EXPECT_FALSE(manager->objects[1]);
    // Changing entry 2 makes the next text differ from the last one, while the missing entry 1
    // still holds its place.
    At(2).SetActive(true);
    manager->SaveObjectStates();
    EXPECT_EQ(Stored(), "1,0,1");
}

TEST_F(ObjectArrayTest, LoadAppliesTheStoredPartsThatExist) {
    struct Case {
        const char* stored;
        std::array<bool, 3> shown;
    };
    // Fewer parts than objects: the rest keep their scene state (entry 2 is
    // hidden in the scene); anything but "1" hides.
    for (const Case& c : {Case{"0,1", {false, true, false}}, Case{"1,x,1,1", {true, false, true}},
                          Case{"", {false, true, false}}}) {
        SCOPED_TRACE(c.stored);
        // The scene state is set again for each row. With "0,1" entry 2 has no part and stays
        // hidden; with "1,x,1,1" the x hides entry 1 and the fourth part has no object to act on.
        At(0).SetActive(true);
        At(1).SetActive(true);
        At(2).SetActive(false);
        Prefs::SetString("ObjectArrayStates", c.stored);
        manager->LoadObjectStates();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(At(i).activeSelf(), c.shown[size_t(i)]) << i;
    }
}

TEST_F(ObjectArrayTest, MissingEntriesAndBadIndicesAreIgnored) {
    Frames(1);
    manager->DisableObjectByIndex(0);
    Frames(1);
    ASSERT_FALSE(manager->objects[0]);
    Prefs::SetString("ObjectArrayStates", "1,1,1");
    manager->LoadObjectStates();  // the stored 1 of the missing entry is skipped
    // 0 is the destroyed entry, -1 and 3 lie outside the list. A save in any of these calls would
    // show, because the missing entry would turn the first digit into 0.
    for (int index : {0, -1, 3}) {
        manager->DisableObjectByIndex(index);
        manager->EnableObjectByIndex(index);
    }
    EXPECT_EQ(Stored(), "1,1,1");

    manager->DisableAll();
    EXPECT_EQ(Stored(), "0,0,0");
    // The text changes without a call to SaveObjectStates, so enabling saves too.
    manager->EnableObjectByIndex(2);
    EXPECT_EQ(Stored(), "0,0,1");
}

TEST_F(ObjectArrayTest, ResetDeletesTheKeyWithoutSaving) {
    manager->SaveObjectStates();
    // Hidden beforehand to show that the reset touches the key and leaves the objects as they are.
    At(1).SetActive(false);
    manager->ResetStates();
    EXPECT_FALSE(Prefs::HasKey("ObjectArrayStates"));
    EXPECT_FALSE(At(1).activeSelf());
    // The deletion was never saved, so the last saved text comes back.
    Relaunch();
    EXPECT_EQ(Stored(), "1,1,1");
}

// --------------------------------------------------------- eatables and cage

TEST_F(PersistentStateTest, EachRevealShowsTheNextEatableAcrossLaunches) {
    auto& controller = GameObject::Create("EatPropsController").AddComponent<game::EatPropsController>();
    std::vector<PersistentEnableState*> props;
    for (int i = 0; i < 3; ++i) {
        props.push_back(&MakeHolder("Eatable" + std::to_string(i), 0));
        controller.eatableProps.emplace_back(&props.back()->gameObject());
    }
    Frames(1);
    // The stored index names the next prop to reveal. From 1, the first call shows prop 1 and
    // stores 2, the second shows prop 2 and stores 3.
    game::PreferenceManager::SetActiveEatableIndex(1);  // one revealed in an earlier launch

    controller.EnableEatableProps();
    EXPECT_EQ(controller.currentIndex, 1);
    EXPECT_FALSE(Shown(*props[0]));
    EXPECT_TRUE(Shown(*props[1]));
    controller.EnableEatableProps();
    EXPECT_TRUE(Shown(*props[2]));
    Relaunch();
    EXPECT_EQ(game::PreferenceManager::GetActiveEatableIndex(), 3);
    // Each prop also keeps its own key, so it stays revealed independently of the index.
    EXPECT_EQ(Prefs::GetInt("Eatable2", -1), 1);

    // Past the last prop nothing moves.
    controller.EnableEatableProps();
    EXPECT_EQ(game::PreferenceManager::GetActiveEatableIndex(), 3);
}

TEST_F(PersistentStateTest, CageOpensThenGoesThenItsDoorGoes) {
    auto& ui = GameObject::Create("MG_UIManager").AddComponent<game::MG_UIManager>();
    ui.taskText = &GameObject::Create("taskText").AddComponent<engine::Text>();
    ui.taskTextString = {"t0", "t1", "FIND THE BANANAS"};
    ui.elsaSideText = &GameObject::Create("elsaSideText").AddComponent<engine::Text>();
    ui.elsataskTextString = {"e0", "Thank you for freeing me!"};

    // Both holders are their own targets and start shown, because child is false and the default
    // is 1.
    auto& cage = MakeHolder("CageState", 1, false);
    auto& door = MakeHolder("CageDoorState", 1, false);
    auto& tween = door.gameObject().AddComponent<engine::Tween>();
    tween.AddRotate("OpenCage", {0, 0, 0}, {0, 110, 0}, 1.f);
    auto& opener = GameObject::Create("CageOpener").AddComponent<game::DoorState>();
    opener.doorAnim = &tween;
    opener.cage = &cage.gameObject();
    opener.mainCageDoor = &door.gameObject();
    Frames(1);

    opener.PlayDoorAnim();
    EXPECT_TRUE(tween.IsPlaying("OpenCage"));
    // Still there at 1.4 s and gone at 1.6 s, so the cage outlasts the one-second door tween by
    // about half a second.
    RunFor(1.4f);
    EXPECT_TRUE(cage.gameObject().activeSelf());
    RunFor(0.2f);
    EXPECT_FALSE(cage.gameObject().activeSelf());
    EXPECT_EQ(ui.taskText->text, "FIND THE BANANAS");
    EXPECT_EQ(ui.elsaSideText->text, "Thank you for freeing me!");
    Relaunch();
    EXPECT_EQ(Prefs::GetInt("CageState", -1), 0);
    // The door's key is not written until the door itself goes.
    EXPECT_FALSE(Prefs::HasKey("CageDoorState"));
    // 6.4 s after the start the door still stands and at 6.6 s it is gone, about five seconds
    // after the cage.
    RunFor(4.8f);
    EXPECT_TRUE(door.gameObject().activeSelf());
    RunFor(0.2f);
    EXPECT_FALSE(door.gameObject().activeSelf());
    Relaunch();
    EXPECT_EQ(Prefs::GetInt("CageDoorState", -1), 0);
}

}  // namespace
