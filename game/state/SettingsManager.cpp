/*
 * Shows the saved volumes on two sliders and passes each later change to the audio manager. It
 * only reads the preferences itself, and drops a change when no audio manager exists.
 */
#include "game/state/SettingsManager.h"

#include "game/state/AudioManager.h"
#include "game/state/PreferenceManager.h"

namespace game {

void SettingsManager::Start() {
    if (musicSlider) {
        // Set silently and before the listener is added, so showing the saved volume does not
        // count as a change.
        musicSlider->SetValueWithoutNotify(PreferenceManager::GetMusicPref());
        musicConnection_ =
            musicSlider->onValueChanged.AddListener([this](float v) { OnMusicSliderChanged(v); });
    }
    if (soundSlider) {
        soundSlider->SetValueWithoutNotify(PreferenceManager::GetSoundPref());
        soundConnection_ =
            soundSlider->onValueChanged.AddListener([this](float v) { OnSoundSliderChanged(v); });
    }
}

void SettingsManager::OnDestroy() {
    musicConnection_.Disconnect();
    soundConnection_.Disconnect();
}

void SettingsManager::OnMusicSliderChanged(float value) {
    if (AudioManager::instance) AudioManager::instance->SetMusicVolume(value);
}

void SettingsManager::OnSoundSliderChanged(float value) {
    if (AudioManager::instance) AudioManager::instance->SetSoundVolume(value);
}

}  // namespace game
