#pragma once
// Mission5Manager: the lost luggage mission (saved stage "Mission" equal to
// missionNumber, 4), the last of the chain. Walking up to the passenger
// starts a countdown; the overhead compartments stand open with suitcases in
// them; each wrong suitcase picked costs wrongLuggagePenalty seconds; the
// right one carried back to the passenger completes the mission and writes
// stage 0, so the next play starts again with boarding. Running out of time
// fails it and keeps the stage.
#include <string>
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

class Mission5Manager : public engine::Behaviour, public MissionUnit {
public:
    static inline engine::SceneInstance<Mission5Manager> instance;

    int missionNumber = 4;
    engine::Ref<engine::GameObject> timerBar;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Image> timerFillImage;
    float missionDuration = 60.f;
    float wrongLuggagePenalty = 5.f;
    engine::Ref<engine::GameObject> passenger;
    std::string luggageDescription = "MY LUGGAGE IS MISSING! IT IS A LARGE GREEN SUITCASE.";
    engine::Ref<PickableObject> correctLuggage;
    std::vector<engine::Ref<PickableObject>> luggageObjects;

    // Run-time state.
    float remainingTime = 0.f;
    bool timerStarted = false;
    bool missionFinished = false;
    int CurrentObjective() const { return currentObjective_; }

    Mission5Manager();
    void Awake() override { instance.Claim(*this); }
    void Update() override;

    // The mission unit: its stage and its rows of the pick/drop hook table.
    MissionStage Stage() const override { return StageFromNumber(missionNumber); }
    std::optional<MissionHookOrder> HookOrder() const override { return MissionHookOrder::LostLuggage; }
    void SetUpMission() override { InitializeMission5(); }
    void SwitchOffMission() override { DisableMission5(); }
    std::optional<bool> PickTarget(PickableObject& t) override;
    std::optional<bool> RestingOutline(PickableObject& t) override;
    std::optional<bool> KeepCollidersWhenHeld(PickableObject& t) override;
    PickOutcome OnPicked(PickableObject& t) override;

    // Asked and told by the pick/drop controller.
    bool IsMission5Luggage(const PickableObject* obj) const;
    bool CanPickLuggage(const PickableObject* obj) const;
    bool HasCorrectLuggage(const PickableObject* obj) const;
    void CorrectLuggagePicked(PickableObject& luggage);
    void WrongLuggagePicked(PickableObject& luggage);

    // From the talk and hand-over volumes at the passenger.
    void TalkToPassenger();
    void DeliverLuggage(PickableObject* luggage);

    // How long the passenger's description stays up before the search order.
    static constexpr float kDescriptionSeconds = 2.5f;

private:
    void InitializeMission5();
    void DisableMission5();
    void SetupLuggage();
    void StartMissionTimer();
    void UpdateTimer();
    void UpdateTimerUI();
    void ShowObjectiveMessage();
    void CompleteMission();
    void MissionFailed();
    // The mission's own messages, which replace a pending search order.
    void Message(const std::string& text);
    void ShowSearchMessage();

    int currentObjective_ = 0;
};

}  // namespace game
