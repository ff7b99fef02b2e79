#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
AudioOutput gDefaultOutput = AudioOutput::Device;

// Keep at most this much queued ahead of the device: enough to ride out a
// slow frame, little enough that sounds stay in step with the picture.
constexpr double kMaxQueuedSeconds = 0.2;
constexpr double kCushionSeconds = 0.04;
}  // namespace

AudioSystem& Audio::EnsureSystem() {
    Runtime& rt = Runtime::Current();
    if (auto* s = rt.GetSystem<AudioSystem>()) return *s;
    return rt.AddSystem<AudioSystem>(gDefaultOutput);
}

void Audio::SetDefaultOutput(AudioOutput output) {
    gDefaultOutput = output;
}
AudioOutput Audio::defaultOutput() {
    return gDefaultOutput;
}

AudioSystem::AudioSystem(AudioOutput output) {
    if (output == AudioOutput::Silent) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("Audio: no sound device ({}); playing silently", SDL_GetError());
        return;
    }
    sdlAudioInit_ = true;
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Log::Info("Audio: no sound device ({}); playing silently", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudioInit_ = false;
        return;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    outputName_ = driver ? driver : "device";
    SDL_PauseAudioDevice(device_, 0);
    Log::Info("Audio: playing through '{}' at {} Hz", outputName_, have.freq);
}

AudioSystem::~AudioSystem() {
    for (auto* s : sources_) s->system_ = nullptr;
    if (device_) SDL_CloseAudioDevice(device_);
    if (sdlAudioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::Register(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    std::erase(sources_, &source);
}

void AudioSystem::BeginFrame() {
    const Runtime::Clock& c = Runtime::Current().clock;
    if (c.suspended) {
        // In the background: the device goes quiet at once and no voice moves on.
        if (device_ && !devicePaused_) {
            SDL_PauseAudioDevice(device_, 1);
            SDL_ClearQueuedAudio(device_);
            devicePaused_ = true;
        }
        lastMix_.clear();
        return;
    }
    if (devicePaused_) {
        SDL_PauseAudioDevice(device_, 0);
        devicePaused_ = false;
    }
    const double real = c.unscaledDeltaTime;
    const double exact = real * kOutputRate + frameRemainder_;
    const int frames = int(std::floor(exact));
    frameRemainder_ = exact - frames;
    lastMix_.assign(size_t(std::max(frames, 0)), 0.f);
    Mix(lastMix_.data(), frames, c.deltaTime, real);
    Queue(lastMix_);
}

void AudioSystem::MixInto(float* out, int frames) {
    const double seconds = double(frames) / kOutputRate;
    Mix(out, frames, seconds, seconds);
}

void AudioSystem::Mix(float* out, int frames, double gameSeconds, double realSeconds) {
    std::fill(out, out + std::max(frames, 0), 0.f);
    const bool listenerPaused = AudioListener::pause();
    // A tiny tolerance so a clip ends in the frame whose clock reaches its length,
    // despite float steps adding up to a hair under it.
    constexpr double kEndEpsilon = 1e-6;

    auto advance = [&](AudioSource& src, AudioSource::Voice& v, bool looping) -> bool {
        const double length = v.clip->lengthSeconds();
        if (length <= 0) return false;
        const double dt = src.ignoreTimeScale ? realSeconds : gameSeconds;
        const double step = dt * std::clamp(double(src.pitch), 0.0, 3.0);
        const float gain = src.Gain(v);
        // A deferred clip (the music) is made on a worker once a real device
        // plays it, and is silent until then; a silent device never makes it.
        // One made ahead (an effect) is on its way already: reading waits for it.
        const bool audible = v.clip->ready() || v.clip->madeAhead();
        if (!audible && device_) v.clip->Prepare();
        if (audible && gain > 0.f && frames > 0 && step > 0) {
            for (int i = 0; i < frames; ++i) {
                double t = v.position + step * double(i) / frames;
                if (t >= length) {
                    if (!looping) break;
                    t = std::fmod(t, length);
                }
                out[i] += v.clip->SampleAt(t) * gain;
            }
        }
        v.position += step;
        if (v.position + kEndEpsilon >= length) {
            if (!looping) return false;
            v.position = std::fmod(v.position, length);
            if (v.position + kEndEpsilon >= length) v.position = 0;
        }
        return true;
    };

    mixing_.assign(sources_.begin(), sources_.end());
    for (AudioSource* s : mixing_) {
        if (s->paused_ || (listenerPaused && !s->ignoreListenerPause)) continue;
        if (s->main_ && !advance(*s, *s->main_, s->loop)) s->main_.reset();
        std::erase_if(s->oneShots_, [&](AudioSource::Voice& v) { return !advance(*s, v, false); });
    }
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

void AudioSystem::Queue(const std::vector<float>& samples) {
    if (!device_ || samples.empty()) return;
    const Uint32 bytesPerSecond = kOutputRate * sizeof(float);
    const Uint32 queued = SDL_GetQueuedAudioSize(device_);
    if (queued > Uint32(kMaxQueuedSeconds * bytesPerSecond)) return;  // the game runs ahead; drop
    if (queued == 0) {
        // Starved (start-up or a long stall): lay down a cushion of silence first.
        std::vector<float> cushion(size_t(kCushionSeconds * kOutputRate), 0.f);
        SDL_QueueAudio(device_, cushion.data(), Uint32(cushion.size() * sizeof(float)));
    }
    SDL_QueueAudio(device_, samples.data(), Uint32(samples.size() * sizeof(float)));
}

}  // namespace engine
