/*
 * Holds the sound and music switches as working copies. Start loads them from the store, the
 * toggles flip the copies and their icons, and SaveSettings writes them back and tells the audio
 * side. A toggle that is not followed by a save leaves the stored switches as they were.
 */
#include "game/state/SettingManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/state/AudioManager.h"

namespace game {

bool SettingManager::SoundOnSaved() {
    return engine::Prefs::GetInt(SOUND_KEY, 1) == 1;
}

bool SettingManager::MusicOnSaved() {
    return engine::Prefs::GetInt(MUSIC_KEY, 1) == 1;
}

void SettingManager::Start() {
    soundOn = SoundOnSaved();
    musicOn = MusicOnSaved();
    UpdateUI();
    if (soundButton) connections_[0] = soundButton->onClick.AddListener([this] { ToggleSound(); });
    if (musicButton) connections_[1] = musicButton->onClick.AddListener([this] { ToggleMusic(); });
    if (saveButton) connections_[2] = saveButton->onClick.AddListener([this] { SaveSettings(); });
}

void SettingManager::OnDestroy() {
    // The listeners capture this, so they are cut before the object is gone.
    for (auto& c : connections_) c.Disconnect();
}

void SettingManager::ToggleSound() {
    soundOn = !soundOn;
    UpdateUI();
}

void SettingManager::ToggleMusic() {
    musicOn = !musicOn;
    UpdateUI();
}

void SettingManager::SaveSettings() {
    engine::Prefs::SetInt(SOUND_KEY, soundOn ? 1 : 0);
    engine::Prefs::SetInt(MUSIC_KEY, musicOn ? 1 : 0);
    engine::Prefs::Save();
    // Takes no arguments, so the new values are put in the store before it runs.
    AudioManager::ApplySoundSwitches();
    engine::Log::Info("Settings Saved!");
}

void SettingManager::UpdateUI() {
    if (soundImage) soundImage->sprite = soundOn ? onSprite : offSprite;
    if (musicImage) musicImage->sprite = musicOn ? onSprite : offSprite;
}

}  // namespace game
