/*
 * Holds the volume and pause flag for the whole process, outside any component.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float gVolume = 1.f;
bool gPause = false;
}  // namespace

float AudioListener::volume() {
    return gVolume;
}
void AudioListener::SetVolume(float v) {
    // Clamping would let NaN through, so non-finite input silences instead.
    gVolume = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}
bool AudioListener::pause() {
    return gPause;
}
void AudioListener::SetPause(bool paused) {
    gPause = paused;
}

}  // namespace engine
