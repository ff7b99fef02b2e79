/*
 * Turns WAV data into mono float samples and back, and makes deferred clips' samples on demand.
 * Both loaders go through Decode, which reports failure as text for them to log, and end in
 * Create, which checks the sample rate. For deferred clips, Make fills the samples under
 * makeMutex_ and then sets ready_; Prepare runs it on a worker, while samples and SampleAt run it
 * on the calling thread. Once ready_ is true the samples no longer change, so they are read
 * without the lock.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/core/Log.h"

namespace engine {

namespace {

uint32_t ReadU32(const uint8_t* p) {
    // The top byte is widened first, because shifting it as an int could reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t ReadU16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    // Byte by byte: g++ 12 misreads a range insert into an empty vector as an overflow.
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

struct WavFormat {
    uint16_t format = 0;  // 1 PCM, 3 float
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
};

// Returns the decoded clip or sets `why`.
std::shared_ptr<AudioClip> Decode(std::string name, std::span<const uint8_t> b, std::string& why) {
    // The four bytes between the two tags hold the RIFF size, which is not checked; the chunk walk
    // relies on the real buffer length.
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        why = "not a RIFF/WAVE file";
        return nullptr;
    }
    std::optional<WavFormat> fmt;
    std::span<const uint8_t> data;
    bool haveData = false;
    size_t pos = 12;
    // Each chunk is a 4-byte tag, a 4-byte size and a body. Unknown chunks are skipped, format and
    // data may come in either order, and a repeated chunk replaces the earlier one.
    while (pos + 8 <= b.size()) {
        const uint8_t* h = b.data() + pos;
        const uint32_t size = ReadU32(h + 4);
        const size_t bodyAt = pos + 8;
        const size_t available = b.size() - bodyAt;
        if (std::memcmp(h, "fmt ", 4) == 0) {
            if (size < 16 || available < 16) {
                why = "format chunk is too short";
                return nullptr;
            }
            const uint8_t* f = h + 8;
            WavFormat wf{ReadU16(f), ReadU16(f + 2), ReadU32(f + 4), ReadU16(f + 14)};
            // The extensible format keeps the real encoding code in the first two bytes of its
            // subformat field, 24 bytes into the body.
            if (wf.format == 0xFFFE && size >= 40 && available >= 40) wf.format = ReadU16(f + 24);
            fmt = wf;
        } else if (std::memcmp(h, "data", 4) == 0) {
            if (size > available) {
                why = "data chunk is cut short";
                return nullptr;
            }
            data = b.subspan(bodyAt, size);
            haveData = true;
        }
        // Chunk bodies are padded to an even length, and the size field leaves the pad byte out: a
        // size of 5 advances by 6.
        pos = bodyAt + size + (size & 1);
        if (pos < bodyAt) break;  // size overflow
    }
    if (!fmt) {
        why = "no format chunk";
        return nullptr;
    }
    if (!haveData) {
        why = "no data chunk";
        return nullptr;
    }
    const WavFormat& f = *fmt;
    const bool pcm = f.format == 1 && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool flt = f.format == 3 && f.bits == 32;
    if (!pcm && !flt) {
        why = "unsupported encoding (format " + std::to_string(f.format) + ", " + std::to_string(f.bits) +
              " bits)";
        return nullptr;
    }
    if (f.channels == 0 || f.channels > 16) {
        why = "bad channel count " + std::to_string(f.channels);
        return nullptr;
    }
    if (f.rate < 1000 || f.rate > 384000) {
        why = "bad sample rate " + std::to_string(f.rate);
        return nullptr;
    }
    const size_t bytesPer = f.bits / 8;
    const size_t frameBytes = bytesPer * f.channels;
    // An incomplete last frame is dropped: 10 bytes of 16-bit stereo give two 4-byte frames, and 2
    // bytes are left unread.
    const size_t frames = data.size() / frameBytes;
    std::vector<float> out(frames);
    for (size_t i = 0; i < frames; ++i) {
        float sum = 0.f;
        for (size_t c = 0; c < f.channels; ++c) {
            const uint8_t* p = data.data() + i * frameBytes + c * bytesPer;
            float v = 0.f;
            if (flt) {
                uint32_t bits = ReadU32(p);
                std::memcpy(&v, &bits, 4);
                // One NaN or infinity would otherwise spoil the mixed sample.
                if (!std::isfinite(v)) v = 0.f;
            } else if (f.bits == 8) {
                // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -1 and 128
                // becomes 0.
                v = (float(p[0]) - 128.f) / 128.f;
            } else if (f.bits == 16) {
                v = float(int16_t(ReadU16(p))) / 32768.f;
            } else if (f.bits == 24) {
                // The three bytes go into the top of the word, so that the shift back down extends
                // the sign: FF FF FF becomes -1.
                int32_t s =
                    int32_t((uint32_t(p[0]) << 8) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 24)) >> 8;
                v = float(s) / 8388608.f;
            } else {
                v = float(double(int32_t(ReadU32(p))) / 2147483648.0);
            }
            sum += v;
        }
        // Channels are averaged, so left 1 and right 0 give 0.5. The clamp matters for float
        // files, whose samples may exceed the range.
        out[i] = std::clamp(sum / float(f.channels), -1.f, 1.f);
    }
    return AudioClip::Create(std::move(name), int(f.rate), std::move(out));
}

}  // namespace

// sampleCount_ is declared before samples_, so the size is read before the vector is moved from.
// Swapping those members would break this.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), sampleCount_(samples.size()), samples_(std::move(samples)) {}

AudioClip::~AudioClip() {
    // A worker still making samples finishes first: it writes into this clip.
    if (worker_.valid()) worker_.wait();
}

// The clip starts as an empty, ready one and is marked not ready before anyone else can hold it.
// Length works at once: 44100 samples at 22050 Hz report 2 s.
std::shared_ptr<AudioClip> AudioClip::CreateDeferred(std::string name, int sampleRate, size_t sampleCount,
                                                     std::function<std::vector<float>()> make) {
    auto clip = Create(std::move(name), sampleRate, {});
    if (!clip) return clip;
    clip->sampleCount_ = sampleCount;
    clip->make_ = std::move(make);
    clip->ready_.store(false, std::memory_order_release);
    return clip;
}

// Only sets the flag; no worker is started here.
std::shared_ptr<AudioClip> AudioClip::CreateAhead(std::string name, int sampleRate, size_t sampleCount,
                                                  std::function<std::vector<float>()> make) {
    auto clip = CreateDeferred(std::move(name), sampleRate, sampleCount, std::move(make));
    if (clip) clip->ahead_ = true;
    return clip;
}

// The maker runs with makeMutex_ held, so it must not read this same clip's samples: that would
// lock the mutex twice on one thread.
void AudioClip::Make() const {
    std::lock_guard lock(makeMutex_);
    // Another thread may have finished the work while this one waited for the lock.
    if (ready()) return;
    std::vector<float> s = make_ ? make_() : std::vector<float>{};
    s.resize(sampleCount_, 0.f);
    samples_ = std::move(s);
    // Frees whatever the maker captured.
    make_ = nullptr;
    // Must come last: the release store pairs with the acquire load in ready(), so a thread that
    // sees true also sees the filled samples_.
    ready_.store(true, std::memory_order_release);
}

void AudioClip::Prepare() const {
    if (ready()) return;
    std::lock_guard lock(makeMutex_);
    if (ready() || worker_.valid()) return;
    // The async policy is named because the default one may put the work off until someone waits.
    // The worker's Make waits until this function releases the mutex.
    worker_ = std::async(std::launch::async, [this] { Make(); });
}

const std::vector<float>& AudioClip::samples() const {
    if (!ready()) Make();  // waits for a worker that got there first
    return samples_;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int sampleRate, std::vector<float> samples) {
    if (sampleRate <= 0) {
        Log::Error("AudioClip '{}': sample rate {} is not positive; clip not created", name, sampleRate);
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), sampleRate, std::move(samples));
}

// At 4 samples per second, 0.375 s is index 1.5, halfway between samples 1 and 2. Past the last
// sample the value slides to 0 over one step.
float AudioClip::SampleAt(double seconds) const {
    if (!ready()) Make();
    if (samples_.empty() || seconds < 0) return 0.f;
    const double x = seconds * sampleRate_;
    const size_t i = size_t(x);
    if (i >= samples_.size()) return 0.f;
    const float a = samples_[i];
    const float b = i + 1 < samples_.size() ? samples_[i + 1] : 0.f;
    return a + (b - a) * float(x - double(i));
}

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::string name, std::span<const uint8_t> bytes) {
    std::string why;
    // Kept for the error message, since name is moved into Decode.
    std::string label = name;
    auto clip = Decode(std::move(name), bytes, why);
    if (!clip) Log::Error("AudioClip: cannot load '{}': {}", label, why);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("AudioClip: cannot load '{}': the file cannot be opened", path.string());
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    // The clip is named after the file without folder or extension, while errors give the full
    // path.
    auto clip = Decode(path.stem().string(), bytes, why);
    if (!clip) Log::Error("AudioClip: cannot load '{}': {}", path.string(), why);
    return clip;
}

// Writes a 44-byte header, then the samples. The RIFF size omits its own tag and size field, hence
// 36 plus the data. Two bytes per mono sample keep the data even, so no pad byte is needed.
std::vector<uint8_t> AudioClip::EncodeWav() const {
    std::vector<uint8_t> out;
    const std::vector<float>& data = samples();
    const uint32_t dataBytes = uint32_t(data.size() * 2);
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, 1);
    PutU32(out, uint32_t(sampleRate_));
    PutU32(out, uint32_t(sampleRate_) * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float s : data) {
        // The same scale as decoding, so a round trip is off by at most half a step.
        const long v = std::clamp(std::lround(double(s) * 32768.0), -32768L, 32767L);
        PutU16(out, uint16_t(int16_t(v)));
    }
    return out;
}

bool AudioClip::SaveWav(const std::filesystem::path& path) const {
    const auto bytes = EncodeWav();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open leaves the stream in a failed state too, so one test covers opening and
    // writing.
    if (!out) {
        Log::Error("AudioClip '{}': cannot write '{}'", name_, path.string());
        return false;
    }
    return true;
}

}  // namespace engine
