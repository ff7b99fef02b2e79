/*
 * Plays looping music through one source and one-shot effects through another, with volumes and
 * switches taken from saved settings. Awake claims the shared instance, then loads the preferences
 * and pushes them into the sources. Volume setters save first and touch the source second, so a
 * setting is kept even when no source is assigned.
 */
#include "game/state/AudioManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "game/state/PreferenceManager.h"
#include "game/state/SettingManager.h"

namespace game {

void AudioManager::Awake() {
    if (!instance.Claim(*this)) return;
    engine::DontDestroyOnLoad(gameObject());
    PreferenceManager::InitializePreferences();
    ApplyAudioPreferences();
    ApplySoundSwitches();
}

void AudioManager::SetMusicVolume(float value) {
    // Must come before the playback below: PlayMusic reads this saved value and refuses to start
    // while it is zero or less.
    PreferenceManager::SetMusicPref(value);
    if (!bgMusicSource) return;
    bgMusicSource->volume = value;
    if (value > 0.f) {
        // Music already playing is left alone, so moving between two non-zero volumes does not
        // restart the track. Coming up from zero starts the main menu clip.
        if (!bgMusicSource->isPlaying()) PlayMainMenuMusic();
    } else {
        bgMusicSource->Stop();
    }
}

void AudioManager::SetSoundVolume(float value) {
    PreferenceManager::SetSoundPref(value);
    if (!sfxSource) return;
    sfxSource->volume = value;
    sfxSource->mute = value == 0.f;
}

void AudioManager::ApplyAudioPreferences() {
    SetMusicVolume(PreferenceManager::GetMusicPref());
    SetSoundVolume(PreferenceManager::GetSoundPref());
}

// Static, so it also works before an instance exists: the listener volume is set regardless, and
// the music mute is left out.
void AudioManager::ApplySoundSwitches() {
    engine::AudioListener::SetVolume(SettingManager::SoundOnSaved() ? 1.f : 0.f);
    if (instance && instance->bgMusicSource)
        instance->bgMusicSource->mute = !SettingManager::MusicOnSaved();
}

void AudioManager::PlayMusic(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!bgMusicSource || !clip || PreferenceManager::GetMusicPref() <= 0.f) return;
    bgMusicSource->clip = clip;
    bgMusicSource->loop = true;
    bgMusicSource->Play();
}

void AudioManager::PlayMainMenuMusic() {
    PlayMusic(mainMenuMusicClip);
}
void AudioManager::PlayGameplayMusic() {
    PlayMusic(gameplayMusicClip);
}

void AudioManager::StopBackgroundMusic() {
    if (bgMusicSource && bgMusicSource->isPlaying()) bgMusicSource->Stop();
}

void AudioManager::PlaySoundEffect(int index) {
    if (sfxSource && index >= 0 && index < int(soundEffectClips.size())) {
        // A valid index with effects turned off stays silent and skips the warning below, which is
        // for a missing source or an index out of range.
        if (PreferenceManager::GetSoundPref() > 0.f) sfxSource->PlayOneShot(soundEffectClips[index]);
        return;
    }
    engine::Log::Warning("Invalid sound effect index or clip missing.");
}

}  // namespace game
