#pragma once
// The primary pointer as the tap components see it, read the same way the
// interface's event system reads it: the first touch, else the left mouse
// button; while the game holds the pointer (mouse look) the screen centre,
// where the crosshair is.
#include <glm/glm.hpp>
#include <optional>

namespace game {

// Where the primary pointer went down in this frame, if it did.
std::optional<glm::vec2> PrimaryPointerDown();

}  // namespace game
