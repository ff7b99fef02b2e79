#pragma once
// AudioClip: an immutable mono sound held in memory as float samples in
// -1..1 at its own sample rate. Shared by every source that plays it.
// Clips come from code (Create, the SoundBank) or from WAV files; a file that
// cannot be read is reported with Log::Error and yields no clip.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static std::shared_ptr<AudioClip> Create(std::string name, int sampleRate, std::vector<float> samples);

    // PCM (8, 16, 24, 32-bit integer) or 32-bit float WAV; several channels are mixed down.
    static std::shared_ptr<AudioClip> FromWav(const std::filesystem::path& path);
    static std::shared_ptr<AudioClip> FromWavBytes(std::string name, std::span<const uint8_t> bytes);

    // 16-bit PCM mono. Returns false (and logs) when the file cannot be written.
    bool SaveWav(const std::filesystem::path& path) const;
    std::vector<uint8_t> EncodeWav() const;

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return 1; }
    size_t sampleCount() const { return samples_.size(); }
    const std::vector<float>& samples() const { return samples_; }
    float length() const { return sampleRate_ > 0 ? float(double(samples_.size()) / sampleRate_) : 0.f; }
    double lengthSeconds() const { return sampleRate_ > 0 ? double(samples_.size()) / sampleRate_ : 0.0; }

    // Linearly interpolated sample at a time in seconds; 0 outside the clip.
    float SampleAt(double seconds) const;

    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

private:
    std::string name_;
    int sampleRate_ = 0;
    std::vector<float> samples_;
};

}  // namespace engine
