/*
 * Makes objects from templates: Build runs the stored builder under a parent, and Instantiate then
 * sets the world pose, replacing the builder's own position and rotation, or passes on the null of
 * an empty template.
 */
#include "engine/core/Template.h"

#include "engine/core/Log.h"

namespace engine {

GameObject* Template::Build(Transform* parent) const {
    if (!builder_) {
        Log::Warning("Instantiate: the template '{}' is empty", name_);
        return nullptr;
    }
    return &builder_(parent);
}

GameObject* Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    GameObject* go = t.Build(parent);
    if (go) go->transform().SetPositionAndRotation(position, rotation);
    return go;
}

}  // namespace engine
