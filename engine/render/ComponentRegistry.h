#pragma once
// ComponentRegistry<T>: every live instance of an engine component type, in
// creation order, so the renderer and the interface find them without
// walking the scene. Instances add themselves when constructed and leave when
// destroyed; whether one takes part in a frame is its own isActiveAndEnabled().
#include <algorithm>
#include <vector>

namespace engine {

template <typename T>
class ComponentRegistry {
public:
    static const std::vector<T*>& All() { return list(); }
    static void Add(T* p) { list().push_back(p); }
    static void Remove(T* p) {
        auto& v = list();
        auto it = std::find(v.begin(), v.end(), p);
        if (it != v.end()) v.erase(it);
    }

private:
    static std::vector<T*>& list() {
        static std::vector<T*> v;
        return v;
    }
};

}  // namespace engine
