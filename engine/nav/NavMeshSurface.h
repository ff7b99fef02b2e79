#pragma once
// NavMeshSurface: the navigation mesh of the loaded level, baked once in its
// Start (after the scene's builder and every Awake, before the first
// Update) from the static colliders inside `area`. When `agentController` is
// set, the walker's size and step come from that character controller (and
// the maximum slope from its slope limit). The one live surface is
// `current`; its mesh is absent when the bake failed (one warning line
// says why). The mesh lives as long as the component.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneInstance.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class CharacterController;

class NavMeshSurface : public Behaviour {
public:
    static inline SceneInstance<NavMeshSurface> current;

    NavBakeSettings settings;
    Ref<CharacterController> agentController;

    const NavMesh* mesh() const { return mesh_.get(); }
    // Bakes again now (a level that changed shape).
    bool Bake();

    void Awake() override { current.Claim(*this); }
    void Start() override;

private:
    std::unique_ptr<NavMesh> mesh_;
};

}  // namespace engine
