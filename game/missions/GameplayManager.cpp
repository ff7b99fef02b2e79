/*
 * Sets the scene up for the saved stage, then walks the boarding mission through bags,
 * compartments and cabin door. OnSceneStart poses and shows the props, BeginMission starts
 * boarding, and OnMissionObjectDropped and OnCompartmentClosed advance it by setting
 * allBagsDropped_ and then allCompartmentsClosed_. CanCloseObject reads those two flags and turns
 * down a door whose turn has not come. The claim on instance made in Awake decides whether this
 * object does the scene set-up at all.
 */
#include "game/missions/GameplayManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/WaypointMarker.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ZuRemoteConfig.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/MissionFlow.h"
#include "game/missions/ObjectiveBarController.h"
#include "game/state/AudioManager.h"
#include "game/state/SceneNames.h"

namespace game {

SKYMONKEY_FIELDS(GameplayManager,
                 .Field("droppedObjectsCount", &GameplayManager::droppedObjectsCount)
                     .Field("closedCompartmentsCount", &GameplayManager::closedCompartmentsCount)
                     .Field("AllBagsDropped", [](const GameplayManager& g) { return g.AllBagsDropped(); })
                     .Field("AllCompartmentsClosed",
                            [](const GameplayManager& g) { return g.AllCompartmentsClosed(); }))

namespace {

constexpr float kMessageSeconds = 2.5f;

void SetMarker(PickableObject& p, bool enabled) {
    if (auto* marker = p.gameObject().GetComponentInChildren<engine::WaypointMarker>(true))
        marker->SetEnabled(enabled);
}

void CompleteBarObjective() {
    if (ObjectiveBarController::instance) ObjectiveBarController::instance->CompleteCurrentObjective();
}

}  // namespace

GameplayManager::GameplayManager() {
    // ShowMessage and OnCompartmentClosed schedule these two by name through Invoke, so the
    // strings here and there have to stay the same.
    RegisterMethod("HideMessage", [this] { HideMessage(); });
    RegisterMethod("MsgBarClose", [this] { MsgBarClose(); });
}

void GameplayManager::Awake() {
    engine::Log::Info("===== GAMEPLAY AWAKE 1 =====");
    if (!instance.Claim(*this)) return;
    // Reached only after the claim succeeds, so a duplicate manager does not overwrite the saved
    // stage; the value is in place before OnSceneStart reads it.
    if (inTetsing) SavedStage::Write(StageFromNumber(testingLevelNumber), SavedStage::Flush::Pending);
    engine::Log::Info("===== GAMEPLAY AWAKE 2 =====");
}

void GameplayManager::OnSceneStart() {
    if (!instance.Is(*this)) return;
    if (immersiveAds) immersiveAds->SetActive(ZuRemoteConfig::immersive_Ads);
    if (AudioManager::instance) AudioManager::instance->PlayGameplayMusic();

    // Door poses and bags read a fresh game as boarding; the objective texts
    // and the stairs read it as before boarding.
    constexpr MissionStage kDoorsAndBagsWhenAbsent = MissionStage::Boarding;
    constexpr MissionStage kBoardingWhenAbsent = MissionStage::SecurityCheck;
    // The saved stage is read twice with different defaults. With nothing saved, this read gives
    // Boarding, so the doors keep their scene poses and the bags are active, while the later read
    // gives SecurityCheck, so the cabin door is hidden, the stairs show and entry 0 fills the
    // texts.
    const MissionStage stage = SavedStage::Read(kDoorsAndBagsWhenAbsent);
    // After boarding the doors are shut; the lost-luggage mission keeps the
    // scene's own door poses (its suitcases sit in open bins).
    if (stage != MissionStage::Boarding && stage != MissionStage::LostLuggage) {
        if (mainDoor) mainDoor->transform().SetEulerAngles(targetRotation);
        for (auto& door : compartmentDoors)
            if (door) door->transform().SetEulerAngles(targetRotationCompartments);
    }

    for (auto& animator : animatorsNPCs)
        if (animator) animator->SetTrigger("Angry");

    for (auto& bag : missionObjects)
        if (bag) bag->gameObject().SetActive(stage == MissionStage::Boarding);
    HideAllTicks();

    const MissionStage stageOrBefore = SavedStage::Read(kBoardingWhenAbsent);
    const bool beforeBoarding = StageNumber(stageOrBefore) < StageNumber(MissionStage::Boarding);
    FillObjectiveTexts(beforeBoarding ? 0 : StageNumber(stageOrBefore) + 1);

    if (mainDoor) mainDoor->gameObject().SetActive(!beforeBoarding);
    if (plainStairs) plainStairs->SetActive(beforeBoarding);

    // From boarding on, door flags and counts start from zero and the bags' colliders are switched
    // on, whatever state the scene left them in; before it, the bags merely lose their outline.
    if (!beforeBoarding) {
        if (objectiveBarUi) objectiveBarUi->SetActive(true);
        ResetCompartments();
        for (auto& bag : missionObjects) {
            if (!bag) continue;
            for (auto* c : bag->gameObject().GetComponentsInChildren<engine::Collider>(true))
                c->SetEnabled(true);
        }
    } else {
        for (auto& bag : missionObjects)
            if (bag && bag->outline) bag->outline->SetEnabled(false);
    }
}

void GameplayManager::BeginMission() {
    constexpr MissionStage kDoorWhenAbsent = MissionStage::Boarding;
    // The stage is read afresh, so a value saved since OnSceneStart counts here. The cabin door
    // and the stairs take opposite values of aboard, so one replaces the other.
    const MissionStage stage = SavedStage::Read(kDoorWhenAbsent);
    const bool aboard = StageNumber(stage) >= StageNumber(MissionStage::Boarding);
    if (mainDoor) mainDoor->gameObject().SetActive(aboard);
    if (plainStairs) plainStairs->SetActive(!aboard);

    if (mainDoor) mainDoor->transform().SetEulerAngles(naturalRotation);
    for (auto& door : compartmentDoors)
        if (door) door->transform().SetEulerAngles(targetNaturalRotationCompartments);

    ShowMessage("Mission 1 Started.");
    if (objectiveBarUi) objectiveBarUi->SetActive(true);
    HideAllTicks();

    for (auto& bag : missionObjects) {
        if (!bag) continue;
        bag->gameObject().SetActive(true);
        if (bag->outline) bag->outline->SetEnabled(true);
    }
    FillObjectiveTexts(StageNumber(stage) + 1);
    if (ObjectiveBarController::instance) ObjectiveBarController::instance->SetupObjectives();
}

std::optional<bool> GameplayManager::RestingOutline(PickableObject& t) {
    if (t.isMissionObject) return false;
    return std::nullopt;
}

std::optional<bool> GameplayManager::KeepCollidersWhenHeld(PickableObject& t) {
    if (PickableObject::IsBoardingMission() && t.isMissionObject) return true;
    return std::nullopt;
}

// The outcome is Held either way; only a mission bag picked up during boarding changes the
// highlights, and a bag with no respectiveCompartment just loses its own outline.
PickOutcome GameplayManager::OnPicked(PickableObject& t) {
    if (!PickableObject::IsBoardingMission() || !t.isMissionObject) return PickOutcome::Held;
    // The bag is in hand: point the player at its compartment instead.
    t.SetOutline(false);
    if (auto& comp = t.respectiveCompartment) {
        comp->SetOutline(true);
        SetMarker(*comp, true);
    }
    return PickOutcome::Held;
}

// ---- shared mission interface ----

void GameplayManager::ShowMessage(const std::string& message) {
    if (!msgBarUi || !msgBarText) return;
    msgBarUi->SetActive(true);
    msgBarText->text = message;
    // Restarts the countdown for the new text. With messages at 0 s and 2 s, a leftover hide from
    // the first would blank the second at 2.5 s, after half a second; cancelling it moves the hide
    // to 4.5 s.
    CancelInvoke("HideMessage");
    Invoke("HideMessage", kMessageSeconds);
}

void GameplayManager::HideMessage() {
    if (instance && instance->msgBarUi) instance->msgBarUi->SetActive(false);
}

void GameplayManager::MsgBarClose() {
    if (msgBarUi) msgBarUi->SetActive(false);
}

void GameplayManager::PauseGame() {
    engine::Time::SetTimeScale(0.f);
    if (pauseUi) pauseUi->SetActive(true);
}

void GameplayManager::ResumeGame() {
    engine::Time::SetTimeScale(1.f);
    if (pauseUi) pauseUi->SetActive(false);
}

void GameplayManager::RestartOrNextLevel() {
    MissionFlow::Reload();
}

void GameplayManager::Home() {
    // Leaving from the pause panel would otherwise load the main menu with the time scale still at
    // 0.
    engine::Time::SetTimeScale(1.f);
    if (AudioManager::instance) AudioManager::instance->StopBackgroundMusic();
    engine::SceneManager::LoadScene(scene_names::kMainMenu);
}

void GameplayManager::ShowMrec(const std::string& msg) {
    AdsManager::ShowMrec(msg);
}
void GameplayManager::HideMrec() {
    AdsManager::HideMrec();
}
void GameplayManager::ShowRewardedAd(const std::string& str) {
    AdsManager::ShowRewardedAd(str, [] {});
}

void GameplayManager::FillResultText(MissionStage stage, bool failed) {
    // Stage 2 reads entry 3, because entry 0 is taken by the time before any mission. An index
    // outside the array or an empty line leaves the panel's present text alone.
    const int entryIndex = StageNumber(stage) + 1;
    auto& text = failed ? levelFailedText : levelCompleteText;
    if (!text || entryIndex < 0 || entryIndex >= int(GameplayObjectivesArray.size())) return;
    const auto& entry = GameplayObjectivesArray[size_t(entryIndex)];
    const auto& line = failed ? entry.FailText : entry.CompleteText;
    if (!line.empty()) text->text = line;
}

void GameplayManager::FillObjectiveTexts(int entryIndex) {
    if (entryIndex < 0 || entryIndex >= int(GameplayObjectivesArray.size())) return;
    const auto& texts = GameplayObjectivesArray[size_t(entryIndex)].MissionObjectivesText;
    // Copies as many texts as both lists can hold: with two texts and three slots, the third slot
    // keeps its old text.
    for (size_t i = 0; i < texts.size() && i < objectiveBarText.size(); ++i)
        if (objectiveBarText[i]) objectiveBarText[i]->text = texts[i];
}

void GameplayManager::ShowTick(int index, bool shown) {
    if (index < 0 || index >= int(objectiveBarTickUi.size())) return;
    if (auto& tick = objectiveBarTickUi[size_t(index)]) tick->SetActive(shown);
}

void GameplayManager::HideAllTicks() {
    for (auto& tick : objectiveBarTickUi)
        if (tick) tick->SetActive(false);
}

// ---- boarding mission ----

void GameplayManager::ResetCompartments() {
    auto reset = [](PickableObject& door) {
        door.isClosable = false;
        door.isClosed = false;
        door.SetOutline(false);
    };
    for (auto& door : compartmentDoors)
        if (door) reset(*door);
    if (mainDoor) reset(*mainDoor);
    // Counts and flags are cleared together; a flag left set would let CanCloseObject allow a door
    // before any bag is placed.
    droppedObjectsCount = 0;
    closedCompartmentsCount = 0;
    allBagsDropped_ = false;
    allCompartmentsClosed_ = false;
}

bool GameplayManager::IsBoardingDoor(const PickableObject& target) const {
    if (mainDoor && mainDoor.get() == &target) return true;
    return std::any_of(compartmentDoors.begin(), compartmentDoors.end(),
                       [&](const auto& door) { return door.get() == &target; });
}

// Permission follows the mission's order: compartments may close once all bags are placed and
// until the last one is shut, the cabin door only after that. A null target, an already closed
// door or an object that is no boarding door gets false.
bool GameplayManager::CanCloseObject(PickableObject* target) const {
    if (!target) return false;
    if (mainDoor && mainDoor.get() == target) return allCompartmentsClosed_ && !target->isClosed;
    const bool isCompartment = std::any_of(compartmentDoors.begin(), compartmentDoors.end(),
                                           [&](const auto& door) { return door.get() == target; });
    if (isCompartment) return allBagsDropped_ && !allCompartmentsClosed_ && !target->isClosed;
    return false;
}

bool GameplayManager::CanCloseCompartments() const {
    return allBagsDropped_ && !allCompartmentsClosed_;
}

// Completion rests on the bags' isMissionObject flags, not on the count, which here only feeds the
// log and the message. The flag on the placed bag has to be cleared before this call; while it is
// set, bagLeft stays true and the compartments are not released. Empty list entries are skipped.
void GameplayManager::OnMissionObjectDropped(PickableObject& droppedObject) {
    ++droppedObjectsCount;
    engine::Log::Info("Mission bag dropped: {} {}", droppedObject.name(),
                      fmt::format("({0}/{1})", droppedObjectsCount, missionObjects.size()));
    ShowMessage(fmt::format("{} BAG PLACED SUCCESSFULLY.", droppedObjectsCount));

    const bool bagLeft = std::any_of(missionObjects.begin(), missionObjects.end(),
                                     [](const auto& bag) { return bag && bag->isMissionObject; });
    if (bagLeft) return;

    allBagsDropped_ = true;
    ShowTick(0);
    CompleteBarObjective();
    ShowMessage("BAGS SUCCESSFULLY PLACED. NOW, CLOSE THE COMPARTMENTS.");
    // The compartments are all released at once and may be shut in any order; the cabin door is
    // held back until OnCompartmentClosed has seen them all shut.
    for (auto& door : compartmentDoors) {
        if (!door) continue;
        door->isClosable = true;
        door->isClosed = false;
        door->SetOutline(true);
        SetMarker(*door, true);
    }
    if (mainDoor) {
        mainDoor->isClosable = false;
        mainDoor->isClosed = false;
        mainDoor->SetOutline(false);
    }
}

void GameplayManager::OnCompartmentClosed(PickableObject& closedDoor) {
    // Other missions close these doors too (the turbulence mission shares
    // the bins); only boarding counts them.
    if (!IsMissionActive()) return;
    // The cabin door is handled before the count goes up, so closedCompartmentsCount covers
    // compartments only, and closing this door ends the mission.
    if (mainDoor && mainDoor.get() == &closedDoor) {
        if (objectiveBarTickUi.size() > 2) ShowTick(2);
        ShowMessage("DOOR SUCCESSFULLY CLOSED. MISSION COMPLETE.");
        CompleteBarObjective();
        SetMarker(closedDoor, false);
        CompleteMission();
        return;
    }

    ++closedCompartmentsCount;
    engine::Log::Info("Compartment closed: {} {}", closedDoor.name(),
                      fmt::format("({0}/{1})", closedCompartmentsCount, compartmentDoors.size()));
    ShowMessage(fmt::format("{} COMPARTMENT SUCCESSFULLY CLOSED.", closedCompartmentsCount));

    const bool boarding = IsMissionActive();
    bool allClosed = true;
    // Markers are refreshed from each door's isClosed, which must already be set on the door just
    // shut. With four doors and three shut, one marker stays on and allClosed is false, so the
    // method stops after the loop.
    for (auto& door : compartmentDoors) {
        if (!door) continue;
        SetMarker(*door, !door->isClosed && boarding);
        allClosed = allClosed && door->isClosed;
    }
    if (!allClosed) return;

    // From here CanCloseObject refuses the compartments and accepts the cabin door, which is
    // released below with its outline and marker.
    allCompartmentsClosed_ = true;
    ShowTick(1);
    ShowMessage("ALL COMPARTMENTS SUCCESSFULLY CLOSED. NOW, CLOSE THE DOOR.");
    CompleteBarObjective();
    Invoke("MsgBarClose", kMessageSeconds);
    if (mainDoor) {
        mainDoor->isClosable = true;
        mainDoor->isClosed = false;
        mainDoor->SetOutline(true);
        SetMarker(*mainDoor, true);
    }
}

void GameplayManager::CompleteMission() {
    MissionFlow::Completed(*this);
}

}  // namespace game
