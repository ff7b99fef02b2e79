/*
 * Builds shared materials from a few settings, leaving the other fields at their defaults, or by
 * copying an existing one.
 */
#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::Create(std::string name, glm::vec4 color, ShaderKind shader) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    m->shader = shader;
    return m;
}

std::shared_ptr<Material> Material::CreateSky(std::string name, glm::vec4 top, glm::vec4 horizon,
                                              glm::vec4 bottom, bool night) {
    auto m = Create(std::move(name), glm::vec4(1.f), ShaderKind::Sky);
    m->skyTop = top;
    m->skyHorizon = horizon;
    m->skyBottom = bottom;
    m->sunDisc = !night;
    m->stars = night;
    return m;
}

std::shared_ptr<Material> Material::Clone() const {
    // The member-wise copy shares mainTexture with the original, so editing that texture's
    // contents through the copy changes both.
    auto m = std::make_shared<Material>(*this);
    m->name = name + " (Instance)";
    return m;
}

}  // namespace engine
