/*
 * Declares the builder that fills a given scene for gameplay.
 */
#pragma once
#include "engine/core/Scene.h"

namespace scenes {

void BuildGameScene(engine::Scene& scene);

}  // namespace scenes
