#pragma once
// AudioSystem: advances every source's voices once per frame (at the start
// of the frame, by that frame's game-time delta) and mixes them into one mono
// stream for the output device. Because voices move with the frame clock,
// timing is exact under the headless virtual clock and independent of the
// device. When no device can be opened (no sound card, no audio driver) the
// system keeps the same timing on a silent output and says so in one info
// line; it never fails the game. Only SDL's audio subsystem is touched, so it
// runs without any video.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

class AudioSource;

enum class AudioOutput {
    Device,  // try the sound device, fall back to silence
    Silent,  // never open a device (tests)
};

class AudioSystem : public EngineSystem {
public:
    static constexpr int kOutputRate = 44100;

    explicit AudioSystem(AudioOutput output = AudioOutput::Device);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool hasDevice() const { return device_ != 0; }
    const std::string& outputName() const { return outputName_; }
    int outputRate() const { return kOutputRate; }

    void BeginFrame() override;

    // Mixes `frames` output frames into `out` (overwritten), moving every voice
    // on by frames / outputRate seconds. The frame step uses the same mixer.
    void MixInto(float* out, int frames);
    // What the last frame mixed (what went, or would have gone, to the device).
    const std::vector<float>& lastMix() const { return lastMix_; }

    void Register(AudioSource& source);
    void Unregister(AudioSource& source);

private:
    void Mix(float* out, int frames, double gameSeconds, double realSeconds);
    void Queue(const std::vector<float>& samples);

    std::vector<AudioSource*> sources_;
    std::vector<float> lastMix_;
    std::vector<AudioSource*> mixing_;  // reused each mix
    double frameRemainder_ = 0;
    uint32_t device_ = 0;
    bool sdlAudioInit_ = false;
    bool devicePaused_ = false;  // by a suspended runtime
    std::string outputName_ = "silent";
};

// Module entry points.
class Audio {
public:
    // The current runtime's audio system, installed on first use (the first AudioSource).
    static AudioSystem& EnsureSystem();
    // What systems installed from now on use; tests choose Silent.
    static void SetDefaultOutput(AudioOutput output);
    static AudioOutput defaultOutput();
};

}  // namespace engine
