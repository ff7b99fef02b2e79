#pragma once
// HeadBob: the camera's sway while walking on the ground. The controller
// advances it by the strides it walks; the offset dips once per step and
// sways sideways once per pair of steps, and eases back to rest when the
// player stops or leaves the ground. Disabled, it offers no offset.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class HeadBob : public Behaviour {
public:
    float verticalAmplitude = 0.035f;   // metres
    float horizontalAmplitude = 0.02f;  // metres
    float returnSpeed = 6.f;            // how fast it settles, per second

    // Local offset for the camera this frame.
    glm::vec3 offset() const { return enabled() ? offset_ : glm::vec3(0.f); }

    // `steps`: strides walked since the last call (footstep distance units).
    void Advance(float steps, bool walking, float dt);

private:
    float phase_ = 0.f;  // in steps
    float weight_ = 0.f;
    glm::vec3 offset_{0.f};
};

}  // namespace engine
