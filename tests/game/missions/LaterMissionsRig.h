/*
 * Builds one scene that holds the boarding rig and, on top of it, everything two later mission
 * managers need, so that tests can start at any stage. LoadAll stores the stage and loads the
 * scene, whose callback runs BuildAll. That creates the objects, wires them into the managers'
 * fields and registers both managers with the flow. The pointers kept here refer to objects of the
 * scene loaded last and don't own them. The remaining helpers act for the player on the rig's
 * hands.
 */
#pragma once
// The boarding rig plus the turbulence and lost luggage missions: a failed
// panel, the turbulence manager on the rig's three compartments with three
// loose objects, a cart and its storage point and a countdown bar; the lost
// luggage manager with a passenger, three suitcases (index 1 the right one)
// and a timer bar.
#include <vector>

#include "BoardingRig.h"
#include "engine/ui/Image.h"
#include "game/missions/Mission4Cart.h"
#include "game/missions/Mission4Manager.h"
#include "game/missions/Mission5DeliveryTrigger.h"
#include "game/missions/Mission5Manager.h"
#include "game/missions/Mission5PassengerTrigger.h"

namespace testsupport {

struct LaterMissionsRig : BoardingRig {
    static constexpr int kSuitcases = 3;
    // Index into suitcases, which leaves 0 and 2 as the wrong ones.
    static constexpr int kRightSuitcase = 1;

    engine::GameObject* levelFailed = nullptr;
    game::Mission4Manager* m4 = nullptr;
    engine::GameObject* countdownBar = nullptr;
    engine::Image* countdownFill = nullptr;
    engine::Text* countdownText = nullptr;
    std::vector<game::PickableObject*> loose;
    game::PickableObject* cart = nullptr;
    // Sits on the same object as cart: one component is the pickable, the other the mission's
    // trigger.
    game::Mission4Cart* cartTrigger = nullptr;
    engine::Transform* storage = nullptr;

    game::Mission5Manager* m5 = nullptr;
    engine::GameObject* timerBar = nullptr;
    engine::Image* timerFill = nullptr;
    engine::Text* timerText = nullptr;
    engine::GameObject* passenger = nullptr;
    std::vector<game::PickableObject*> suitcases;
    game::Mission5PassengerTrigger* talk = nullptr;
    game::Mission5DeliveryTrigger* handOver = nullptr;
    game::PickableObject* otherThing = nullptr;  // pickable, but no suitcase

    // Assigns a fresh rig to itself before building, so a second load in one test starts with
    // empty lists and no pointers into the old scene. Otherwise suitcases would hold six entries,
    // the first three from the scene before.
    void BuildAll() {
        using engine::GameObject;
        *this = LaterMissionsRig{};
        // The base rig must exist first: gm, compartments, bags and flow are all used further
        // down.
        Build();
        levelFailed = &GameObject::Create("levelFailedUi");
        // Starts hidden, so finding it active later means that a mission has failed.
        levelFailed->SetActive(false);
        gm->levelFailedUi = levelFailed;

        m4 = &GameObject::Create("Mission4Manager").AddComponent<game::Mission4Manager>();
        // Bar sets the three pointers through references, so it has to run before they are handed
        // to the manager.
        Bar(countdownBar, countdownFill, countdownText, "turbulanceBar");
        m4->turbulanceBar = countdownBar;
        m4->timerFillImage = countdownFill;
        m4->timerText = countdownText;
        for (auto* c : compartments) m4->compartmentDoors.emplace_back(c);
        m4->naturalRotation = {0.f, 0.f, 100.f};
        for (auto* b : bags) m4->bagsMissionOne.emplace_back(&b->gameObject());
        for (int i = 0; i < 3; ++i) {
            // The objects stand in a row at z 10, 11 and 12, one unit apart.
            loose.push_back(&Pickable("looseObjects" + std::to_string(i), {0.f, 0.5f, 10.f + float(i)}));
            m4->looseObjects.emplace_back(loose.back());
        }
        auto& cartGo = GameObject::Create("foodCart");
        cartGo.transform().localPosition = {0.f, 0.f, -5.f};
        cartGo.AddComponent<engine::BoxCollider>().isTrigger = true;
        // The outline and marker start switched off, so one found on was switched on by the game.
        cartGo.AddComponent<engine::Outline>().SetEnabled(false);
        cartGo.AddComponent<engine::WaypointMarker>().SetEnabled(false);
        cartTrigger = &cartGo.AddComponent<game::Mission4Cart>();
        cart = &cartGo.AddComponent<game::PickableObject>();
        m4->foodCart = cart;
        auto& storageGo = GameObject::Create("cartStoragePoint");
        storageGo.transform().localPosition = {2.f, 0.f, -9.f};
        // The point differs from the cart in both place and turn, so a test can tell a stored cart
        // from an untouched one by either.
        storageGo.transform().SetLocalEulerAngles({0.f, 90.f, 0.f});
        storage = &storageGo.transform();
        m4->cartStoragePoint = storage;

        m5 = &GameObject::Create("Mission5Manager").AddComponent<game::Mission5Manager>();
        Bar(timerBar, timerFill, timerText, "timerBar");
        m5->timerBar = timerBar;
        m5->timerFillImage = timerFill;
        m5->timerText = timerText;
        passenger = &GameObject::Create("passenger");
        passenger->AddComponent<engine::Outline>().SetEnabled(false);
        passenger->AddComponent<engine::WaypointMarker>().SetEnabled(false);
        m5->passenger = passenger;
        for (int i = 0; i < kSuitcases; ++i) {
            suitcases.push_back(&Pickable("luggageObjects" + std::to_string(i), {-1.5f, 4.f, float(i)}));
            m5->luggageObjects.emplace_back(suitcases.back());
        }
        m5->correctLuggage = suitcases[kRightSuitcase];
        // The two triggers get no collider here. Tests call their OnTriggerEnter directly, so
        // where they stand doesn't matter.
        talk = &GameObject::Create("talk").AddComponent<game::Mission5PassengerTrigger>();
        handOver = &GameObject::Create("handOver").AddComponent<game::Mission5DeliveryTrigger>();
        // Left out of luggageObjects on purpose: it can be held but counts neither as the right
        // nor as a wrong suitcase.
        otherThing = &Pickable("otherThing", {3.f, 0.5f, 3.f});
        // Registration waits until the fields of both managers are filled.
        flow->Register(*m4);
        flow->Register(*m5);
    }

    // Runs no frame itself; the caller must let one pass before it checks what the managers do at
    // scene start.
    void LoadAll(engine::Runtime& rt, int stage) {
        engine::Prefs::SetInt("Mission", stage);
        rt.LoadSceneNow("GameScene", [this](engine::Scene&) { BuildAll(); });
    }

    // Presses close on a door as the player would, with the door under the crosshair.
    void PressClose(game::PickableObject& door) {
        // Sets the target by hand in place of aiming, as the button press carries no object of its
        // own.
        hands->targetedObject = &door;
        hands->OnCloseButtonPressed();
    }
    // Compares addresses, so empty hands or another suitcase give false.
    bool Holding(game::PickableObject& p) const { return hands->GetHeldObject() == &p; }
    // Does nothing with empty hands, so tests may call it between picks without checking first.
    void EmptyHands() {
        if (hands->isHolding) hands->Drop();
    }

private:
    // The body is kinematic, so the object stays where it is placed and doesn't fall while frames
    // run.
    static game::PickableObject& Pickable(const std::string& name, glm::vec3 at) {
        auto& go = engine::GameObject::Create(name);
        go.transform().localPosition = at;
        go.AddComponent<engine::BoxCollider>();
        go.AddComponent<engine::Rigidbody>().isKinematic = true;
        go.AddComponent<engine::Outline>().SetEnabled(false);
        auto& p = go.AddComponent<game::PickableObject>();
        return p;
    }
    // The fill and the text are children of the bar, so hiding the bar hides both. The bar is left
    // active here, so a test that finds it hidden after loading knows that the manager did it.
    static void Bar(engine::GameObject*& bar, engine::Image*& fill, engine::Text*& text, const std::string& name) {
        bar = &engine::GameObject::Create(name);
        fill = &engine::GameObject::Create("timerFillImage", &bar->transform()).AddComponent<engine::Image>();
        text = &engine::GameObject::Create("timerText", &bar->transform()).AddComponent<engine::Text>();
    }
};

}  // namespace testsupport
