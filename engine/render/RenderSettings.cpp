/*
 * Looks up the active scene's settings afresh on every call.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/SceneManager.h"

namespace engine {

RenderSettings& RenderSettings::active() {
    return Of(SceneManager::GetActiveScene());
}

}  // namespace engine
