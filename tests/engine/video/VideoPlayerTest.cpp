/*
 * Drives a video player by stepping a runtime in fixed time steps and checks preparation, the
 * clock, seeking, frame caching, end-of-clip events and start-up playback. The fixture's clip
 * paints the time it is asked for into the red channel and counts its renders, while listeners
 * count the player's events. Tests that seek or compare pictures first prepare the player over two
 * frames. The last test builds its own runtime, as it needs the start-up default that the fixture
 * turns off.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/video/VideoPlayer.h"

using namespace engine;

namespace {

class VideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 2 s at 10 fps, 4x2 pixels; red encodes the frame's start time so the
        // picture can be checked against the clock.
        clip = VideoClip::Create("cutscene", 2.0, 10.0, 4, 2,
                                 [this](double t, int w, int h, std::vector<uint8_t>& px) {
                                     ++renders;
                                     for (int i = 0; i < w * h; ++i) {
                                         // Frame 5 starts at 0.5 s and gives red 50; the last
                                         // frame, 19, gives 190. A byte holds start times up to
                                         // 2.55 s, so a longer clip would need a smaller factor.
                                         px[size_t(i) * 4 + 0] = uint8_t(std::lround(t * 100));
                                         px[size_t(i) * 4 + 3] = 255;
                                     }
                                 });
        // Set before the first step, so a test decides itself when preparing or playing begins.
        player.playOnAwake = false;
        player.SetClip(clip);
        player.prepareCompleted.AddListener([this](VideoPlayer&) { ++prepared; });
        player.loopPointReached.AddListener([this](VideoPlayer&) { ++ends; });
    }
    void Frame() { rt.Step(1.f / 60.f); }

    // Declared before the player: members are initialised in this order, and the player's object
    // is created in a running runtime.
    Runtime rt;
    VideoPlayer& player = GameObject::Create("video").AddComponent<VideoPlayer>();
    std::shared_ptr<VideoClip> clip;
    int renders = 0, prepared = 0, ends = 0;
};

TEST_F(VideoTest, PrepareTakesTwoFramesAndAnnouncesItself) {
    EXPECT_EQ(player.CurrentFrame().index, -1);
    player.Prepare();
    EXPECT_FALSE(player.isPrepared());
    Frame();
    EXPECT_FALSE(player.isPrepared());
    Frame();
    EXPECT_TRUE(player.isPrepared());
    EXPECT_EQ(prepared, 1);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_DOUBLE_EQ(player.length(), 2.0);
    const VideoFrame& f = player.CurrentFrame();
    EXPECT_EQ(f.width, 4);
    EXPECT_EQ(f.height, 2);
    EXPECT_EQ(f.rgba.size(), 4u * 2 * 4);
    player.Prepare();  // already prepared: nothing again
    rt.RunFrames(3);
    EXPECT_EQ(prepared, 1);
}

// The early request is remembered: playback begins on the frame that completes preparation, with
// the clock still at 0.
TEST_F(VideoTest, PlayBeforePrepareStartsOncePrepared) {
    player.Play();
    EXPECT_FALSE(player.isPlaying());
    rt.RunFrames(2);
    EXPECT_TRUE(player.isPrepared());
    EXPECT_TRUE(player.isPlaying());
    EXPECT_DOUBLE_EQ(player.time(), 0.0);
    rt.RunFor(0.5f);
    EXPECT_NEAR(player.time(), 0.5, 0.02);
}

// 0.55 s at 10 fps is position 5.5, so frame 5 with red 50. A seek to 99 stops at the length, 2.0,
// where the picture stays on frame 19 rather than a twentieth that does not exist.
TEST_F(VideoTest, SeekClampsAndPicksTheFrame) {
    struct Case {
        double seek, time;
        int64_t frame;
        int red;
    };
    const Case cases[] = {
        {-1.0, 0.0, 0, 0}, {0.55, 0.55, 5, 50}, {1.99, 1.99, 19, 190}, {99.0, 2.0, 19, 190}};
    player.Prepare();
    rt.RunFrames(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seek);
        player.SetTime(c.seek);
        EXPECT_DOUBLE_EQ(player.time(), c.time);
        EXPECT_EQ(player.frame(), c.frame);
        EXPECT_EQ(player.CurrentFrame().rgba[0], c.red);
    }
}

TEST_F(VideoTest, FramesAreGeneratedOncePerFrameIndex) {
    player.Prepare();
    rt.RunFrames(2);
    // Preparation has already rendered frame 0, so the reads below must add nothing to this count.
    const int afterPrepare = renders;
    player.CurrentFrame();
    player.CurrentFrame();
    EXPECT_EQ(renders, afterPrepare);
    player.SetTime(0.05);  // still frame 0
    player.CurrentFrame();
    EXPECT_EQ(renders, afterPrepare);
    player.SetTime(0.1);
    EXPECT_EQ(player.CurrentFrame().index, 1);
    EXPECT_EQ(renders, afterPrepare + 1);
}

TEST_F(VideoTest, EndOfClipEvent) {
    struct Case {
        bool looping;
        // Running time, not clip time: at speed 2, 2.1 s covers 4.2 s of clip, which is two loops
        // and 0.2 s.
        float speed, runFor;
        int ends;
        bool playing;
        double time;
    };
    const Case cases[] = {
        {false, 1.f, 1.9f, 0, true, 1.9},  {false, 1.f, 3.f, 1, false, 2.0}, {true, 1.f, 4.5f, 2, true, 0.5},
        {false, 2.f, 1.1f, 1, false, 2.0}, {true, 2.f, 2.1f, 2, true, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "looping " << c.looping << " speed " << c.speed << " for " << c.runFor);
        ends = 0;
        player.Stop();
        player.isLooping = c.looping;
        player.playbackSpeed = c.speed;
        player.Play();
        rt.RunFrames(2);  // prepares on the first pass, already prepared later
        // From the second case on, the clip already moves during the two frames above. Dividing by
        // the speed turns that clip time back into running time: 0.06 s at speed 2 is 0.03 s to
        // take off.
        const double t0 = player.time();
        rt.RunFor(c.runFor - float(t0) / c.speed, 1.f / 64.f);
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(player.isPlaying(), c.playing);
        EXPECT_NEAR(player.time(), c.time, 0.04);
    }
}

TEST_F(VideoTest, PauseHoldsTimeAndStopRewinds) {
    player.Play();
    rt.RunFrames(2);
    rt.RunFor(0.5f);
    player.Pause();
    const double at = player.time();
    rt.RunFor(1.f);
    EXPECT_DOUBLE_EQ(player.time(), at);
    player.Play();
    rt.RunFor(0.25f);
    EXPECT_NEAR(player.time(), at + 0.25, 0.02);
    player.Stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_DOUBLE_EQ(player.time(), 0.0);
    EXPECT_TRUE(player.isPrepared());
}

// The flag is changed after the component was added but before the first frame, and still counts.
TEST(VideoPlayOnAwake, StartsAtStartUnlessSwitchedOffInAwake) {
    Runtime rt;
    auto clip = VideoClip::TestPattern("bars", 1.0);
    GameObject& a = GameObject::Create("a");
    a.AddComponent<VideoPlayer>().SetClip(clip);
    GameObject& b = GameObject::Create("b");
    VideoPlayer& off = b.AddComponent<VideoPlayer>();
    off.SetClip(clip);
    off.playOnAwake = false;  // what a cutscene controller does in its Awake
    rt.RunFrames(3);
    EXPECT_TRUE(a.GetComponent<VideoPlayer>()->isPlaying());
    EXPECT_FALSE(off.isPlaying());
    EXPECT_FALSE(off.isPrepared());
}

}  // namespace
