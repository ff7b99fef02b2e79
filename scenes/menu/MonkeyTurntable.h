#pragma once
// The carousel's stage: the monkeys standing on a turning disc, filmed by
// their own camera into a texture the monkey panel shows.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/RenderTexture.h"

namespace scenes::menu {

// One monkey of the carousel: its name, fur and face colours, and whether
// it wears the captain's cap. The same table colours the player's arms in
// the gameplay scene.
struct MonkeyLook {
    std::string name;
    glm::vec4 fur;
    glm::vec4 face;
    bool captainCap;
    std::string picture;  // its face in MenuArt
};
const std::vector<MonkeyLook>& MonkeyLooks();

// The monkey model the carousel shows for `look`, under `parent`, feet at
// its origin, facing +Z. The one place that decides how a menu monkey looks.
engine::GameObject& BuildCarouselMonkey(engine::Transform& parent, const MonkeyLook& look, int index);

struct TurntableStage {
    std::shared_ptr<engine::RenderTexture> texture;
    std::vector<engine::GameObject*> models;  // one per look, all hidden but the first
};
TurntableStage BuildTurntable();

}  // namespace scenes::menu
