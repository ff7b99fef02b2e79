#pragma once
// GameObject: a named node of a scene with a tag, a layer, an active flag, one
// Transform and a list of components. Objects are owned by the runtime and
// belong to one scene; Destroy takes effect at the end of the frame.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class GameObject;

// A game object's tag. Reads as its text; giving one files the object under
// it, so a lookup by tag visits only the objects carrying that tag instead
// of every object of the loaded scenes.
class ObjectTag {
public:
    ObjectTag& operator=(std::string_view text);
    const std::string& str() const { return text_; }
    operator const std::string&() const { return text_; }
    friend bool operator==(const ObjectTag& a, std::string_view b) { return a.text_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const ObjectTag& t);

    ObjectTag(const ObjectTag&) = delete;
    ObjectTag& operator=(const ObjectTag&) = delete;

private:
    friend class GameObject;
    explicit ObjectTag(GameObject& owner) : owner_(&owner) {}
    ~ObjectTag();
    GameObject* owner_;
    std::string text_ = "Untagged";
};

// From a pool of blocks: a scene makes and frees thousands at a time.
class GameObject : public Object, public FromBlockPool<GameObject> {
public:
    // Creates an object in the scene being built (or the active scene).
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);

    std::string name;
    ObjectTag tag{*this};
    int layer = 0;

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    void SetLayerRecursively(int newLayer);

    // Adds a component. On an active object Awake then OnEnable run at once
    // (unless a scene is being built: then they run after the builder).
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        AttachComponent(std::move(c));
        return ref;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    template <typename T>
    T& GetOrAddComponent() {
        if (auto* p = GetComponent<T>()) return *p;
        return AddComponent<T>();
    }
    // Self first, then descendants depth first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* p = GetComponent<T>()) return p;
        for (auto* child : transform_->children())
            if (auto* p = child->gameObject().GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Self first, then each parent up to the root.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = transform_; t; t = t->parent()) {
            const GameObject& g = t->gameObject();
            if (!includeInactive && !g.activeInHierarchy()) continue;
            if (auto* p = g.GetComponent<T>()) return p;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added or removed, so lookups can be cached.
    uint32_t componentsVersion() const { return componentsVersion_; }

    // Lookups over every loaded scene, objects that survive loads included.
    // Find takes a name or a "/"-separated path and sees active objects only;
    // so do the tag lookups, which answer in hierarchy order (scene, then
    // persistent objects; parents before their children).
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

private:
    friend class Runtime;
    friend class Transform;
    friend class ObjectTag;
    GameObject(std::string n);
    void AttachComponent(std::unique_ptr<Component> c);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        for (auto* child : transform_->children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    // Any activation change or reparenting anywhere: every kept answer of
    // activeInHierarchy is stale from then on.
    static void HierarchyChanged();

    bool activeSelf_ = true;
    bool dead_ = false;  // destruction completed; removed at the next reap
    mutable bool activeInHierarchy_ = false;
    mutable uint64_t activeCheckedAt_ = 0;  // the hierarchy change the answer above is from
    uint32_t behaviourCount_ = 0;           // objects without any skip the lifecycle's component scans
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    uint32_t componentsVersion_ = 0;
};

// Marks an object (and its subtree) or a component for destruction at the end
// of the frame; with a delay, after that many seconds of game time.
void Destroy(GameObject* object, float delay = 0.f);
void Destroy(Component* component, float delay = 0.f);
inline void Destroy(GameObject& object, float delay = 0.f) { Destroy(&object, delay); }
// Keeps a root object (and its subtree) alive across scene loads.
void DontDestroyOnLoad(GameObject& object);

// Every component of type T in the loaded scenes, in scene order.
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <typename T>
T* FindObjectOfType(bool includeInactive = false);

}  // namespace engine

#include "engine/core/Scene.h"

namespace engine {
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* root : AllRootObjects())
        for (T* c : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
    return out;
}
template <typename T>
T* FindObjectOfType(bool includeInactive) {
    for (GameObject* root : AllRootObjects())
        if (T* c = root->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}
}  // namespace engine
