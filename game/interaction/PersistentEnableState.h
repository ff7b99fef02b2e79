#pragma once
// PersistentEnableState: remembers across launches whether one object is
// shown, under its own preference key (0 hidden, 1 shown). With `child` it
// acts on the first child of its object instead of the object itself, which
// lets the holder stay active (and this component running) while the prop is
// hidden. An empty key makes it inert.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

class PersistentEnableState : public engine::Behaviour {
public:
    std::string preferenceKey;
    int keyValue = 0;  // the first default, then the stored 0 or 1
    bool child = false;
    engine::Ref<engine::GameObject> targetChild;  // resolved when the scene starts

    void Start() override;

    // Stores value clamped to 0..1 (and saves) and shows the target when above 0.
    void SetEnableState(int value);
    void ResetToDisabled();

private:
    void ResolveTarget();
};

}  // namespace game
