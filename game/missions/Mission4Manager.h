#pragma once
// Mission4Manager: the turbulence mission (saved stage "Mission" equal to
// missionNumber, 3). A countdown bar runs while the player closes the
// overhead compartments, then picks up the loose objects (each vanishes when
// picked), then walks into the food cart, which glides into its storage
// place. Finishing in time writes the next stage; the countdown running out
// fails the mission and keeps the stage, so a retry replays it.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneInstance.h"
#include "game/missions/MissionUnit.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class PickableObject;

class Mission4Manager : public engine::Behaviour, public MissionUnit {
public:
    static inline engine::SceneInstance<Mission4Manager> instance;

    int missionNumber = 3;
    std::vector<engine::Ref<engine::GameObject>> bagsMissionOne;
    engine::Ref<engine::GameObject> turbulanceBar;
    engine::Ref<engine::Image> timerFillImage;
    engine::Ref<engine::Text> timerText;
    float missionDuration = 30.f;  // <= 0: no countdown
    std::vector<engine::Ref<PickableObject>> compartmentDoors;
    glm::vec3 naturalRotation{0.f};  // local Euler degrees: the doors' open pose
    std::vector<engine::Ref<PickableObject>> looseObjects;
    engine::Ref<engine::GameObject> otherFoodCart;  // the earlier missions' cart
    engine::Ref<PickableObject> foodCart;
    engine::Ref<engine::Transform> cartStoragePoint;
    float cartMoveDuration = 1.f;

    // Run-time state.
    float timer = 0.f;
    bool missionFinished = false;
    int closedCompartments = 0;
    int collectedLooseObjects = 0;
    bool cartStored = false;
    bool cartMoving = false;
    int CurrentObjective() const { return currentObjective_; }
    // Set by the countdown running out; a later completion does not count.
    bool missionFailed() const { return failed_; }

    void Awake() override { instance.Claim(*this); }
    void Update() override;

    // The mission unit: its stage and its rows of the pick/drop hook table.
    MissionStage Stage() const override { return StageFromNumber(missionNumber); }
    std::optional<MissionHookOrder> HookOrder() const override { return MissionHookOrder::Turbulence; }
    void SetUpMission() override { InitializeMission4(); }
    void SwitchOffMission() override { DisableMission4(); }
    std::optional<bool> CloseTarget(PickableObject& t) override;
    bool OwnsClose(PickableObject& t) override { return IsMission4Compartment(&t); }
    void OnClosed(PickableObject& t) override { OnCompartmentClosed(t); }
    std::optional<bool> PickTarget(PickableObject& t) override;
    std::optional<bool> RestingOutline(PickableObject& t) override;
    bool RefusesPick(PickableObject& t) override;
    std::optional<bool> KeepCollidersWhenHeld(PickableObject& t) override;
    PickOutcome OnPicked(PickableObject& t) override;

    // Asked and told by the pick/drop controller.
    bool IsMission4Compartment(const PickableObject* door) const;
    bool CanCloseCompartment(const PickableObject* door) const;
    void OnCompartmentClosed(PickableObject& door);
    bool IsMission4LooseObject(const PickableObject* obj) const;
    bool CanPickLooseObject(const PickableObject* obj) const;
    void OnLooseObjectPicked(PickableObject& obj);

    // The cart, from its trigger volume.
    bool CanTriggerCart() const;
    void CompleteCartObjective();
    void TriggerCart();

private:
    void InitializeMission4();
    void DisableMission4();
    void UpdateTimer();
    void SetupCompartments();
    void SetupLooseObjects();
    void SetupCart();
    void CompleteObjective1();
    void CompleteObjective2();
    void CompleteObjective3();
    engine::Routine MoveCartRoutine();
    void ShowObjectiveMessage();
    void MissionFailed();
    void SetCartMarker(bool enabled);

    int currentObjective_ = 0;
    bool failed_ = false;
};

}  // namespace game
