#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kRate = SoundBank::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;

double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Small deterministic noise source (xorshift), so clips never depend on the platform's rand.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(double(state) / 4294967295.0 * 2.0 - 1.0);
    }
};

enum class Wave { Sine, Triangle, Soft, Saw };

float Osc(Wave w, double phase) {
    const double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return float(std::sin(kTwoPi * p));
        case Wave::Triangle:
            return float(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case Wave::Soft:  // a rounded square: odd harmonics that fall off quickly
            return float(std::sin(kTwoPi * p) + std::sin(3 * kTwoPi * p) / 5.0 +
                         std::sin(5 * kTwoPi * p) / 15.0);
        case Wave::Saw:  // band-limited enough at the low pitches used
            return float(std::sin(kTwoPi * p) - std::sin(2 * kTwoPi * p) / 2.0 +
                         std::sin(3 * kTwoPi * p) / 3.0 - std::sin(4 * kTwoPi * p) / 4.0);
    }
    return 0.f;
}

size_t SampleCount(double seconds) {
    return size_t(seconds * kRate);
}

// A sample buffer; music buffers wrap writes around so tails of the last
// bar ring into the first and the loop is seamless.
struct Buffer {
    std::vector<float> data;
    double seconds = 0;
    bool wrap = false;
    Buffer(double length, bool wrapAround)
        : data(SampleCount(length), 0.f), seconds(length), wrap(wrapAround) {}
    void Add(long i, float v) {
        if (data.empty()) return;
        if (wrap) {
            long n = long(data.size());
            data[size_t(((i % n) + n) % n)] += v;
        } else if (i >= 0 && size_t(i) < data.size()) {
            data[size_t(i)] += v;
        }
    }
};

// A plucked or struck note: short attack, exponential decay.
void Pluck(Buffer& b, double start, double freq, float amp, double decay, Wave w = Wave::Triangle) {
    const long n = long((0.005 + decay * 6.0) * kRate);
    const long s0 = long(start * kRate);
    for (long i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double env = std::min(1.0, t / 0.005) * std::exp(-t / decay);
        b.Add(s0 + i, float(amp * env) * Osc(w, freq * t));
    }
}

// A held note with attack and release (pads, alarm tones).
void Hold(Buffer& b, double start, double dur, double freq, float amp, Wave w, double attack,
          double release) {
    const long n = long((dur + release) * kRate);
    const long s0 = long(start * kRate);
    for (long i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        double env = std::min(1.0, t / std::max(attack, 1e-4));
        if (t > dur) env *= std::max(0.0, 1.0 - (t - dur) / std::max(release, 1e-4));
        b.Add(s0 + i, float(amp * env) * Osc(w, freq * t));
    }
}

// A pitch glide with a smooth window envelope.
void Sweep(Buffer& b, double start, double dur, double f0, double f1, float amp, Wave w) {
    const long n = long(dur * kRate);
    const long s0 = long(start * kRate);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        const double u = double(i) / n;
        const double f = f0 * std::pow(f1 / f0, u);
        phase += f / kRate;
        const double env = std::min(1.0, u * 20.0) * std::pow(1.0 - u, 1.5);
        b.Add(s0 + i, float(amp * env) * Osc(w, phase));
    }
}

// Filtered noise with an exponential decay; smaller `bright` is darker.
void NoiseHit(Buffer& b, double start, double dur, float amp, double decay, float bright, uint32_t seed) {
    Noise noise(seed);
    const long n = long(dur * kRate);
    const long s0 = long(start * kRate);
    float lp = 0.f;
    for (long i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        lp += bright * (noise.Next() - lp);
        const double env = std::min(1.0, t / 0.002) * std::exp(-t / decay);
        b.Add(s0 + i, float(amp * env) * lp);
    }
}

std::vector<float> Finish(Buffer& b, float peak) {
    float m = 0.f;
    for (float v : b.data) m = std::max(m, std::fabs(v));
    if (m > 0.f)
        for (float& v : b.data) v *= peak / m;
    return std::move(b.data);
}

// ---------------------------------------------------------------- effects

float Click(Buffer& b) {
    Pluck(b, 0, 1800, 0.8f, 0.006, Wave::Sine);
    NoiseHit(b, 0, 0.02, 0.4f, 0.003, 0.6f, 11);
    return 0.7f;
}

float Pick(Buffer& b) {
    Sweep(b, 0, 0.13, 440, 900, 0.6f, Wave::Triangle);
    return 0.6f;
}

float Drop(Buffer& b) {
    Sweep(b, 0, 0.16, 660, 220, 0.6f, Wave::Triangle);
    Pluck(b, 0.1, 90, 0.5f, 0.03, Wave::Sine);
    return 0.6f;
}

float Success(Buffer& b) {
    const double notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) Pluck(b, 0.09 * i, Midi(notes[i]), 0.5f, i == 3 ? 0.18 : 0.08);
    Pluck(b, 0.27, Midi(88), 0.15f, 0.12, Wave::Sine);
    return 0.7f;
}

float Fail(Buffer& b) {
    const double notes[] = {67, 63, 60};
    for (int i = 0; i < 3; ++i)
        Hold(b, 0.2 * i, i == 2 ? 0.35 : 0.15, Midi(notes[i]), 0.35f, Wave::Soft, 0.01, 0.06);
    return 0.6f;
}

float Hit(Buffer& b) {
    Sweep(b, 0, 0.22, 160, 55, 0.8f, Wave::Sine);
    NoiseHit(b, 0, 0.1, 0.6f, 0.025, 0.35f, 23);
    return 0.8f;
}

float Shutter(Buffer& b) {
    NoiseHit(b, 0, 0.03, 0.7f, 0.006, 0.7f, 31);
    Pluck(b, 0, 3000, 0.2f, 0.004, Wave::Sine);
    NoiseHit(b, 0.08, 0.05, 0.6f, 0.01, 0.5f, 37);
    Pluck(b, 0.08, 2200, 0.2f, 0.005, Wave::Sine);
    return 0.6f;
}

float Footstep(Buffer& b, double thump, uint32_t seed) {
    NoiseHit(b, 0, 0.1, 0.6f, 0.025, 0.08f, seed);
    Pluck(b, 0, thump, 0.5f, 0.03, Wave::Sine);
    return 0.45f;
}

// A short babble syllable: a buzzy voice with a pitch contour, vibrato and a
// fast amplitude flutter, shaped like a spoken "blip".
float Blip(Buffer& b, double base, double contourStart, double contourEnd, double dur, double flutter) {
    const long n = long(dur * kRate);
    double phase = 0;
    // Harmonic weights with peaks near the 2nd and 5th give a vowel-like colour.
    const float weights[] = {0.6f, 1.0f, 0.45f, 0.3f, 0.5f, 0.2f};
    for (long i = 0; i < n; ++i) {
        const double u = double(i) / n;
        const double t = double(i) / kRate;
        double contour = contourStart + (contourEnd - contourStart) * u;
        contour += 0.25 * std::sin(kTwoPi * u) * (contourEnd < contourStart ? -1 : 1);
        const double f = base * std::pow(2.0, contour / 12.0) * (1.0 + 0.02 * std::sin(kTwoPi * 7.0 * t));
        phase += f / kRate;
        float s = 0.f;
        for (int h = 0; h < 6; ++h) s += weights[h] * float(std::sin(kTwoPi * (h + 1) * phase));
        const double env =
            std::pow(std::sin(3.141592653589793 * u), 0.7) * (0.75 + 0.25 * std::sin(kTwoPi * flutter * t));
        b.Add(i, float(env) * s);
    }
    return 0.6f;
}

float Whoosh(Buffer& b) {
    const double dur = b.seconds;
    Noise noise(41);
    const long n = long(dur * kRate);
    // State-variable band-pass whose centre sweeps up and back down.
    double low = 0, band = 0;
    for (long i = 0; i < n; ++i) {
        const double u = double(i) / n;
        const double centre = 300.0 + 2200.0 * std::sin(3.141592653589793 * u);
        const double f = 2.0 * std::sin(3.141592653589793 * centre / kRate);
        const double q = 0.35;
        const double high = noise.Next() - low - q * band;
        band += f * high;
        low += f * band;
        const double env = std::pow(std::sin(3.141592653589793 * u), 2.0);
        b.Add(i, float(band * env));
    }
    return 0.55f;
}

float Coin(Buffer& b) {
    Hold(b, 0, 0.07, Midi(83), 0.4f, Wave::Soft, 0.003, 0.01);
    Pluck(b, 0.08, Midi(88), 0.45f, 0.12, Wave::Soft);
    return 0.55f;
}

float Splash(Buffer& b) {
    NoiseHit(b, 0, 0.75, 0.7f, 0.18, 0.25f, 53);
    NoiseHit(b, 0, 0.2, 0.5f, 0.04, 0.6f, 59);
    Noise pick(61);
    for (int i = 0; i < 7; ++i) {
        const double at = 0.08 + 0.08 * i + 0.03 * pick.Next();
        const double f = 700 + 300 * pick.Next();
        Sweep(b, at, 0.05, f, f * 1.8, 0.2f, Wave::Sine);
    }
    return 0.6f;
}

float Pop(Buffer& b) {
    Sweep(b, 0, 0.06, 900, 300, 0.8f, Wave::Sine);
    return 0.6f;
}

float Alarm(Buffer& b) {
    for (int i = 0; i < 4; ++i) Hold(b, 0.25 * i, 0.22, i % 2 ? 660 : 880, 0.4f, Wave::Soft, 0.01, 0.02);
    return 0.55f;
}

// ---------------------------------------------------------------- music

struct Chord {
    int bass;
    std::vector<int> tones;
};

// The loops' lengths are known before they are made, so a clip can be handed
// out at once and synthesised later.
constexpr double kMenuBeat = 0.5, kMenuBar = 4 * kMenuBeat;
constexpr double kMenuSeconds = kMenuBar * 4;  // four chords
constexpr double kGameBeat = 0.4, kGameBar = 4 * kGameBeat;
constexpr double kGameSeconds = kGameBar * 2 * 4;  // four chords, two bars each

// Calm and slow: maj7 colours over a I-vi-IV-V turn, soft pad, gentle arpeggio.
float MusicMenu(Buffer& b) {
    const double beat = kMenuBeat, bar = kMenuBar;
    const std::vector<Chord> chords = {
        {48, {60, 64, 67, 71}}, {45, {57, 60, 64, 67}}, {41, {53, 57, 60, 64}}, {43, {55, 59, 62, 65}}};
    const int arp[] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (size_t c = 0; c < chords.size(); ++c) {
        const double t0 = bar * c;
        const Chord& ch = chords[c];
        for (int tone : ch.tones) Hold(b, t0, bar - 0.1, Midi(tone), 0.05f, Wave::Sine, 0.35, 0.5);
        for (int i = 0; i < 8; ++i)
            Pluck(b, t0 + i * beat / 2, Midi(ch.tones[size_t(arp[i])] + 12), 0.16f, 0.22, Wave::Triangle);
        Pluck(b, t0, Midi(ch.bass), 0.32f, 0.45, Wave::Sine);
        Pluck(b, t0 + 2 * beat, Midi(ch.bass + 7), 0.22f, 0.4, Wave::Sine);
    }
    return 0.5f;
}

// Brighter and busier: a minor-key i-VI-III-VII ride with a pulsing bass,
// light drums and a plucked arpeggio.
float MusicGame(Buffer& b) {
    const double beat = kGameBeat, bar = kGameBar;
    const std::vector<Chord> chords = {
        {38, {62, 65, 69}}, {34, {58, 62, 65}}, {41, {60, 65, 69}}, {36, {60, 64, 67}}};
    const int arp[] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (size_t c = 0; c < chords.size(); ++c) {
        const Chord& ch = chords[c];
        for (int half = 0; half < 2; ++half) {
            const double t0 = bar * (2 * c + half);
            for (int i = 0; i < 8; ++i) {
                const double at = t0 + i * beat / 2;
                const int octave = (half == 1 && i >= 4) ? 24 : 12;
                Pluck(b, at, Midi(ch.tones[size_t(arp[i])] + octave), 0.12f, 0.13, Wave::Soft);
                Pluck(b, at, Midi(ch.bass + (i % 2 ? 12 : 0)), 0.22f, 0.14, Wave::Triangle);
                if (i % 2) NoiseHit(b, at, 0.04, 0.06f, 0.012, 0.9f, uint32_t(100 + c * 16 + i));
            }
            for (int k = 0; k < 4; k += 2) Sweep(b, t0 + k * beat, 0.16, 130, 48, 0.35f, Wave::Sine);
            NoiseHit(b, t0 + beat, 0.12, 0.12f, 0.04, 0.4f, uint32_t(7 + c));
            NoiseHit(b, t0 + 3 * beat, 0.12, 0.12f, 0.04, 0.4f, uint32_t(9 + c));
        }
    }
    return 0.5f;
}

// A sound's length (known before it is made, so a clip can be handed out at
// once) and what goes into it.
struct Recipe {
    double seconds;
    bool loop;                           // tails ring into the start: a seamless loop
    std::function<float(Buffer&)> fill;  // adds the sound; gives the peak to scale it to
    bool music = false;
};

Recipe BlipRecipe(double base, double contourStart, double contourEnd, double dur, double flutter) {
    return {dur + 0.02, false,
            [=](Buffer& b) { return Blip(b, base, contourStart, contourEnd, dur, flutter); }};
}

Recipe FootstepRecipe(double thump, uint32_t seed) {
    return {0.12, false, [=](Buffer& b) { return Footstep(b, thump, seed); }};
}

const std::map<std::string, Recipe, std::less<>>& Recipes() {
    static const std::map<std::string, Recipe, std::less<>> recipes = {
        {"click", {0.04, false, Click}},
        {"pick", {0.14, false, Pick}},
        {"drop", {0.2, false, Drop}},
        {"success", {1.0, false, Success}},
        {"fail", {0.95, false, Fail}},
        {"hit", {0.3, false, Hit}},
        {"shutter", {0.2, false, Shutter}},
        {"footstep1", FootstepRecipe(85, 71)},
        {"footstep2", FootstepRecipe(100, 73)},
        {"music_menu", {kMenuSeconds, true, MusicMenu, true}},
        {"music_game", {kGameSeconds, true, MusicGame, true}},
        {"blip1", BlipRecipe(300, 0, 5, 0.18, 14)},
        {"blip2", BlipRecipe(380, 4, -3, 0.22, 11)},
        {"blip3", BlipRecipe(260, -2, 7, 0.28, 16)},
        {"blip4", BlipRecipe(460, 6, 0, 0.16, 12)},
        {"whoosh", {0.6, false, Whoosh}},
        {"coin", {0.5, false, Coin}},
        {"splash", {0.8, false, Splash}},
        {"pop", {0.07, false, Pop}},
        {"alarm", {1.0, true, Alarm}},
    };
    return recipes;
}

std::function<std::vector<float>()> Maker(const Recipe& r) {
    return [r] {
        Buffer b(r.seconds, r.loop);
        const float peak = r.fill(b);
        return Finish(b, peak);
    };
}

}  // namespace

std::shared_ptr<AudioClip> SoundBank::Get(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
    static std::future<void> effectsMade;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto r = Recipes().find(name);
    if (r == Recipes().end()) {
        Log::Warning("SoundBank: no sound named '{}'", name);
        return nullptr;
    }
    if (r->second.music) {
        // The music loops take most of the making: they are made on a worker
        // when first played on a device (never on a silent one).
        auto clip =
            AudioClip::CreateDeferred(r->first, kRate, SampleCount(r->second.seconds), Maker(r->second));
        cache.emplace(r->first, clip);
        return clip;
    }
    // The first effect asked for hands out all of them and has one worker
    // make them in the background, so a scene's start-up does not wait for
    // them; one played before its turn is made by whoever reads it first.
    std::vector<std::shared_ptr<AudioClip>> effects;
    for (const auto& [n, recipe] : Recipes()) {
        if (recipe.music) continue;
        effects.push_back(AudioClip::CreateAhead(n, kRate, SampleCount(recipe.seconds), Maker(recipe)));
        cache.emplace(n, effects.back());
    }
    effectsMade = std::async(std::launch::async, [effects] {
        for (const auto& clip : effects) (void)clip->samples();
    });
    return cache.find(name)->second;
}

bool SoundBank::Has(std::string_view name) {
    return Recipes().find(name) != Recipes().end();
}

const std::vector<std::string>& SoundBank::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (auto& [k, v] : Recipes()) out.push_back(k);
        return out;
    }();
    return names;
}

}  // namespace engine
