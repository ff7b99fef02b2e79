/*
 * Gathers input as it is injected and turns it, once per frame, into a picture that stays steady
 * while the game reads it. The Inject functions queue button and touch changes and store or add up
 * the rest under a mutex; BeginFrame, run through InputSystem, moves all that into the frame's
 * fields. The getters for buttons, touches, text and sticks read those fields without locking, so
 * they belong on the thread that runs BeginFrame. Changes that would hide each other within one
 * frame are spread over several.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <mutex>
#include <set>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

enum class Device : uint8_t { Key, Mouse, Pad };

// One queue serves all three devices; code is the KeyCode, MouseButton or GamepadButton value, and
// BeginFrame uses it directly as an array index.
struct ButtonEvent {
    Device device;
    int code;
    bool down;
};

struct TouchEvent {
    int finger;
    glm::vec2 pos;
    bool down;
};

// held lasts until a release, down and up for one frame. A code out of range, negative ones
// included, reads as false.
template <size_t N>
struct Buttons {
    std::array<bool, N> held{}, down{}, up{};
    bool Held(int i) const { return i >= 0 && size_t(i) < N && held[size_t(i)]; }
    bool Down(int i) const { return i >= 0 && size_t(i) < N && down[size_t(i)]; }
    bool Up(int i) const { return i >= 0 && size_t(i) < N && up[size_t(i)]; }
    void ClearEdges() {
        down.fill(false);
        up.fill(false);
    }
};

struct State {
    std::mutex mutex;
    // Injected, not yet seen by a frame.
    std::deque<ButtonEvent> buttonQueue;
    std::deque<TouchEvent> touchQueue;
    glm::vec2 rawMouse{0.f};
    glm::vec2 pendingMotion{0.f};
    float pendingScroll = 0.f;
    std::string pendingText;
    bool rawPadConnected = false;
    glm::vec2 rawLeft{0.f}, rawRight{0.f};
    // Not handed over by BeginFrame: a change shows to readers at once.
    bool captured = false;
    std::function<bool(glm::vec2)> overUi;

    // This frame's view.
    Buttons<size_t(KeyCode::Count)> keys;
    Buttons<3> mouse;
    Buttons<size_t(GamepadButton::Count)> pad;
    glm::vec2 mousePos{0.f}, mouseDelta{0.f};
    float scroll = 0.f;
    std::vector<Touch> touches;
    std::string text;
    bool padConnected = false;
    glm::vec2 left{0.f}, right{0.f};
};

// Created on first use, so input can be injected before any InputSystem exists.
State& S() {
    static State s;
    return s;
}

// Limits each axis, then the length, so a diagonal is no stronger than a straight push: (1, 1)
// becomes about (0.71, 0.71).
glm::vec2 ClampStick(glm::vec2 v) {
    v = glm::clamp(v, glm::vec2(-1.f), glm::vec2(1.f));
    const float l = glm::length(v);
    return l > 1.f ? v / l : v;
}

}  // namespace

// ------------------------------------------------------------------ reading

bool Input::GetKey(KeyCode k) {
    return S().keys.Held(int(k));
}
bool Input::GetKeyDown(KeyCode k) {
    return S().keys.Down(int(k));
}
bool Input::GetKeyUp(KeyCode k) {
    return S().keys.Up(int(k));
}
bool Input::GetMouseButton(MouseButton b) {
    return S().mouse.Held(int(b));
}
bool Input::GetMouseButtonDown(MouseButton b) {
    return S().mouse.Down(int(b));
}
bool Input::GetMouseButtonUp(MouseButton b) {
    return S().mouse.Up(int(b));
}
glm::vec2 Input::mousePosition() {
    return S().mousePos;
}
glm::vec2 Input::mouseDelta() {
    return S().mouseDelta;
}
float Input::mouseScroll() {
    return S().scroll;
}
int Input::touchCount() {
    return int(S().touches.size());
}
Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    // An index out of range gives a default Touch instead of failing.
    return index >= 0 && size_t(index) < t.size() ? t[size_t(index)] : Touch{};
}
const std::vector<Touch>& Input::touches() {
    // The live list, not a copy: the next BeginFrame or ResetAll changes it.
    return S().touches;
}
namespace {
// Kept outside State, so ResetAll leaves this setting as it is.
bool gTouchControls = false;
}
bool Input::touchControls() {
    return gTouchControls;
}
void Input::SetTouchControls(bool on) {
    gTouchControls = on;
}
glm::vec2 Input::gamepadLeftStick() {
    return S().left;
}
glm::vec2 Input::gamepadRightStick() {
    return S().right;
}
bool Input::GetGamepadButton(GamepadButton b) {
    return S().pad.Held(int(b));
}
bool Input::GetGamepadButtonDown(GamepadButton b) {
    return S().pad.Down(int(b));
}
bool Input::GetGamepadButtonUp(GamepadButton b) {
    return S().pad.Up(int(b));
}
bool Input::gamepadConnected() {
    return S().padConnected;
}
const std::string& Input::inputString() {
    return S().text;
}
bool Input::pointerCaptured() {
    return S().captured;
}

// ------------------------------------------------------------------ injection

void Input::InjectKey(KeyCode k, bool down) {
    // Bad codes must stop here, because BeginFrame indexes the arrays without a range check.
    if (k == KeyCode::None || k >= KeyCode::Count) return;
    std::lock_guard lock(S().mutex);
    S().buttonQueue.push_back({Device::Key, int(k), down});
}

void Input::InjectMouseButton(MouseButton b, bool down) {
    if (int(b) > 2) return;
    std::lock_guard lock(S().mutex);
    S().buttonQueue.push_back({Device::Mouse, int(b), down});
}

void Input::InjectMousePosition(glm::vec2 pos) {
    std::lock_guard lock(S().mutex);
    // The last position wins, whereas motion and scroll below are added up until a frame takes
    // them.
    S().rawMouse = pos;
}

void Input::InjectMouseMotion(glm::vec2 delta) {
    std::lock_guard lock(S().mutex);
    S().pendingMotion += delta;
}

void Input::InjectScroll(float amount) {
    std::lock_guard lock(S().mutex);
    S().pendingScroll += amount;
}

void Input::InjectTouch(int fingerId, glm::vec2 pos, bool down) {
    std::lock_guard lock(S().mutex);
    S().touchQueue.push_back({fingerId, pos, down});
}

void Input::InjectGamepad(bool connected) {
    std::lock_guard lock(S().mutex);
    S().rawPadConnected = connected;
    if (!connected) {
        S().rawLeft = S().rawRight = glm::vec2(0.f);
        // Queues a release for each button so that a held one still gets its up edge; BeginFrame
        // ignores those for buttons that are not held.
        for (int b = 0; b < int(GamepadButton::Count); ++b)
            S().buttonQueue.push_back({Device::Pad, b, false});
    }
}

void Input::InjectGamepadStick(bool left, glm::vec2 value) {
    std::lock_guard lock(S().mutex);
    (left ? S().rawLeft : S().rawRight) = ClampStick(value);
}

void Input::InjectGamepadButton(GamepadButton b, bool down) {
    if (b >= GamepadButton::Count) return;
    std::lock_guard lock(S().mutex);
    S().buttonQueue.push_back({Device::Pad, int(b), down});
}

void Input::InjectText(const std::string& utf8) {
    std::lock_guard lock(S().mutex);
    S().pendingText += utf8;
}

void Input::SetPointerCaptured(bool captured) {
    std::lock_guard lock(S().mutex);
    S().captured = captured;
}

// Held buttons are forgotten without an up edge, and a release that arrives later is ignored
// because nothing is held. The mouse position, the pad's connected state and the UI query stay.
void Input::ResetAll() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.buttonQueue.clear();
    s.touchQueue.clear();
    s.pendingMotion = glm::vec2(0.f);
    s.pendingScroll = 0.f;
    s.pendingText.clear();
    s.rawLeft = s.rawRight = glm::vec2(0.f);
    s.captured = false;
    s.keys = {};
    s.mouse = {};
    s.pad = {};
    s.mouseDelta = glm::vec2(0.f);
    s.scroll = 0.f;
    s.touches.clear();
    s.text.clear();
    s.left = s.right = glm::vec2(0.f);
}

void Input::SetPointerOverUiQuery(std::function<bool(glm::vec2)> query) {
    std::lock_guard lock(S().mutex);
    S().overUi = std::move(query);
}

bool Input::IsPointerOverUi(glm::vec2 screen) {
    // Copied under the lock but called after it is released: the mutex is not recursive, so a
    // query that called SetPointerCaptured, for one, would otherwise deadlock.
    std::function<bool(glm::vec2)> q;
    {
        std::lock_guard lock(S().mutex);
        q = S().overUi;
    }
    return q && q(screen);
}

// ------------------------------------------------------------------ frame

void Input::BeginFrame() {
    State& s = S();
    std::lock_guard lock(s.mutex);

    // Cleared before new events are applied, so each edge is seen for exactly one frame.
    s.keys.ClearEdges();
    s.mouse.ClearEdges();
    s.pad.ClearEdges();
    // Most frames have no button changes: skip the bookkeeping (an empty
    // deque still allocates).
    if (!s.buttonQueue.empty()) {
    // Controls that have already changed this frame. Press, release and press of one key in a
    // single batch become down, up and down in three successive frames.
    std::set<std::pair<Device, int>> changed;
    std::deque<ButtonEvent> later;
    for (const ButtonEvent& e : s.buttonQueue) {
        const auto id = std::make_pair(e.device, e.code);
        // A second change of the same control waits for the next frame, so no edge is lost.
        if (changed.count(id)) {
            later.push_back(e);
            continue;
        }
        auto apply = [&](auto& buttons) {
            bool& held = buttons.held[size_t(e.code)];
            // Returns without marking the control as changed, so a key repeat does not hold back a
            // release queued behind it.
            if (held == e.down) return;  // key repeat or a release of something not held
            held = e.down;
            (e.down ? buttons.down : buttons.up)[size_t(e.code)] = true;
            changed.insert(id);
        };
        switch (e.device) {
            case Device::Key:
                apply(s.keys);
                break;
            case Device::Mouse:
                apply(s.mouse);
                break;
            case Device::Pad:
                apply(s.pad);
                break;
        }
    }
    // Put-off events go back in their old order. The lock is held throughout, so no new event can
    // be lost by this assignment.
    s.buttonQueue = std::move(later);
    }

    // Touches: ended ones leave, the rest rest until told otherwise.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        // Touches that ended were removed above, so an Ended touch is visible for one frame. A
        // finger with no news stays in the list as Stationary.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.f);
    }
    if (!s.touchQueue.empty()) {
    // began holds fingers that touched down this frame; blocked holds fingers with an event
    // already put off, whose later events must wait too or they would overtake it.
    std::set<int> began, blocked;
    std::deque<TouchEvent> laterTouches;
    for (const TouchEvent& e : s.touchQueue) {
        auto it = std::find_if(s.touches.begin(), s.touches.end(),
                               [&](const Touch& t) { return t.fingerId == e.finger; });
        const bool ended = it != s.touches.end() && it->phase == TouchPhase::Ended;
        // A quick tap with down and up in one batch shows as Began in this frame and Ended in the
        // next. A finger put down again after ending waits until its old touch has left the list.
        if (blocked.count(e.finger) || ended || (!e.down && began.count(e.finger))) {
            blocked.insert(e.finger);
            laterTouches.push_back(e);
            continue;
        }
        if (e.down) {
            if (it == s.touches.end()) {
                Touch t;
                t.fingerId = e.finger;
                t.position = e.pos;
                t.phase = TouchPhase::Began;
                s.touches.push_back(t);
                began.insert(e.finger);
            } else {
                // A move in the same frame as the touch-down only updates the position: the phase
                // stays Began, so readers do not miss the start.
                if (it->phase != TouchPhase::Began) {
                    // Added up, so several moves in one frame give the whole distance.
                    it->deltaPosition += e.pos - it->position;
                    if (e.pos != it->position) it->phase = TouchPhase::Moved;
                }
                it->position = e.pos;
            }
        } else if (it != s.touches.end()) {
            // Includes the last stretch up to the release point. A release for a finger that is
            // not in the list is dropped.
            it->deltaPosition += e.pos - it->position;
            it->position = e.pos;
            it->phase = TouchPhase::Ended;
        }
    }
    s.touchQueue = std::move(laterTouches);
    }

    s.mousePos = s.rawMouse;
    s.mouseDelta = s.pendingMotion;
    // Zeroed once handed over, so motion counts in one frame only; scroll and text are treated the
    // same way.
    s.pendingMotion = glm::vec2(0.f);
    s.scroll = s.pendingScroll;
    s.pendingScroll = 0.f;
    s.text = std::move(s.pendingText);
    // A moved-from string may still hold text, so it is emptied explicitly.
    s.pendingText.clear();
    s.padConnected = s.rawPadConnected;
    s.left = s.rawLeft;
    s.right = s.rawRight;
}

void Input::EnsureSystem() {
    // Without a current Runtime there is nothing to attach to, and the call does nothing.
    if (!Runtime::HasCurrent()) return;
    Runtime& rt = Runtime::Current();
    // The lookup lets every controller call this from Awake without adding a second system.
    if (!rt.GetSystem<InputSystem>()) rt.AddSystem<InputSystem>();
}

void InputSystem::BeginFrame() {
    Input::BeginFrame();
}

}  // namespace engine
