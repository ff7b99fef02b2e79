/*
 * Checks AudioSource timing, voices and mixing by stepping a Runtime and reading either the
 * source's state or the AudioSystem's last mixed frame. The AudioTest fixture selects the silent
 * output and resets the listener's global volume and pause around each test. Tone supplies clips
 * of known length, PlayedFor measures how long a source plays in game time, and Peak tells sound
 * from silence. The device test goes without the fixture and picks an SDL driver through the
 * environment. The last two tests cover clips whose samples are made ahead or only when needed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// The sample count is seconds times rate, cut to a whole number: 0.5 s at 22050 gives 11025. The
// amplitude of 0.5 is what the loudness limits in the mixing test are measured against.
std::shared_ptr<AudioClip> Tone(float seconds, float freq = 440.f, int rate = 22050) {
    std::vector<float> s(size_t(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(6.2831853f * freq * float(i) / rate);
    return AudioClip::Create("tone", rate, std::move(s));
}

// Largest absolute sample, or 0 for an empty buffer.
float Peak(const std::vector<float>& v) {
    float m = 0.f;
    for (float x : v) m = std::max(m, std::fabs(x));
    return m;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Output, volume and pause are static settings shared by the whole process. They are set
        // here and put back in TearDown so that one test cannot affect the next.
        Audio::SetDefaultOutput(AudioOutput::Silent);
        AudioListener::SetVolume(1.f);
        AudioListener::SetPause(false);
    }
    void TearDown() override {
        Audio::SetDefaultOutput(AudioOutput::Device);
        AudioListener::SetVolume(1.f);
        AudioListener::SetPause(false);
    }
    AudioSource& MakeSource(const char* name = "speaker") {
        auto& s = GameObject::Create(name).AddComponent<AudioSource>();
        // Turned off so that only an explicit Play starts sound. A test of automatic playback has
        // to create its source directly.
        s.playOnAwake = false;
        return s;
    }
    // Steps frames until the source falls silent; returns the game time that took.
    double PlayedFor(AudioSource& s, double limit = 10.0) {
        // The limit ends the loop for a source that never stops, such as a looping one. It is
        // measured on the same game clock, so it needs a clock that advances. A paused source
        // reports that it is not playing and gives 0 at once.
        const double start = rt.clock.time;
        while (s.isPlaying() && rt.clock.time - start < limit) rt.Step(1.f / 60.f);
        return rt.clock.time - start;
    }

    Runtime rt;
};

TEST_F(AudioTest, IsPlayingFollowsClipLengthInGameTime) {
    struct Case {
        float length, pitch, timeScale;
        double expected;  // game seconds
    };
    // The expected time is length divided by pitch: 0.5 s at pitch 2 lasts 0.25 s. The time scale
    // does not change it, because the result is counted in game seconds; at scale 0.5 the clip
    // simply takes twice as many frames.
    const Case cases[] = {
        {1.f, 1.f, 1.f, 1.0},
        {0.5f, 2.f, 1.f, 0.25},
        {0.25f, 0.5f, 1.f, 0.5},
        {1.f, 1.f, 0.5f, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.length << "s at pitch " << c.pitch << ", time scale " << c.timeScale);
        AudioSource& s = MakeSource();
        s.clip = Tone(c.length);
        s.pitch = c.pitch;
        Time::SetTimeScale(c.timeScale);
        s.Play();
        EXPECT_TRUE(s.isPlaying());
        const double took = PlayedFor(s);
        // Ends in the first frame whose game time reaches the end.
        EXPECT_GE(took, c.expected - 1e-6);
        // One frame adds timeScale / 60 of game time, so that is the most by which the end may be
        // overshot.
        EXPECT_LT(took, c.expected + c.timeScale / 60.0 + 1e-6);
        Time::SetTimeScale(1.f);
    }
}

TEST_F(AudioTest, OneShotsOverlapAndCountAsPlaying) {
    AudioSource& s = MakeSource();
    auto longClip = Tone(1.f), shortClip = Tone(0.5f, 660.f);
    s.PlayOneShot(longClip);
    rt.RunFor(0.25f);
    s.PlayOneShot(shortClip, 0.5f);
    EXPECT_EQ(s.voiceCount(), 2);
    rt.RunFor(0.55f);  // t = 0.8: the short one (0.25..0.75) is over
    EXPECT_EQ(s.voiceCount(), 1);
    EXPECT_TRUE(s.isPlaying());
    rt.RunFor(0.25f);  // t = 1.05
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.voiceCount(), 0);
}

TEST_F(AudioTest, PlayRestartsMainVoiceAndLeavesOneShots) {
    AudioSource& s = MakeSource();
    s.clip = Tone(1.f);
    s.PlayOneShot(Tone(2.f));
    s.Play();
    rt.RunFor(0.5f);
    EXPECT_NEAR(s.time(), 0.5f, 0.02f);
    s.Play();
    // Play rewinds to zero immediately, without a frame.
    EXPECT_FLOAT_EQ(s.time(), 0.f);
    // One one-shot and one main voice: the second Play replaced the main voice instead of adding a
    // third.
    EXPECT_EQ(s.voiceCount(), 2);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    // Stop ends the one-shot as well, although its 2 s clip was far from finished.
    EXPECT_EQ(s.voiceCount(), 0);
}

TEST_F(AudioTest, LoopKeepsPlayingUntilStopped) {
    AudioSource& s = MakeSource();
    s.clip = Tone(0.25f);
    s.loop = true;
    s.Play();
    rt.RunFor(2.1f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_LT(s.time(), 0.25f);
    // Eight passes of 0.25 s take 2 s, so 2.1 s falls 0.1 s into the ninth.
    EXPECT_NEAR(s.time(), 0.1f, 0.02f);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, PauseAndListenerPauseFreezeTheVoice) {
    AudioSource& s = MakeSource();
    s.clip = Tone(1.f);
    s.Play();
    rt.RunFor(0.3f);
    const float at = s.time();
    s.Pause();
    // Pausing the source makes isPlaying false, whereas pausing the listener further down leaves
    // it true. The position stays frozen in both cases.
    EXPECT_FALSE(s.isPlaying());
    rt.RunFor(2.f);
    EXPECT_FLOAT_EQ(s.time(), at);
    s.UnPause();
    AudioListener::SetPause(true);
    rt.RunFor(2.f);
    EXPECT_FLOAT_EQ(s.time(), at);
    EXPECT_TRUE(s.isPlaying());
    AudioListener::SetPause(false);
    // Only the rest of the clip remains, about 0.7 s; the time spent in either pause must not
    // count.
    EXPECT_NEAR(PlayedFor(s), 1.0 - at, 1.0 / 60 + 1e-6);
}

TEST_F(AudioTest, SilentSourcesMixToZerosWhileANormalOneSounds) {
    struct Case {
        const char* what;
        bool mute;
        float volume, listener;
        bool audible;
    };
    const Case cases[] = {
        {"normal", false, 1.f, 1.f, true},
        {"quiet", false, 0.2f, 1.f, true},
        {"muted", true, 1.f, 1.f, false},
        {"zero volume", false, 0.f, 1.f, false},
        {"listener at zero", false, 1.f, 0.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime local;
        AudioSource& s = GameObject::Create("s").AddComponent<AudioSource>();
        s.clip = Tone(1.f);
        s.mute = c.mute;
        s.volume = c.volume;
        AudioListener::SetVolume(c.listener);
        s.Play();
        local.Step(1.f / 60.f);
        AudioSystem& sys = Audio::EnsureSystem();
        // One step mixes one frame of output, a sixtieth of the output rate. An ASSERT is used
        // because an empty mix would have a peak of 0 and pass as silence.
        ASSERT_EQ(sys.lastMix().size(), size_t(AudioSystem::kOutputRate / 60));
        // Filled with ones, so the zeros expected for silent cases prove that MixInto overwrites
        // the buffer rather than leaving it alone.
        std::vector<float> mixed(1024, 1.f);
        sys.MixInto(mixed.data(), int(mixed.size()));
        if (c.audible) {
            // The threshold follows the source's volume: at 0.2 the tone should peak near 0.1, and
            // the limit is 0.01.
            EXPECT_GT(Peak(sys.lastMix()), 0.05f * c.volume);
            EXPECT_GT(Peak(mixed), 0.05f * c.volume);
        } else {
            EXPECT_EQ(Peak(sys.lastMix()), 0.f);
            EXPECT_EQ(Peak(mixed), 0.f);
        }
        EXPECT_TRUE(s.isPlaying());  // silent sources keep time all the same
        AudioListener::SetVolume(1.f);
    }
}

TEST_F(AudioTest, PlayOnAwakeOnlyOnFirstEnableAndDeactivationStops) {
    GameObject& go = GameObject::Create("music");
    // The object is made inactive before the source is added, so the clip can be assigned before
    // the source is enabled for the first time.
    go.SetActive(false);
    AudioSource& s = go.AddComponent<AudioSource>();
    s.clip = Tone(5.f);
    EXPECT_FALSE(s.isPlaying());
    go.SetActive(true);
    // Playback starts within SetActive itself, with no frame stepped. The second activation below
    // must not start it again.
    EXPECT_TRUE(s.isPlaying());
    go.SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    go.SetActive(true);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, PlayWithoutClipOrWhileDisabledWarns) {
    testsupport::LogCapture log;
    AudioSource& s = MakeSource("fx");
    s.Play();
    s.PlayOneShot(nullptr);
    // A clip is assigned before the source is disabled, so the third call fails for being disabled
    // and not for lacking a clip.
    s.clip = Tone(1.f);
    s.SetEnabled(false);
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "AudioSource on 'fx': Play called without a clip"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "AudioSource on 'fx': PlayOneShot called without a clip"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "AudioSource on 'fx': cannot play a disabled audio source"));
}

TEST_F(AudioTest, DestroyedSourceLeavesTheMixer) {
    AudioSource& s = MakeSource();
    s.clip = Tone(1.f);
    s.Play();
    Destroy(&s.gameObject());
    rt.Step(1.f / 60.f);
    rt.Step(1.f / 60.f);
    // The last mix holds a single frame, so this looks at the second one after the destruction. It
    // asks the system because the source can no longer be used.
    EXPECT_EQ(Peak(Audio::EnsureSystem().lastMix()), 0.f);
}

// The device path with SDL's own drivers: a working one, and one that cannot
// open, which must fall back to a silent output that keeps the same timing.
TEST(AudioDevice, OpensOrFallsBackToSilenceWithTheSameTiming) {
    struct Case {
        const char* driver;
        bool expectDevice;
    };
    const Case cases[] = {{"dummy", true}, {"no-such-driver", false}};
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // The text is copied because the pointer from getenv may become invalid once setenv changes
    // the variable.
    const std::string savedValue = saved ? saved : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        // Has to be set before the audio system is created, since SDL picks its driver when audio
        // is initialised.
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        testsupport::LogCapture log;
        Runtime rt;
        AudioSystem& sys = rt.AddSystem<AudioSystem>(AudioOutput::Device);
        EXPECT_EQ(sys.hasDevice(), c.expectDevice);
        if (!c.expectDevice) {
            EXPECT_TRUE(log.Contains("playing silently"));
        }
        AudioSource& s = GameObject::Create("s").AddComponent<AudioSource>();
        s.clip = Tone(0.5f);
        s.playOnAwake = false;
        s.Play();
        // The clip lasts 0.5 s, so the source must still play at 0.45 s and have stopped 0.05 s
        // later, with or without a device.
        rt.RunFor(0.45f);
        EXPECT_TRUE(s.isPlaying());
        rt.RunFor(0.05f);
        EXPECT_FALSE(s.isPlaying());
    }
    // The pointer is used only to tell whether the variable was set, so one that was absent is
    // removed again instead of being left empty.
    if (saved)
        setenv("SDL_AUDIODRIVER", savedValue.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace

// An effect is handed out before it is made and played as soon as asked: the
// mixer waits for a clip made ahead where it skips a deferred one (the music).
TEST_F(AudioTest, AClipMadeAheadSoundsFromItsFirstFrameADeferredOneStaysSilent) {
    auto tone = [] {
        std::vector<float> s(11025);
        for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(0.1f * float(i));
        return s;
    };
    struct Case {
        const char* what;
        std::shared_ptr<AudioClip> clip;
        bool audible;
    };
    // All three clips hold the same 0.5 s tone. The lazy ones are told their rate and sample count
    // up front and receive the function in place of the samples.
    const Case cases[] = {
        {"made at once", AudioClip::Create("now", 22050, tone()), true},
        {"made ahead", AudioClip::CreateAhead("ahead", 22050, 11025, tone), true},
        {"deferred", AudioClip::CreateDeferred("deferred", 22050, 11025, tone), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime local;
        AudioSource& s = GameObject::Create("s").AddComponent<AudioSource>();
        s.clip = c.clip;
        s.Play();
        // A single step only, so the clip made ahead has to be audible in the very first mixed
        // frame.
        local.Step(1.f / 60.f);
        EXPECT_EQ(Peak(Audio::EnsureSystem().lastMix()) > 0.1f, c.audible);
        EXPECT_EQ(c.clip->ready(), c.audible) << "only what was played is made";
    }
}

// Deferred clips (the music) keep time like any clip, but a silent device
// never pays for making their samples; reading them makes them once, with
// the same result whether on a worker or in place.
TEST_F(AudioTest, DeferredClipKeepsTimeWithoutBeingMadeOnASilentDevice) {
    // Atomic because the function may run on a worker thread while the test reads the count.
    std::atomic<int> made{0};
    auto make = [&made] {
        ++made;
        std::vector<float> s(11025);
        for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(0.1f * float(i));
        return s;
    };
    auto clip = AudioClip::CreateDeferred("later", 22050, 11025, make);
    // The length comes from the promised count and rate, 11025 / 22050 = 0.5 s, so it is known
    // while no sample exists.
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_FALSE(clip->ready());
    AudioSource& s = MakeSource();
    s.clip = clip;
    s.Play();
    const double took = PlayedFor(s);
    EXPECT_GE(took, 0.5 - 1e-6);
    EXPECT_LT(took, 0.5 + 1.0 / 60.0 + 1e-6);
    // The clip has played to its end on the silent output and the function has still not been
    // called.
    EXPECT_EQ(made.load(), 0);

    // The first access to the samples makes them. Sample 100 is 0.5 * sin(0.1 * 100), hence
    // sin(10).
    EXPECT_FLOAT_EQ(clip->samples()[100], 0.5f * std::sin(10.f));
    EXPECT_TRUE(clip->ready());
    auto onWorker = AudioClip::CreateDeferred("worker", 22050, 11025, make);
    onWorker->Prepare();
    EXPECT_EQ(onWorker->samples(), clip->samples());
    // One call for each of the two clips: reading samples after Prepare must not make them a
    // second time.
    EXPECT_EQ(made.load(), 2);
    // A maker that returns the wrong amount still gives the promised length.
    auto shortOne = AudioClip::CreateDeferred("short", 22050, 100, [] { return std::vector<float>(7, 1.f); });
    // The function returns 7 samples where 100 were promised. The rest is filled with zeros, so
    // index 50 reads 0.
    EXPECT_EQ(shortOne->samples().size(), 100u);
    EXPECT_EQ(shortOne->samples()[50], 0.f);
}
