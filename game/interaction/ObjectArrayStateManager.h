#pragma once
// ObjectArrayStateManager: remembers across launches which of a fixed array
// of objects are shown, under one string key: one character per entry in
// array order, "1" shown and "0" hidden or missing, joined by single commas
// ("1,0,1"). Entries beyond the stored list keep their scene state on load;
// invalid indices and missing entries are ignored.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

class ObjectArrayStateManager : public engine::Behaviour {
public:
    static inline engine::Ref<ObjectArrayStateManager> instance;  // set when the scene starts

    std::vector<engine::Ref<engine::GameObject>> objects;
    std::string prefKey = "ObjectArrayStates";

    void Start() override;

    // Hides and destroys the entry, then saves (it is written as "0").
    void DisableObjectByIndex(int index);
    void EnableObjectByIndex(int index);
    void DisableAll();
    void SaveObjectStates();
    void LoadObjectStates();
    // Deletes the key without saving; the objects stay as they are.
    void ResetStates();

    // The stored text for the current states.
    std::string Serialize() const;
};

}  // namespace game
