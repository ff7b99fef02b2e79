#pragma once
// A mission flow for small test scenes, with the given mission managers
// registered in order (the gameplay manager first, as the level does).
#include "engine/core/GameObject.h"
#include "game/missions/MissionFlow.h"

namespace testsupport {

template <typename... Units>
game::MissionFlow& AddMissionFlow(Units&... units) {
    auto& flow = engine::GameObject::Create("MissionFlow").AddComponent<game::MissionFlow>();
    (flow.Register(units), ...);
    return flow;
}

}  // namespace testsupport
