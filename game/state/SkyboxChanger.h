#pragma once
// SkyboxChanger: applies the day or night sky chosen in the menus.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

namespace game {

class SkyboxChanger : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> daySkybox;
    std::shared_ptr<engine::Material> nightSkybox;

    void OnEnable() override;
};

}  // namespace game
