#pragma once
// VideoPlayer: plays a VideoClip in game time (times playbackSpeed).
//
// Promises:
// - Prepare() readies the clip over two frames, then isPrepared turns true
//   and prepareCompleted is raised. Play() on an unprepared player prepares
//   first and starts as soon as that is done.
// - `time` seeks, clamped to 0..length; it may be set before or while playing.
// - Reaching the end raises loopPointReached once per pass. Looping players
//   wrap to the start and go on; others stop at the end (isPlaying false,
//   time == length).
// - Stop() halts and rewinds to 0; the clip stays prepared.
// - CurrentFrame() paints the picture at the current time on demand and
//   caches it per frame index, so a renderer may ask every frame for free.
// - With playOnAwake the player prepares and plays when it starts (its first
//   frame), so other components' Awake may still switch it off.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/video/VideoClip.h"

namespace engine {

class VideoPlayer : public Behaviour {
public:
    bool playOnAwake = true;
    bool isLooping = false;
    float playbackSpeed = 1.f;
    bool unscaledTime = false;

    Event<VideoPlayer&> prepareCompleted;
    Event<VideoPlayer&> loopPointReached;
    Event<VideoPlayer&> started;

    const std::shared_ptr<VideoClip>& clip() const { return clip_; }
    // Changing the clip stops and unprepares the player.
    void SetClip(std::shared_ptr<VideoClip> clip);

    void Prepare();
    void Play();
    void Pause();
    void Stop();

    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return prepared_ && !playing_ && !playWhenPrepared_; }
    double time() const { return time_; }
    void SetTime(double seconds);
    double length() const { return clip_ ? clip_->length : 0.0; }
    int64_t frame() const;
    int64_t frameCount() const { return clip_ ? clip_->frameCount() : 0; }

    // Empty (index -1, no pixels) without a prepared clip.
    const VideoFrame& CurrentFrame();

    void Start() override;
    void Update() override;

    // Moves playback on by dt seconds of clip time before playbackSpeed (Update calls it).
    void Advance(float dt);

private:
    std::shared_ptr<VideoClip> clip_;
    double time_ = 0;
    bool prepared_ = false;
    int prepareFramesLeft_ = -1;  // -1: not preparing
    bool playing_ = false;
    bool playWhenPrepared_ = false;
    VideoFrame frame_;
};

}  // namespace engine
