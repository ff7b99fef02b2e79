#pragma once
// Outline: a highlight drawn around every mesh of its object and children,
// in outlineColor, outlineWidth pixels wide, visible through other geometry
// so a target stays findable. Switched with the behaviour's enabled flag.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class Outline : public Behaviour {
public:
    Outline();
    ~Outline() override;

    glm::vec4 outlineColor{1.f, 0.85f, 0.1f, 1.f};
    float outlineWidth = 4.f;  // pixels
};

}  // namespace engine
