/*
 * Chooses one movement axis per frame from a scripted value, a dragging finger, the keyboard or
 * the controller, in that order, and derives the stick's opacity from whether it is in use.
 * Enabled sticks list themselves in a shared registry, which lets the look control leave their
 * touches alone. Results are cached by frame number; setting or clearing a script drops that
 * cache.
 */
#include "engine/input/MoveJoystick.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
// Holds plain pointers it does not own; OnDisable must remove a stick before it goes away.
std::vector<MoveJoystick*>& LiveSticks() {
    static std::vector<MoveJoystick*> sticks;
    return sticks;
}

glm::vec2 ClampLength(glm::vec2 v) {
    const float l = glm::length(v);
    return l > 1.f ? v / l : v;
}

glm::vec2 ApplyDeadZone(glm::vec2 v, float dead) {
    const float l = glm::length(v);
    // With a dead zone of 0.1, a length of 0.55 becomes 0.45 / 0.9 = 0.5. The lower bound on the
    // divisor covers a dead zone of 1.
    if (l <= dead || l <= 0.f) return glm::vec2(0.f);
    // Rescale so the stick still reaches full deflection.
    return v / l * std::min((l - dead) / std::max(1.f - dead, 1e-4f), 1.f);
}
}  // namespace

void MoveJoystick::OnEnable() {
    LiveSticks().push_back(this);
    if (!opacityInit_) {
        opacity = idleOpacity;
        opacityInit_ = true;
    }
}

void MoveJoystick::OnDisable() {
    std::erase(LiveSticks(), this);
    finger_ = -1;
    axis = glm::vec2(0.f);
    inUse_ = false;
    opacity = idleOpacity;
}

bool MoveJoystick::ZoneContains(glm::vec2 p) const {
    const float x = p.x / float(Screen::width()), y = p.y / float(Screen::height());
    return x >= touchZone.x && x <= touchZone.x + touchZone.z && y >= touchZone.y &&
           y <= touchZone.y + touchZone.w;
}

bool MoveJoystick::AnyZoneContains(glm::vec2 screen) {
    for (MoveJoystick* s : LiveSticks())
        if (s->ZoneContains(screen)) return true;
    return false;
}

void MoveJoystick::SetScriptedAxis(glm::vec2 value, float seconds) {
    // The length is limited after the components, so (1, 1) becomes about (0.71, 0.71) and a
    // diagonal is no faster.
    scripted_ = ClampLength(glm::clamp(value, glm::vec2(-1.f), glm::vec2(1.f)));
    scriptedUntil_ = double(Time::time()) + double(std::max(seconds, 0.f));
    evaluatedFrame_ = -1;
}

void MoveJoystick::ClearScriptedAxis() {
    scriptedUntil_ = -1.0;
    evaluatedFrame_ = -1;
}

bool MoveJoystick::scriptedActive() const {
    // The small margin keeps rounding in the clock from adding an extra frame at the end.
    return double(Time::time()) < scriptedUntil_ - 1e-6;
}

glm::vec2 MoveJoystick::Evaluate() {
    const int frame = Time::frameCount();
    if (frame == evaluatedFrame_) return axis;
    evaluatedFrame_ = frame;

    // Touch: grab on a touch that begins in the zone, follow it until it lifts.
    glm::vec2 touchAxis(0.f);
    const auto& touches = Input::touches();
    if (finger_ >= 0) {
        auto it = std::find_if(touches.begin(), touches.end(),
                               [&](const Touch& t) { return t.fingerId == finger_; });
        // A lifted finger is dropped before the search below, so another touch can take the stick
        // in this same frame.
        if (it == touches.end() || it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled)
            finger_ = -1;
        else
            touchPos_ = it->position;
    }
    if (finger_ < 0)
        for (const Touch& t : touches)
            if (t.phase == TouchPhase::Began && ZoneContains(t.position) &&
                !Input::IsPointerOverUi(t.position)) {
                finger_ = t.fingerId;
                origin_ = touchPos_ = t.position;
                break;
            }
    // The centre is where the finger landed: 60 pixels of drag at radius 120 gives 0.5, which a
    // dead zone of 0.1 turns into about 0.44.
    if (finger_ >= 0)
        touchAxis = ApplyDeadZone(ClampLength((touchPos_ - origin_) / std::max(radius, 1.f)), deadZone);

    glm::vec2 keys(0.f);
    if (readKeyboard) {
        if (Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow)) keys.y += 1.f;
        if (Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow)) keys.y -= 1.f;
        if (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow)) keys.x += 1.f;
        if (Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow)) keys.x -= 1.f;
        keys = ClampLength(keys);
    }
    glm::vec2 pad(0.f);
    if (readGamepad && Input::gamepadConnected()) pad = ApplyDeadZone(Input::gamepadLeftStick(), deadZone);

    const bool scripted = scriptedActive();
    if (scripted)
        axis = scripted_;
    else if (finger_ >= 0)
        axis = touchAxis;
    else if (keys != glm::vec2(0.f))
        axis = keys;
    else
        axis = pad;
    // A script or a resting finger counts as use even when the axis is zero.
    inUse_ = scripted || finger_ >= 0 || axis != glm::vec2(0.f);

    if (inUse_)
        opacity = activeOpacity;
    else
        opacity = std::max(idleOpacity, opacity - fadeSpeed * Time::unscaledDeltaTime());
    return axis;
}

}  // namespace engine
