/*
 * Declares the builder that fills the splash scene at startup.
 */
#pragma once
#include "engine/core/Scene.h"

namespace scenes {

void BuildSplashScene(engine::Scene& scene);

}  // namespace scenes
