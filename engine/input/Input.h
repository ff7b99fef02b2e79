#pragma once
// Input: the per-frame state of pointer, touches, keys, mouse and game
// controller. Devices (the window, the scenario runner, tests) inject raw
// state at any time; BeginFrame of the input system turns it into this
// frame's view, so "pressed this frame" holds for exactly one frame.
// Screen coordinates are pixels with the origin at the bottom-left.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

enum class KeyCode : uint16_t {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Delete,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

enum class MouseButton : uint8_t { Left = 0, Right = 1, Middle = 2 };

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.f};
    glm::vec2 deltaPosition{0.f};
    TouchPhase phase = TouchPhase::Began;
};

enum class GamepadButton : uint8_t {
    South,
    East,
    West,
    North,
    LeftShoulder,
    RightShoulder,
    Start,
    Back,
    LeftStick,
    RightStick,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

class Input {
public:
    // ---- reading (this frame's view) ----
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    static bool GetMouseButton(MouseButton b);
    static bool GetMouseButtonDown(MouseButton b);
    static bool GetMouseButtonUp(MouseButton b);
    static glm::vec2 mousePosition();
    static glm::vec2 mouseDelta();  // pixels moved this frame
    static float mouseScroll();
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    // Sticks in -1..1 (x right, y up); triggers 0..1.
    static glm::vec2 gamepadLeftStick();
    static glm::vec2 gamepadRightStick();
    static bool GetGamepadButton(GamepadButton b);
    static bool GetGamepadButtonDown(GamepadButton b);
    static bool GetGamepadButtonUp(GamepadButton b);
    static bool gamepadConnected();
    // Text typed this frame (for input fields).
    static const std::string& inputString();
    // True while the game holds the pointer (relative mouse look on desktop).
    static bool pointerCaptured();

    // ---- injection (devices, scenario runner, tests) ----
    static void InjectKey(KeyCode k, bool down);
    static void InjectMouseButton(MouseButton b, bool down);
    static void InjectMousePosition(glm::vec2 pos);
    static void InjectMouseMotion(glm::vec2 delta);
    static void InjectScroll(float amount);
    static void InjectTouch(int fingerId, glm::vec2 pos, bool down);  // down=false lifts the finger
    static void InjectGamepad(bool connected);
    static void InjectGamepadStick(bool left, glm::vec2 value);
    static void InjectGamepadButton(GamepadButton b, bool down);
    static void InjectText(const std::string& utf8);
    static void SetPointerCaptured(bool captured);
    // Whether the game is played with the on-screen touch controls (a phone,
    // or --touch on desktop, where the mouse then acts as one finger with
    // kMouseFingerId). The controls read it to show themselves.
    static constexpr int kMouseFingerId = 0x7ffffff0;
    static bool touchControls();
    static void SetTouchControls(bool on);
    // Drops every held key, button and touch (focus loss, scene reset in tests).
    static void ResetAll();

    // Advances the frame view; called once per frame by the input system.
    // Each key, button or finger changes at most once per frame: a press and
    // release injected between two frames show as a down edge in one frame
    // and an up edge in the next.
    static void BeginFrame();
    // Installs the input system (which calls BeginFrame) into the current
    // runtime if missing. Call it outside the systems' own frame callbacks.
    static void EnsureSystem();

    // The interface layer tells the controls which screen points it covers,
    // so a touch on a button does not also move or turn the player.
    static void SetPointerOverUiQuery(std::function<bool(glm::vec2)> query);
    static bool IsPointerOverUi(glm::vec2 screen);
};

}  // namespace engine
