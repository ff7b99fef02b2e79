#pragma once
// MeshRenderer: draws a mesh at its object's transform with one material per
// sub-mesh. sharedMaterial() is the material as assigned (possibly shared
// with other renderers); material() returns this renderer's own copy, made on
// the first call, so tinting it changes only this object.
// SkinnedMeshRenderer is the same thing for character models (no skinning
// here: characters are rigid parts moved by their animator).
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class ShadowCastingMode : uint8_t { Off, On };

class MeshRenderer : public Behaviour {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    // Often shared by many renderers (and kept by caches across scene loads),
    // so it is read-only here: to change a shape, build a new mesh.
    std::shared_ptr<const Mesh> mesh;
    ShadowCastingMode shadowCasting = ShadowCastingMode::On;  // kept for scenes; not drawn
    // The mesh's level of detail drawn last (0: the full mesh), kept by the
    // renderer so that a mesh near a switching distance holds its level.
    uint8_t lodDrawn = 0;

    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms);

    // This renderer's own copy of the first material (made on first access;
    // with no material, a new default one).
    std::shared_ptr<Material> material();
    // Assigns m as this renderer's material; material() then returns m itself.
    void SetMaterial(std::shared_ptr<Material> m);
    // Own copies of every slot.
    std::vector<std::shared_ptr<Material>> materials();

    // The mesh bounds in world space (empty at the object's position without a mesh).
    Bounds worldBounds() const;

    // Where it is drawn: the world matrix, its normal matrix and the mesh
    // bounds in world space, kept while the matrix and the mesh's bounds stay
    // as they were (most of a scene stands still).
    struct WorldPose {
        glm::mat4 model{1.f};
        glm::mat3 normal{1.f};
        Bounds bounds;
    };
    const WorldPose& worldPose() const;

private:
    mutable WorldPose pose_;
    mutable Bounds poseMeshBounds_;  // the mesh's bounds it was made for
    mutable bool poseMade_ = false;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;  // slot holds this renderer's own material
};

class SkinnedMeshRenderer : public MeshRenderer {};

}  // namespace engine
