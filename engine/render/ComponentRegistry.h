#pragma once
// ComponentRegistry<T>: every live instance of an engine component type, in
// creation order, so the renderer and the interface find them without
// walking the scene. Instances add themselves when constructed and leave when
// destroyed; whether one takes part in a frame is its own isActiveAndEnabled().
// Leaving is noted and applied in one sweep before the list is next read or
// added to: a scene unload removes thousands, and erasing each one from the
// ordered list on its own was quadratic.
#include <algorithm>
#include <vector>

namespace engine {

template <typename T>
class ComponentRegistry {
public:
    static const std::vector<T*>& All() {
        Sweep();
        return state().live;
    }
    static void Add(T* p) {
        Sweep();  // p may reuse the address of one that left
        state().live.push_back(p);
    }
    static void Remove(T* p) { state().leaving.push_back(p); }

private:
    struct State {
        std::vector<T*> live, leaving;
    };
    static State& state() {
        static State s;
        return s;
    }
    static void Sweep() {
        State& s = state();
        if (s.leaving.empty()) return;
        std::sort(s.leaving.begin(), s.leaving.end());
        std::erase_if(s.live, [&](T* p) { return std::binary_search(s.leaving.begin(), s.leaving.end(), p); });
        s.leaving.clear();
    }
};

}  // namespace engine
