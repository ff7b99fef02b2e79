/*
 * Declares the builder that fills a given scene with the menu.
 */
#pragma once
#include "engine/core/Scene.h"

namespace scenes {

void BuildMainMenuScene(engine::Scene& scene);

}  // namespace scenes
