#include "engine/core/GameObject.h"

#include <algorithm>
#include <map>
#include <ostream>

#include "engine/core/Runtime.h"

namespace engine {

namespace {
constexpr std::string_view kUntagged = "Untagged";

// The objects carrying each tag but the default one, in the order they were
// given it. Never freed: objects may outlive the statics at exit.
std::map<std::string, std::vector<GameObject*>, std::less<>>& TagIndex() {
    static auto* index = new std::map<std::string, std::vector<GameObject*>, std::less<>>();
    return *index;
}

void Unfile(GameObject* go, std::string_view tag) {
    if (tag == kUntagged) return;
    auto& index = TagIndex();
    if (auto it = index.find(tag); it != index.end()) std::erase(it->second, go);
}
}  // namespace

ObjectTag& ObjectTag::operator=(std::string_view text) {
    if (text_ == text) return *this;
    Unfile(owner_, text_);
    text_ = text;
    if (text_ != kUntagged) {
        auto& index = TagIndex();
        auto it = index.find(text_);
        if (it == index.end()) it = index.emplace(text_, std::vector<GameObject*>{}).first;
        it->second.push_back(owner_);
    }
    return *this;
}

ObjectTag::~ObjectTag() {
    Unfile(owner_, text_);
}

std::ostream& operator<<(std::ostream& out, const ObjectTag& t) {
    return out << t.text_;
}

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

namespace {
// Whether a lookup over the loaded scenes would come to this object.
bool Findable(const GameObject& g, Runtime& rt) {
    const Scene* s = &g.scene();
    return (s == &rt.activeScene() || s == &rt.persistentScene()) && g.activeInHierarchy();
}

// Where the object comes in a walk of the loaded scenes: its root's place
// among the roots (the scene's, then the persistent ones), then its place
// among its siblings at each level down.
std::vector<size_t> WalkPosition(const GameObject& g, Runtime& rt) {
    std::vector<size_t> at;
    const Transform* t = &g.transform();
    for (; t->parent(); t = t->parent()) at.push_back(size_t(t->GetSiblingIndex()));
    // A root's place is among its own scene's roots; the persistent ones come after.
    size_t rootAt = size_t(t->GetSiblingIndex());
    if (&t->gameObject().scene() == &rt.persistentScene()) rootAt += rt.activeScene().rootObjects().size();
    at.push_back(rootAt);
    std::reverse(at.begin(), at.end());
    return at;
}

void InWalkOrder(std::vector<GameObject*>& objects, Runtime& rt) {
    if (objects.size() < 2) return;
    std::vector<std::pair<std::vector<size_t>, GameObject*>> keyed;
    keyed.reserve(objects.size());
    for (GameObject* g : objects) keyed.emplace_back(WalkPosition(*g, rt), g);
    std::sort(keyed.begin(), keyed.end());
    for (size_t i = 0; i < keyed.size(); ++i) objects[i] = keyed[i].second;
}
}  // namespace

GameObject* GameObject::FindWithTag(std::string_view tag) {
    if (tag == kUntagged) {
        GameObject* found = nullptr;
        for (GameObject* root : AllRootObjects()) {
            ForEachActive(*root, [&](GameObject& g) {
                if (!found && g.tag == tag) found = &g;
            });
            if (found) break;
        }
        return found;
    }
    auto& index = TagIndex();
    auto it = index.find(tag);
    if (it == index.end()) return nullptr;
    // Mostly one carrier: the walk order is needed only when there are more.
    Runtime& rt = Runtime::Current();
    GameObject* found = nullptr;
    for (GameObject* g : it->second)
        if (!g->dead_ && Findable(*g, rt)) {
            if (found) return FindGameObjectsWithTag(tag).front();
            found = g;
        }
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    if (tag == kUntagged) {
        for (GameObject* root : AllRootObjects())
            ForEachActive(*root, [&](GameObject& g) {
                if (g.tag == tag) out.push_back(&g);
            });
        return out;
    }
    auto& index = TagIndex();
    auto it = index.find(tag);
    if (it == index.end()) return out;
    Runtime& rt = Runtime::Current();
    for (GameObject* g : it->second)
        if (!g->dead_ && Findable(*g, rt)) out.push_back(g);
    InWalkOrder(out, rt);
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
