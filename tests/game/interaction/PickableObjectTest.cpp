/*
 * Checks how a pickable object enters and leaves the shared PickableObject::MissionObjects set,
 * how its outline follows, and how a mission drop finishes. The tests first write the stage into
 * the "Mission" preference, then switch the object on or off or call its methods, because both the
 * flag and the stage decide the outcome. The set and the preference outlive a single case, so
 * looped cases destroy their object and run a frame before building the next. The last test lets
 * physics run to check which layers pass through a restricting shelf.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/interaction/PickableObject.h"
#include "game/interaction/PlayRestriction.h"
#include "game/missions/GameplayManager.h"
#include "support/MissionFlowSupport.h"
#include "tests/game/interaction/InteractionFixture.h"

namespace {

using engine::GameObject;
using game::PickableObject;
using testsupport::InteractionFixture;

class PickableObjectTest : public InteractionFixture {
protected:
    static bool Registered(PickableObject& p) {
        const auto& set = PickableObject::MissionObjects;
        return std::find(set.begin(), set.end(), &p) != set.end();
    }

    // Enabled again with the flag set, as a bag placed in the scene is.
    PickableObject& MakeBag(const std::string& name) {
        // The flag goes in while the object is inactive, so the activation that follows is the one
        // that finds it set. Whether the bag then registers still depends on the stored stage, so
        // a caller sets "Mission" before calling this.
        auto& bag = MakeProp(name, 20.f);
        bag.gameObject().SetActive(false);
        bag.isMissionObject = true;
        bag.gameObject().SetActive(true);
        return bag;
    }
};

TEST_F(PickableObjectTest, BagsRegisterAndLightUpOnlyDuringBoarding) {
    struct Case {
        int stage;
        bool bag;
        bool registered;
    };
    // Only the flag together with stage 0 registers. The rows for 1 and -1 keep the flag and
    // differ only in stage, which shows that the stage has to equal zero and not merely be low or
    // unset.
    for (const Case& c :
         {Case{0, true, true}, Case{0, false, false}, Case{1, true, false}, Case{-1, true, false}}) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << (c.bag ? " bag" : " prop"));
        engine::Prefs::SetInt("Mission", c.stage);
        auto& p = MakeProp("Thing", 20.f);
        p.gameObject().SetActive(false);
        p.isMissionObject = c.bag;
        p.gameObject().SetActive(true);
        EXPECT_EQ(Registered(p), c.registered);
        EXPECT_EQ(Outlined(p), c.registered);
        // Going inactive must leave the object out of the set in all four cases, including the
        // three where it never joined.
        p.gameObject().SetActive(false);
        EXPECT_FALSE(Registered(p));
        engine::Destroy(p.gameObject());
        Frames(1);
    }
}

TEST_F(PickableObjectTest, SetMissionObjectJoinsOrLeavesWithItsOutline) {
    // Stage 3 fails the activation rule tested above, so membership here can come only from the
    // explicit call.
    engine::Prefs::SetInt("Mission", 3);  // whatever the stage
    auto& p = MakeProp("Thing", 20.f);
    p.SetMissionObject(true);
    EXPECT_TRUE(p.isMissionObject);
    EXPECT_TRUE(Registered(p));
    EXPECT_TRUE(Outlined(p));
    p.SetMissionObject(true);  // once in the set, however often
    // Counting matters here: Registered stops at the first match and would still pass if the
    // second call had added a duplicate.
    EXPECT_EQ(std::count(PickableObject::MissionObjects.begin(), PickableObject::MissionObjects.end(), &p),
              1);
    p.SetMissionObject(false);
    EXPECT_FALSE(p.isMissionObject);
    EXPECT_FALSE(Registered(p));
    EXPECT_FALSE(Outlined(p));
}

TEST_F(PickableObjectTest, MissionCollidersSwitchOnlyForBagsOrDuringBoarding) {
    struct Case {
        int stage;
        bool bag;
        bool switches;
    };
    // The switch works when the stage is 0 or the object carries the flag. In the last row neither
    // holds, so the call is ignored and the colliders stay enabled even after being asked to turn
    // off.
    for (const Case& c : {Case{0, false, true}, Case{2, true, true}, Case{2, false, false}}) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << (c.bag ? " bag" : " prop"));
        engine::Prefs::SetInt("Mission", c.stage);
        auto& p = MakeProp("Thing", 20.f);
        p.isMissionObject = c.bag;
        auto* solid = p.GetComponent<engine::BoxCollider>();
        auto& hidden = GameObject::Create("Strap", &p.transform());
        auto& strap = hidden.AddComponent<engine::BoxCollider>();
        // The child is hidden only after its collider is in place, so the search has to reach into
        // inactive children to find it.
        hidden.SetActive(false);
        auto& sensor = GameObject::Create("Sensor", &p.transform()).AddComponent<engine::SphereCollider>();
        sensor.isTrigger = true;

        p.SetMissionObjectColliders(false);
        EXPECT_EQ(solid->enabled(), !c.switches);
        EXPECT_EQ(strap.enabled(), !c.switches);  // inactive children too
        EXPECT_TRUE(sensor.enabled());            // triggers are left alone
        p.SetMissionObjectColliders(true);
        EXPECT_TRUE(solid->enabled());
        EXPECT_TRUE(strap.enabled());
        engine::Destroy(p.gameObject());
        Frames(1);
    }
}

TEST_F(PickableObjectTest, CompleteMissionDropSeatsTheBagAndTellsTheGameplayManager) {
    // Stage 0 has to be stored before MakeBag runs, otherwise activating the bags would not
    // register them and the later checks on the set would mean nothing.
    engine::Prefs::SetInt("Mission", 0);
    auto& gm = GameObject::Create("GameplayManager").AddComponent<game::GameplayManager>();
    auto& compartment = MakeProp("compartmentDoors0", 30.f, false);
    compartment.isClosable = true;
    auto& bag = MakeBag("missionObjects0");
    bag.respectiveCompartment = &compartment;
    // With two bags listed and one dropped, the count must reach 1, and this bag must remain in
    // the set: a drop removes only the bag it seats.
    auto& other = MakeBag("missionObjects1");  // still to be placed
    gm.missionObjects = {&bag, &other};
    gm.compartmentDoors = {&compartment};
    testsupport::AddMissionFlow(gm);
    Frames(1);
    // From here each piece of state is put at odds with what the drop should leave: outline on,
    // scale 2, picked, moving and collider off. The checks below therefore cannot pass on
    // defaults.
    compartment.SetOutline(true);
    bag.transform().localScale = glm::vec3(2.f);
    bag.originalScaleValue = glm::vec3(2.f);
    bag.isPicked = true;
    auto* rb = bag.GetComponent<engine::Rigidbody>();
    rb->SetVelocity({0.f, 0.f, -3.f});
    auto* solid = bag.GetComponent<engine::BoxCollider>();
    solid->SetEnabled(false);
    auto& point = GameObject::Create("dropPoint").transform();
    point.localPosition = {2.f, 1.f, -4.f};
    // The point is both moved and turned, so a zero local position and identity local rotation
    // prove that the bag took on the point's frame and did not just keep its own world pose.
    point.SetLocalEulerAngles({0.f, 90.f, 0.f});

    // A null point must change nothing: no parent, flag kept, count still 0. It comes first so
    // that the same bag is still undropped for the real call.
    bag.CompleteMissionDrop(nullptr);
    EXPECT_EQ(bag.transform().parent(), nullptr);
    EXPECT_TRUE(bag.isMissionObject);
    EXPECT_EQ(gm.droppedObjectsCount, 0);

    bag.CompleteMissionDrop(&point);
    EXPECT_EQ(bag.transform().parent(), &point);
    EXPECT_EQ(bag.transform().localPosition, glm::vec3(0.f));
    EXPECT_EQ(bag.transform().localRotation, glm::quat(1.f, 0.f, 0.f, 0.f));
    // Seated at the point's own size, not the size it had before.
    EXPECT_EQ(bag.transform().localScale, glm::vec3(1.f));
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_EQ(rb->velocity(), glm::vec3(0.f));
    EXPECT_FALSE(bag.isPicked);
    EXPECT_TRUE(solid->enabled());
    EXPECT_FALSE(bag.isMissionObject);
    EXPECT_FALSE(Registered(bag));
    EXPECT_FALSE(Outlined(bag));
    EXPECT_FALSE(Outlined(compartment));
    EXPECT_EQ(gm.droppedObjectsCount, 1);
    EXPECT_TRUE(Registered(other));
}

// A shelf that lets picked things through: on first contact a box on the
// "Pickable" or "Items" layer stops colliding with it and falls on through;
// anything else rests on it.
TEST_F(PickableObjectTest, PlayRestrictionLetsPickableLayersFallThrough) {
    auto& shelf = GameObject::Create("Shelf");
    shelf.transform().localPosition = {10.f, 1.f, 10.f};
    shelf.AddComponent<engine::BoxCollider>().size = {2.f, 0.1f, 2.f};
    shelf.AddComponent<game::PlayRestriction>();
    auto* shelfCollider = shelf.GetComponent<engine::BoxCollider>();
    for (const char* layer : {"Pickable", "Items", "Default"}) {
        SCOPED_TRACE(layer);
        auto& box = GameObject::Create("Box");
        box.layer = engine::LayerMask::NameToLayer(layer);
        box.transform().localPosition = {10.f, 1.5f, 10.f};
        auto& boxCollider = box.AddComponent<engine::BoxCollider>();
        boxCollider.size = glm::vec3(0.3f);
        box.AddComponent<engine::Rigidbody>();
        RunFor(1.5f);
        const bool passes = std::string(layer) != "Default";
        EXPECT_EQ(engine::Physics::GetIgnoreCollision(boxCollider, *shelfCollider), passes);
        // The shelf is centred at 1 and 0.1 thick, so its top is at 1.05. A resting box of side
        // 0.3 has its centre 0.15 higher, at 1.2, while one that passes must end below 0.5.
        if (passes)
            EXPECT_LT(box.transform().position().y, 0.5f);
        else
            EXPECT_NEAR(box.transform().position().y, 1.2f, 0.05f);
        engine::Destroy(box);
        Frames(1);
    }
}

}  // namespace
