#pragma once
// Task: one step of the sandbox's task chain, run by TaskController. Its
// object is shown only while the step is in progress; both events may be
// left without listeners.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace game {

struct Task {
    engine::Ref<engine::GameObject> taskObject;
    engine::Event<> onTaskStart;
    engine::Event<> onTaskEnd;
};

}  // namespace game
