#pragma once
// Mission3Manager: the angry passenger mission (saved stage "Mission" equal
// to missionNumber, 2). The player brings the angry passenger a drink, then
// their food, then picks up every piece of trash around their seat, before
// the anger meter fills (angerDuration, 3 minutes). A full meter fails the
// mission and keeps the stage, so a retry replays it.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneInstance.h"
#include "engine/render/Outline.h"
#include "game/missions/MissionUnit.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class PickableObject;

class Mission3Manager : public engine::Behaviour, public MissionUnit {
public:
    static inline engine::SceneInstance<Mission3Manager> instance;

    int missionNumber = 2;
    engine::Ref<engine::GameObject> angryPassenger;
    std::vector<engine::Ref<engine::GameObject>> angryPassengerSticker;
    engine::Ref<engine::Outline> angryPassengerOutline;  // on the object that draws the body
    engine::Ref<PickableObject> missionDrink;
    engine::Ref<PickableObject> missionFood;
    std::vector<engine::Ref<PickableObject>> trashObjects;
    engine::Ref<engine::GameObject> angryMeter;
    engine::Ref<engine::Image> angerMeter;
    engine::Ref<engine::Text> timerText;
    float angerDuration = 180.f;  // <= 0: the meter never runs
    std::string hexColor = "C56060";

    // Run-time state.
    float angerTimer = 0.f;
    bool drinkDelivered = false;
    bool foodDelivered = false;
    int collectedTrashCount = 0;
    // 0 drink, 1 food, 2 trash, 3 complete, -1 failed.
    int CurrentObjective() const { return currentObjective_; }

    void Awake() override { instance.Claim(*this); }
    void Update() override;

    // ---- its unit on the mission flow ----
    MissionStage Stage() const override { return StageFromNumber(missionNumber); }
    std::optional<MissionHookOrder> HookOrder() const override { return MissionHookOrder::AngryPassenger; }
    void SetUpMission() override { InitializeMission(); }
    void SwitchOffMission() override { DisableMission3(); }
    bool AllowsTarget(PickableObject& t) override { return CanTargetMission3Object(&t); }
    std::optional<bool> RestingOutline(PickableObject& t) override;
    bool TakeInsteadOfPick(PickableObject& t) override;
    std::optional<bool> KeepCollidersWhenHeld(PickableObject& t) override;

    // ---- asked by the pick/drop controller and the delivery points ----
    bool CanTargetMission3Object(const PickableObject* obj) const;
    bool CanDeliverDrink(const PickableObject* obj) const;
    void DeliverDrink();
    bool CanDeliverFood(const PickableObject* obj) const;
    void DeliverFood();
    bool IsMission3Trash(const PickableObject* obj) const;
    bool CanPickTrash(const PickableObject* obj) const;
    void PickupTrash(PickableObject& trash);

    // "03:00": whole seconds rounded up.
    static std::string FormatTime(float seconds);

    // The shared message bar on this manager's own 2.5 s clock.
    void ShowMessage(const std::string& text);

protected:
    // "Mission" absent reads as 0 here.
    MissionStage StageWhenAbsent() const override { return MissionStage::Boarding; }

private:
    void InitializeMission();
    void DisableMission1BagOutlines();
    void DisableMission3();
    void UpdateAngerMeter();
    void EnableTrash();
    static void EnableColliders(PickableObject& obj);
    void UpdateMission3Outlines();
    void SetPassengerHighlight(bool on);
    void Tint();
    void CompleteMission();
    void MissionFailed();
    void SetCartMarker(bool enabled);
    void SetFill(float amount);
    void SetTick(int index);

    int currentObjective_ = 0;
};

}  // namespace game
