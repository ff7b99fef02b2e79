/*
 * Creates simple coloured objects for scenes, plus a light. The shape functions get a mesh from a
 * shared cache, pass it to Shaped for the object, renderer and material, then add a collider when
 * the look asks for one. Boxes and cylinders reuse one unit mesh and take their size from the
 * transform's scale, while spheres and capsules have their size built into the mesh and keep scale
 * 1.
 */
#include "scenes/common/Geometry.h"

#include "engine/core/AssetCache.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"

namespace scenes::geo {

using engine::GameObject;

namespace {

using MeshRef = std::shared_ptr<const engine::Mesh>;

// The shapes are shared by every object of the same size and kept across
// scene loads (a level has hundreds of boxes; each would be built and put on
// the GPU again).
template <typename Make>
MeshRef SharedShape(char kind, float a, float b, Make make) {
    // A static in a template exists once per lambda type, so each shape function fills a cache of
    // its own.
    static engine::AssetCache<const engine::Mesh> cache(256);
    std::string key;
    // The key must hold each size that the maker uses; with one left out, objects of different
    // sizes would get the same mesh.
    engine::AppendKey(key, kind, a, b);
    return cache.Get(key, make);
}

// The part common to all shapes. Scale and collider are left to the caller, and the material is
// made from the look's colour per call, so sharing a mesh does not tie objects to one colour.
GameObject& Shaped(const std::string& name, engine::Transform* parent, glm::vec3 position, MeshRef mesh,
                   const Look& look) {
    auto& go = GameObject::Create(name, parent);
    go.transform().localPosition = position;
    auto& mr = go.AddComponent<engine::MeshRenderer>();
    mr.mesh = std::move(mesh);
    mr.SetSharedMaterial(engine::Material::Create(name, look.color));
    return go;
}
}  // namespace

GameObject& Box(const std::string& name, engine::Transform* parent, glm::vec3 position, glm::vec3 size,
                Look look) {
    auto& go = Shaped(name, parent, position, SharedShape('b', 1.f, 1.f, [] { return engine::MeshFactory::Box(); }),
                      look);
    // The size lives in the scale, so children parented to a box are scaled with it.
    go.transform().localScale = size;
    if (look.collider) go.AddComponent<engine::BoxCollider>();
    return go;
}

GameObject& Sphere(const std::string& name, engine::Transform* parent, glm::vec3 position, float radius,
                   Look look) {
    auto& go = Shaped(name, parent, position,
                      SharedShape('s', radius, 0.f, [radius] { return engine::MeshFactory::Sphere(radius); }), look);
    // The scale stays 1 here, so the collider needs the same radius as the mesh.
    if (look.collider) go.AddComponent<engine::SphereCollider>().radius = radius;
    return go;
}

GameObject& Cylinder(const std::string& name, engine::Transform* parent, glm::vec3 position, float radius,
                     float height, Look look) {
    auto& go = Shaped(name, parent, position,
                      SharedShape('c', 0.5f, 1.f, [] { return engine::MeshFactory::Cylinder(0.5f, 1.f); }), look);
    // The unit mesh has radius 0.5, so the radius is doubled: radius 2 and height 3 give a scale
    // of {4, 3, 4}.
    go.transform().localScale = {radius * 2.f, height, radius * 2.f};
    if (look.collider) {
        auto& c = go.AddComponent<engine::CapsuleCollider>();
        // In local units, before scaling: 0.5 times a scale of 4 is again a radius of 2. Using the
        // real radius here would apply the size twice.
        c.radius = 0.5f;
        c.height = 1.f;
    }
    return go;
}

GameObject& Capsule(const std::string& name, engine::Transform* parent, glm::vec3 position, float radius,
                    float height, Look look) {
    // Both sizes go into the mesh and the key, because an uneven scale would distort the round
    // ends.
    auto& go = Shaped(name, parent, position,
                      SharedShape('p', radius, height,
                                  [radius, height] { return engine::MeshFactory::Capsule(radius, height); }),
                      look);
    if (look.collider) {
        auto& c = go.AddComponent<engine::CapsuleCollider>();
        c.radius = radius;
        c.height = height;
    }
    return go;
}

GameObject& Sun(const std::string& name, glm::vec3 eulerDegrees, float intensity) {
    auto& go = GameObject::Create(name);
    // There is no parent, so these local angles are also world angles.
    go.transform().SetLocalEulerAngles(eulerDegrees);
    auto& light = go.AddComponent<engine::Light>();
    light.intensity = intensity;
    return go;
}

}  // namespace scenes::geo
