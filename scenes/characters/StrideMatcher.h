#pragma once
// StrideMatcher: keeps a walk cycle in step with how fast its character
// really moves, so feet do not slide. It measures the root's horizontal
// speed each frame and sets the animator's "WalkPace" (cycles per second of
// the walk clip) from the rig's stride length.
#include "engine/core/Behaviour.h"

namespace scenes::characters {

class StrideMatcher : public engine::Behaviour {
public:
    float strideMetres = 1.35f;  // ground covered by one walk cycle at scale 1
    float minPace = 0.35f;       // a walk set by a flag while the root stands still still steps

    void Start() override;
    void LateUpdate() override;
    float pace() const { return pace_; }

private:
    glm::vec3 last_{0.f};
    float pace_ = 1.f;
};

}  // namespace scenes::characters
