#pragma once
// SettingsManager: music and sound volume sliders wired to the AudioManager.
#include "engine/core/Behaviour.h"
#include "engine/ui/Slider.h"

namespace game {

class SettingsManager : public engine::Behaviour {
public:
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> soundSlider;

    void Start() override;
    void OnDestroy() override;
    void OnMusicSliderChanged(float value);
    void OnSoundSliderChanged(float value);

private:
    engine::Connection musicConnection_, soundConnection_;
};

}  // namespace game
