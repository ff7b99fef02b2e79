#include "engine/core/GameObject.h"

#include "engine/core/Runtime.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {}
GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return Runtime::Current().CreateObject(std::move(name), parent);
}

namespace {
// Starts above every object's "never checked" 0.
uint64_t gHierarchyChange = 1;
}  // namespace

void GameObject::HierarchyChanged() {
    ++gHierarchyChange;
}

// Kept per object until the next activation change or reparenting: a scene
// waking asks it for every behaviour, and rigs are deep.
bool GameObject::activeInHierarchy() const {
    if (activeCheckedAt_ == gHierarchyChange) return activeInHierarchy_;
    const Transform* parent = transform_->parent();
    const bool active = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
    activeInHierarchy_ = active;
    activeCheckedAt_ = gHierarchyChange;
    return active;
}

void GameObject::SetActive(bool active) {
    Runtime::Current().SetActive(*this, active);
}

void GameObject::SetLayerRecursively(int newLayer) {
    layer = newLayer;
    for (auto* c : transform_->children()) c->gameObject().SetLayerRecursively(newLayer);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    ++componentsVersion_;
    Runtime::Current().OnComponentAttached(*this, ref);
}

namespace {
GameObject* FindActiveByName(GameObject& go, std::string_view name) {
    if (!go.activeSelf()) return nullptr;
    if (go.name == name) return &go;
    for (auto* c : go.transform().children())
        if (auto* f = FindActiveByName(c->gameObject(), name)) return f;
    return nullptr;
}
template <typename F>
void ForEachActive(GameObject& go, F&& f) {
    if (!go.activeSelf()) return;
    f(go);
    for (auto* c : go.transform().children()) ForEachActive(c->gameObject(), f);
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (path.front() == '/') path.remove_prefix(1);
        const auto [rootName, rest] = SplitPathHead(path);
        for (GameObject* root : AllRootObjects()) {
            if (root->name != rootName || !root->activeSelf()) continue;
            if (rest.empty()) return root;
            if (Transform* t = root->transform().Find(rest); t && t->gameObject().activeInHierarchy())
                return &t->gameObject();
        }
        return nullptr;
    }
    for (GameObject* root : AllRootObjects())
        if (auto* f = FindActiveByName(*root, nameOrPath)) return f;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    for (GameObject* root : AllRootObjects()) {
        ForEachActive(*root, [&](GameObject& g) {
            if (!found && g.tag == tag) found = &g;
        });
        if (found) break;
    }
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* root : AllRootObjects())
        ForEachActive(*root, [&](GameObject& g) {
            if (g.tag == tag) out.push_back(&g);
        });
    return out;
}

void Destroy(GameObject* object, float delay) {
    if (object) Runtime::Current().MarkDestroy(*object, delay);
}
void Destroy(Component* component, float delay) {
    if (component) Runtime::Current().MarkDestroy(*component, delay);
}
void DontDestroyOnLoad(GameObject& object) {
    Runtime::Current().MakePersistent(object);
}

}  // namespace engine
