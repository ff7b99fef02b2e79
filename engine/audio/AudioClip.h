#pragma once
// AudioClip: an immutable mono sound held in memory as float samples in
// -1..1 at its own sample rate. Shared by every source that plays it.
// Clips come from code (Create, the SoundBank) or from WAV files; a file that
// cannot be read is reported with Log::Error and yields no clip.
// A deferred clip knows its length at once but makes its samples only when
// they are needed: Prepare() starts that on a worker thread, and anything
// that reads samples waits for (or does) the work itself. The mixer plays a
// deferred clip as silence until it is made; a clip made ahead (its maker
// already underway elsewhere) is waited for instead, so it sounds in full.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static std::shared_ptr<AudioClip> Create(std::string name, int sampleRate, std::vector<float> samples);
    // `make` must return `sampleCount` samples (it is padded or cut to that).
    static std::shared_ptr<AudioClip> CreateDeferred(std::string name, int sampleRate, size_t sampleCount,
                                                     std::function<std::vector<float>()> make);
    // A deferred clip whose owner has its samples made soon (on a worker of
    // its own): whoever reads them first, the mixer included, makes or waits.
    static std::shared_ptr<AudioClip> CreateAhead(std::string name, int sampleRate, size_t sampleCount,
                                                  std::function<std::vector<float>()> make);

    // PCM (8, 16, 24, 32-bit integer) or 32-bit float WAV; several channels are mixed down.
    static std::shared_ptr<AudioClip> FromWav(const std::filesystem::path& path);
    static std::shared_ptr<AudioClip> FromWavBytes(std::string name, std::span<const uint8_t> bytes);

    // 16-bit PCM mono. Returns false (and logs) when the file cannot be written.
    bool SaveWav(const std::filesystem::path& path) const;
    std::vector<uint8_t> EncodeWav() const;

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return 1; }
    size_t sampleCount() const { return sampleCount_; }
    const std::vector<float>& samples() const;
    float length() const { return float(lengthSeconds()); }
    double lengthSeconds() const { return sampleRate_ > 0 ? double(sampleCount_) / sampleRate_ : 0.0; }

    // True when the samples can be read without waiting.
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // Made ahead (CreateAhead): to be played as soon as asked, waiting if need be.
    bool madeAhead() const { return ahead_; }
    // Starts making a deferred clip's samples on a worker thread (once).
    void Prepare() const;

    // Linearly interpolated sample at a time in seconds; 0 outside the clip.
    float SampleAt(double seconds) const;

    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    ~AudioClip();

private:
    void Make() const;

    std::string name_;
    int sampleRate_ = 0;
    size_t sampleCount_ = 0;
    mutable std::vector<float> samples_;
    mutable std::atomic<bool> ready_{true};
    bool ahead_ = false;
    mutable std::mutex makeMutex_;
    mutable std::function<std::vector<float>()> make_;
    mutable std::future<void> worker_;
};

}  // namespace engine
