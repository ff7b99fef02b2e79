#pragma once
// Scene: one loaded level. Holds its root objects in order and per-scene
// services (a physics world, say) created on first request.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class GameObject;

// Base of per-scene services; destroyed with the scene after its objects.
class SceneService {
public:
    virtual ~SceneService() = default;
};

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<GameObject*>& rootObjects() const { return roots_; }
    bool isLoaded() const { return loaded_; }

    template <typename T>
    T& Service() {
        auto key = std::type_index(typeid(T));
        auto it = services_.find(key);
        if (it == services_.end()) it = services_.emplace(key, std::make_unique<T>(*this)).first;
        return static_cast<T&>(*it->second);
    }
    template <typename T>
    T* FindService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    friend class Runtime;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    std::vector<GameObject*> roots_;
    std::map<std::type_index, std::unique_ptr<SceneService>> services_;
};

// Roots of every loaded scene: the active scene first, then the scene of
// objects that survive loads.
std::vector<GameObject*> AllRootObjects();

}  // namespace engine
