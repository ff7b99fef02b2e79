#pragma once
// GameplayManager: the one manager of the gameplay scene. It owns the shared
// mission interface every mission reports through (the 2.5 s message bar, the
// objective texts and ticks, the pause / level-complete / level-failed panels,
// pause, resume, restart and home) and the boarding mission's progress: bags
// placed at their drop points, then the overhead compartments closed, then
// the cabin door. The pick/drop controller asks CanCloseObject and reports
// drops and closings through the On... operations.
//
// It is the boarding mission's unit on the mission flow and registers first:
// its scene set-up (OnSceneStart) is the shared one every mission builds on.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneInstance.h"
#include "game/missions/GameplayObjectives.h"
#include "game/missions/MissionUnit.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace game {

class PickableObject;

class GameplayManager : public engine::Behaviour, public MissionUnit {
public:
    static inline engine::SceneInstance<GameplayManager> instance;

    // Start-stage override for development: writes testingLevelNumber under "Mission".
    bool inTetsing = false;
    int testingLevelNumber = 0;

    std::vector<GameplayObjectives> GameplayObjectivesArray;

    engine::Ref<engine::GameObject> immersiveAds;
    engine::Ref<engine::GameObject> plainStairs;
    std::vector<engine::Ref<engine::Animator>> animatorsNPCs;

    std::vector<engine::Ref<PickableObject>> missionObjects;
    std::vector<engine::Ref<PickableObject>> compartmentDoors;
    glm::vec3 targetRotationCompartments{0.f};         // world Euler degrees, shut
    glm::vec3 targetNaturalRotationCompartments{0.f};  // world Euler degrees, open
    engine::Ref<PickableObject> mainDoor;
    glm::vec3 naturalRotation{0.f};  // cabin door open, world Euler degrees
    glm::vec3 targetRotation{0.f};   // cabin door shut, world Euler degrees

    engine::Ref<engine::GameObject> objectiveBarUi;
    std::vector<engine::Ref<engine::GameObject>> objectiveBarTickUi;
    std::vector<engine::Ref<engine::Text>> objectiveBarText;

    engine::Ref<engine::GameObject> pauseUi;
    engine::Ref<engine::GameObject> levelCompleteUi;
    engine::Ref<engine::Text> levelCompleteText;  // the panel's line, set per finished mission
    engine::Ref<engine::Text> levelFailedText;    // likewise per failed mission
    engine::Ref<engine::GameObject> levelFailedUi;
    engine::Ref<engine::GameObject> msgBarUi;
    engine::Ref<engine::Text> msgBarText;

    int droppedObjectsCount = 0;
    int closedCompartmentsCount = 0;
    bool AllBagsDropped() const { return allBagsDropped_; }
    bool AllCompartmentsClosed() const { return allCompartmentsClosed_; }

    GameplayManager();

    void Awake() override;

    // ---- the boarding mission's unit ----
    MissionStage Stage() const override { return MissionStage::Boarding; }
    std::optional<MissionHookOrder> HookOrder() const override { return MissionHookOrder::Boarding; }
    // The scene's shared set-up, for every stage.
    void OnSceneStart() override;
    // Boarding begun from the start trigger: doors open, bags out, texts.
    void BeginMission() override;
    // The bag rows apply whatever the stage; they test it where they must.
    bool IsActive() const override { return true; }
    std::optional<bool> RestingOutline(PickableObject& t) override;
    std::optional<bool> KeepCollidersWhenHeld(PickableObject& t) override;
    PickOutcome OnPicked(PickableObject& t) override;

    // Shared mission interface.
    void ShowMessage(const std::string& message);
    void HideMessage();
    void MsgBarClose();
    void PauseGame();
    void ResumeGame();
    void RestartOrNextLevel();
    void Home();
    void ShowMrec(const std::string& msg);
    void HideMrec();
    void ShowRewardedAd(const std::string& str);

    // Boarding mission, asked and told by the pick/drop controller and the drop points.
    bool CanCloseObject(PickableObject* target) const;
    bool CanCloseObject(PickableObject& target) const { return CanCloseObject(&target); }
    // One of compartmentDoors or the cabin door, closable now or not.
    bool IsBoardingDoor(const PickableObject& target) const;
    void OnMissionObjectDropped(PickableObject& droppedObject);
    void OnCompartmentClosed(PickableObject& closedDoor);
    bool CanCloseCompartments() const;

    // Puts the finished stage's complete text (or, failed, its fail text) on
    // the result panel, when the stage has one.
    void FillResultText(MissionStage stage, bool failed);
    // Puts the texts of one GameplayObjectivesArray entry into objectiveBarText.
    void FillObjectiveTexts(int entryIndex);
    void ShowTick(int index, bool shown = true);
    void HideAllTicks();
    // Every door not closable, not closed, no outline (their rotations are left
    // alone); counters and flags cleared.
    void ResetCompartments();

private:
    void CompleteMission();

    bool allBagsDropped_ = false;
    bool allCompartmentsClosed_ = false;
};

}  // namespace game
