/*
 * Sets the scene's sky on each enable from the last selected mode in the store. The match is
 * case-sensitive, and any other text leaves the current sky in place.
 */
#include "game/state/SkyboxChanger.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSettings.h"
#include "game/state/PreferenceManager.h"

namespace game {

void SkyboxChanger::OnEnable() {
    const std::string mode = PreferenceManager::GetLastSelectedMode();
    auto& settings = engine::RenderSettings::Of(gameObject().scene());
    if (mode == "Day") {
        settings.skybox = daySkybox;
    } else if (mode == "Night") {
        settings.skybox = nightSkybox;
    } else {
        engine::Log::Warning("No saved mode found, using default skybox.");
    }
}

}  // namespace game
