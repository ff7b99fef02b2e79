#pragma once
// AudioListener: the ears of the game. The volume (0..1) scales everything
// that plays and lasts for the process; pause freezes every source that does
// not ignore it. A scene may add the component to its camera; the settings
// are global either way (there is one listener).
#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    static float volume();
    static void SetVolume(float volume);  // clamped to 0..1
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace engine
