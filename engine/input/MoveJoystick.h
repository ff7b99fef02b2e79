#pragma once
// MoveJoystick: the on-screen movement stick of the first-person controls.
// A touch that begins inside touchZone grabs the stick and drags it; on
// desktop the keyboard (WASD or arrows) and a controller's left stick drive
// the same axis, and a scripted axis (scenario runner) overrides them all.
// While any of them is in use the stick is fully shown (opacity above
// kInUseOpacity); released, it fades back to idleOpacity. The game's hand
// animations read that opacity, so it must behave the same on every device.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class MoveJoystick : public Behaviour {
public:
    static constexpr float kInUseOpacity = 0.65f;

    // Normalised screen rectangle (x, y, width, height), origin bottom-left.
    glm::vec4 touchZone{0.f, 0.f, 0.5f, 0.7f};
    float radius = 120.f;  // pixels of drag for a full deflection
    float deadZone = 0.1f;
    float idleOpacity = 0.5f;
    float activeOpacity = 1.f;
    float fadeSpeed = 4.f;  // opacity per second while fading out
    bool readKeyboard = true;
    bool readGamepad = true;

    // This frame's output: x to the right, y forward, length at most 1.
    glm::vec2 axis{0.f};
    float opacity = 0.5f;

    bool inUse() const { return inUse_; }
    bool touching() const { return finger_ >= 0; }
    glm::vec2 touchOrigin() const { return origin_; }
    glm::vec2 touchPosition() const { return touchPos_; }

    // Drives the stick for `seconds` of game time, whatever the devices say.
    void SetScriptedAxis(glm::vec2 value, float seconds);
    void ClearScriptedAxis();
    bool scriptedActive() const;

    // Reads the devices once per frame; later calls in the same frame return
    // the same axis. Update calls it, so does the controller that reads it.
    glm::vec2 Evaluate();

    // True when a touch starting at this screen point belongs to a live stick.
    static bool AnyZoneContains(glm::vec2 screen);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override { Evaluate(); }

private:
    bool ZoneContains(glm::vec2 screen) const;
    int evaluatedFrame_ = -1;
    bool inUse_ = false;
    int finger_ = -1;
    glm::vec2 origin_{0.f}, touchPos_{0.f};
    glm::vec2 scripted_{0.f};
    double scriptedUntil_ = -1.0;
    bool opacityInit_ = false;
};

}  // namespace engine
