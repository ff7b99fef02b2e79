/*
 * Builds a boarding scene in code and plays the player's part in it. Load saves or deletes the
 * stage, then has the runtime build the scene through Build, which creates the objects, wires them
 * to the manager and keeps pointers to them for the tests. After a frame has run Start, the
 * helpers move the mission on by calling its entry points directly: a trigger handler, a button
 * click, a door marked as closed. No physics contact or input is needed, so a test decides exactly
 * when each step happens.
 */
#pragma once
// A small boarding-mission scene: the gameplay manager with its message bar
// and ticks, an objective bar of three entries, three bags with their
// compartments and drop points sharing one place button, the cabin door,
// and a player body holding the pick/drop controller.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Outline.h"
#include "engine/render/WaypointMarker.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/interaction/PickDropController.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/GameplayManager.h"
#include "game/missions/MissionDropPoint.h"
#include "game/missions/ObjectiveBarController.h"
#include "support/MissionFlowSupport.h"

namespace testsupport {

// The pointers are borrowed from the scene and are valid until the next one is loaded. Build first
// assigns a fresh rig to itself, so a second build does not append to old lists. Bags,
// compartments and drop points share an index: bag 1 belongs to compartment 1 and drop point 1.
struct BoardingRig {
    // Also the number of compartments and drop points. Tests expect texts such as 3/3, so they
    // depend on this value.
    static constexpr int kBags = 3;

    engine::GameObject* managerObject = nullptr;
    game::GameplayManager* gm = nullptr;
    game::ObjectiveBarController* bar = nullptr;
    engine::GameObject* msgBar = nullptr;
    engine::Text* msgText = nullptr;
    engine::GameObject* levelComplete = nullptr;
    engine::GameObject* stairs = nullptr;
    std::vector<engine::GameObject*> tickUi;
    std::vector<engine::Text*> objectiveTexts;
    std::vector<game::PickableObject*> bags;
    std::vector<game::PickableObject*> compartments;
    std::vector<game::MissionDropPoint*> dropPoints;
    game::PickableObject* door = nullptr;
    engine::Button* placeButton = nullptr;
    engine::GameObject* player = nullptr;
    engine::BoxCollider* playerCollider = nullptr;
    game::PickDropController* hands = nullptr;
    game::MissionFlow* flow = nullptr;

    // Builds everything inside a scene builder (Awake runs after the fields
    // are set, as in the game); the caller steps a frame to run Start.
    void Build() {
        using engine::GameObject;
        *this = BoardingRig{};
        managerObject = &GameObject::Create("GameplayManager");
        gm = &managerObject->AddComponent<game::GameplayManager>();
        // Each entry starts with the saved stage it belongs to, followed by its objective texts.
        // Stage 1 has a single text, and stages such as 3 and 4 have no entry.
        gm->GameplayObjectivesArray = {
            {-1, {"Pick up the scanner", "Check the passengers", "Board"}, {}, {}},
            {0, {"Stow the bags", "Close the compartments", "Close the door"}, "Boarded.", {}},
            {1, {"Serve"}, {}, {}},
        };
        gm->targetRotationCompartments = {0.f, 0.f, 0.f};
        // The open angle of a compartment, matching the 100 degrees around z that the loop below
        // builds them with; the line before holds the closed one. The next two lines do the same
        // for the cabin door, open at -150 around y and closed at 0.
        gm->targetNaturalRotationCompartments = {0.f, 0.f, 100.f};
        gm->naturalRotation = {0.f, -150.f, 0.f};
        gm->targetRotation = {0.f, 0.f, 0.f};

        auto& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<engine::Canvas>();
        msgBar = &GameObject::Create("msgBarUi", &canvas.transform());
        msgText = &GameObject::Create("msgBarText", &msgBar->transform()).AddComponent<engine::Text>();
        // The bar and the level-complete panel start hidden, so a test that finds one active knows
        // the game showed it.
        msgBar->SetActive(false);
        gm->msgBarUi = msgBar;
        gm->msgBarText = msgText;
        levelComplete = &GameObject::Create("levelCompleteUi", &canvas.transform());
        levelComplete->SetActive(false);
        gm->levelCompleteUi = levelComplete;
        auto& barUi = GameObject::Create("objectiveBarUi", &canvas.transform());
        gm->objectiveBarUi = &barUi;
        bar = &GameObject::Create("ObjectiveBar").AddComponent<game::ObjectiveBarController>();
        for (int i = 0; i < 3; ++i) {
            auto& entry = GameObject::Create("objectives" + std::to_string(i), &barUi.transform());
            // Stacks the entries downwards at 0, -80 and -160, so the objective bar has distinct
            // positions to work with.
            entry.AddComponent<engine::RectTransform>().anchoredPosition = {0.f, -80.f * float(i)};
            auto& text = GameObject::Create("objectiveBarText" + std::to_string(i), &entry.transform())
                             .AddComponent<engine::Text>();
            auto& tick = GameObject::Create("objectiveBarTickUi" + std::to_string(i), &entry.transform());
            GameObject::Create("Tick", &tick.transform());
            // The rig, the manager and the objective bar receive the entries in the same order, so
            // index i means the same objective in all three.
            tickUi.push_back(&tick);
            objectiveTexts.push_back(&text);
            gm->objectiveBarTickUi.emplace_back(&tick);
            gm->objectiveBarText.emplace_back(&text);
            bar->objectives.emplace_back(&entry);
        }
        stairs = &GameObject::Create("plainStairs");
        gm->plainStairs = stairs;

        // One button serves all the drop points; each gets this same pointer in the loop below.
        auto& placeGo = GameObject::Create("placeButton", &canvas.transform());
        placeButton = &placeGo.AddComponent<engine::Button>();

        auto& doorGo = GameObject::Create("mainDoor");
        doorGo.transform().SetLocalEulerAngles({0.f, -150.f, 0.f});
        door = &MakeDoor(doorGo);
        gm->mainDoor = door;

        for (int i = 0; i < kBags; ++i) {
            const std::string n = std::to_string(i);
            auto& compGo = GameObject::Create("compartmentDoors" + n);
            compGo.transform().localPosition = {-1.5f, 4.f, float(i) * 3.f};
            compGo.transform().SetLocalEulerAngles({0.f, 0.f, 100.f});  // built open
            auto& comp = MakeDoor(compGo);
            compartments.push_back(&comp);
            gm->compartmentDoors.emplace_back(&comp);

            auto& bagGo = GameObject::Create("missionObjects" + n);
            bagGo.transform().localPosition = {1.f, 0.3f, float(i) * 3.f};
            bagGo.AddComponent<engine::BoxCollider>();
            auto& rb = bagGo.AddComponent<engine::Rigidbody>();
            // Physics does not move a kinematic body, so a bag stays where the scene or a drop
            // point puts it. The outline starts off, so an outlined bag means that the mission lit
            // it.
            rb.isKinematic = true;
            bagGo.AddComponent<engine::Outline>().SetEnabled(false);
            auto& bag = bagGo.AddComponent<game::PickableObject>();
            // Marks the bag as still to be stowed; placing it clears the flag.
            bag.isMissionObject = true;
            bag.respectiveCompartment = &comp;
            bags.push_back(&bag);
            gm->missionObjects.emplace_back(&bag);

            auto& dropGo = GameObject::Create("dropPoint" + n);
            dropGo.transform().localPosition = {0.f, 1.f, float(i) * 3.f};
            dropGo.AddComponent<engine::BoxCollider>();
            auto& drop = dropGo.AddComponent<game::MissionDropPoint>();
            // Ties point i to bag i. Any other bag is refused there.
            drop.requiredObject = &bag;
            drop.placeButton = placeButton;
            dropPoints.push_back(&drop);
        }

        player = &GameObject::Create("Player");
        player->tag = "Player";
        playerCollider = &player->AddComponent<engine::BoxCollider>();
        playerCollider->SetEnabled(false);  // stands for the body; triggers are driven by hand
        hands = &GameObject::Create("Hands", &player->transform()).AddComponent<game::PickDropController>();
        // Added last, once the manager's references are filled in. Tests with further missions
        // register them with this flow.
        flow = &AddMissionFlow(*gm);
    }

    // Loads a scene made of the rig with the given saved stage (absent: none).
    void Load(engine::Runtime& rt, std::optional<int> stage) {
        // The stage has to be stored before the scene is built, because the scene start depends on
        // it. Deleting the key matters as well: a value left by an earlier load would otherwise
        // count as a saved stage.
        if (stage)
            engine::Prefs::SetInt("Mission", *stage);
        else
            engine::Prefs::DeleteKey("Mission");
        rt.LoadSceneNow("GameScene", [this](engine::Scene&) { Build(); });
    }

    // A carryable mission item: collider, kinematic body, outline off.
    static game::PickableObject& MakeItem(const std::string& name) {
        // The pickable component is added last, so the collider, body and outline already exist
        // when it is created. The item is not flagged as a mission object, unlike the bags above.
        auto& go = engine::GameObject::Create(name);
        go.AddComponent<engine::BoxCollider>();
        go.AddComponent<engine::Rigidbody>().isKinematic = true;
        go.AddComponent<engine::Outline>().SetEnabled(false);
        return go.AddComponent<game::PickableObject>();
    }

    static game::PickableObject& MakeDoor(engine::GameObject& go) {
        // Unlike an item, a door gets no rigid body but does get a waypoint marker. Marker and
        // outline start off, and isClosable starts true, so a false value seen later was set by
        // the game.
        go.AddComponent<engine::BoxCollider>();
        go.AddComponent<engine::Outline>().SetEnabled(false);
        go.AddComponent<engine::WaypointMarker>().SetEnabled(false);
        auto& p = go.AddComponent<game::PickableObject>();
        p.isClosable = true;
        return p;
    }

    static bool Marker(game::PickableObject& p) {
        // Expects an object made by MakeDoor. Bags and items carry no marker, and the lookup
        // result is used without a null check.
        return p.gameObject().GetComponent<engine::WaypointMarker>()->enabled();
    }
    // An object without an outline counts as not outlined.
    static bool Outlined(game::PickableObject& p) { return p.outline && p.outline->enabled(); }

    // The player stands in drop point i holding bag `held` (-1: nothing).
    void StandInDropPoint(int i, int held) {
        // Empties the hands first, so a test can go from one bag to another without placing
        // anything.
        if (hands->isHolding) hands->ClearHeldObjectAfterMissionDrop();
        // The result is ignored: if the pick is refused, the player enters the point with empty
        // hands.
        if (held >= 0) hands->TryPick(bags[size_t(held)]);
        // Passes the disabled player collider straight to the handler, so the player's position
        // does not matter.
        dropPoints[size_t(i)]->OnTriggerEnter(*playerCollider);
    }
    // Brings bag i to its own point and clicks the shared button instead of calling the point's
    // handler, so the wiring between button and point is exercised too.
    void PlaceBag(int i) {
        StandInDropPoint(i, i);
        placeButton->Click();
    }
    void CloseDoor(game::PickableObject& d) {
        // The identity rotation equals the closed angle of 0, 0, 0 for compartments and cabin door
        // alike. It is set before the door is marked, so whatever reacts to the closing finds the
        // door already shut.
        d.transform().localRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
        d.MarkClosed();
    }
};

}  // namespace testsupport
