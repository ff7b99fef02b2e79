#pragma once
// Component: a part of a GameObject. Owned by its object; destroyed with it.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Behaviour;
class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    // Lookups forward to the owning object. The defaulted parameter defers
    // name lookup to the point of use, where GameObject is complete.
    template <typename T, typename G = GameObject>
    T* GetComponent() const {
        return static_cast<const G*>(owner_)->template GetComponent<T>();
    }
    template <typename T, typename G = GameObject>
    std::vector<T*> GetComponents() const {
        return static_cast<const G*>(owner_)->template GetComponents<T>();
    }
    template <typename T, typename G = GameObject>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<const G*>(owner_)->template GetComponentInChildren<T>(includeInactive);
    }
    template <typename T, typename G = GameObject>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return static_cast<const G*>(owner_)->template GetComponentsInChildren<T>(includeInactive);
    }
    template <typename T, typename G = GameObject>
    T* GetComponentInParent(bool includeInactive = false) const {
        return static_cast<const G*>(owner_)->template GetComponentInParent<T>(includeInactive);
    }

    // This component as a behaviour, or null. A flag, not a type check: the
    // runtime asks it for every component it attaches, activates or destroys.
    Behaviour* AsBehaviour();

protected:
    Component() = default;
    explicit Component(bool behaviour) : behaviour_(behaviour) {}

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* owner_ = nullptr;
    bool behaviour_ = false;
};

}  // namespace engine
