#pragma once
// SettingManager: sound and music on/off switches that take effect on save.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

class SettingManager : public engine::Behaviour {
public:
    static constexpr const char* SOUND_KEY = "Sound";
    static constexpr const char* MUSIC_KEY = "Music";
    // The switches as saved (on until the player saves them off).
    static bool SoundOnSaved();
    static bool MusicOnSaved();

    engine::Ref<engine::Button> soundButton;
    engine::Ref<engine::Button> musicButton;
    engine::Ref<engine::Button> saveButton;
    engine::Ref<engine::Image> soundImage;
    engine::Ref<engine::Image> musicImage;
    std::shared_ptr<engine::Sprite> onSprite;
    std::shared_ptr<engine::Sprite> offSprite;
    bool soundOn = true;
    bool musicOn = true;

    void Start() override;
    void OnDestroy() override;
    void ToggleSound();
    void ToggleMusic();
    void SaveSettings();
    void UpdateUI();

private:
    engine::Connection connections_[3];
};

}  // namespace game
