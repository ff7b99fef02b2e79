#include "game/missions/GameplayManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/WaypointMarker.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ZuRemoteConfig.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/ObjectiveBarController.h"
#include "game/state/AudioManager.h"

namespace game {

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
    RegisterMethod("HideMessage", [this] { HideMessage(); });
    RegisterMethod("MsgBarClose", [this] { MsgBarClose(); });
}

void GameplayManager::Awake() {
    engine::Log::Info("===== GAMEPLAY AWAKE 1 =====");
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    if (inTetsing) engine::Prefs::SetInt("Mission", testingLevelNumber);
    engine::Log::Info("===== GAMEPLAY AWAKE 2 =====");
}

void GameplayManager::OnDestroy() {
    if (instance.get() == this) instance.Reset();
}

void GameplayManager::Start() {
    // A duplicate destroyed in Awake still gets this call before the end of
    // the frame; it must not touch the scene the real manager runs.
    if (instance.get() != this) return;
    if (immersiveAds) immersiveAds->SetActive(ZuRemoteConfig::immersive_Ads);
    if (AudioManager::instance) AudioManager::instance->PlayGameplayMusic();

    const int stage = engine::Prefs::GetInt("Mission", 0);
    // After boarding the doors are shut; the turbulence mission keeps the
    // scene's own door poses.
    if (stage != 0 && stage != 4) {
        if (mainDoor) mainDoor->transform().SetEulerAngles(targetRotation);
        for (auto& door : compartmentDoors)
            if (door) door->transform().SetEulerAngles(targetRotationCompartments);
    }

    for (auto& animator : animatorsNPCs)
        if (animator) animator->SetTrigger("Angry");

    for (auto& bag : missionObjects)
        if (bag) bag->gameObject().SetActive(stage == 0);
    HideAllTicks();

    const int stageOrBefore = engine::Prefs::GetInt("Mission", -1);
    const bool beforeBoarding = stageOrBefore < 0;
    FillObjectiveTexts(beforeBoarding ? 0 : stageOrBefore + 1);

    if (mainDoor) mainDoor->gameObject().SetActive(!beforeBoarding);
    if (plainStairs) plainStairs->SetActive(beforeBoarding);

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

// ---- shared mission interface ----

void GameplayManager::ShowMessage(const std::string& message) {
    if (!msgBarUi || !msgBarText) return;
    msgBarUi->SetActive(true);
    msgBarText->text = message;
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
    engine::Time::SetTimeScale(1.f);
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
}

void GameplayManager::Home() {
    engine::Time::SetTimeScale(1.f);
    if (AudioManager::instance) AudioManager::instance->StopBackgroundMusic();
    engine::SceneManager::LoadScene(1);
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

void GameplayManager::FillObjectiveTexts(int entryIndex) {
    if (entryIndex < 0 || entryIndex >= int(GameplayObjectivesArray.size())) return;
    const auto& texts = GameplayObjectivesArray[size_t(entryIndex)].MissionObjectivesText;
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
    droppedObjectsCount = 0;
    closedCompartmentsCount = 0;
    allBagsDropped_ = false;
    allCompartmentsClosed_ = false;
}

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

    const bool boarding = engine::Prefs::GetInt("Mission", 0) == 0;
    bool allClosed = true;
    for (auto& door : compartmentDoors) {
        if (!door) continue;
        SetMarker(*door, !door->isClosed && boarding);
        allClosed = allClosed && door->isClosed;
    }
    if (!allClosed) return;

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
    // No explicit save: the store writes it with the next save or the orderly quit.
    engine::Prefs::SetInt("Mission", 1);
    if (levelCompleteUi) levelCompleteUi->SetActive(true);
}

}  // namespace game
