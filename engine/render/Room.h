#pragma once
// Room: a closed space in the scene (a cabin inside its hull) whose walls
// hide what is inside from a camera outside, and what is outside from a
// camera inside, except through its openings. While no opening is in a
// camera's view, the renderer skips the meshes wholly on the far side of the
// walls. Its walls also stop point lights: one inside lights nothing wholly
// outside, one outside nothing wholly inside, but what it reaches through an
// opening. The walls must be opaque everywhere but the openings.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"

namespace engine {

class Room : public Behaviour {
public:
    Room();
    ~Room() override;

    Bounds box;                    // the walls' outer faces, in this object's space
    std::vector<Bounds> openings;  // holes through the walls (a doorway), in this object's space
};

}  // namespace engine
