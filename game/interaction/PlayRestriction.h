#pragma once
// PlayRestriction: carried and thrown objects pass through the object that
// bears it. When something on the "Pickable" or "Items" layer first touches
// it, collisions between that collider and this object's collider are
// ignored from then on.
#include "engine/core/Behaviour.h"
#include "engine/physics/Collision.h"

namespace game {

class PlayRestriction : public engine::Behaviour {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
