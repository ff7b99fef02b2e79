/*
 * Each call starts a separate coroutine, so overlapping calls each raise the event.
 */
#include "game/interaction/DelayScript.h"

namespace game {

void DelayScript::CallDelay() {
    StartRoutine(DelayRoutine());
}

engine::Routine DelayScript::DelayRoutine() {
    co_await engine::Seconds(time);
    delayEvent.Invoke();
}

}  // namespace game
