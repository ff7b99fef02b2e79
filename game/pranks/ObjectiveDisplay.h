#pragma once
// ObjectiveDisplay: the objectives panel's row of key buttons, one per task,
// each in one of three looks (locked, claimable, claimed). A claim is free
// for task 0 and behind a rewarded ad for the rest; it shows the task's
// objective line and the next-task button, and moves the step controller on.
// The next-task button hands out the claimed reward object and starts the
// guide's next dialogue.
//
// Flags live in the store: unlock 1 while claimable, then claim 1 with
// unlock 0 once claimed. After a restart only the first unlocked, unclaimed
// task is claimable; later ones wait until it is claimed.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ads/AdTypes.h"

namespace game {

class ElsaDialogueManager;

class ObjectiveDisplay : public engine::Behaviour {
public:
    static inline engine::Ref<ObjectiveDisplay> Instance;  // set when the scene starts
    static inline RewardAction rewardAction;               // kept for the scene; not read

    // One entry per task, in the same order.
    std::vector<engine::Ref<engine::GameObject>> lockedKeyBtns;
    std::vector<engine::Ref<engine::GameObject>> keyBtns;  // each calls ClaimTask(its task)
    std::vector<engine::Ref<engine::GameObject>> claimedKeyBtns;
    std::vector<std::string> displayTextString;
    // Reward objects, each with a PersistentEnableState.
    std::vector<engine::Ref<engine::GameObject>> objectsToBePicked;
    // The guide's dialogue set to start after each claim.
    std::vector<std::string> elsaStrings;
    engine::Ref<engine::Text> objectiveText;
    // Carries a PersistentEnableState; its first child a Tween with `nextTaskTweenId`.
    engine::Ref<engine::GameObject> nextTaskBtn;
    std::string nextTaskTweenId = "NextTaskBtn";
    std::vector<engine::Ref<engine::GameObject>> confettiParticle;  // entries may be empty
    engine::Ref<ElsaDialogueManager> elsaManager;
    engine::Ref<engine::GameObject> resumeBtn;

    void Start() override;

    void UnlockTask(int num);
    void ClaimTask(int num);
    void ClaimThings(int num);
    void StartNextTask();
    void ResumeBtnClk();
    void CheckTimerAd();
    void DisplayObjective(const std::string& message);
    void ClearObjective();

    int currentObj() const { return currentObj_; }
    int taskCount() const { return int(keyBtns.size()); }

private:
    void InitializeClaimButtons();
    void ShowLook(int num, bool locked, bool key, bool claimed);
    void PlayNextTaskTween(bool forward);
    engine::Routine HideConfetti();
    int currentObj_ = 0;
};

}  // namespace game
