/*
 * Keeps the task buttons, the stored unlock and claim flags and the guide's dialogue in step as
 * tasks are unlocked and claimed. Start rebuilds the row from the stored flags, and UnlockTask
 * changes one entry during play. A claim passes from ClaimTask, through an ad for tasks other than
 * 0, to ClaimThings, which stores it and records the task in currentObj_. StartNextTask relies on
 * that value to pick the reward object and the dialogue, so it belongs after a claim.
 */
#include "game/pranks/ObjectiveDisplay.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldTable.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/AdController.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MG_AdController.h"
#include "game/ads/ZuRemoteConfig.h"
#include "game/interaction/PersistentEnableState.h"
#include "game/pranks/ElsaDialogueManager.h"
#include "game/pranks/TaskController.h"
#include "game/state/MG_GameHandler.h"
#include "game/state/MG_UIManager.h"
#include "game/state/PreferenceManager.h"

namespace game {

SKYMONKEY_FIELDS(ObjectiveDisplay, .Field("currentObj", [](const ObjectiveDisplay& d) { return d.currentObj(); }))

namespace {

// Sent after a rewarded claim of tasks 1..6.
constexpr const char* kClaimEvents[] = {
    "",
    "Banana_Claimed_Watch_Video",
    "Gloves_Claimed_Watch_Video",
    "Baseball_Bat_Claimed_Watch_Video",
    "Gun_Claimed_Watch_Video",
    "Camera_Claimed_Watch_Video",
    "Knife_Claimed_Watch_Video",
};

// Checks the range and the entry, so the button lists may differ in length or have gaps.
void SetActiveAt(const std::vector<engine::Ref<engine::GameObject>>& objects, int i, bool shown) {
    if (i >= 0 && i < int(objects.size()) && objects[size_t(i)]) objects[size_t(i)]->SetActive(shown);
}

// Goes through PersistentEnableState alone; an object without that component is left as it is.
void PersistentlyShow(engine::GameObject* object, bool shown) {
    if (!object) return;
    if (auto* state = object->GetComponent<PersistentEnableState>()) state->SetEnableState(shown ? 1 : 0);
}

void PlayClick() {
    if (MG_GameHandler::instance) MG_GameHandler::instance->PlayBtnClkSound();
}

}  // namespace

void ObjectiveDisplay::Start() {
    Instance = this;
    InitializeClaimButtons();
}

void ObjectiveDisplay::ShowLook(int num, bool locked, bool key, bool claimed) {
    SetActiveAt(lockedKeyBtns, num, locked);
    SetActiveAt(keyBtns, num, key);
    SetActiveAt(claimedKeyBtns, num, claimed);
}

// Tasks are visited in order and the first unlocked, unclaimed one takes the key look. With task 0
// claimed and tasks 1 and 2 unlocked, 1 shows its key and 2 looks locked, while the stored unlock
// flag of 2 stays set.
void ObjectiveDisplay::InitializeClaimButtons() {
    for (auto& confetti : confettiParticle)
        if (confetti) confetti->SetActive(false);
    bool claimableShown = false;
    for (int i = 0; i < taskCount(); ++i) {
        if (PreferenceManager::GetClaimState(i)) {
            ShowLook(i, false, false, true);
            continue;
        }
        bool unlocked = PreferenceManager::GetUnlockState(i);
        // With nothing stored yet, task 0 is unlocked here, so the row begins with one claimable
        // task.
        if (i == 0 && !unlocked) {
            PreferenceManager::SetUnlockState(0, true);
            unlocked = true;
        }
        if (unlocked && !claimableShown) {
            ShowLook(i, false, true, false);
            claimableShown = true;
        } else {
            ShowLook(i, true, false, false);
        }
    }
}

// Shows the key at once without looking at the other tasks, so two keys can be visible until
// InitializeClaimButtons next runs and keeps only the first.
void ObjectiveDisplay::UnlockTask(int num) {
    if (num < 0 || num >= int(lockedKeyBtns.size())) return;
    ShowLook(num, false, true, false);
    PreferenceManager::SetUnlockState(num, true);
}

void ObjectiveDisplay::ClaimTask(int num) {
    if (num == 0) {
        if (MG_AdController::Instance) MG_AdController::Instance->ShowAnalytics("Key_Claimed");
        ClaimThings(0);
        return;
    }
    // The reward may come after this panel is gone (a scene change during the ad).
    engine::Ref<ObjectiveDisplay> self(this);
    AdsManager::ShowRewardedAd("Objctiv_pnl_itmget", [self, num] {
        if (!self) return;
        self->ClaimThings(num);
        // The check keeps num inside kClaimEvents, whose last index is 6; later tasks are claimed
        // without an event.
        if (num >= 1 && num <= 6 && MG_AdController::Instance)
            MG_AdController::Instance->ShowAnalytics(kClaimEvents[num]);
    });
}

void ObjectiveDisplay::ClaimThings(int num) {
    PlayClick();
    if (num < 0 || num >= int(keyBtns.size())) {
        engine::Log::Error("❌ Invalid task index: {0}", num);
        return;
    }
    if (claimedKeyBtns.empty() || lockedKeyBtns.empty()) {
        engine::Log::Error("❌ One or more button arrays are NULL! Check Inspector!");
        return;
    }
    // A repeated claim only redraws the button. Going on would advance TaskController a second
    // time and overwrite currentObj_.
    if (PreferenceManager::GetClaimState(num)) {
        engine::Log::Warning("⚠ Task {0} already claimed. UI will just refresh.", num);
        ShowLook(num, false, false, true);
        return;
    }
    PreferenceManager::SetUnlockState(num, false);
    PreferenceManager::SetClaimState(num, true);
    // Both flags are written before the save, so the stored state does not show the task as
    // claimed and still unlocked.
    engine::Prefs::Save();
    ShowLook(num, false, false, true);
    if (objectiveText && num < int(displayTextString.size())) objectiveText->text = displayTextString[size_t(num)];
    // StartNextTask reads this later to choose the reward object and the dialogue.
    currentObj_ = num;
    StartRoutine(HideConfetti());
    if (nextTaskBtn) {
        PlayNextTaskTween(true);
        PersistentlyShow(nextTaskBtn.get(), true);
    }
    if (TaskController::Instance) TaskController::Instance->NextTask();
}

engine::Routine ObjectiveDisplay::HideConfetti() {
    co_await engine::Seconds(1.5f);
    for (auto& confetti : confettiParticle)
        if (confetti) confetti->SetActive(false);
}

void ObjectiveDisplay::PlayNextTaskTween(bool forward) {
    if (!nextTaskBtn) return;
    // The tween sits on the button's first child; without the child, the tween or the id, the
    // button simply appears without animation.
    auto* child = nextTaskBtn->transform().GetChild(0);
    auto* tween = child ? child->GetComponent<engine::Tween>() : nullptr;
    if (!tween || !tween->Has(nextTaskTweenId)) return;
    if (forward)
        tween->PlayForward(nextTaskTweenId);
    else
        tween->PlayBackward(nextTaskTweenId);
}

void ObjectiveDisplay::StartNextTask() {
    PlayClick();
    if (ZuRemoteConfig::Intr_obj_strt && MG_AdController::Instance) AdsManager::ShowInterstitilAd("Intr_obj_strt", true);
    if (resumeBtn) resumeBtn->SetActive(true);
    if (currentObj_ >= 0 && currentObj_ < int(objectsToBePicked.size()))
        PersistentlyShow(objectsToBePicked[size_t(currentObj_)].get(), true);
    if (nextTaskBtn) {
        PersistentlyShow(nextTaskBtn.get(), false);
        PlayNextTaskTween(false);
    }
    // The raised index is stored first and then read back, so the text shown matches the one kept
    // in the preferences.
    PreferenceManager::SetTaskTextIndex(PreferenceManager::GetTaskTextIndex() + 1);
    auto* ui = MG_UIManager::instance.get();
    if (ui) {
        ui->DisplayText(PreferenceManager::GetTaskTextIndex());
        if (ui->claimBtn) ui->claimBtn->SetEnabled(false);
    }
    if (!elsaManager) return;
    if (elsaStrings.empty()) {
        engine::Log::Warning("⚠️ No guide dialogue names are set; the guide stays quiet.");
        return;
    }
    // Clamped to the names available: with five names, a currentObj_ of 6 gives 4, so the cases
    // for 5 and 6 are reached only when the list is long enough.
    const int k = std::clamp(currentObj_, 0, int(elsaStrings.size()) - 1);
    // The second request of a pair is made only when the first found no set.
    auto request = [this](int i) {
        // An index past the end counts as not found, which lets the caller fall back to another
        // set.
        return i < int(elsaStrings.size()) && elsaManager->StartDialogue(elsaStrings[size_t(i)], this);
    };
    // Three tasks depart from the plain index. Task 6 uses the fixed name "10th", task 5 tries
    // "8th" before entry 5, and task 4 tries entry 5 before its own entry 4. With exactly five
    // names, request(5) returns false and entry 4 is used.
    switch (k) {
        case 6:
            elsaManager->StartDialogue("10th", this);
            break;
        case 5:
            if (!elsaManager->StartDialogue("8th", this)) request(5);
            break;
        case 4: {
            const bool found = request(5);
            if (elsaStrings.size() > 5) engine::Log::Info(elsaStrings[5]);
            if (!found) request(4);
            break;
        }
        default:
            request(k);
            break;
    }
}

void ObjectiveDisplay::ResumeBtnClk() {
    CheckTimerAd();
    if (MG_UIManager::instance) MG_UIManager::instance->HideAllPanels();
    if (resumeBtn) resumeBtn->SetActive(false);
}

// Keeps no countdown of its own: each call asks for the interstitial at once, if an AdController
// exists.
void ObjectiveDisplay::CheckTimerAd() {
    engine::Log::Info("[InGameTimerAd] Countdown complete. Showing interstitial ad.");
    if (AdController::instance) AdController::instance->ShowAd(AdType::INTERSTITIAL, "Intr_objctiv_rsumbtn", {});
}

void ObjectiveDisplay::DisplayObjective(const std::string& message) {
    if (objectiveText) objectiveText->text = message;
}

void ObjectiveDisplay::ClearObjective() {
    if (objectiveText) objectiveText->text.clear();
}

}  // namespace game
