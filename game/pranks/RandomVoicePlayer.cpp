/*
 * Plays one clip after another in a routine whose handle, playRoutine_, doubles as the running
 * flag: starting tests it so that a second loop is not begun, and stopping clears it.
 */
#include "game/pranks/RandomVoicePlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace game {

void RandomVoicePlayer::Awake() {
    if (audioSource) audioSource->playOnAwake = false;
}

void RandomVoicePlayer::Start() {
    if (playOnStart && !voiceClips.empty()) StartRandomVoiceLoop();
}

void RandomVoicePlayer::StartRandomVoiceLoop() {
    if (!audioSource) return;
    if (!voiceClips.empty() && !playRoutine_) playRoutine_ = StartRoutine(VoiceLoop());
}

void RandomVoicePlayer::StopRandomVoiceLoop() {
    if (!playRoutine_) return;
    StopRoutine(playRoutine_);
    playRoutine_ = {};
}

engine::Routine RandomVoicePlayer::VoiceLoop() {
    while (loopContinuously) {
        if (!audioSource || voiceClips.empty()) co_return;
        auto clip = voiceClips[size_t(engine::Random::Range(0, int(voiceClips.size())))];
        if (!clip) {
            // Waiting a frame before the next pick keeps a list of null clips from spinning here
            // without end.
            co_await engine::NextFrame();
            continue;
        }
        audioSource->clip = clip;
        audioSource->Play();
        // Waits out the clip first, so the random pause counts from its end.
        co_await engine::Seconds(clip->length());
        co_await engine::Seconds(engine::Random::Range(minDelayBetweenClips, maxDelayBetweenClips));
    }
    playRoutine_ = {};
}

}  // namespace game
