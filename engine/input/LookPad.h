#pragma once
// LookPad: turns the view. A touch dragged across touchZone (one that did
// not start on the movement stick or on the interface), mouse motion while
// the pointer is captured or the right button is held, and a controller's
// right stick all add up to this frame's look delta in degrees.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class LookPad : public Behaviour {
public:
    // Normalised screen rectangle (x, y, width, height), origin bottom-left.
    glm::vec4 touchZone{0.f, 0.f, 1.f, 1.f};
    float touchSensitivity = 0.2f;   // degrees per pixel dragged
    float mouseSensitivity = 0.15f;  // degrees per pixel of mouse motion
    float gamepadSpeed = 150.f;      // degrees per second at full deflection
    float gamepadDeadZone = 0.15f;
    bool invertY = false;
    bool lookWithRightButton = true;

    // This frame's turn: x to the right, y upwards, in degrees.
    glm::vec2 lookDelta{0.f};

    // Reads the devices once per frame; later calls in the frame return the same delta.
    glm::vec2 Evaluate();

    void OnDisable() override;
    void Update() override { Evaluate(); }

private:
    int evaluatedFrame_ = -1;
    int finger_ = -1;
};

}  // namespace engine
