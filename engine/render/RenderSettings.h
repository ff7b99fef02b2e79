#pragma once
// RenderSettings: the look of one scene as a whole: its sky material,
// ambient light and fog. Each scene has its own (made on first request and
// dropped with the scene); RenderSettings::active() is the active scene's.
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/render/Material.h"

namespace engine {

class RenderSettings : public SceneService {
public:
    explicit RenderSettings(Scene&) {}

    // A Sky material; none: cameras clear with their background colour.
    std::shared_ptr<Material> skybox;
    glm::vec4 ambientLight{0.36f, 0.38f, 0.42f, 1.f};
    bool fog = false;
    glm::vec4 fogColor{0.5f, 0.55f, 0.6f, 1.f};
    float fogDensity = 0.01f;  // exponential squared

    static RenderSettings& Of(Scene& scene) { return scene.Service<RenderSettings>(); }
    static RenderSettings& active();
};

}  // namespace engine
