/*
 * Each late frame brings the target's visibility and the video's speed in line with the pause
 * state, touching them only on a change.
 */
#include "game/missions/HideWhilePaused.h"

#include "engine/core/Time.h"
#include "engine/video/VideoPlayer.h"
#include "game/state/MG_UIManager.h"

namespace game {

namespace {
constexpr int kPausePanel = 0;  // the shell's panels0
}

bool HideWhilePaused::GamePaused() {
    return engine::Time::timeScale() <= 0.f ||
           (MG_UIManager::instance && MG_UIManager::instance->currentPanelIndex == kPausePanel);
}

void HideWhilePaused::LateUpdate() {
    const bool paused = GamePaused();
    if (target && target->activeSelf() == paused) target->SetActive(!paused);
    if (!videoPlayer) return;
    // The speed is saved only on the first paused frame; a second save would store 0 and leave the
    // video still after the pause.
    if (paused && heldSpeed_ < 0.f) {
        heldSpeed_ = videoPlayer->playbackSpeed;
        videoPlayer->playbackSpeed = 0.f;
    } else if (!paused && heldSpeed_ >= 0.f) {
        videoPlayer->playbackSpeed = heldSpeed_;
        heldSpeed_ = -1.f;
    }
}

}  // namespace game
