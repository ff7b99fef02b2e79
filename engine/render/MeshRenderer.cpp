/*
 * Keeps a renderer's material slots and caches the world-space pose it is drawn with. materials_
 * and owned_ run in parallel, one flag per slot: assigning shared materials clears the flags, and
 * the first access through material() or materials() replaces an unowned slot with a clone and
 * sets its flag. The pose is rebuilt on reading, so const calls may write the mutable cache.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/ComponentRegistry.h"

namespace engine {

MeshRenderer::MeshRenderer() {
    ComponentRegistry<MeshRenderer>::Add(this);
}
MeshRenderer::~MeshRenderer() {
    ComponentRegistry<MeshRenderer>::Remove(this);
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0];
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        owned_.push_back(false);
    } else {
        materials_[0] = std::move(m);
        owned_[0] = false;
    }
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms) {
    materials_ = std::move(ms);
    // Must follow the move: the flags are indexed with the same i as the slots.
    owned_.assign(materials_.size(), false);
}

std::shared_ptr<Material> MeshRenderer::material() {
    if (materials_.empty()) {
        materials_.push_back(Material::Create("Default-Material"));
        owned_.push_back(true);
    }
    if (!owned_[0]) {
        // A null slot has nothing to clone, so it gets a default material.
        materials_[0] = materials_[0] ? materials_[0]->Clone() : Material::Create("Default-Material");
        owned_[0] = true;
    }
    return materials_[0];
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
    SetSharedMaterial(std::move(m));
    // Set last, because SetSharedMaterial makes sure slot 0 exists but marks it unowned.
    owned_[0] = true;
}

std::vector<std::shared_ptr<Material>> MeshRenderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i)
        if (!owned_[i]) {
            materials_[i] = materials_[i] ? materials_[i]->Clone() : Material::Create("Default-Material");
            owned_[i] = true;
        }
    return materials_;
}

Bounds MeshRenderer::worldBounds() const {
    const WorldPose& pose = worldPose();
    if (!mesh) return {glm::vec3(pose.model[3]), glm::vec3(0.f)};
    return pose.bounds;
}

const MeshRenderer::WorldPose& MeshRenderer::worldPose() const {
    // The transform keeps its world matrix; what follows from it is made
    // again only when it or the mesh's bounds differ.
    const glm::mat4& model = transform().localToWorldMatrix();
    const Bounds local = mesh ? mesh->bounds : Bounds{};
    if (poseMade_ && model == pose_.model && local.center == poseMeshBounds_.center &&
        local.extents == poseMeshBounds_.extents)
        return pose_;
    pose_.model = model;
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 halves
    // a normal's x.
    pose_.normal = glm::transpose(glm::inverse(glm::mat3(model)));
    pose_.bounds = local.Transformed(model);
    poseMeshBounds_ = local;
    poseMade_ = true;
    return pose_;
}

}  // namespace engine
