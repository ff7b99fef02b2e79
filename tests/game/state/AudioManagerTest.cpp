/*
 * Exercises the audio manager against a silent output: its single instance, the music and effect
 * volumes, and the saved sound and music switches. MakeManager wires a complete manager as a scene
 * would, and the tests then look at the state of its two sources. The instance and the listener
 * volume are static and outlive a test, so they have to be put back by hand.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "game/state/AudioManager.h"
#include "game/state/PreferenceManager.h"
#include "game/state/SettingManager.h"
#include "support/GameFixture.h"

using namespace engine;
using game::AudioManager;
using game::PreferenceManager;

namespace {

class AudioManagerTest : public testsupport::GameFixture {
protected:
    void SetUp() override { Audio::SetDefaultOutput(AudioOutput::Silent); }
    // The manager as a scene sets it up: two sources, the two music clips and effects.
    AudioManager& MakeManager(const std::string& name = "AudioManager") {
        auto& go = GameObject::Create(name);
        go.SetActive(false);  // fields first, then Awake, as a scene builder does
        auto& music = go.AddComponent<AudioSource>();
        music.playOnAwake = false;
        auto& sfx = go.AddComponent<AudioSource>();
        sfx.playOnAwake = false;
        auto& am = go.AddComponent<AudioManager>();
        am.bgMusicSource = &music;
        am.sfxSource = &sfx;
        am.mainMenuMusicClip = SoundBank::Get("music_menu");
        am.gameplayMusicClip = SoundBank::Get("music_game");
        // Eight clips, so the valid effect indices are 0 to 7.
        for (const char* n : {"click", "success", "fail", "hit", "coin", "pop", "pick", "drop"})
            am.soundEffectClips.push_back(SoundBank::Get(n));
        // Activation runs Awake, which already needs the sources, the clips and the saved volumes.
        go.SetActive(true);
        return am;
    }
    void TearDown() override { AudioManager::instance.Reset(); }
};

TEST_F(AudioManagerTest, CreationWritesMissingVolumesAndStartsTheMenuMusic) {
    auto& am = MakeManager();
    EXPECT_EQ(AudioManager::instance.get(), &am);
    // The fallback of -1 can't be a real volume, so reading 1 proves that the key was written.
    EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolume", -1), 1.f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("SoundVolume", -1), 1.f);
    EXPECT_TRUE(am.bgMusicSource->isPlaying());
    EXPECT_EQ(am.bgMusicSource->clip, am.mainMenuMusicClip);
    EXPECT_TRUE(am.bgMusicSource->loop);
}

TEST_F(AudioManagerTest, SecondManagerDestroysItselfAndMusicKeepsPlayingAcrossSceneLoads) {
    SceneManager::SetBuildList({{"A", [](Scene&) {}}, {"B", [](Scene&) {}}});
    rt.LoadSceneNow(0);
    auto& first = MakeManager("first");
    first.PlayGameplayMusic();
    rt.LoadSceneNow(1);
    // A Ref turns empty when its object is destroyed; a plain reference would dangle after the
    // next frame.
    Ref<AudioManager> second(MakeManager("second"));
    Frames(1);
    EXPECT_FALSE(second) << "the newcomer is destroyed";
    EXPECT_EQ(AudioManager::instance.get(), &first);
    EXPECT_TRUE(first.bgMusicSource->isPlaying());
    EXPECT_EQ(first.bgMusicSource->clip, first.gameplayMusicClip);
}

// Volume 0 stops the music instead of playing it silently.
TEST_F(AudioManagerTest, ZeroMusicVolumeBlocksMusicAndRaisingItStartsTheMenuMusic) {
    PreferenceManager::SetMusicPref(0.f);
    auto& am = MakeManager();
    EXPECT_FALSE(am.bgMusicSource->isPlaying());
    am.PlayGameplayMusic();
    EXPECT_FALSE(am.bgMusicSource->isPlaying());
    am.SetMusicVolume(0.5f);
    EXPECT_TRUE(am.bgMusicSource->isPlaying());
    // The gameplay music asked for at volume 0 isn't remembered: raising the volume starts the
    // menu clip.
    EXPECT_EQ(am.bgMusicSource->clip, am.mainMenuMusicClip);
    EXPECT_FLOAT_EQ(am.bgMusicSource->volume, 0.5f);
    am.SetMusicVolume(0.f);
    EXPECT_FALSE(am.bgMusicSource->isPlaying());
    // A relaunch drops preferences that weren't saved, so the volume is back at its default of 1.
    Relaunch();
    EXPECT_FLOAT_EQ(PreferenceManager::GetMusicPref(), 1.f) << "volume writes are not saved by themselves";
}

TEST_F(AudioManagerTest, SoundEffectsFollowTheSoundVolumeAndWarnOnBadIndices) {
    auto& am = MakeManager();
    am.PlaySoundEffect(0);
    EXPECT_EQ(am.sfxSource->voiceCount(), 1);
    am.SetSoundVolume(0.f);
    EXPECT_TRUE(am.sfxSource->mute);
    logs.Clear();
    am.PlaySoundEffect(1);
    EXPECT_EQ(am.sfxSource->voiceCount(), 1) << "nothing new plays at volume 0";
    EXPECT_TRUE(logs.lines.empty()) << "and nothing is logged";
    // One below the range, one just past the last index and one far out. The volume is still 0
    // here, so a bad index warns even when no effect could be heard.
    for (int bad : {-1, 8, 100}) {
        logs.Clear();
        am.PlaySoundEffect(bad);
        EXPECT_TRUE(logs.Has(LogLevel::Warning, "Invalid sound effect index or clip missing.")) << bad;
    }
}

// The menu's switches saved off stay off at the next launch, where a fresh
// process starts at full volume; the music switch mutes the music alone.
TEST_F(AudioManagerTest, SavedSoundAndMusicSwitchesHoldFromLaunch) {
    struct Case {
        int sound, music;  // -1: never saved
        float listener;
        bool musicMuted;
    };
    // Each switch is on when it is 1 or was never saved. The last case shows that another value,
    // here 2, counts as off.
    for (const Case c : {Case{-1, -1, 1.f, false}, Case{0, 1, 0.f, false}, Case{1, 0, 1.f, true},
                         Case{2, 2, 0.f, true}}) {
        Prefs::DeleteAll();
        if (c.sound >= 0) Prefs::SetInt("Sound", c.sound);
        if (c.music >= 0) Prefs::SetInt("Music", c.music);
        // The listener volume is global; this stands in for the fresh process of a new launch.
        AudioListener::SetVolume(1.f);
        auto& am = MakeManager();
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.listener) << c.sound << "," << c.music;
        EXPECT_EQ(am.bgMusicSource->mute, c.musicMuted) << c.sound << "," << c.music;
        EXPECT_FALSE(am.sfxSource->mute) << "effects follow the sound switch through the listener";
        Destroy(am.gameObject());
        // Without this the next manager would take itself for a second one and be destroyed.
        AudioManager::instance.Reset();
        Frames(1);
    }
    // Leaves full volume for the tests that follow, since the last case ends at 0.
    AudioListener::SetVolume(1.f);
}

TEST_F(AudioManagerTest, SavingTheMusicSwitchMutesAndUnmutesTheMusicAtOnce) {
    auto& am = MakeManager();
    auto& go = GameObject::Create("settings");
    auto& sm = go.AddComponent<game::SettingManager>();
    Frames(1);
    // Toggling changes the pending choice only; SaveSettings carries it to the source.
    sm.ToggleMusic();
    EXPECT_FALSE(am.bgMusicSource->mute) << "nothing changes before saving";
    sm.SaveSettings();
    EXPECT_TRUE(am.bgMusicSource->mute);
    EXPECT_TRUE(am.bgMusicSource->isPlaying()) << "muted, not stopped: it comes back where it is";
    // The listener stays at full volume, so sound effects are still heard.
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
    sm.ToggleMusic();
    sm.SaveSettings();
    EXPECT_FALSE(am.bgMusicSource->mute);
}

}  // namespace
