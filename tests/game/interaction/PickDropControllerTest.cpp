/*
 * Picking, carrying, dropping, throwing, handing over and closing are driven through
 * PickDropController in a small scene built by the fixture. Props are placed at a distance in
 * front of the camera, and a frame lets the controller find its target and update buttons,
 * crosshair and outline. Pressing pick or close then acts on the recorded target, which is why
 * most tests run a frame first; TryPick takes its object directly. Later groups add a gameplay
 * manager, an ad controller or a door, because those change what the same press does.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/render/WaypointMarker.h"
#include "engine/sdk/AdSimulation.h"
#include "game/ads/AdController.h"
#include "support/AdsSupport.h"
#include "game/ads/MG_AdController.h"
#include "game/interaction/PickDropController.h"
#include "game/interaction/PlayerHandController.h"
#include "game/missions/GameplayManager.h"
#include "game/services/ZuAnalysisManager.h"
#include "game/state/AudioManager.h"
#include "game/state/MG_GameHandler.h"
#include "support/MissionFlowSupport.h"
#include "tests/game/interaction/InteractionFixture.h"

namespace {

using engine::GameObject;
using game::PickableObject;
using testsupport::InteractionFixture;

// Adds nothing to the fixture, but gives the tests a suite name of their own.
class PickDropTest : public InteractionFixture {};

// ------------------------------------------------------------------ targeting

struct TargetCase {
    const char* name;
    // Lambdas without captures convert to this plain function pointer, so a row can be an ordinary
    // value.
    void (*setup)(PickableObject&);
    bool pickShown;
    // Read from altButton, which serves as the close button.
    bool closeShown;
    bool green;
    bool outlined;
};

// WithParamInterface supplies GetParam, while scene and helpers come from the fixture.
class TargetingTable : public InteractionFixture, public ::testing::WithParamInterface<TargetCase> {};

// The drop button stays hidden in each row because nothing is held.
TEST_P(TargetingTable, ButtonsCrosshairAndOutlineFollowTheTable) {
    const TargetCase& c = GetParam();
    auto& prop = MakeProp("Crate", 2.f);
    c.setup(prop);
    prop.SetOutline(true);  // so that losing it shows
    Frames(2);
    EXPECT_EQ(Shown(pickBtn), c.pickShown);
    EXPECT_EQ(Shown(altButton), c.closeShown);
    EXPECT_FALSE(Shown(dropBtn));
    EXPECT_EQ(Green(), c.green);
    EXPECT_EQ(Outlined(prop), c.outlined);
}

// The last argument turns the row's name into part of the test name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    PickDrop, TargetingTable,
    ::testing::Values(TargetCase{"Pickable", [](PickableObject&) {}, true, false, true, true},
                      TargetCase{"CannotBePicked", [](PickableObject& p) { p.canBePicked = false; }, false,
                                 false, false, false},
                      TargetCase{"MissionVeto", [](PickableObject& p) { p.cantBePicked = true; }, false,
                                 false, false, false},
                      TargetCase{"BagThatCannotBePickedKeepsItsOutline",
                                 [](PickableObject& p) {
                                     // Differs from the CannotBePicked row by isMissionObject
                                     // alone, and that flag is what keeps the outline while the
                                     // crosshair and button stay off.
                                     p.canBePicked = false;
                                     p.isMissionObject = true;
                                 },
                                 false, false, false, true},
                      // Without a gameplay manager no ordinary door is a close target.
                      TargetCase{"DoorWithoutGameplayManager", [](PickableObject& p) { p.isClosable = true; },
                                 false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickDropTest, TargetIsFoundOnlyWithinTheRayDistance) {
    auto& prop = MakeProp("Crate", 2.f);
    // Distances of the box's near face from the eye.
    for (auto [face, found] : {std::pair{1.5f, true}, {2.9f, true}, {3.1f, false}, {4.f, false}}) {
        SCOPED_TRACE(face);
        // The box's near face lies 0.2 in front of its centre, so a face at 2.9 puts the centre at
        // 3.1. That prop is still found, which shows that the limit of about 3 is measured to the
        // surface.
        prop.transform().localPosition = kEye + glm::vec3(0.f, 0.f, -(face + 0.2f));
        Frames(1);
        EXPECT_EQ(Shown(pickBtn), found);
        EXPECT_EQ(controller->targetedObject == &prop, found);
    }
}

TEST_F(PickDropTest, LookingAwayClearsTargetAndRestoresRestingOutline) {
    struct Case {
        const char* name;
        int stage;
        bool bag;
    };
    for (const Case& c : {Case{"plain prop", 1, false}, Case{"boarding bag", 0, true}}) {
        SCOPED_TRACE(c.name);
        // Stage 0 is the boarding mission, in which a bag lights up as soon as it is enabled; the
        // plain prop runs at stage 1.
        engine::Prefs::SetInt("Mission", c.stage);
        // The previous row ended with the camera turned away.
        LookAhead();
        auto& prop = MakeProp(c.name, 2.f);
        // Enabled again as a bag: it registers and lights up as in the scene.
        prop.gameObject().SetActive(false);
        prop.isMissionObject = c.bag;
        prop.gameObject().SetActive(true);
        EXPECT_EQ(Outlined(prop), c.bag);
        Frames(1);
        EXPECT_TRUE(Outlined(prop));
        EXPECT_TRUE(Green());

        LookAway();
        Frames(1);
        EXPECT_FALSE(Shown(pickBtn));
        EXPECT_FALSE(Green());
        EXPECT_FALSE(controller->targetedObject);
        EXPECT_FALSE(controller->lastTargetedObject);
        // Off for the bag as well, although it was lit before it became the target.
        EXPECT_FALSE(Outlined(prop));
        // Removed so that it cannot stand in the ray of the next row's prop.
        engine::Destroy(prop.gameObject());
        Frames(1);
    }
}

TEST_F(PickDropTest, WhileHoldingOnlyTheDropButtonShows) {
    auto& held = MakeProp("Held", 2.f);
    Frames(1);
    controller->OnPickButtonPressed();
    ASSERT_TRUE(controller->isHolding);
    // Placed in the ray only after the pick, where it would become the target if the hands were
    // free.
    auto& other = MakeProp("Other", 2.f);
    Frames(2);
    EXPECT_FALSE(Shown(pickBtn));
    EXPECT_FALSE(Shown(altButton));
    EXPECT_TRUE(Shown(dropBtn));
    EXPECT_FALSE(Green());
    EXPECT_FALSE(Outlined(other));
    EXPECT_FALSE(controller->targetedObject);
    EXPECT_TRUE(held.isPicked);
}

// ----------------------------------------------------------------------- pick

TEST_F(PickDropTest, PickCarriesTheObjectAtItsHoldPoint) {
    auto& prop = MakeProp("Crate", 2.f);
    // Becomes the local scale in the hand, and differs from the usual scale so that the change
    // shows.
    prop.scaleValue = glm::vec3(0.5f);
    // A child with a trigger collider shows that the layer and collider changes reach below the
    // root.
    auto& child = GameObject::Create("Handle", &prop.transform());
    auto& sensor = child.AddComponent<engine::SphereCollider>();
    sensor.isTrigger = true;
    auto* solid = prop.GetComponent<engine::BoxCollider>();
    std::vector<std::string> events;
    // Both listeners write to one list, so the order is checked too: the controller's event comes
    // before the object's.
    controller->onPickObject.AddListener([&] { events.push_back("controller"); });
    prop.OnPicked.AddListener([&] { events.push_back("object"); });
    Frames(1);

    controller->OnPickButtonPressed();

    EXPECT_TRUE(controller->isHolding);
    EXPECT_TRUE(prop.isPicked);
    EXPECT_EQ(controller->GetHeldObject(), &prop);
    EXPECT_EQ(prop.transform().parent(), holdPoint);
    EXPECT_EQ(prop.transform().localPosition, glm::vec3(0.f));
    EXPECT_EQ(prop.transform().localScale, glm::vec3(0.5f));
    const int items = engine::LayerMask::NameToLayer("Items");
    EXPECT_EQ(prop.gameObject().layer, items);
    EXPECT_EQ(child.layer, items);
    EXPECT_TRUE(prop.GetComponent<engine::Rigidbody>()->isKinematic);
    // Outside the missions that keep them, a held object's colliders are off
    // and every one of them is a trigger until it is let go.
    EXPECT_FALSE(solid->enabled());
    EXPECT_FALSE(sensor.enabled());
    EXPECT_TRUE(solid->isTrigger);
    // The pair is also ignored outright, so the carried object does not push against bodyCollider.
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(*solid, *bodyCollider));
    EXPECT_EQ(events, (std::vector<std::string>{"controller", "object"}));
    EXPECT_FALSE(controller->targetedObject);
    EXPECT_FALSE(Outlined(prop));
    // Buttons are compared after a further frame, in which the controller sees that it is holding
    // something.
    Frames(1);
    EXPECT_TRUE(Shown(dropBtn));
    EXPECT_FALSE(Shown(pickBtn));
}

// A refusal has to come before anything is changed, so parent, rigidbody and event are checked as
// well as the return value.
TEST_F(PickDropTest, TryPickRefusesWhatCannotBeHeld) {
    struct Case {
        const char* name;
        void (*setup)(PickableObject&);
    };
    const Case cases[] = {
        {"already picked", [](PickableObject& p) { p.isPicked = true; }},
        {"a door", [](PickableObject& p) { p.isClosable = true; }},
        {"vetoed by a mission", [](PickableObject& p) { p.cantBePicked = true; }},
        {"cannot be picked", [](PickableObject& p) { p.canBePicked = false; }},
    };
    EXPECT_FALSE(controller->TryPick(nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& prop = MakeProp("Crate", 2.f);
        c.setup(prop);
        int picked = 0;
        prop.OnPicked.AddListener([&] { ++picked; });
        // No frame is needed first, because TryPick is given the object and does not depend on the
        // ray.
        EXPECT_FALSE(controller->TryPick(&prop));
        EXPECT_FALSE(controller->isHolding);
        EXPECT_EQ(prop.transform().parent(), nullptr);
        EXPECT_FALSE(prop.GetComponent<engine::Rigidbody>()->isKinematic);
        EXPECT_EQ(picked, 0);
        // The object goes with the next frame, so each row starts with a single crate.
        engine::Destroy(prop.gameObject());
        Frames(1);
    }
    // With something in hand nothing else is taken.
    auto& held = MakeProp("Held", 2.f);
    auto& other = MakeProp("Other", 20.f);
    ASSERT_TRUE(controller->TryPick(&held));
    EXPECT_FALSE(controller->TryPick(&other));
    EXPECT_EQ(controller->GetHeldObject(), &held);
    EXPECT_EQ(other.transform().parent(), nullptr);
}

TEST_F(PickDropTest, ObjectsOwnHoldPointWins) {
    auto& prop = MakeProp("Crate", 2.f);
    auto& own = GameObject::Create("CrateGrip", &camera->transform()).transform();
    // Takes precedence over the fixture's holdPoint, where an object without one of its own ends
    // up.
    prop.holdPoint = &own;
    Frames(1);
    controller->OnPickButtonPressed();
    EXPECT_EQ(prop.transform().parent(), &own);
}

// The same bag is picked at two mission stages. Only stage 0 leaves its collider on and lights the
// compartment and its marker; stage 1 behaves like an ordinary pick.
TEST_F(PickDropTest, BoardingBagKeepsCollidersAndPointsAtItsCompartment) {
    // The bag rows are the gameplay manager's, added when the flow registers it.
    auto& gm = GameObject::Create("GameplayManager").AddComponent<game::GameplayManager>();
    testsupport::AddMissionFlow(gm);
    struct Case {
        int stage;
        bool collidersOn;
        bool compartmentShown;
    };
    for (const Case& c : {Case{0, true, true}, Case{1, false, false}}) {
        SCOPED_TRACE(c.stage);
        engine::Prefs::SetInt("Mission", c.stage);
        // Out of reach at 10, so the bag is the target and the compartment lights up only through
        // respectiveCompartment.
        auto& compartment = MakeProp("Compartment", 10.f, false);
        compartment.isClosable = true;
        auto& marker = compartment.gameObject().AddComponent<engine::WaypointMarker>();
        // Switched off first, so that an enabled marker can only come from the pick.
        marker.SetEnabled(false);
        auto& bag = MakeProp("Bag", 2.f);
        bag.isMissionObject = true;
        bag.respectiveCompartment = &compartment;
        Frames(1);
        controller->OnPickButtonPressed();
        ASSERT_TRUE(controller->isHolding);
        EXPECT_EQ(bag.GetComponent<engine::BoxCollider>()->enabled(), c.collidersOn);
        EXPECT_EQ(Outlined(compartment), c.compartmentShown);
        EXPECT_EQ(marker.enabled(), c.compartmentShown);
        EXPECT_FALSE(Outlined(bag));
        engine::Destroy(bag.gameObject());
        engine::Destroy(compartment.gameObject());
        Frames(2);
    }
}

// The hand animation and the analytics event happen even though nothing ends up held, so neither
// can be taken as proof of a successful pick.
TEST_F(PickDropTest, PickWithoutRigidbodyIsRefusedAfterTheHandAndTheEvent) {
    auto& analytics = GameObject::Create("Analytics").AddComponent<game::ZuAnalysisManager>();
    GameObject::Create("MG_AdController").AddComponent<game::MG_AdController>();
    auto& handObj = GameObject::Create("Hand");
    handObj.AddComponent<engine::Animator>();
    auto& hand = handObj.AddComponent<game::PlayerHandController>();
    hand.pickController = engine::AnimatorController::Create("Pick");
    hand.pickController->AddState("Pick", engine::AnimationClip::Create("Pick", 0.4f));

    // The last argument leaves out the Rigidbody.
    MakeProp("Suitcase", 2.f, false);
    Frames(1);
    controller->OnPickButtonPressed();

    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "PickableObject 'Suitcase' has no Rigidbody."));
    EXPECT_FALSE(controller->isHolding);
    EXPECT_FALSE(controller->heldObject);
    EXPECT_TRUE(hand.pick);
    // The event carries the object's own name.
    EXPECT_EQ(analytics.requestedEvents, std::vector<std::string>{"Suitcase"});
}

TEST_F(PickDropTest, ObjectThatCannotBePickedRaisesInteractedAndGoesToTheReleasedLayer) {
    auto& prop = MakeProp("Lever", 2.f);
    prop.gameObject().layer = 0;
    int interacted = 0;
    prop.OnInteracted.AddListener([&] { ++interacted; });
    Frames(1);
    // Changed only after a first frame has targeted the lever, and the next frame still records it
    // as the target.
    prop.canBePicked = false;
    Frames(1);
    ASSERT_EQ(controller->targetedObject.get(), &prop);  // still recorded, though not pickable
    // Called directly, because the pick button is not shown for this object.
    controller->CallPickCode();
    EXPECT_EQ(interacted, 1);
    EXPECT_FALSE(controller->isHolding);
    // The layer change is delayed: nothing has moved yet right after the call, and 0.1 s later the
    // lever is on Pickable.
    EXPECT_EQ(prop.gameObject().layer, 0);
    RunFor(0.1f);
    EXPECT_EQ(prop.gameObject().layer, engine::LayerMask::NameToLayer("Pickable"));
}

// A wrong layer name costs only the layer change: the warning is logged, the prop stays on
// Pickable and the pick still succeeds.
TEST_F(PickDropTest, PickedLayerThatDoesNotExistIsReportedAndLeavesLayers) {
    auto& prop = MakeProp("Crate", 2.f);
    controller->pickedLayerName = "Luggage Rack";
    Frames(1);
    controller->OnPickButtonPressed();
    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "Layer 'Luggage Rack' does not exist."));
    EXPECT_EQ(prop.gameObject().layer, engine::LayerMask::NameToLayer("Pickable"));
    EXPECT_TRUE(controller->isHolding);
}

// Pick and drop each play their own effect through the shell: with only that
// effect's clip loaded, exactly one sound starts.
TEST_F(PickDropTest, PickAndDropPlayTheirShellEffects) {
    auto& audioGo = GameObject::Create("AudioManager");
    // Kept inactive until sfxSource is set, so that the manager finds its source when it wakes.
    audioGo.SetActive(false);
    auto& sfx = GameObject::Create("sfx", &audioGo.transform()).AddComponent<engine::AudioSource>();
    // Otherwise the source could start a voice of its own and spoil the count.
    sfx.playOnAwake = false;
    auto& audio = audioGo.AddComponent<game::AudioManager>();
    audio.sfxSource = &sfx;
    audioGo.SetActive(true);
    GameObject::Create("MG_GameHandler").AddComponent<game::MG_GameHandler>();
    auto& prop = MakeProp("Crate", 2.f);
    Frames(1);

    struct Case {
        const char* name;
        int effect;
        bool pick;  // else drop
    };
    const Case cases[] = {{"pick", 6, true}, {"drop", 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Eight empty slots make indices 6 and 7 valid. Any other effect would find a null clip,
        // so a sound proves that the right index was asked for.
        audio.soundEffectClips.assign(8, nullptr);
        audio.soundEffectClips[size_t(c.effect)] = engine::SoundBank::Get("click");
        // The click of the step before must be gone, or it would be counted again.
        sfx.Stop();
        Frames(1);
        ASSERT_EQ(sfx.voiceCount(), 0);
        if (c.pick)
            controller->OnPickButtonPressed();
        else
            controller->Drop();
        EXPECT_EQ(sfx.voiceCount(), 1);
    }
    EXPECT_FALSE(prop.isPicked);
}

// ---------------------------------------------------------------- drop, throw

TEST_F(PickDropTest, DropRestoresTheObject) {
    auto& prop = MakeProp("Crate", 2.f);
    prop.transform().localScale = glm::vec3(2.f);
    // The scale that the drop puts back; it is set by hand to match the transform.
    prop.originalScaleValue = glm::vec3(2.f);
    auto& sensor = GameObject::Create("Sensor", &prop.transform()).AddComponent<engine::SphereCollider>();
    // One collider starts as a trigger and the other does not, so the drop must restore each one's
    // own flag instead of clearing both.
    sensor.isTrigger = true;
    auto* solid = prop.GetComponent<engine::BoxCollider>();
    std::vector<std::string> events;
    controller->onDropObject.AddListener([&] { events.push_back("controller"); });
    prop.OnDropped.AddListener([&] { events.push_back("object"); });
    Frames(1);
    controller->OnPickButtonPressed();
    Frames(1);

    controller->Drop();

    EXPECT_FALSE(controller->isHolding);
    EXPECT_FALSE(controller->heldObject);
    EXPECT_FALSE(prop.isPicked);
    EXPECT_EQ(prop.transform().parent(), nullptr);
    EXPECT_EQ(prop.transform().localScale, glm::vec3(2.f));
    EXPECT_EQ(prop.gameObject().layer, engine::LayerMask::NameToLayer("Pickable"));
    EXPECT_TRUE(solid->enabled());
    EXPECT_FALSE(solid->isTrigger);
    EXPECT_TRUE(sensor.isTrigger);
    EXPECT_FALSE(engine::Physics::GetIgnoreCollision(*solid, *bodyCollider));
    EXPECT_FALSE(prop.GetComponent<engine::Rigidbody>()->isKinematic);
    // The remembered flags are emptied, so the next pick does not start with entries of this
    // object.
    EXPECT_TRUE(controller->heldColliderTriggerStates.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"controller", "object"}));
    // Hidden by Drop itself, as no frame has run since.
    EXPECT_FALSE(Shown(dropBtn));
}

// With force 5 and a limit of 10 the ball stops after 5; with force 8 and a limit of 3 it stops
// after 3.
TEST_F(PickDropTest, ThrowStopsAtTheSmallerOfForceAndMaximumDistance) {
    struct Case {
        float force;
        float maxDistance;
        float stopsAt;
    };
    for (const Case& c : {Case{5.f, 10.f, 5.f}, Case{8.f, 3.f, 3.f}}) {
        SCOPED_TRACE(c.force);
        controller->throwForce = c.force;
        controller->maxThrowDistance = c.maxDistance;
        auto& prop = MakeProp("Ball", 1.f);
        Frames(1);
        controller->OnPickButtonPressed();
        ASSERT_TRUE(controller->isHolding);
        // Lets the ball settle at the hold point, so the distance is measured from where it is
        // released.
        Frames(1);
        const glm::vec3 released = prop.transform().position();
        controller->Drop();
        RunFor(2.5f);
        // The tolerance grows with the speed: 0.2 for a force of 5 and 0.32 for a force of 8.
        const glm::vec3 at = prop.transform().position();
        // Along the camera's forward, to within a physics step or two of travel.
        EXPECT_NEAR(glm::distance(at, released), c.stopsAt, c.force * 0.04f);
        // Forward is the negative z direction here, so the ball must end at a smaller z.
        EXPECT_LT(at.z, released.z);
        auto* rb = prop.GetComponent<engine::Rigidbody>();
        // At rest, so the distance above is final and not a snapshot in flight.
        EXPECT_NEAR(glm::length(rb->velocity()), 0.f, 1e-3f);
        engine::Destroy(prop.gameObject());
        Frames(1);
    }
}

// -------------------------------------------------------------- mission hand-over

TEST_F(PickDropTest, CompleteMissionDeliveryActsOnlyOnTheHeldObject) {
    auto& prop = MakeProp("Tray", 2.f);
    // Unlike the default scale, so the delivery has to apply it to pass.
    prop.originalScaleValue = glm::vec3(1.5f);
    auto& stranger = MakeProp("Cup", 20.f);
    auto& point = GameObject::Create("DeliveryPoint").transform();
    point.localPosition = {4.f, 1.f, 4.f};
    int dropped = 0;
    controller->onDropObject.AddListener([&] { ++dropped; });
    Frames(1);
    controller->OnPickButtonPressed();
    ASSERT_TRUE(controller->isHolding);

    // Three calls that must do nothing: an object that is not held, a missing delivery point, and
    // a missing object.
    controller->CompleteMissionDelivery(&stranger, &point);
    controller->CompleteMissionDelivery(&prop, nullptr);
    controller->CompleteMissionDelivery(nullptr, &point);
    EXPECT_TRUE(controller->isHolding);
    EXPECT_EQ(prop.transform().parent(), holdPoint);
    EXPECT_EQ(stranger.transform().parent(), nullptr);
    EXPECT_EQ(dropped, 0);

    // Unlike a drop, the object is parented to the point at its origin instead of being released
    // into the scene, but the drop event is still raised once.
    controller->CompleteMissionDelivery(&prop, &point);
    EXPECT_FALSE(controller->isHolding);
    EXPECT_FALSE(prop.isPicked);
    EXPECT_EQ(prop.transform().parent(), &point);
    EXPECT_EQ(prop.transform().localPosition, glm::vec3(0.f));
    EXPECT_EQ(prop.transform().localScale, glm::vec3(1.5f));
    EXPECT_EQ(prop.gameObject().layer, engine::LayerMask::NameToLayer("Pickable"));
    EXPECT_FALSE(prop.GetComponent<engine::BoxCollider>()->isTrigger);
    EXPECT_EQ(dropped, 1);
}

TEST_F(PickDropTest, ClearAfterMissionDropLeavesTheObjectWhereTheMissionPutIt) {
    controller->ClearHeldObjectAfterMissionDrop();  // nothing held: nothing happens
    auto& prop = MakeProp("Bag", 2.f);
    auto& shelf = GameObject::Create("Shelf").transform();
    Frames(1);
    controller->OnPickButtonPressed();
    // The mission moves the object before it tells the controller, so clearing must forget the
    // object without touching its parent or position.
    prop.transform().SetParent(&shelf, false);
    prop.transform().localPosition = {0.f, 0.5f, 0.f};

    controller->ClearHeldObjectAfterMissionDrop();

    EXPECT_FALSE(controller->isHolding);
    EXPECT_FALSE(controller->GetHeldObject());
    EXPECT_EQ(prop.transform().parent(), &shelf);
    EXPECT_EQ(prop.transform().localPosition, glm::vec3(0.f, 0.5f, 0.f));
    // Still kinematic, where Drop would hand it back to physics and let it fall off the shelf.
    EXPECT_TRUE(prop.GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_EQ(prop.gameObject().layer, engine::LayerMask::NameToLayer("Pickable"));
    EXPECT_FALSE(prop.GetComponent<engine::BoxCollider>()->isTrigger);
    EXPECT_FALSE(Shown(dropBtn));
}

TEST_F(PickDropTest, HeldObjectDestroyedElsewhereFreesTheHands) {
    auto& prop = MakeProp("Snack", 2.f);
    Frames(1);
    controller->OnPickButtonPressed();
    engine::Destroy(prop.gameObject());
    // A destroyed object is still there in its own frame, so a second one is run for the
    // controller to notice the loss.
    Frames(2);
    EXPECT_FALSE(controller->isHolding);
    EXPECT_FALSE(Shown(dropBtn));
}

// ----------------------------------------------------------------- rewarded pick

TEST_F(PickDropTest, RewardedPickFillsTheBarThenAsksForTheAd) {
    testsupport::ScopedAdSettings ads;
    controller->fillImage = fill;
    auto& prop = MakeProp("GoldenBanana", 2.f);
    prop.pickOnWatchVideo = true;
    Frames(1);
    EXPECT_EQ(fill->fillAmount(), 0.f);
    testsupport::StartAdController();  // until a rewarded ad is loaded

    controller->OnPickButtonPressed();
    RunFor(0.5f);
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.05f);

    // A second press starts the fill over.
    controller->OnPickButtonPressed();
    EXPECT_LT(fill->fillAmount(), 0.05f);
    // 1.3 s have passed since the first press but only 0.8 s since the second. No ad yet means
    // that the first fill was dropped.
    RunFor(0.8f);
    EXPECT_EQ(testsupport::ShowingAd(), "none");
    EXPECT_FALSE(controller->isHolding);

    // Now 1.2 s after the second press, past the end of the fill.
    RunFor(0.4f);
    ASSERT_EQ(testsupport::ShowingAd(), "REWARDED");
    EXPECT_EQ(engine::sdk::AdSimulation::Get().fullScreen()->placement, "Item_Pick_Env");
    EXPECT_EQ(fill->fillAmount(), 0.f);
    EXPECT_FALSE(controller->isHolding) << "the pick waits for the reward";
    RunFor(2.2f);
    // Closing with the reward granted picks the object within the call, without another frame.
    testsupport::CloseFullScreenAd(true);
    EXPECT_TRUE(controller->isHolding);
}

TEST_F(PickDropTest, RewardedPickWithoutFillImageAsksAtOnceAndASkippedAdPicksNothing) {
    testsupport::ScopedAdSettings ads;
    testsupport::StartAdController();
    auto& prop = MakeProp("GoldenBanana", 2.f);
    prop.pickOnWatchVideo = true;
    Frames(1);
    // With no fillImage there is nothing to wait for, so the ad shows within two frames.
    controller->OnPickButtonPressed();
    Frames(2);
    ASSERT_EQ(testsupport::ShowingAd(), "REWARDED");
    // Closed without the reward, so the hands stay empty.
    testsupport::CloseFullScreenAd(false);
    EXPECT_FALSE(controller->isHolding);
}

// ------------------------------------------------------------------ doors

// The boarding mission's compartment, made closable the way the mission does
// it: the only bag placed at its drop point.
class DoorTest : public InteractionFixture {
protected:
    // The order matters: the mission stage is set before the manager exists, and the door and bag
    // are wired before the flow is added and a frame runs. Placing the bag then completes the set,
    // which is what makes the door closable.
    DoorTest() {
        engine::Prefs::SetInt("Mission", 0);
        gm = &GameObject::Create("GameplayManager").AddComponent<game::GameplayManager>();
        door = &MakeProp("compartmentDoors0", 2.f, false);
        // A quarter turn from the open pose, so DoorAngle runs from 0 to 90.
        door->closedRotation = {90.f, 0.f, 0.f};
        // Far beyond the ray, so the door is the only target ahead.
        bag = &MakeProp("missionObjects0", 30.f);
        bag->isMissionObject = true;
        bag->respectiveCompartment = door;
        gm->compartmentDoors = {door};
        gm->missionObjects = {bag};
        testsupport::AddMissionFlow(*gm);
        Frames(1);
        bag->CompleteMissionDrop(&GameObject::Create("dropPoint").transform());
    }

    // The total turn away from the identity rotation, whatever its axis.
    float DoorAngle() const { return glm::degrees(glm::angle(door->transform().localRotation)); }

    game::GameplayManager* gm = nullptr;
    PickableObject* door = nullptr;
    PickableObject* bag = nullptr;
};

TEST_F(DoorTest, CompartmentIsACloseTargetOnceTheBagsArePlaced) {
    ASSERT_TRUE(gm->AllBagsDropped());
    Frames(1);
    EXPECT_TRUE(Shown(altButton));
    EXPECT_FALSE(Shown(pickBtn));
    EXPECT_TRUE(Green());
    EXPECT_TRUE(Outlined(*door));
}

TEST_F(DoorTest, ClosingTakesTheDurationWithASmoothStep) {
    struct Case {
        float duration;
        float frame;
        int halfwayFrames;  // frames after the press where the smooth step is at one half
        int openFrames;     // still moving
        int closedFrames;   // closed and reported
    };
    // A zero duration still takes 0.01 s: five frames of 2 ms.
    for (const Case& c : {Case{0.f, 0.002f, -1, 1, 6}, Case{0.5f, 1.f / 60.f, 14, 20, 33}}) {
        SCOPED_TRACE(c.duration);
        // Undoes the closing of the row before, so the door can close again.
        door->isClosed = false;
        door->isClosable = true;
        door->transform().localRotation = glm::quat(1, 0, 0, 0);
        door->closeDuration = c.duration;
        dt = c.frame;
        Frames(1);  // the press sees this frame's time step
        // Set directly, so the row does not depend on the ray finding the door.
        controller->targetedObject = door;
        controller->OnCloseButtonPressed();
        EXPECT_FALSE(controller->targetedObject);
        int done = 0;
        if (c.halfwayFrames > 0) {
            // The press already counts one step, so 14 more frames make 15 of 30, or t = 0.5. The
            // smooth step 3t² - 2t³ is then 0.5, which gives 45 degrees. One frame more or less
            // would be off by about 4.5, beyond the tolerance.
            Frames(c.halfwayFrames);
            done = c.halfwayFrames;
            EXPECT_NEAR(DoorAngle(), 45.f, 2.f);
        }
        // Frame counts run from the press, so those already spent are subtracted: 20 - 14 leaves
        // 6.
        Frames(c.openFrames - done);
        EXPECT_FALSE(door->isClosed);
        EXPECT_LT(DoorAngle(), 89.f);
        Frames(c.closedFrames - c.openFrames);
        EXPECT_TRUE(door->isClosed);
        EXPECT_NEAR(DoorAngle(), 90.f, 1e-3f);
        EXPECT_FALSE(Outlined(*door));
    }
    // One per row, so each closing is reported exactly once.
    EXPECT_EQ(gm->closedCompartmentsCount, 2);
}

TEST_F(DoorTest, ClosedDoorIsNeitherTargetedNorClosedAgain) {
    controller->targetedObject = door;
    controller->OnCloseButtonPressed();
    RunFor(0.6f);
    ASSERT_TRUE(door->isClosed);
    ASSERT_EQ(gm->closedCompartmentsCount, 1);

    // Turned back to open while isClosed stays true, so a second closing would show as a changed
    // angle.
    door->transform().localRotation = glm::quat(1, 0, 0, 0);
    Frames(1);
    EXPECT_FALSE(Shown(altButton));
    // Forced, because a closed door is no longer offered as a target; the press has to refuse it
    // by itself.
    controller->targetedObject = door;
    controller->OnCloseButtonPressed();
    RunFor(0.6f);
    EXPECT_NEAR(DoorAngle(), 0.f, 1e-3f);
    EXPECT_EQ(gm->closedCompartmentsCount, 1);
}

// ------------------------------------------------------------------ lifecycle

TEST_F(PickDropTest, SecondControllerRemovesItselfAndInstanceGoesWithTheFirst) {
    auto& second = GameObject::Create("Second");
    second.AddComponent<game::PickDropController>();
    Frames(1);
    EXPECT_EQ(game::PickDropController::Instance.get(), controller);
    EXPECT_EQ(engine::Runtime::Current().FindByPath("Second"), nullptr);

    engine::Destroy(controller->gameObject());
    Frames(1);
    EXPECT_FALSE(game::PickDropController::Instance);
    // The controller's listener goes with it, so a press on the surviving button cannot call into
    // a destroyed controller.
    EXPECT_EQ(pickBtn->onClick.listenerCount(), 0u);
}

}  // namespace
