/*
 * Writes the characters' animation clips as keyframes in code and builds the state machines that
 * play them. Clip finds a maker function by name, runs it on the first request and keeps the
 * result, so states that name the same clip share one object. The controller functions fill their
 * states through Clip and are themselves built once, in function statics. Seated gestures call
 * back into Clip for the "Sit" pose they are laid over. The clip cache has no lock, so calls must
 * not overlap between threads.
 */
#include "scenes/characters/CharacterClips.h"

#include <functional>
#include <map>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"

namespace scenes::characters {

using engine::AnimationClip;
using engine::CurveProperty;
using engine::Keyframe;
using V = glm::vec3;

namespace {

// A path lists a part's parents from the body down, so turning the torso carries the head and arms
// with it, while the legs hang from the body and stay put. A part that is renamed or moved to
// another parent needs its path changed here, along with the paths of everything below it.
constexpr const char* kBody = "body";
constexpr const char* kTorso = "body/torso";
constexpr const char* kHead = "body/torso/head";
constexpr const char* kArmL = "body/torso/armL";
constexpr const char* kArmR = "body/torso/armR";
constexpr const char* kForeL = "body/torso/armL/forearmL";
constexpr const char* kForeR = "body/torso/armR/forearmR";
constexpr const char* kLegL = "body/legL";
constexpr const char* kLegR = "body/legR";
constexpr const char* kShinL = "body/legL/shinL";
constexpr const char* kShinR = "body/legR/shinR";
constexpr const char* kFootL = "body/legL/shinL/footL";
constexpr const char* kFootR = "body/legR/shinR/footR";
constexpr const char* kTail = "body/tail";
constexpr const char* kTail2 = "body/tail/tail2";
constexpr const char* kTail3 = "body/tail/tail2/tail3";
constexpr const char* kEarL = "body/torso/head/earL";
constexpr const char* kEarR = "body/torso/head/earR";

// Writing clips: keys as (time, x, y, z); Cycle spreads values evenly over a
// looping clip and closes it on the first value.
class Make {
public:
    // The clip is held by shared pointer, so the one returned by Done outlives the temporary Make.
    // Each step returns the maker itself, which lets a clip be written as one chain.
    Make(std::string name, float length, bool loop) : c_(AnimationClip::Create(std::move(name), length, loop)) {}
    Make& Rot(const char* path, std::vector<Keyframe> keys) { return Curve(path, CurveProperty::Rotation, keys); }
    Make& Pos(const char* path, std::vector<Keyframe> keys) { return Curve(path, CurveProperty::Position, keys); }
    Make& Scale(const char* path, std::vector<Keyframe> keys) { return Curve(path, CurveProperty::Scale, keys); }
    Make& RotCycle(const char* path, std::vector<V> values) { return Cycle(path, CurveProperty::Rotation, values); }
    Make& PosCycle(const char* path, std::vector<V> values) { return Cycle(path, CurveProperty::Position, values); }
    Make& Face(float t, const char* method) {
        c_->AddEventAt(t, method);
        return *this;
    }
    // Copies the curves of another clip that this one has not written yet.
    Make& Under(const std::shared_ptr<AnimationClip>& base) {
        // A curve counts as written only if both path and property match: a clip that moves the
        // body but does not rotate it still takes the base's body rotation. Call this after the
        // clip's own curves, since it looks only at what is there already. Face events are not
        // copied, so the clip must set its own, and the base must not be null.
        for (auto& curve : base->curves)
            if (!c_->FindCurve(curve.path, curve.property)) c_->curves.push_back(curve);
        return *this;
    }
    std::shared_ptr<AnimationClip> Done() { return c_; }

private:
    Make& Curve(const char* path, CurveProperty p, std::vector<Keyframe>& keys) {
        // Moving is fine here: the vector is the by-value parameter of Rot, Pos or Scale, which
        // has no further use for it.
        c_->AddCurve(path, p, std::move(keys));
        return *this;
    }
    Make& Cycle(const char* path, CurveProperty p, std::vector<V>& values) {
        std::vector<Keyframe> keys;
        const float n = float(values.size());
        // Four values over 1 second land at 0, 0.25, 0.5 and 0.75, and the closing key at 1
        // repeats the first so that the loop does not jump. Two values give keys at 0, 0.5 and 1.
        // The list must not be empty, because the closing key reads its first element.
        for (size_t i = 0; i < values.size(); ++i) keys.push_back({c_->length() * float(i) / n, values[i]});
        keys.push_back({c_->length(), values.front()});
        c_->AddCurve(path, p, std::move(keys));
        return *this;
    }
    std::shared_ptr<AnimationClip> c_;
};

// Each track ends on the value it starts with, which keeps the 3 second loop free of a jump. The
// chest is widest at 1.5 seconds, the moment when the arms are furthest out and the body is at its
// lowest.
std::shared_ptr<AnimationClip> Idle() {
    return Make("Idle", 3.f, true)
        .Face(0.f, "FaceNeutral")
        .Scale(kTorso, {{0.f, V(1.f)}, {1.5f, {1.015f, 1.035f, 1.015f}}, {3.f, V(1.f)}})
        .Rot(kHead, {{0.f, V(0)}, {0.8f, {0, 18, 0}}, {1.3f, {-4, 18, 2}}, {2.f, {0, -14, -3}}, {2.6f, {0, -14, 0}}, {3.f, V(0)}})
        .Rot(kArmL, {{0.f, {0, 0, -2}}, {1.5f, {4, 0, -6}}, {3.f, {0, 0, -2}}})
        .Rot(kArmR, {{0.f, {0, 0, 2}}, {1.5f, {4, 0, 6}}, {3.f, {0, 0, 2}}})
        .Pos(kBody, {{0.f, V(0)}, {1.5f, {0, -0.01f, 0}}, {3.f, V(0)}})
        .Done();
}

// One second holds two steps. The right leg repeats the left half a second later: the left shin
// folds to -58 at 0.7, the right one at 0.2, so a key changed on one side needs its twin moved by
// 0.5. Each arm swings against the leg on its own side, and the body rises twice, at 0.25 and
// 0.75, when the legs pass each other. headYaw shifts the whole head sway: 35 makes it run between
// 39 and 31 degrees.
std::shared_ptr<AnimationClip> Walk(const char* name, float headYaw, float armSwing, const char* face) {
    const float a = armSwing;
    return Make(name, 1.f, true)
        .Face(0.f, face)
        .RotCycle(kLegL, {{28, 0, 0}, {0, 0, 0}, {-28, 0, 0}, {0, 0, 0}})
        .RotCycle(kLegR, {{-28, 0, 0}, {0, 0, 0}, {28, 0, 0}, {0, 0, 0}})
        .Rot(kShinL, {{0.f, {-5, 0, 0}}, {0.25f, {-8, 0, 0}}, {0.5f, {-14, 0, 0}}, {0.7f, {-58, 0, 0}}, {0.9f, {-15, 0, 0}}, {1.f, {-5, 0, 0}}})
        .Rot(kShinR, {{0.f, {-14, 0, 0}}, {0.2f, {-58, 0, 0}}, {0.4f, {-15, 0, 0}}, {0.5f, {-5, 0, 0}}, {0.75f, {-8, 0, 0}}, {1.f, {-14, 0, 0}}})
        .Rot(kFootL, {{0.f, {15, 0, 0}}, {0.25f, {0, 0, 0}}, {0.5f, {-20, 0, 0}}, {0.75f, {5, 0, 0}}, {1.f, {15, 0, 0}}})
        .Rot(kFootR, {{0.f, {-20, 0, 0}}, {0.25f, {5, 0, 0}}, {0.5f, {15, 0, 0}}, {0.75f, {0, 0, 0}}, {1.f, {-20, 0, 0}}})
        .RotCycle(kArmL, {{-a, 0, -3}, {0, 0, -5}, {a, 0, -3}, {0, 0, -5}})
        .RotCycle(kArmR, {{a, 0, 3}, {0, 0, 5}, {-a, 0, 3}, {0, 0, 5}})
        .RotCycle(kForeL, {{10, 0, 0}, {20, 0, 0}})
        .RotCycle(kForeR, {{20, 0, 0}, {10, 0, 0}})
        .PosCycle(kBody, {{0, 0, 0}, {0, 0.035f, 0}, {0, 0, 0}, {0, 0.035f, 0}})
        .RotCycle(kBody, {{0, 6, 3}, {0, -6, -3}})
        .RotCycle(kTorso, {{-4, -8, 0}, {-4, 8, 0}})
        .RotCycle(kHead, {{-2, 4 + headYaw, 0}, {-2, -4 + headYaw, 0}})
        .Done();
}

// The upper arm stays raised at 140 to 150 degrees while the forearm does the waving, from 25 to
// -25 at 0.6 seconds and back at 1.2. The legs and body have no curves here.
std::shared_ptr<AnimationClip> Wave() {
    return Make("Wave", 1.2f, true)
        .Face(0.f, "FaceSmile")
        .RotCycle(kArmR, {{10, 0, 150}, {10, 0, 140}})
        .RotCycle(kForeR, {{0, 0, 25}, {0, 0, -25}})
        .RotCycle(kHead, {{-5, -5, -8}, {-5, -5, 8}})
        .RotCycle(kArmL, {{0, 0, -4}, {0, 0, -6}})
        .Done();
}

// The head and right arm have four values, so they change pose every half second. The left arm has
// two and changes once a second, which keeps the two hands from moving in step.
std::shared_ptr<AnimationClip> Talk() {
    return Make("Talk", 2.f, true)
        .Face(0.f, "FaceTalk")
        .RotCycle(kHead, {{6, 0, 0}, {-3, 8, 3}, {5, -6, 0}, {-2, 0, -3}})
        .RotCycle(kArmR, {{45, 0, 10}, {35, 0, 25}, {50, 0, 8}, {30, 0, 15}})
        .RotCycle(kForeR, {{55, 0, 0}, {70, 0, 20}, {50, 0, -10}, {75, 0, 0}})
        .RotCycle(kArmL, {{10, 0, -6}, {25, 0, -20}})
        .RotCycle(kForeL, {{20, 0, 0}, {50, 0, 0}})
        .Done();
}

// The fists pump in turn: at each key from 0.12 to 0.87 one arm is at 70 degrees and the other at
// 95. The right leg lifts at 0.35 and 0.85 and comes down at 0.5 and 1.0, exactly when the body
// dips by 0.03, so the stamp and the dip must be retimed together. All tracks are back at rest by
// 1.5 seconds, ready for the fade to standing or walking.
std::shared_ptr<AnimationClip> Angry() {
    return Make("Angry", 1.5f, false)
        .Face(0.f, "FaceAngry")
        .Rot(kArmL, {{0.f, V(0)}, {0.12f, {70, 0, -35}}, {0.27f, {95, 0, -30}}, {0.42f, {70, 0, -35}}, {0.57f, {95, 0, -30}}, {0.72f, {70, 0, -35}}, {0.87f, {95, 0, -30}}, {1.2f, {60, 0, -30}}, {1.5f, V(0)}})
        .Rot(kArmR, {{0.f, V(0)}, {0.12f, {95, 0, 30}}, {0.27f, {70, 0, 35}}, {0.42f, {95, 0, 30}}, {0.57f, {70, 0, 35}}, {0.72f, {95, 0, 30}}, {0.87f, {70, 0, 35}}, {1.2f, {60, 0, 30}}, {1.5f, V(0)}})
        .Rot(kForeL, {{0.f, V(0)}, {0.15f, {95, 0, 0}}, {1.2f, {95, 0, 0}}, {1.5f, V(0)}})
        .Rot(kForeR, {{0.f, V(0)}, {0.15f, {95, 0, 0}}, {1.2f, {95, 0, 0}}, {1.5f, V(0)}})
        .Rot(kHead, {{0.f, V(0)}, {0.2f, {-12, 12, 0}}, {0.4f, {-12, -12, 0}}, {0.6f, {-12, 12, 0}}, {0.8f, {-12, -12, 0}}, {1.2f, {-8, 0, 0}}, {1.5f, V(0)}})
        .Rot(kTorso, {{0.f, V(0)}, {0.2f, {-10, 0, 0}}, {1.2f, {-10, 0, 0}}, {1.5f, V(0)}})
        .Rot(kLegR, {{0.f, V(0)}, {0.35f, {35, 0, 0}}, {0.5f, V(0)}, {0.85f, {35, 0, 0}}, {1.f, V(0)}})
        .Pos(kBody, {{0.f, V(0)}, {0.5f, {0, -0.03f, 0}}, {0.6f, V(0)}, {1.f, {0, -0.03f, 0}}, {1.1f, V(0)}})
        .Done();
}

// Seated hands rest on the thighs: upper arms down by the sides, tucked in,
// forearms forward and turned in over the lap.
const V kSitArmL{16, 0, 12}, kSitArmR{16, 0, -12}, kSitForeL{50, -22, 0}, kSitForeR{50, 22, 0};

// Tracks with a single key hold one pose for the whole clip; only the chest and head move, at
// times scaled by the length. Angles add up along the parents: the body's 6 and the leg's 84 bring
// the thigh to 90 degrees, level with the seat, and the shin's -80 leaves it at 10. Changing the
// body's lean therefore means adjusting the legs as well. With a length of 4 the head finishes its
// first turn at 1.2 seconds.
std::shared_ptr<AnimationClip> Sit(const char* name, const char* face, float length) {
    return Make(name, length, true)
        .Face(0.f, face)
        .Pos(kBody, {{0.f, {0, -0.19f, 0.02f}}})
        .Rot(kBody, {{0.f, {6, 0, 0}}})
        .Rot(kLegL, {{0.f, {84, 0, 3}}})
        .Rot(kLegR, {{0.f, {84, 0, -3}}})
        .Rot(kShinL, {{0.f, {-80, 0, 0}}})
        .Rot(kShinR, {{0.f, {-80, 0, 0}}})
        .Rot(kArmL, {{0.f, kSitArmL}})
        .Rot(kArmR, {{0.f, kSitArmR}})
        .Rot(kForeL, {{0.f, kSitForeL}})
        .Rot(kForeR, {{0.f, kSitForeR}})
        .Scale(kTorso, {{0.f, V(1.f)}, {length * 0.5f, {1.015f, 1.03f, 1.015f}}, {length, V(1.f)}})
        .Rot(kHead, {{0.f, V(0)}, {length * 0.3f, {0, 22, 0}}, {length * 0.45f, {-5, 22, 3}}, {length * 0.7f, {3, -12, 0}}, {length, V(0)}})
        .Done();
}

// Writes only the head and the right arm. The lowered body, bent legs and resting left arm come
// from "Sit", so a change to that pose carries over to this clip.
std::shared_ptr<AnimationClip> SitTalk() {
    return Make("SitTalk", 2.f, true)
        .Face(0.f, "FaceTalk")
        .RotCycle(kHead, {{6, 25, 0}, {-3, 30, 4}, {5, 20, 0}, {-2, 28, -3}})
        .RotCycle(kArmR, {{50, 0, 10}, {40, 0, 22}, {55, 0, 8}, {38, 0, 15}})
        .RotCycle(kForeR, {{60, 0, 0}, {80, 0, 20}, {55, 0, -10}, {85, 0, 0}})
        .Under(Clip("Sit"))
        .Done();
}

std::shared_ptr<AnimationClip> SitAngry() {
    return Make("SitAngry", 1.5f, false)
        .Face(0.f, "FaceAngry")
        .Rot(kArmL, {{0.f, kSitArmL}, {0.12f, {110, 0, -30}}, {0.3f, {140, 0, -25}}, {0.5f, {110, 0, -30}}, {0.7f, {140, 0, -25}}, {0.9f, {110, 0, -30}}, {1.5f, kSitArmL}})
        .Rot(kArmR, {{0.f, kSitArmR}, {0.12f, {140, 0, 25}}, {0.3f, {110, 0, 30}}, {0.5f, {140, 0, 25}}, {0.7f, {110, 0, 30}}, {0.9f, {140, 0, 25}}, {1.5f, kSitArmR}})
        .Rot(kForeL, {{0.f, kSitForeL}, {0.15f, {80, 0, 0}}, {1.2f, {80, 0, 0}}, {1.5f, kSitForeL}})
        .Rot(kForeR, {{0.f, kSitForeR}, {0.15f, {80, 0, 0}}, {1.2f, {80, 0, 0}}, {1.5f, kSitForeR}})
        .Rot(kHead, {{0.f, V(0)}, {0.2f, {-10, 14, 0}}, {0.4f, {-10, -14, 0}}, {0.6f, {-10, 14, 0}}, {0.8f, {-10, -14, 0}}, {1.5f, V(0)}})
        .Pos(kBody, {{0.f, {0, -0.19f, 0.02f}}, {0.3f, {0, -0.16f, 0.02f}}, {0.45f, {0, -0.19f, 0.02f}}, {0.7f, {0, -0.16f, 0.02f}}, {0.85f, {0, -0.19f, 0.02f}}})
        .Under(Clip("Sit"))
        .Done();
}

// Hit reactions: a snap at the impact, a squash, then a wobble that dies away.
std::shared_ptr<AnimationClip> Hit1() {
    // The wobble is a swing that changes sign and shrinks: the head pitches 30, -8, 6, -3 and then
    // 0. The chest is squashed to 0.84 of its height at 0.05 seconds and stretched to 1.08 at
    // 0.16. Everything ends at rest, so a walker whose hit is still held after the clip stands
    // upright.
    return Make("Hit1", 1.f, false)
        .Face(0.f, "FaceHit")
        .Rot(kHead, {{0.f, V(0)}, {0.06f, {30, 0, 12}}, {0.2f, {-8, 0, -10}}, {0.35f, {6, 0, 7}}, {0.5f, {-3, 0, -4}}, {0.7f, {0, 0, 1}}, {1.f, V(0)}})
        .Rot(kTorso, {{0.f, V(0)}, {0.06f, {16, 0, 0}}, {0.25f, {-8, 0, 6}}, {0.45f, {4, 0, -5}}, {0.65f, {-2, 0, 2}}, {1.f, V(0)}})
        .Scale(kTorso, {{0.f, V(1)}, {0.05f, {1.14f, 0.84f, 1.14f}}, {0.16f, {0.93f, 1.08f, 0.93f}}, {0.3f, {1.03f, 0.97f, 1.03f}}, {0.45f, V(1)}})
        .Rot(kArmL, {{0.f, V(0)}, {0.08f, {20, 0, -75}}, {0.3f, {0, 0, -30}}, {0.6f, {0, 0, -10}}, {1.f, V(0)}})
        .Rot(kArmR, {{0.f, V(0)}, {0.08f, {20, 0, 75}}, {0.3f, {0, 0, 30}}, {0.6f, {0, 0, 10}}, {1.f, V(0)}})
        .Pos(kBody, {{0.f, V(0)}, {0.15f, {0, 0, 0.1f}}, {1.f, V(0)}})
        .Done();
}

// A blow that turns the whole body: the yaw goes -55, 28, -14, 6, 0, about half as far each time.
// The arms fly in opposite directions, 120 against -40 at 0.1 seconds, and have changed places by
// 0.3.
std::shared_ptr<AnimationClip> Hit2() {
    return Make("Hit2", 1.f, false)
        .Face(0.f, "FaceHit")
        .Rot(kBody, {{0.f, V(0)}, {0.1f, {0, -55, 6}}, {0.3f, {0, 28, -5}}, {0.5f, {0, -14, 3}}, {0.7f, {0, 6, 0}}, {1.f, V(0)}})
        .Rot(kHead, {{0.f, V(0)}, {0.08f, {10, 0, -25}}, {0.25f, {0, 0, 20}}, {0.45f, {0, 0, -12}}, {0.65f, {0, 0, 6}}, {1.f, V(0)}})
        .Scale(kTorso, {{0.f, V(1)}, {0.05f, {1.14f, 0.84f, 1.14f}}, {0.16f, {0.93f, 1.08f, 0.93f}}, {0.3f, V(1)}})
        .Rot(kArmL, {{0.f, V(0)}, {0.1f, {120, 0, -40}}, {0.3f, {-40, 0, -60}}, {0.55f, {30, 0, -20}}, {1.f, V(0)}})
        .Rot(kArmR, {{0.f, V(0)}, {0.1f, {-40, 0, 60}}, {0.3f, {120, 0, 40}}, {0.55f, {-20, 0, 20}}, {1.f, V(0)}})
        .Rot(kLegL, {{0.f, V(0)}, {0.2f, {-25, 0, -10}}, {0.45f, V(0)}})
        .Pos(kBody, {{0.f, V(0)}, {0.2f, {0.06f, 0.04f, 0.12f}}, {0.45f, {0, 0, 0.1f}}, {1.f, V(0)}})
        .Done();
}

// The heaviest of the three hits: the knees buckle and the body drops by 0.2 within 0.1 seconds.
// Body, legs and shins share the key times 0.1, 0.45, 0.8 and 1.2, so that the legs unfold as the
// body rises; retime them together. The face changes from hit to shocked at 0.5.
std::shared_ptr<AnimationClip> Hit3() {
    return Make("Hit3", 1.2f, false)
        .Face(0.f, "FaceHit")
        .Face(0.5f, "FaceShocked")
        .Pos(kBody, {{0.f, V(0)}, {0.1f, {0, -0.2f, 0.08f}}, {0.45f, {0, -0.14f, 0.1f}}, {0.8f, {0, -0.05f, 0.05f}}, {1.2f, V(0)}})
        .Rot(kLegL, {{0.f, V(0)}, {0.1f, {40, 0, -8}}, {0.45f, {30, 0, -8}}, {0.8f, {10, 0, 0}}, {1.2f, V(0)}})
        .Rot(kLegR, {{0.f, V(0)}, {0.1f, {40, 0, 8}}, {0.45f, {30, 0, 8}}, {0.8f, {10, 0, 0}}, {1.2f, V(0)}})
        .Rot(kShinL, {{0.f, V(0)}, {0.1f, {-70, 0, 0}}, {0.45f, {-55, 0, 0}}, {0.8f, {-20, 0, 0}}, {1.2f, V(0)}})
        .Rot(kShinR, {{0.f, V(0)}, {0.1f, {-70, 0, 0}}, {0.45f, {-55, 0, 0}}, {0.8f, {-20, 0, 0}}, {1.2f, V(0)}})
        .Rot(kTorso, {{0.f, V(0)}, {0.1f, {-25, 0, 0}}, {0.45f, {-18, 0, 0}}, {1.2f, V(0)}})
        .Scale(kTorso, {{0.f, V(1)}, {0.05f, {1.16f, 0.8f, 1.16f}}, {0.18f, {0.92f, 1.1f, 0.92f}}, {0.32f, V(1)}})
        .Rot(kHead, {{0.f, V(0)}, {0.1f, {20, 0, 15}}, {0.3f, {8, 10, -15}}, {0.5f, {0, -10, 15}}, {0.7f, {8, 10, -12}}, {0.9f, {0, -6, 8}}, {1.2f, V(0)}})
        .Rot(kArmL, {{0.f, V(0)}, {0.1f, {60, 0, -20}}, {0.6f, {40, 0, -15}}, {1.2f, V(0)}})
        .Rot(kArmR, {{0.f, V(0)}, {0.1f, {60, 0, 20}}, {0.6f, {40, 0, 15}}, {1.2f, V(0)}})
        .Done();
}

// A stagger, a fall flat on the back with a bounce and a kick of the legs,
// then the head lolls: the pose holds from there.
std::shared_ptr<AnimationClip> FallDead() {
    // The landing at 0.72 seconds ties the tracks together: the body reaches 90 degrees and its
    // lowest point, the chest squashes at 0.76 and the dead face follows at 0.74. The bounce lifts
    // the body from -0.56 to -0.48 at 0.84 and sets it down again at 0.96. From then on the body
    // keeps its place while the arms and head settle, and the final keys are the lying pose.
    return Make("FallDead", 1.8f, false)
        .Face(0.f, "FaceShocked")
        .Face(0.74f, "FaceDead")
        .Face(1.7f, "FaceDead")  // again near the end, for a walker that enters the pose there
        .Rot(kBody, {{0.f, V(0)}, {0.1f, {0, 0, 9}}, {0.25f, {0, 0, -9}}, {0.38f, {6, 0, 3}}, {0.72f, {90, 0, 0}}, {1.8f, {90, 0, 0}}})
        .Pos(kBody, {{0.f, V(0)}, {0.38f, {0, 0, 0.18f}}, {0.72f, {0, -0.56f, 0.3f}}, {0.84f, {0, -0.48f, 0.32f}}, {0.96f, {0, -0.56f, 0.33f}}, {1.8f, {0, -0.56f, 0.33f}}})
        .Scale(kTorso, {{0.f, V(1)}, {0.72f, V(1)}, {0.76f, {1.12f, 0.86f, 1.12f}}, {0.9f, V(1)}})
        .Rot(kArmL, {{0.f, V(0)}, {0.12f, {-60, 0, -40}}, {0.25f, {120, 0, -60}}, {0.45f, {160, 0, -40}}, {0.72f, {20, 0, -85}}, {0.9f, {10, 0, -100}}, {1.8f, {0, 0, -80}}})
        .Rot(kArmR, {{0.f, V(0)}, {0.12f, {120, 0, 40}}, {0.25f, {-60, 0, 60}}, {0.45f, {160, 0, 40}}, {0.72f, {20, 0, 85}}, {0.9f, {10, 0, 100}}, {1.8f, {0, 0, 80}}})
        .Rot(kLegL, {{0.f, V(0)}, {0.25f, {-20, 0, 0}}, {0.72f, {10, 0, 0}}, {0.84f, {50, 0, -8}}, {1.05f, {5, 0, -5}}, {1.8f, {0, 0, -6}}})
        .Rot(kLegR, {{0.f, V(0)}, {0.25f, {25, 0, 0}}, {0.74f, {15, 0, 0}}, {0.88f, {40, 0, 8}}, {1.1f, {3, 0, 6}}, {1.8f, {0, 0, 8}}})
        .Rot(kShinL, {{0.f, V(0)}, {0.84f, {-30, 0, 0}}, {1.05f, V(0)}})
        .Rot(kHead, {{0.f, V(0)}, {0.2f, {-10, 0, 10}}, {0.72f, {-20, 0, 0}}, {0.78f, {25, 0, 0}}, {1.f, {5, 0, 10}}, {1.4f, {5, 0, 30}}, {1.8f, {5, 0, 28}}})
        .Done();
}

// A bullet: a jolt, a quick spin and down.
std::shared_ptr<AnimationClip> Dead() {
    // Lands at 0.45 seconds, earlier than FallDead, turned 60 degrees to the side, with a small
    // bounce at 0.56. The dead face is sent a second time at 0.95 for the same reason as in
    // FallDead: a walker that enters the pose at 0.9 has missed the first one.
    return Make("Dead", 1.f, false)
        .Face(0.f, "FaceShocked")
        .Face(0.45f, "FaceDead")
        .Face(0.95f, "FaceDead")
        .Rot(kBody, {{0.f, V(0)}, {0.08f, {-10, 20, 0}}, {0.45f, {90, 60, 0}}, {1.f, {90, 60, 0}}})
        .Pos(kBody, {{0.f, V(0)}, {0.08f, {0, 0.05f, 0}}, {0.45f, {0, -0.56f, 0.2f}}, {0.56f, {0, -0.49f, 0.2f}}, {0.68f, {0, -0.56f, 0.2f}}, {1.f, {0, -0.56f, 0.2f}}})
        .Rot(kArmL, {{0.f, V(0)}, {0.1f, {150, 0, -30}}, {0.45f, {40, 0, -90}}, {1.f, {10, 0, -70}}})
        .Rot(kArmR, {{0.f, V(0)}, {0.1f, {150, 0, 30}}, {0.45f, {40, 0, 90}}, {1.f, {10, 0, 70}}})
        .Rot(kLegL, {{0.f, V(0)}, {0.5f, {45, 0, -10}}, {0.7f, {5, 0, -8}}, {1.f, {0, 0, -8}}})
        .Rot(kHead, {{0.f, V(0)}, {0.1f, {25, 0, 0}}, {0.6f, {0, 0, -25}}, {1.f, {0, 0, -28}}})
        .Done();
}

// The left leg kicks at the start of the loop and the right one half a second later, while the
// body hops at 0.25 and 0.75. The arms stay overhead and trade heights, 150 on one side against
// 130 on the other.
std::shared_ptr<AnimationClip> Dance() {
    return Make("Dance", 1.f, true)
        .Face(0.f, "FaceSmile")
        .PosCycle(kBody, {{0, 0, 0}, {0, 0.06f, 0}, {0, 0, 0}, {0, 0.06f, 0}})
        .RotCycle(kBody, {{0, 10, 8}, {0, -10, -8}})
        .RotCycle(kArmL, {{20, 0, -150}, {-10, 0, -130}})
        .RotCycle(kArmR, {{-10, 0, 130}, {20, 0, 150}})
        .RotCycle(kForeL, {{0, 0, -30}, {0, 0, 20}})
        .RotCycle(kForeR, {{0, 0, 20}, {0, 0, -30}})
        .RotCycle(kHead, {{-6, 0, -10}, {6, 0, 0}, {-6, 0, 10}, {6, 0, 0}})
        .RotCycle(kLegL, {{30, 0, 0}, {0, 0, 0}, {0, 0, -5}, {0, 0, 0}})
        .RotCycle(kLegR, {{0, 0, 5}, {0, 0, 0}, {30, 0, 0}, {0, 0, 0}})
        .Done();
}

std::shared_ptr<AnimationClip> MonkeyIdle() {
    // Breathes, swishes its tail, twitches an ear and scratches its head.
    return Make("MonkeyIdle", 3.f, true)
        .Face(0.f, "FaceNeutral")
        .Scale(kTorso, {{0.f, V(1)}, {1.5f, {1.03f, 1.04f, 1.03f}}, {3.f, V(1)}})
        .RotCycle(kTail, {{0, 25, 0}, {0, -25, 0}})
        .RotCycle(kTail3, {{-20, 0, 0}, {-5, 0, 20}, {-30, 0, 0}, {-5, 0, -20}})
        .Rot(kEarL, {{0.f, V(0)}, {1.f, V(0)}, {1.1f, {0, 0, -25}}, {1.2f, V(0)}, {3.f, V(0)}})
        .Rot(kArmR, {{0.f, {0, 0, 8}}, {0.8f, {0, 0, 8}}, {1.2f, {20, 0, 160}}, {2.2f, {20, 0, 160}}, {2.6f, {0, 0, 8}}, {3.f, {0, 0, 8}}})
        .Rot(kForeR, {{0.f, V(0)}, {1.2f, {80, 0, 0}}, {1.4f, {100, 0, 0}}, {1.6f, {80, 0, 0}}, {1.8f, {100, 0, 0}}, {2.f, {80, 0, 0}}, {2.4f, V(0)}, {3.f, V(0)}})
        .Rot(kHead, {{0.f, V(0)}, {1.2f, {0, 0, -14}}, {2.2f, {0, 0, -14}}, {2.6f, {0, 15, 0}}, {3.f, V(0)}})
        .Done();
}

// Two hops fit in each 0.8 second loop, peaking at 0.2 and 0.6, while the tracks with two values
// turn around at 0.4. The legs alternate, left raised at the start and right at 0.4.
std::shared_ptr<AnimationClip> MonkeyDance() {
    return Make("MonkeyDance", 0.8f, true)
        .Face(0.f, "FaceSmile")
        .PosCycle(kBody, {{0, 0, 0}, {0, 0.12f, 0}, {0, 0, 0}, {0, 0.12f, 0}})
        .RotCycle(kBody, {{0, 15, 6}, {0, -15, -6}})
        .RotCycle(kArmL, {{0, 0, -160}, {30, 0, -90}})
        .RotCycle(kArmR, {{30, 0, 90}, {0, 0, 160}})
        .RotCycle(kLegL, {{35, 0, -10}, {0, 0, 0}})
        .RotCycle(kLegR, {{0, 0, 0}, {35, 0, 10}})
        .RotCycle(kTail, {{0, 40, 0}, {0, -40, 0}})
        .RotCycle(kHead, {{-8, 0, -12}, {-8, 0, 12}})
        .RotCycle(kEarL, {{0, 0, -15}, {0, 0, 5}})
        .RotCycle(kEarR, {{0, 0, -5}, {0, 0, 15}})
        .Done();
}

// The hands come together at 0.3 seconds: the arms close from 150 to 170 degrees as the forearms
// change from 40 to 5. The body is at the top of its bounce then and the face turns to a smile, so
// all of these belong to one beat.
std::shared_ptr<AnimationClip> MonkeyCheer() {
    // Claps over its head, bouncing.
    return Make("MonkeyCheer", 0.6f, true)
        .Face(0.f, "FaceShocked")
        .Face(0.3f, "FaceSmile")
        .PosCycle(kBody, {{0, 0, 0}, {0, 0.05f, 0}})
        .RotCycle(kArmL, {{0, 0, -150}, {0, 0, -170}})
        .RotCycle(kArmR, {{0, 0, 150}, {0, 0, 170}})
        .RotCycle(kForeL, {{0, 0, -40}, {0, 0, -5}})
        .RotCycle(kForeR, {{0, 0, 40}, {0, 0, 5}})
        .RotCycle(kTail, {{0, 30, 0}, {0, -30, 0}})
        .RotCycle(kTail2, {{-30, 0, 0}, {-60, 0, 0}})
        .Done();
}

// The arms have single keys and keep still on the belly, with the forearms turned inwards by
// opposite signs. The rocking comes from the torso and head, which swing together twice a second.
std::shared_ptr<AnimationClip> MonkeyLaugh() {
    // Holds its belly and rocks with laughter.
    return Make("MonkeyLaugh", 0.5f, true)
        .Face(0.f, "FaceTalk")
        .RotCycle(kTorso, {{8, 0, 0}, {-10, 0, 0}})
        .RotCycle(kHead, {{15, 0, 0}, {-5, 0, 0}})
        .Rot(kArmL, {{0.f, {30, 0, -10}}})
        .Rot(kArmR, {{0.f, {30, 0, 10}}})
        .Rot(kForeL, {{0.f, {80, 0, 30}}})
        .Rot(kForeR, {{0.f, {80, 0, -30}}})
        .RotCycle(kTail, {{0, 20, 0}, {0, -20, 0}})
        .RotCycle(kLegL, {{10, 0, -4}, {0, 0, -4}})
        .Done();
}

const std::map<std::string, std::function<std::shared_ptr<AnimationClip>()>, std::less<>>& Makers() {
    // Holds functions, not finished clips, so filling the table never calls Clip and each clip is
    // built only when asked for. Walk and Sit take parameters, so lambdas fix them per name. The
    // transparent comparison lets a string_view be looked up without making a string first.
    static const std::map<std::string, std::function<std::shared_ptr<AnimationClip>()>, std::less<>> m{
        {"Idle", Idle},
        {"Walk", [] { return Walk("Walk", 0.f, 22.f, "FaceNeutral"); }},
        {"WalkAway", [] { return Walk("WalkAway", 35.f, 10.f, "FaceAngry"); }},
        {"Wave", Wave},
        {"Talk", Talk},
        {"Angry", Angry},
        {"Sit", [] { return Sit("Sit", "FaceNeutral", 4.f); }},
        {"SitTalk", SitTalk},
        {"SitAngry", SitAngry},
        {"Hit1", Hit1},
        {"Hit2", Hit2},
        {"Hit3", Hit3},
        {"FallDead", FallDead},
        {"Dead", Dead},
        {"Dance", Dance},
        {"MonkeyIdle", MonkeyIdle},
        {"MonkeyDance", MonkeyDance},
        {"MonkeyCheer", MonkeyCheer},
        {"MonkeyLaugh", MonkeyLaugh},
    };
    return m;
}

// Adds a walking state whose playback speed is tied to the "WalkPace" parameter. The controller
// has to declare that float as well; the sets here do so with a default of 1, normal speed.
engine::AnimatorState& Walking(engine::AnimatorController& c, const char* state, const char* clip) {
    auto& s = c.AddState(state, Clip(clip));
    s.speedParameter = "WalkPace";
    return s;
}

}  // namespace

std::shared_ptr<AnimationClip> Clip(std::string_view name) {
    // The empty map is fully set up before any maker runs. That matters because the makers of
    // "SitTalk" and "SitAngry" call Clip again for "Sit", which then adds its own entry to this
    // map.
    static std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> made;
    if (auto it = made.find(name); it != made.end()) return it->second;
    auto maker = Makers().find(name);
    if (maker == Makers().end()) {
        // A miss is not remembered, so each request for an unknown name logs again and returns
        // null. Callers such as Under use the result without a check, so names here must match the
        // table.
        engine::Log::Warning("Character clip '{}' does not exist", name);
        return nullptr;
    }
    auto clip = maker->second();
    // Stored only after the maker has returned. No iterator is held across the call, so entries
    // added by a nested request do no harm.
    made.emplace(std::string(name), clip);
    return clip;
}

// The standing passenger: idle or walking by the "Walk" bool, with an angry gesture that the
// trigger can start from any state. The lambda runs on the first call only; later calls return the
// same controller, so a change made to it reaches everyone who uses it.
std::shared_ptr<engine::AnimatorController> PassengerSet() {
    static auto c = [] {
        auto c = engine::AnimatorController::Create("Passenger");
        c->AddBool("Walk");
        c->AddTrigger("Angry");
        c->AddFloat("WalkPace", 1.f);
        c->AddState("Idle", Clip("Idle"));
        Walking(*c, "Walk", "Walk");
        c->AddState("Angry", Clip("Angry"));
        c->AddTransition("Idle", "Walk").WhenBool("Walk", true).Fade(0.2f);
        c->AddTransition("Walk", "Idle").WhenBool("Walk", false).Fade(0.25f);
        c->AddAnyStateTransition("Angry").WhenTrigger("Angry").Fade(0.12f);
        // Has no exit time, so a passenger told to walk breaks off the gesture. One who stays put
        // falls under the next transition and plays it out before idling.
        c->AddTransition("Angry", "Walk").WhenBool("Walk", true).Fade(0.2f);
        c->AddTransition("Angry", "Idle").ExitTime(1.f).Fade(0.3f);
        return c;
    }();
    return c;
}

// The seated counterpart of PassengerSet, with the same parameter names. Only "Angry" drives a
// transition here, so setting "Walk" leaves the passenger in the seat. The chatty and quiet sets
// differ only in their name and rest clip, and both are built on the first call, whichever is
// asked for.
std::shared_ptr<engine::AnimatorController> SeatedSet(bool chatty) {
    auto make = [](bool talk) {
        auto c = engine::AnimatorController::Create(talk ? "SeatedChatty" : "Seated");
        c->AddBool("Walk");
        c->AddTrigger("Angry");
        const char* rest = talk ? "SitTalk" : "Sit";
        c->AddState(rest, Clip(rest));
        c->AddState("SitAngry", Clip("SitAngry"));
        c->AddAnyStateTransition("SitAngry").WhenTrigger("Angry").Fade(0.12f);
        // Returns to the rest state this set was built with, SitTalk for the chatty one and Sit
        // for the quiet one.
        c->AddTransition("SitAngry", rest).ExitTime(1.f).Fade(0.3f);
        return c;
    };
    static auto quiet = make(false), talk = make(true);
    return chatty ? talk : quiet;
}

// Two machines with the same parameters and state names, so code that sets "IsHit1" or "isWalking"
// works with either. They differ in the starting state, the clips for Idle and Walk, and what
// follows a hit. Hits and deaths are held by bools, not triggers: a walker stays in the reaction
// until the caller clears the bool.
std::shared_ptr<engine::AnimatorController> WalkerSet(bool leaving) {
    auto make = [](bool away) {
        auto c = engine::AnimatorController::Create(away ? "WalkerLeaving" : "WalkerArriving");
        for (const char* p : {"IsHit1", "IsHit2", "IsHit3", "IsFallDead", "IsDead", "isWalking"}) c->AddBool(p);
        c->AddFloat("WalkPace", 1.f);
        // The leaving set starts walking at once: it is given to a walker
        // that stands, to walk it out.
        if (away) Walking(*c, "Walk", "WalkAway");
        // The order of adding matters, since the first state is the one a controller starts in:
        // Idle for the arriving set, Walk for the leaving one. The arriving walker's Idle plays
        // the waving clip.
        c->AddState("Idle", Clip(away ? "Idle" : "Wave"));
        if (!away) Walking(*c, "Walk", "Walk");
        for (const char* s : {"Hit1", "Hit2", "Hit3", "FallDead", "Dead"}) c->AddState(s, Clip(s));
        // Deaths win over hits, and a later hit over an earlier one still held.
        // The leaving set is also given to a walker already lying dead: it
        // takes up the pose near its end instead of falling all over again.
        const float lying = away ? 0.9f : 0.f;
        // Taken as a share of the clip, 0.9 is 1.62 seconds into FallDead and 0.9 into Dead. Both
        // lie just before the repeated dead face, at 1.7 and 0.95, so the face is still set. Keep
        // those events after this offset.
        c->AddAnyStateTransition("FallDead").WhenBool("IsFallDead", true).Fade(0.08f).offset = lying;
        c->AddAnyStateTransition("Dead").WhenBool("IsDead", true).WhenBool("IsFallDead", false).Fade(0.06f).offset =
            lying;
        // Each rule excludes all stronger reactions, so at most one of the five matches at a time.
        // With IsHit1 and IsHit3 both set, only Hit3 matches; if IsDead is set as well, only Dead
        // does. A new reaction has to be added to the exclusions of every weaker one.
        c->AddAnyStateTransition("Hit3").WhenBool("IsHit3", true).WhenBool("IsFallDead", false).WhenBool("IsDead", false).Fade(0.05f);
        c->AddAnyStateTransition("Hit2").WhenBool("IsHit2", true).WhenBool("IsHit3", false).WhenBool("IsFallDead", false).WhenBool("IsDead", false).Fade(0.05f);
        c->AddAnyStateTransition("Hit1").WhenBool("IsHit1", true).WhenBool("IsHit2", false).WhenBool("IsHit3", false).WhenBool("IsFallDead", false).WhenBool("IsDead", false).Fade(0.05f);
        for (const char* hit : {"Hit1", "Hit2", "Hit3"}) {
            // Builds "IsHit1" from "Hit1", so each hit state and its bool must keep this naming.
            const std::string param = std::string("Is") + hit;
            if (away) {
                // A leaving walker goes back to walking after a hit, whatever isWalking says.
                c->AddTransition(hit, "Walk").WhenBool(param, false).Fade(0.3f);
                continue;
            }
            // The two rules test opposite values of isWalking, so exactly one applies once the hit
            // is cleared.
            c->AddTransition(hit, "Walk").WhenBool(param, false).WhenBool("isWalking", true).Fade(0.3f);
            c->AddTransition(hit, "Idle").WhenBool(param, false).WhenBool("isWalking", false).Fade(0.3f);
        }
        c->AddTransition("Idle", "Walk").WhenBool("isWalking", true).Fade(0.2f);
        if (!away) c->AddTransition("Walk", "Idle").WhenBool("isWalking", false).Fade(0.25f);
        return c;
    };
    // Both sets are built together on the first call and then shared by all callers.
    static auto arriving = make(false), away = make(true);
    return leaving ? away : arriving;
}

// Makes one controller per monkey clip, each with a single state and no transitions, so a change
// of act means a change of controller. The order of the names is the order of the list: index 0 is
// MonkeyIdle and index 3 is MonkeyLaugh. The reference stays valid because the list is a function
// static.
const std::vector<std::shared_ptr<engine::AnimatorController>>& MonkeySets() {
    static const std::vector<std::shared_ptr<engine::AnimatorController>> sets = [] {
        std::vector<std::shared_ptr<engine::AnimatorController>> v;
        for (const char* name : {"MonkeyIdle", "MonkeyDance", "MonkeyCheer", "MonkeyLaugh"}) {
            auto c = engine::AnimatorController::Create(name);
            c->AddState(name, Clip(name));
            v.push_back(c);
        }
        return v;
    }();
    return sets;
}

}  // namespace scenes::characters
