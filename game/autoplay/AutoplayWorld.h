#pragma once
// What the bot looks up in the running scene: objects by their names (the
// scene builders name objects after the fields that hold them), where a
// thing is, what the crosshair is on.
#include <glm/glm.hpp>
#include <string_view>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game::autoplay_world {

// The active object of that name anywhere in the loaded scenes, or null.
engine::GameObject* Named(std::string_view name);
bool Shown(std::string_view name);
// The button on the active object of that name, or null.
engine::Button* ButtonNamed(std::string_view name);
// The middle of what the object shows or collides with, in the world.
glm::vec3 CentreOf(const engine::GameObject& go);
// Whether a tap on the screen's centre would land on this world-space
// interface element.
bool UnderCrosshair(const engine::GameObject& element);
// Horizontal distance.
float Flat(const glm::vec3& a, const glm::vec3& b);

}  // namespace game::autoplay_world
