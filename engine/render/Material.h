#pragma once
// Material: how a surface (or the sky) looks. Shared by reference between
// renderers; MeshRenderer::material() hands out a per-renderer copy so one
// object can be tinted without touching the others.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/render/Texture2D.h"

namespace engine {

enum class ShaderKind : uint8_t {
    Lit,    // directional + point lights, ambient, fog
    Unlit,  // colour (times texture) only
    Sky,    // the scene's sky: gradient, sun disc, optional stars
};

enum class BlendMode : uint8_t { Opaque, Transparent, Additive };

class Material {
public:
    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    BlendMode blend = BlendMode::Opaque;
    glm::vec4 color{1.f};  // the main colour
    std::shared_ptr<Texture2D> mainTexture;
    glm::vec2 textureScale{1.f};
    glm::vec2 textureOffset{0.f};
    glm::vec3 emission{0.f};  // added after lighting

    // Sky materials.
    glm::vec4 skyTop{0.25f, 0.48f, 0.86f, 1.f};
    glm::vec4 skyHorizon{0.72f, 0.84f, 0.95f, 1.f};
    glm::vec4 skyBottom{0.42f, 0.45f, 0.48f, 1.f};
    bool sunDisc = true;
    glm::vec4 sunColor{1.f, 0.96f, 0.84f, 1.f};
    float sunSize = 0.04f;                      // angular radius, radians
    glm::vec3 sunDirection{0.3f, 0.6f, -0.7f};  // towards the sun; a directional light overrides it
    bool stars = false;
    float starDensity = 0.5f;  // 0..1

    static std::shared_ptr<Material> Create(std::string name, glm::vec4 color = glm::vec4(1.f),
                                            ShaderKind shader = ShaderKind::Lit);
    // A day sky (sun, no stars) or a night sky (stars, no sun) with a gradient.
    static std::shared_ptr<Material> CreateSky(std::string name, glm::vec4 top, glm::vec4 horizon,
                                               glm::vec4 bottom, bool night);
    // A copy named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;
};

}  // namespace engine
