#pragma once
#include "engine/core/Scene.h"

namespace scenes {

// A walled yard with a few props: the ground the gameplay scene stands on
// until the airliner level is in, and a camera if no player brought one.
void BuildTestRoom(engine::Scene& scene);

}  // namespace scenes
