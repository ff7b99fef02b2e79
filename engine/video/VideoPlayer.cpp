/*
 * Plays a clip by keeping a time in seconds that Advance moves; CurrentFrame derives the picture
 * from that time when asked. Play on an unprepared clip only records the request and starts a
 * countdown, which Advance finishes before it raises prepareCompleted and starts playback.
 * Handlers run inside Advance, so it looks at the player's state again after that event.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
const VideoFrame kEmptyFrame;
constexpr int kPrepareFrames = 2;
}  // namespace

void VideoPlayer::SetClip(std::shared_ptr<VideoClip> clip) {
    clip_ = std::move(clip);
    prepared_ = false;
    prepareFramesLeft_ = -1;
    playing_ = false;
    playWhenPrepared_ = false;
    time_ = 0;
    frame_ = VideoFrame{};
}

void VideoPlayer::Prepare() {
    if (!clip_) {
        Log::Warning("VideoPlayer on '{}': nothing to prepare (no clip)", gameObject().name);
        return;
    }
    if (prepared_ || prepareFramesLeft_ >= 0) return;
    prepareFramesLeft_ = kPrepareFrames;
}

void VideoPlayer::Play() {
    if (!clip_) {
        Log::Warning("VideoPlayer on '{}': nothing to play (no clip)", gameObject().name);
        return;
    }
    if (!prepared_) {
        playWhenPrepared_ = true;
        Prepare();
        return;
    }
    if (!playing_) {
        // A clip that ran out rests at its length, so Play rewinds it; a paused one resumes where
        // it was.
        if (!isLooping && time_ >= clip_->length) time_ = 0;
        playing_ = true;
        started.Invoke(*this);
    }
}

void VideoPlayer::Pause() {
    playing_ = false;
    playWhenPrepared_ = false;
}

void VideoPlayer::Stop() {
    playing_ = false;
    playWhenPrepared_ = false;
    time_ = 0;
}

void VideoPlayer::SetTime(double seconds) {
    if (!std::isfinite(seconds)) return;
    time_ = std::clamp(seconds, 0.0, length());
}

int64_t VideoPlayer::frame() const {
    if (!clip_) return -1;
    // A 2 s clip at 30 has frames 0 to 59, so time 2 gives 60 and is clamped to 59.
    return std::clamp<int64_t>(int64_t(std::floor(time_ * clip_->frameRate + 1e-9)), 0,
                               clip_->frameCount() - 1);
}

const VideoFrame& VideoPlayer::CurrentFrame() {
    if (!clip_ || !prepared_) return kEmptyFrame;
    const int64_t index = frame();
    // SetClip resets the kept index to -1, so a new clip is painted even at the same frame number.
    if (frame_.index != index) clip_->Render(index, frame_);
    return frame_;
}

void VideoPlayer::Start() {
    // At Start rather than OnEnable, so components created alongside can still
    // switch playOnAwake off in their Awake.
    if (playOnAwake && clip_) Play();
}

void VideoPlayer::Update() {
    Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void VideoPlayer::Advance(float dt) {
    if (!clip_) return;
    Ref<VideoPlayer> self(this);
    if (prepareFramesLeft_ >= 0) {
        // Counts down from 2, so the second Advance after Prepare completes it.
        if (--prepareFramesLeft_ > 0) return;
        prepareFramesLeft_ = -1;
        prepared_ = true;
        CurrentFrame();
        prepareCompleted.Invoke(*this);
        if (!self) return;
        // Read after the event, so a Pause or Stop in a handler cancels the pending start.
        if (playWhenPrepared_) {
            playWhenPrepared_ = false;
            Play();
        }
        return;  // playback starts counting from the next frame
    }
    if (!playing_ || !prepared_) return;
    time_ += double(dt) * playbackSpeed;
    const double len = clip_->length;
    if (time_ + 1e-9 < len) return;
    if (isLooping && len > 0) {
        // Keeps the overshoot: 4.1 on a 4 s clip becomes 0.1.
        time_ = std::fmod(time_, len);
        loopPointReached.Invoke(*this);
    } else {
        time_ = len;
        playing_ = false;
        loopPointReached.Invoke(*this);
    }
}

}  // namespace engine
