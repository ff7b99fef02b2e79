#pragma once
// Template: a named builder for objects the game makes at run time (bullets,
// thrown droppings, impact effects, spawned characters). Where a scene file
// would hold a prefab, a scene builder hands a Template to the component.
//
// Instantiate runs the builder under `parent` (a root object when null) and
// places the result at the world position and rotation given. The new
// object's components wake at once (Awake, OnEnable) and start before their
// first Update, as for any object created during play. An empty template
// logs a warning and makes nothing.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {

class Template {
public:
    using Builder = std::function<GameObject&(Transform* parent)>;

    Template() = default;
    Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

    const std::string& name() const { return name_; }
    explicit operator bool() const { return bool(builder_); }
    // Builds one at the builder's own local pose under parent.
    GameObject* Build(Transform* parent) const;

private:
    std::string name_;
    Builder builder_;
};

GameObject* Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
