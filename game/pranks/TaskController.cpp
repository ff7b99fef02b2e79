/*
 * Steps through a list of tasks, showing and hiding their objects and saving the index at each
 * step. Start either begins the chain or resumes the saved step, and NextTask closes the current
 * step before opening the following one.
 */
#include "game/pranks/TaskController.h"

#include "engine/core/FieldTable.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace game {

SKYMONKEY_FIELDS(TaskController, .Field("currentTaskIndex", [](const TaskController& t) { return t.currentTaskIndex(); }))

void TaskController::ShowObject(int index, bool shown) {
    if (Names(index) && tasks[size_t(index)].taskObject) tasks[size_t(index)].taskObject->SetActive(shown);
}

void TaskController::Start() {
    currentTaskIndex_ = engine::Prefs::GetInt(PREF_KEY, -1);
    for (int i = 0; i < int(tasks.size()); ++i) ShowObject(i, false);
    if (currentTaskIndex_ < 0) {
        NextTask();
    } else if (Names(currentTaskIndex_)) {
        // A resumed step has its start event raised again in each new session.
        ShowObject(currentTaskIndex_, true);
        tasks[size_t(currentTaskIndex_)].onTaskStart.Invoke();
    }
}

void TaskController::NextTask() {
    if (Names(currentTaskIndex_)) {
        tasks[size_t(currentTaskIndex_)].onTaskEnd.Invoke();
        ShowObject(currentTaskIndex_, false);
    }
    ++currentTaskIndex_;
    // Saved before the start event, so a restart during that event resumes at the new step.
    engine::Prefs::SetInt(PREF_KEY, currentTaskIndex_);
    engine::Prefs::Save();
    if (!Names(currentTaskIndex_)) return;
    ShowObject(currentTaskIndex_, true);
    auto& task = tasks[size_t(currentTaskIndex_)];
    if (task.onTaskStart.listenerCount() > 0) {
        engine::Log::Info("[TaskController] Calling onTaskStart for Task {0}", currentTaskIndex_);
        task.onTaskStart.Invoke();
    }
}

void TaskController::ResetTasks() {
    // Returns to the state of a fresh store: the following NextTask goes from -1 to task 0.
    engine::Prefs::DeleteKey(PREF_KEY);
    engine::Prefs::Save();
    currentTaskIndex_ = -1;
}

}  // namespace game
