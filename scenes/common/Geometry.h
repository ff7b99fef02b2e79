#pragma once
// Helpers that give scene objects a visible shape, a colour and (usually) a
// collider. Sizes are in metres; boxes and cylinders are scaled unit shapes,
// so their colliders follow the scale.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/GameObject.h"

namespace scenes::geo {

struct Look {
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.f};
    bool collider = true;
};

engine::GameObject& Box(const std::string& name, engine::Transform* parent, glm::vec3 position,
                        glm::vec3 size, Look look = {});
engine::GameObject& Sphere(const std::string& name, engine::Transform* parent, glm::vec3 position,
                           float radius, Look look = {});
// Upright (along Y) unless rotated afterwards.
engine::GameObject& Cylinder(const std::string& name, engine::Transform* parent, glm::vec3 position,
                             float radius, float height, Look look = {});
engine::GameObject& Capsule(const std::string& name, engine::Transform* parent, glm::vec3 position,
                            float radius, float height, Look look = {});
// A directional sun with a warm tint.
engine::GameObject& Sun(const std::string& name, glm::vec3 eulerDegrees, float intensity = 1.f);

}  // namespace scenes::geo
