#pragma once
// AudioManager: the one music and sound-effect player of the whole game.
// The first one created survives every scene change; later ones destroy
// themselves. Effects are addressed by index (0 click, 1 level complete,
// 5 cage door, 6 pick, 7 drop).
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneInstance.h"

namespace game {

class AudioManager : public engine::Behaviour {
public:
    static inline engine::SceneInstance<AudioManager> instance;

    engine::Ref<engine::AudioSource> bgMusicSource;
    engine::Ref<engine::AudioSource> sfxSource;
    std::shared_ptr<engine::AudioClip> mainMenuMusicClip;
    std::shared_ptr<engine::AudioClip> gameplayMusicClip;
    std::vector<std::shared_ptr<engine::AudioClip>> soundEffectClips;

    void Awake() override;

    void SetMusicVolume(float value);
    void SetSoundVolume(float value);
    void ApplyAudioPreferences();
    // The menu's saved on/off switches: "Sound" off silences everything, "Music"
    // off mutes the music only. Applied at launch too, so a switch saved off
    // stays off after a relaunch instead of reading OFF while the game plays.
    static void ApplySoundSwitches();
    void PlayMainMenuMusic();
    void PlayGameplayMusic();
    void StopBackgroundMusic();
    void PlaySoundEffect(int index);

private:
    void PlayMusic(const std::shared_ptr<engine::AudioClip>& clip);
};

}  // namespace game
