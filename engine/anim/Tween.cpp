/*
 * Moves each playing track's playhead, counted in seconds, and writes the value found there to the
 * object's transform or to a fade callback. The operations by id set a track's playhead,
 * direction, remaining delay and playing flag. Update hands both clocks to Advance, which passes
 * playing tracks to Step; Step uses up the delay, moves the playhead and calls Apply before it
 * raises an event. Apply gets its blend factor from Progress.
 */
#include "engine/anim/Tween.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

// A loop count of 0 counts as one pass; a negative count gives infinity, which a forward playhead
// never reaches. Three passes of 2 s give 6.
float TweenTrack::totalDuration() const {
    if (loop == TweenLoop::None) return duration;
    if (loops < 0) return std::numeric_limits<float>::infinity();
    return duration * float(std::max(loops, 1));
}

// Splits the playhead into a pass number and a fraction of that pass: at position 5 with a
// duration of 2, pass is 2 and local is 0.5.
float TweenTrack::Progress() const {
    if (duration <= 0.f) return position_ > 0.f ? 1.f : 0.f;
    const float total = totalDuration();
    int pass = 0;
    float local = 1.f;
    // At the total itself the division would begin a new pass at 0, so local stays 1 there. A
    // PingPong of two passes ends on pass 1, which the flip below turns into 0: it rests on its
    // start value.
    if (position_ < total) {
        const float p = std::max(position_, 0.f);
        pass = int(std::floor(p / duration));
        local = (p - float(pass) * duration) / duration;
    } else if (loop != TweenLoop::None) {
        pass = std::max(loops, 1) - 1;  // the end of the last pass
    }
    // Flipped before easing, so the way back retraces the same curve.
    if (loop == TweenLoop::PingPong && pass % 2 == 1) local = 1.f - local;
    return EaseEvaluate(ease, local);
}

TweenTrack& Tween::Add(std::string id, TweenKind kind) {
    tracks_.emplace_back();
    TweenTrack& t = tracks_.back();
    t.id = std::move(id);
    t.kind = kind;
    // With the usual zero endpoints, a scale track whose values were not set would shrink the
    // object to nothing.
    if (kind == TweenKind::Scale) t.from = t.to = glm::vec3(1.f);
    return t;
}

TweenTrack& Tween::AddMove(std::string id, glm::vec3 from, glm::vec3 to, float duration) {
    auto& t = Add(std::move(id), TweenKind::Move);
    t.from = from;
    t.to = to;
    t.duration = duration;
    return t;
}
TweenTrack& Tween::AddRotate(std::string id, glm::vec3 fromEuler, glm::vec3 toEuler, float duration) {
    auto& t = Add(std::move(id), TweenKind::Rotate);
    t.from = fromEuler;
    t.to = toEuler;
    t.duration = duration;
    return t;
}
TweenTrack& Tween::AddScale(std::string id, glm::vec3 from, glm::vec3 to, float duration) {
    auto& t = Add(std::move(id), TweenKind::Scale);
    t.from = from;
    t.to = to;
    t.duration = duration;
    return t;
}
TweenTrack& Tween::AddFade(std::string id, float fromAlpha, float toAlpha, float duration,
                           std::function<void(float)> applyAlpha) {
    auto& t = Add(std::move(id), TweenKind::Fade);
    t.fromAlpha = fromAlpha;
    t.toAlpha = toAlpha;
    t.duration = duration;
    t.applyAlpha = std::move(applyAlpha);
    return t;
}

// With a shared id, the track added first is returned.
TweenTrack* Tween::Find(std::string_view id) {
    for (auto& t : tracks_)
        if (t.id == id) return &t;
    return nullptr;
}

bool Tween::Has(std::string_view id) const {
    for (auto& t : tracks_)
        if (t.id == id) return true;
    return false;
}

// Runs fn on every track with the id. The result tells whether the id matched, not whether
// anything now plays; op completes the warning text.
template <typename Fn>
bool Tween::ForEach(std::string_view id, const char* op, Fn fn) {
    bool any = false;
    for (auto& t : tracks_)
        if (t.id == id) {
            fn(t);
            any = true;
        }
    if (!any) Log::Warning("Tween on '{}': no tween with id '{}' to {}", gameObject().name, id, op);
    return any;
}

bool Tween::Restart(std::string_view id) {
    return ForEach(id, "restart", [&](TweenTrack& t) {
        t.position_ = 0.f;
        t.delayLeft_ = std::max(0.f, t.delay);
        t.direction_ = 1;
        t.playing_ = true;
        Apply(t);
    });
}

bool Tween::PlayForward(std::string_view id) {
    return ForEach(id, "play forward", [&](TweenTrack& t) {
        t.direction_ = 1;
        t.delayLeft_ = 0.f;
        // A track already at its end stays stopped; Restart is what rewinds it.
        t.playing_ = t.position_ < t.totalDuration();
    });
}

bool Tween::PlayBackward(std::string_view id) {
    return ForEach(id, "play backward", [&](TweenTrack& t) {
        t.direction_ = -1;
        t.delayLeft_ = 0.f;
        // An endless loop has no end to come back from but its current pass.
        if (!std::isfinite(t.totalDuration()) && t.duration > 0.f)
            t.position_ = std::fmod(t.position_, 2.f * t.duration);
        t.playing_ = t.position_ > 0.f;
    });
}

bool Tween::Pause(std::string_view id) {
    return ForEach(id, "pause", [](TweenTrack& t) { t.playing_ = false; });
}

bool Tween::IsPlaying(std::string_view id) const {
    for (auto& t : tracks_)
        if (t.id == id && t.playing_) return true;
    return false;
}

// Tracks added after this point stay stopped until they are played by id.
void Tween::Start() {
    if (!autoPlay) return;
    for (auto& t : tracks_) {
        t.position_ = 0.f;
        t.delayLeft_ = std::max(0.f, t.delay);
        t.direction_ = 1;
        t.playing_ = true;
        Apply(t);
    }
}

void Tween::Update() {
    Advance(Time::deltaTime(), Time::unscaledDeltaTime());
}

// Callbacks run inside Step. One may destroy this component, so the handle is tested before each
// track; one may add tracks, so the loop uses an index and reads the size again.
void Tween::Advance(float scaledDt, float unscaledDt) {
    Ref<Tween> self(this);
    for (size_t i = 0; i < tracks_.size(); ++i) {
        if (!self) return;
        TweenTrack& t = tracks_[i];
        if (t.playing_) Step(t, t.unscaledTime ? unscaledDt : scaledDt);
    }
}

void Tween::Step(TweenTrack& t, float dt) {
    if (dt <= 0.f) return;
    // Time left over from the delay goes to the playhead: with 0.1 s of delay left, a 0.25 s step
    // moves it by 0.15 s.
    if (t.delayLeft_ > 0.f) {
        const float used = std::min(dt, t.delayLeft_);
        t.delayLeft_ -= used;
        dt -= used;
        if (dt <= 0.f) return;
    }
    const float total = t.totalDuration();
    bool completed = false, rewound = false;
    if (t.direction_ > 0) {
        t.position_ += dt;
        if (t.position_ >= total) {
            t.position_ = total;
            t.playing_ = false;
            completed = true;
        }
    } else {
        t.position_ -= dt;
        if (t.position_ <= 0.f) {
            t.position_ = 0.f;
            t.playing_ = false;
            rewound = true;
        }
    }
    // The final value is applied and playing_ already cleared before the events, so a handler sees
    // the end state and can restart the track.
    Apply(t);
    if (completed) t.onComplete.Invoke();
    if (rewound) t.onRewound.Invoke();
}

void Tween::Apply(TweenTrack& t) {
    const float k = t.Progress();
    Transform& tr = transform();
    switch (t.kind) {
        case TweenKind::Move:
            tr.localPosition = glm::mix(t.from, t.to, k);
            break;
        case TweenKind::Rotate:
            // Angles blend per component with no shortest-path choice, so 0 to 360 makes a full
            // turn.
            tr.SetLocalEulerAngles(glm::mix(t.from, t.to, k));
            break;
        case TweenKind::Scale:
            tr.localScale = glm::mix(t.from, t.to, k);
            break;
        case TweenKind::Fade:
            if (t.applyAlpha) t.applyAlpha(t.fromAlpha + (t.toAlpha - t.fromAlpha) * k);
            break;
    }
}

}  // namespace engine
