#include "game/missions/GameplayManager.h"

namespace game {

GameplayManager::GameplayManager() {}
void GameplayManager::Awake() {}
void GameplayManager::Start() {}
void GameplayManager::OnDestroy() {}
void GameplayManager::ShowMessage(const std::string&) {}
void GameplayManager::HideMessage() {}
void GameplayManager::MsgBarClose() {}
void GameplayManager::PauseGame() {}
void GameplayManager::ResumeGame() {}
void GameplayManager::RestartOrNextLevel() {}
void GameplayManager::Home() {}
void GameplayManager::ShowMrec(const std::string&) {}
void GameplayManager::HideMrec() {}
void GameplayManager::ShowRewardedAd(const std::string&) {}
bool GameplayManager::CanCloseObject(PickableObject*) const {
    return false;
}
void GameplayManager::OnMissionObjectDropped(PickableObject&) {}
void GameplayManager::OnCompartmentClosed(PickableObject&) {}
bool GameplayManager::CanCloseCompartments() const {
    return false;
}
void GameplayManager::FillObjectiveTexts(int) {}
void GameplayManager::ShowTick(int, bool) {}
void GameplayManager::HideAllTicks() {}
void GameplayManager::ResetCompartments() {}
void GameplayManager::CompleteMission() {}

}  // namespace game
