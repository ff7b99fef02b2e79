#pragma once
// The pieces of the airliner level, built by the Level*.cpp and
// MissionUi.cpp builders and wired together by BuildAirlinerLevel.
// World layout: Y up, the aircraft's nose towards -Z, its cabin door on the
// left (-X) side at z = -12; the security check stands on the apron in front
// of the boarding stairs, further out along -X.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Sprite.h"

namespace engine {
class Animator;
class AnimatorController;
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {
class GameplayManager;
class MissionDropPoint;
class MissionFlow;
class PickableObject;
class SecurityNPC;
class SecurityScanner;
}  // namespace game

namespace scenes::level {

// Heights and places shared by the parts.
inline constexpr float kCabinFloorY = 2.2f;                  // top of the cabin floor
inline constexpr float kDoorZ = -12.f;                       // centre of the cabin doorway
inline constexpr float kMarkerLift = 1.f;                    // stand markers sit this far above a floor
// Where the game itself puts the player down (a stage's start): the body's
// pivot is at its feet and the controller rests one skin width up, so a start
// this high lands at once instead of a fall of a metre seen as the level opens.
inline constexpr float kPlayerStartLift = engine::CharacterController::kDefaultSkinWidth;
inline constexpr glm::vec3 kClosedDoorEuler{0.f, 0.f, 0.f};  // cabin door, world
inline constexpr glm::vec3 kOpenDoorEuler{0.f, -150.f, 0.f};
inline constexpr glm::vec3 kClosedBinEuler{0.f, 0.f, 0.f};  // bin doors, world
inline constexpr glm::vec3 kOpenBinEuler{0.f, 0.f, 100.f};

struct OutsideParts {
    engine::GameObject* plainStairs = nullptr;
    engine::GameObject* immersiveAds = nullptr;
    engine::GameObject* startTrigger = nullptr;
};

// One passenger sitting in the cabin: its row (0 at the front), its seat
// across the row (0 left window, 1 left aisle, 2 right aisle, 3 right
// window), where the seat is, and the figure.
struct SeatedPassenger {
    int row = 0;
    int seat = 0;
    glm::vec3 seatPosition{0.f};  // the top of the cushion, in the level's frame
    engine::GameObject* figure = nullptr;
};

struct CabinParts {
    std::vector<game::PickableObject*> bags;
    std::vector<game::PickableObject*> compartments;
    std::vector<game::MissionDropPoint*> dropPoints;
    game::PickableObject* mainDoor = nullptr;
    std::vector<engine::Animator*> seatedAnimators;
    std::vector<SeatedPassenger> passengers;
    engine::Transform* missionStartPoint = nullptr;

    // The passenger in that seat, or none.
    const SeatedPassenger* PassengerAt(int row, int seat) const {
        for (const auto& p : passengers)
            if (p.row == row && p.seat == seat) return &p;
        return nullptr;
    }
};

struct SecurityParts {
    std::vector<game::SecurityNPC*> npcs;
    engine::Transform* npcTargetPoint = nullptr;
    engine::Transform* acceptedPoint = nullptr;
    engine::Transform* rejectedPoint = nullptr;
    engine::Transform* preMissionSpawnPoint = nullptr;
    game::SecurityScanner* scanner = nullptr;
};

struct MissionUi {
    engine::GameObject* msgBarUi = nullptr;
    engine::Text* msgBarText = nullptr;
    engine::GameObject* objectiveBarUi = nullptr;
    std::vector<engine::GameObject*> objectiveEntries;
    std::vector<engine::GameObject*> objectiveTicks;  // objectiveBarTickUi<i>, each holding a "Tick"
    std::vector<engine::Text*> objectiveTexts;
    engine::GameObject* levelCompleteUi = nullptr;
    engine::Text* levelCompleteText = nullptr;
    engine::Text* levelFailedText = nullptr;
    engine::GameObject* levelFailedUi = nullptr;
    engine::Button* levelCompleteNext = nullptr;
    engine::Button* levelCompleteHome = nullptr;
    engine::Button* levelFailedRetry = nullptr;
    engine::Button* levelFailedHome = nullptr;
    engine::GameObject* securityUI = nullptr;
    engine::Image* productImage1 = nullptr;
    engine::Image* productImage2 = nullptr;
    engine::Button* scannerButton = nullptr;
    engine::Button* acceptedButton = nullptr;
    engine::Button* rejectedButton = nullptr;
    engine::Button* placeButton = nullptr;
};

// What every mission's content builder is handed: the level's parts built
// before it, the mission UI, the shared managers and the flow to register
// its manager with. Each mission's content lives in its own builder file
// (SecurityCheckContent.cpp, ...) and ends with `ctx.flow.Register(manager)`.
struct MissionContext {
    engine::Transform& root;      // the level's root object
    engine::Transform& managers;  // where mission managers go
    const MissionUi& ui;
    const OutsideParts& outside;
    const CabinParts& cabin;
    game::GameplayManager& gameplay;
    game::MissionFlow& flow;
    // The cabin service's food cart, which the later missions point at and
    // the turbulence mission stows; set by BuildCabinServiceContent.
    engine::GameObject* otherFoodCart = nullptr;
};

// The security check: the checkpoint and its manager.
SecurityParts BuildSecurityCheckContent(MissionContext& ctx);

// The apron, the aircraft's outside, the boarding stairs and the start trigger.
OutsideParts BuildOutside(engine::Transform& root);
// The cabin: floor, walls, galley, seats with passengers, bins, bags, drop
// points and the cabin door. Drop points use the shared place button.
CabinParts BuildCabin(engine::Transform& root, engine::Button* placeButton);
// The checkpoint: tables, the scanner, the passenger queue and its points.
SecurityParts BuildSecurityArea(engine::Transform& root);
// The mission HUD and panels.
MissionUi BuildMissionUi();

// A simple figure: capsule body and sphere head on an empty root standing at
// `feet`; returns the root. Colours: body, head, legs.
engine::GameObject& Figure(const std::string& name, engine::Transform* parent, glm::vec3 feet, glm::vec4 body,
                           glm::vec4 head, float scale = 1.f);
// Makes an object one the player can carry: a box collider of that size, a
// kinematic body (at rest until dropped), an outline that starts off, the
// PickableObject held at `heldScale`, on the "Pickable" layer.
game::PickableObject& MakePickable(engine::GameObject& go, glm::vec3 colliderSize, glm::vec3 heldScale);
// An empty marker object the scenarios stand at or look at.
engine::GameObject& Marker(const std::string& name, engine::Transform* parent, glm::vec3 position,
                           float yawDegrees = 0.f);
// Idle / Walk / Angry, with a "Walk" bool and an "Angry" trigger.
std::shared_ptr<engine::AnimatorController> PassengerController();

enum class Product { Book, Phone, Headphones, Sandwich, Knife, Scissors, Lighter, Gun };
// A 128 x 128 picture of the product for the decision panel (drawn once, shared: not to be changed).
std::shared_ptr<engine::Sprite> ProductSprite(Product product);

}  // namespace scenes::level
