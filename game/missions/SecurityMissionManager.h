#pragma once
// SecurityMissionManager: the security check before boarding (saved stage
// "Mission" equal to missionNumber, -1). Passengers step up one at a time;
// with the scanner in hand the player inspects each one (belongings and two
// product pictures) and clears or rejects it. Right and wrong decisions only
// change the feedback; the mission completes when the queue is exhausted and
// saves nothing (boarding writes the stage).
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneInstance.h"
#include "game/missions/MissionUnit.h"

namespace engine {
class AudioClip;
class AudioSource;
class Button;
class Image;
}  // namespace engine

namespace game {

class SecurityNPC;
class SecurityScanner;

class SecurityMissionManager : public engine::Behaviour, public MissionUnit {
public:
    static inline engine::SceneInstance<SecurityMissionManager> instance;

    int missionNumber = -1;
    std::vector<engine::Ref<SecurityNPC>> npcs;
    engine::Ref<engine::Transform> npcTargetPoint;
    engine::Ref<engine::Transform> acceptedPoint;
    engine::Ref<engine::Transform> rejectedPoint;
    engine::Ref<SecurityScanner> securityScanner;
    engine::Ref<engine::Button> acceptedButton;
    engine::Ref<engine::Button> rejectedButton;
    engine::Ref<engine::Button> scannerButton;
    engine::Ref<engine::GameObject> securityUI;
    engine::Ref<engine::Image> productImage1;
    engine::Ref<engine::Image> productImage2;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> congratsSound;
    std::shared_ptr<engine::AudioClip> wrongSound;
    float npcMoveSpeed = 2.f;
    float reachDistance = 0.15f;

    // Run-time state.
    int currentNPCIndex = -1;
    engine::Ref<SecurityNPC> currentNPC;
    bool decisionMade = false;
    bool missionCompleted = false;
    bool npcHasReachedTarget = false;

    void Awake() override;

    // ---- its unit on the mission flow (no hook rows) ----
    MissionStage Stage() const override { return StageFromNumber(missionNumber); }
    void SetUpMission() override { InitializeMission(); }
    void SwitchOffMission() override { DisableSecurityMission(); }

    // Bound to the scanner's pick and to the three buttons.
    void OnScannerPickedUp();
    void OnScannerButtonPressed();
    void OnAcceptedPressed() { MakeDecision(true); }
    void OnRejectedPressed() { MakeDecision(false); }

    void InitializeMission();
    void DisableSecurityMission();
    void SpawnNextNPC();
    void OnNPCReachedTarget(SecurityNPC& npc);
    void TryStartNPCInspection();
    void MakeDecision(bool accepted);
    void OnNPCFinished(SecurityNPC& npc);
    void ShowScannerButton();
    void HideScannerButton();
    void ShowDecisionButtons();
    void HideDecisionButtons();
    void ShowNPCProducts(SecurityNPC& npc);
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
    void CompleteMission();

    // The scanner's on-screen waypoint marker (on the scanner object).
    void SetScannerMarker(bool enabled);

private:
    bool ScannerInHand() const;
};

}  // namespace game
