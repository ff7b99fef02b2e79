/*
 * Plays one half of a clip, chosen from the saved stage, and then hands the screen back to the
 * game. Start picks the half, and its routine waits for the video to be prepared before it reads
 * the length and seeks. The first half ends in Update at the middle, the second through the
 * player's end event, and the skip button can end either. These paths meet in FinishCutscene,
 * where cutsceneFinished turns a repeated call into a no-op.
 */
#include "game/missions/MissionCutsceneController.h"

#include <algorithm>

#include "engine/core/FieldTable.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/video/VideoPlayer.h"
#include "game/ads/AdsManager.h"
#include "game/state/AudioManager.h"
#include "game/state/MissionStage.h"

namespace game {

SKYMONKEY_FIELDS(MissionCutsceneController,
                 .Field("currentMission", &MissionCutsceneController::currentMission)
                     .Field("middleTime", &MissionCutsceneController::middleTime)
                     .Field("stopAtMiddle", &MissionCutsceneController::stopAtMiddle)
                     .Field("cutsceneFinished", &MissionCutsceneController::cutsceneFinished))

namespace {
// A fresh game has not met the security check yet: its half plays.
constexpr MissionStage kWhenAbsent = MissionStage::SecurityCheck;
}  // namespace

// Runs before OnEnable, which needs videoPlayer already filled in to attach the end listener.
// Without a player the skip button stays unbound as well.
void MissionCutsceneController::Awake() {
    if (!videoPlayer) videoPlayer = GetComponentInChildren<engine::VideoPlayer>(true);
    if (!videoPlayer) {
        engine::Log::Error("MissionCutsceneController: VideoPlayer not assigned.");
        return;
    }
    // Start decides whether the clip plays and from where, so it must not begin by itself. Looping
    // is off so that reaching the end is final.
    videoPlayer->playOnAwake = false;
    videoPlayer->isLooping = false;
    if (skipButton) skipBinding_ = skipButton->onClick.AddListener([this] { SkipCutscene(); });
}

void MissionCutsceneController::OnEnable() {
    if (videoPlayer)
        endBinding_ = videoPlayer->loopPointReached.AddListener([this](engine::VideoPlayer& p) { OnVideoFinished(p); });
}

// Dropping the connection here pairs with OnEnable, so a disabled controller does not react to the
// end of the clip and enabling it again does not leave two listeners.
void MissionCutsceneController::OnDisable() {
    endBinding_.Disconnect();
}

void MissionCutsceneController::Start() {
    currentMission = StageNumber(SavedStage::Read(kWhenAbsent));
    // Without a player nothing can ever end the cutscene: a canvas left up
    // would cover the game for good.
    if (!videoPlayer) {
        if (videoCanvas) videoCanvas->SetActive(false);
        return;
    }
    if (currentMission == StageNumber(MissionStage::AngryPassenger))
        StartRoutine(PlaySecondHalf());
    else if (currentMission == StageNumber(MissionStage::SecurityCheck))
        StartRoutine(PlayFirstHalf());
    else if (videoCanvas)
        videoCanvas->SetActive(false);
}

// Polls once a frame until the player is ready. The reference is tested again after each wait
// because the player can be destroyed in the meantime; the callers repeat that test for the same
// reason.
engine::Routine MissionCutsceneController::PrepareVideo() {
    if (!videoPlayer) co_return;
    videoPlayer->Prepare();
    while (videoPlayer && !videoPlayer->isPrepared()) co_await engine::NextFrame();
    if (!videoPlayer) co_return;
    engine::Log::Info("Video Prepared. Length: {} seconds", videoPlayer->length());
}

// A 40 second clip with midPoint 0.5 gives 20. A midPoint of 1.5 would give 60 and is held to 40,
// and a missing player gives 0.
double MissionCutsceneController::MiddleTime() const {
    const double length = videoPlayer ? videoPlayer->length() : 0.0;
    return std::clamp(length * double(midPoint), 0.0, length);
}

engine::Routine MissionCutsceneController::PlayFirstHalf() {
    co_await PrepareVideo();
    if (!videoPlayer) co_return;
    // Taken only after PrepareVideo, since the result depends on the clip's length. stopAtMiddle
    // then arms the check in Update.
    middleTime = MiddleTime();
    stopAtMiddle = true;
    cutsceneFinished = false;
    if (AudioManager::instance) AudioManager::instance->StopBackgroundMusic();
    videoPlayer->SetTime(0);
    videoPlayer->Play();
    engine::Log::Info("Cutscene: Playing START -> MID");
}

engine::Routine MissionCutsceneController::PlaySecondHalf() {
    co_await PrepareVideo();
    if (!videoPlayer) co_return;
    middleTime = MiddleTime();
    // With stopAtMiddle off, Update leaves this half alone and the end event finishes it.
    stopAtMiddle = false;
    cutsceneFinished = false;
    videoPlayer->SetTime(middleTime);
    if (AudioManager::instance) AudioManager::instance->StopBackgroundMusic();
    engine::Log::Info("Cutscene: Playing MID -> END");
    // A middle at the end leaves nothing to play; playing from the end would
    // start the clip over.
    if (middleTime >= videoPlayer->length()) {
        FinishCutscene();
        co_return;
    }
    videoPlayer->Play();
}

void MissionCutsceneController::Update() {
    if (!videoPlayer || cutsceneFinished || !stopAtMiddle || !videoPlayer->isPlaying()) return;
    // Frames rarely land exactly on the middle, hence the >=: with a middle of 20, a frame at
    // 19.99 plays on and the next at 20.02 stops the clip.
    if (videoPlayer->time() >= middleTime) {
        videoPlayer->Pause();
        FinishCutscene();
    }
}

void MissionCutsceneController::OnVideoFinished(engine::VideoPlayer&) {
    // The second half ends here; so does a first half whose middle lies at
    // or past the end of the clip.
    if (currentMission == StageNumber(MissionStage::AngryPassenger) || stopAtMiddle) FinishCutscene();
}

void MissionCutsceneController::FinishCutscene() {
    // Several paths can ask for the end, for example a skip and the clip's own end; the flag keeps
    // the later one from restarting the gameplay music.
    if (cutsceneFinished) return;
    if (videoPlayer) videoPlayer->Stop();
    cutsceneFinished = true;
    engine::Log::Info("Cutscene Finished.");
    if (AudioManager::instance) AudioManager::instance->PlayGameplayMusic();
    if (videoCanvas) videoCanvas->SetActive(false);
}

void MissionCutsceneController::SkipCutscene() {
    if (cutsceneFinished) return;
    engine::Log::Info("Cutscene Skip Button Pressed.");
    if (AdsManager::IsRewardedAvailable()) {
        // The ad's callback can arrive after this controller is gone, so it holds a Ref and tests
        // it instead of using a bare this. Until the callback runs the cutscene is not finished.
        engine::Ref<MissionCutsceneController> self(this);
        AdsManager::ShowRewardedAd("Skip Cutscene Rewarded Ad", [self] {
            if (self) self->FinishCutscene();
        });
        return;
    }
    if (!AdsManager::IsInterstitialAvailable()) {
        FinishCutscene();
        return;
    }
    AdsManager::ShowInterstitilAd("Skip Cutscene Intr Ad", true);
    // The end is driven by a timer here, not by a callback from the ad. If the clip ends by itself
    // during the wait, the later FinishCutscene call returns at once.
    StartRoutine(FinishAfterInterstitial());
}

engine::Routine MissionCutsceneController::FinishAfterInterstitial() {
    // Real time: an ad on screen may hold game time still.
    co_await engine::Realtime(kInterstitialSkipDelay);
    FinishCutscene();
}

}  // namespace game
