/*
 * Keeps one main voice and a list of one-shot voices for an object, and announces each start and
 * stop through the shared cues event. Awake registers the source with the audio system, and
 * destruction takes it out again. Play replaces the main voice, while PlayOneShot adds voices
 * beside it; a single pause flag covers them all.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

AudioSource::~AudioSource() {
    // OnDestroy clears system_, so a source that went through it is not unregistered twice.
    if (system_) system_->Unregister(*this);
}

void AudioSource::Awake() {
    system_ = &Audio::EnsureSystem();
    system_->Register(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && !playedOnAwake_ && clip) Play();
    // Set on the first enable even if nothing played, so enabling again, or assigning a clip
    // later, does not start playback.
    playedOnAwake_ = true;
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
    if (system_) system_->Unregister(*this);
    system_ = nullptr;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '{}': cannot play a disabled audio source", gameObject().name);
        return;
    }
    if (!clip) {
        Log::Warning("AudioSource on '{}': Play called without a clip", gameObject().name);
        return;
    }
    // A time set while nothing played is used once, limited to this clip's length.
    const double start = std::clamp(double(pendingTime_), 0.0, clip->lengthSeconds());
    pendingTime_ = 0.f;
    main_ = Voice{clip, start, 1.f};
    // The flag is shared, so Play also resumes paused one-shots.
    paused_ = false;
    cues().Invoke(*this, clip.get(), Cue::Play);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '{}': cannot play a disabled audio source", gameObject().name);
        return;
    }
    if (!oneShot) {
        Log::Warning("AudioSource on '{}': PlayOneShot called without a clip", gameObject().name);
        return;
    }
    // A one-shot added while paused stays paused. Negative scales become 0, but scales above 1 are
    // kept.
    oneShots_.push_back(Voice{std::move(oneShot), 0.0, std::max(0.f, volumeScale)});
    cues().Invoke(*this, oneShots_.back().clip.get(), Cue::OneShot);
}

Event<const AudioSource&, const AudioClip*, AudioSource::Cue>& AudioSource::cues() {
    static Event<const AudioSource&, const AudioClip*, Cue> event;
    return event;
}

void AudioSource::Stop() {
    // Raised before the voices are cleared, while the clip is still held. The clip is null when
    // only one-shots were playing, and an idle source raises nothing.
    if (main_ || !oneShots_.empty()) cues().Invoke(*this, main_ ? main_->clip.get() : nullptr, Cue::Stop);
    main_.reset();
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    paused_ = true;
}
void AudioSource::UnPause() {
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    return !paused_ && (main_ || !oneShots_.empty());
}

float AudioSource::time() const {
    return main_ ? float(main_->position) : pendingTime_;
}

void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds)) return;
    if (main_) {
        // Limited by the voice's own clip, as the source's clip may have been changed since Play.
        main_->position = std::clamp(double(seconds), 0.0, main_->clip->lengthSeconds());
    } else {
        pendingTime_ = std::max(0.f, seconds);
    }
}

// The result can exceed 1: volume 0.5, scale 3 and listener volume 1 give 1.5.
float AudioSource::Gain(const Voice& v) const {
    if (mute) return 0.f;
    return std::clamp(volume, 0.f, 1.f) * v.volumeScale * AudioListener::volume();
}

}  // namespace engine
