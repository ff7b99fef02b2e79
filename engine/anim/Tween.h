#pragma once
// Tween: a component holding named tween animations of its own object: move
// (local position), rotate (local Euler angles), scale (local scale) and fade
// (an alpha value handed to `applyAlpha`, which UI or renderer code binds).
// Several tracks may share an id; operations by id apply to all of them.
//
// A track's playhead runs from 0 to duration x loops (forever with loops -1).
// Restart(id) rewinds to the start, applies the start value at once, waits the
// delay and plays forward. PlayForward resumes towards the end; PlayBackward
// runs from wherever the playhead is back to the start (no delay). Reaching
// the end raises onComplete; reaching the start going backward raises
// onRewound. Time is game time, or unscaled with `unscaledTime`. With
// `autoPlay` every track restarts when the component starts.
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/anim/Ease.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {

enum class TweenKind { Move, Rotate, Scale, Fade };
enum class TweenLoop { None, Loop, PingPong };

struct TweenTrack {
    std::string id;
    TweenKind kind = TweenKind::Move;
    glm::vec3 from{0.f};
    glm::vec3 to{0.f};
    float fromAlpha = 0.f;
    float toAlpha = 1.f;
    float duration = 1.f;
    float delay = 0.f;
    Ease ease = Ease::Linear;
    TweenLoop loop = TweenLoop::None;
    int loops = -1;  // passes for Loop and PingPong; -1 forever. None plays one pass.
    bool unscaledTime = false;
    std::function<void(float)> applyAlpha;
    Event<> onComplete;
    Event<> onRewound;

    // Read-only play state.
    float position() const { return position_; }
    bool playing() const { return playing_; }
    bool backward() const { return direction_ < 0; }
    float totalDuration() const;  // infinite for endless loops
    // Eased 0..1 progress between from and to at the playhead.
    float Progress() const;

private:
    friend class Tween;
    float position_ = 0.f;
    float delayLeft_ = 0.f;
    int direction_ = 1;
    bool playing_ = false;
};

class Tween : public Behaviour {
public:
    bool autoPlay = false;

    // Adds a track; the reference stays valid while the component lives.
    TweenTrack& Add(std::string id, TweenKind kind);
    TweenTrack& AddMove(std::string id, glm::vec3 from, glm::vec3 to, float duration);
    TweenTrack& AddRotate(std::string id, glm::vec3 fromEuler, glm::vec3 toEuler, float duration);
    TweenTrack& AddScale(std::string id, glm::vec3 from, glm::vec3 to, float duration);
    TweenTrack& AddFade(std::string id, float fromAlpha, float toAlpha, float duration,
                        std::function<void(float)> applyAlpha);

    TweenTrack* Find(std::string_view id);
    bool Has(std::string_view id) const;

    // Each returns false (with a warning) when no track has the id.
    bool Restart(std::string_view id);
    bool PlayForward(std::string_view id);
    bool PlayBackward(std::string_view id);
    bool Pause(std::string_view id);
    bool IsPlaying(std::string_view id) const;

    void Start() override;
    void Update() override;

    // Moves every playing track on by dt seconds (Update calls it with the frame's delta).
    void Advance(float scaledDt, float unscaledDt);

private:
    template <typename Fn>
    bool ForEach(std::string_view id, const char* op, Fn fn);
    void Apply(TweenTrack& t);
    void Step(TweenTrack& t, float dt);

    std::deque<TweenTrack> tracks_;
};

}  // namespace engine
