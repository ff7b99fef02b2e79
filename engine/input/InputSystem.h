#pragma once
// InputSystem: the engine module that turns injected device state into the
// frame's input view at the start of every frame (Input::BeginFrame).
// Devices that pump their events in their own BeginFrame should be added
// before it so their events are seen in the same frame.
#include "engine/core/Runtime.h"

namespace engine {

class InputSystem : public EngineSystem {
public:
    void BeginFrame() override;
};

}  // namespace engine
