#pragma once
// TaskController: walks the sandbox's steps in order. The step in progress
// survives restarts under "CurrentTaskIndex"; -1 means none started yet, and
// the index keeps growing past the last step (nothing is shown then).
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/pranks/Task.h"

namespace game {

class TaskController : public engine::Behaviour {
public:
    static inline engine::Ref<TaskController> Instance;  // set each time it is enabled
    static constexpr const char* PREF_KEY = "CurrentTaskIndex";

    std::vector<Task> tasks;

    void OnEnable() override { Instance = this; }
    void Start() override;

    void NextTask();
    void ResetTasks();
    int currentTaskIndex() const { return currentTaskIndex_; }

private:
    bool Names(int index) const { return index >= 0 && index < int(tasks.size()); }
    void ShowObject(int index, bool shown);
    int currentTaskIndex_ = -1;
};

}  // namespace game
