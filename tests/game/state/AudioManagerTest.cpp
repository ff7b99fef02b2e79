#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "game/state/AudioManager.h"
#include "game/state/PreferenceManager.h"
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
        for (const char* n : {"click", "success", "fail", "hit", "coin", "pop", "pick", "drop"})
            am.soundEffectClips.push_back(SoundBank::Get(n));
        go.SetActive(true);
        return am;
    }
    void TearDown() override { AudioManager::instance.Reset(); }
};

TEST_F(AudioManagerTest, CreationWritesMissingVolumesAndStartsTheMenuMusic) {
    auto& am = MakeManager();
    EXPECT_EQ(AudioManager::instance.get(), &am);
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
    Ref<AudioManager> second(MakeManager("second"));
    Frames(1);
    EXPECT_FALSE(second) << "the newcomer is destroyed";
    EXPECT_EQ(AudioManager::instance.get(), &first);
    EXPECT_TRUE(first.bgMusicSource->isPlaying());
    EXPECT_EQ(first.bgMusicSource->clip, first.gameplayMusicClip);
}

TEST_F(AudioManagerTest, ZeroMusicVolumeBlocksMusicAndRaisingItStartsTheMenuMusic) {
    PreferenceManager::SetMusicPref(0.f);
    auto& am = MakeManager();
    EXPECT_FALSE(am.bgMusicSource->isPlaying());
    am.PlayGameplayMusic();
    EXPECT_FALSE(am.bgMusicSource->isPlaying());
    am.SetMusicVolume(0.5f);
    EXPECT_TRUE(am.bgMusicSource->isPlaying());
    EXPECT_EQ(am.bgMusicSource->clip, am.mainMenuMusicClip);
    EXPECT_FLOAT_EQ(am.bgMusicSource->volume, 0.5f);
    am.SetMusicVolume(0.f);
    EXPECT_FALSE(am.bgMusicSource->isPlaying());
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
    for (int bad : {-1, 8, 100}) {
        logs.Clear();
        am.PlaySoundEffect(bad);
        EXPECT_TRUE(logs.Has(LogLevel::Warning, "Invalid sound effect index or clip missing.")) << bad;
    }
}

}  // namespace
