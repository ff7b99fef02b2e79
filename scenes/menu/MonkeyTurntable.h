#pragma once
// The carousel's stage: the monkeys standing on a turning disc, filmed by
// their own camera into a texture the monkey panel shows.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/RenderTexture.h"

namespace scenes::menu {

// The carousel's monkeys, in the order of the character rig's monkey looks
// (the index is the saved "SelectedMonkey" and the rig's fur index).
struct MonkeyLook {
    std::string name;
    std::string picture;  // its face in MenuArt
};
const std::vector<MonkeyLook>& MonkeyLooks();

// The monkey model the carousel shows for look `index`, under `parent`,
// feet at its origin, facing the stage camera.
engine::GameObject& BuildCarouselMonkey(engine::Transform& parent, int index);

struct TurntableStage {
    std::shared_ptr<engine::RenderTexture> texture;
    std::vector<engine::GameObject*> models;  // one per look, all hidden but the first
};
TurntableStage BuildTurntable();

}  // namespace scenes::menu
