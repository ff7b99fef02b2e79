#pragma once
// Light: a directional light (lights along its transform's forward, like the
// sun) or a point light (falls off to zero at `range`). The renderer uses the
// brightest enabled directional light and the nearest few point lights.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

enum class LightType : uint8_t { Directional, Point };

class Light : public Behaviour {
public:
    Light();
    ~Light() override;

    LightType type = LightType::Directional;
    glm::vec4 color{1.f, 0.96f, 0.9f, 1.f};
    float intensity = 1.f;
    float range = 10.f;  // point lights
};

}  // namespace engine
