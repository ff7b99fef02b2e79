/*
 * Reads the current Runtime's clock afresh on each call and keeps nothing here. While the clock is
 * in a fixed step, deltaTime and time give the fixed-step values, so the same code works in either
 * kind of update.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {
Runtime::Clock& C() { return Runtime::Current().clock; }
}  // namespace

float Time::deltaTime() { return C().inFixed ? C().fixedDeltaTime : C().deltaTime; }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::time() { return float(C().inFixed ? C().fixedTime : C().time); }
float Time::unscaledTime() { return float(C().unscaledTime); }
float Time::realtimeSinceStartup() { return float(C().unscaledTime); }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
float Time::fixedTime() { return float(C().fixedTime); }
float Time::timeScale() { return C().timeScale; }
// Negative scales are stored as 0.
void Time::SetTimeScale(float scale) { C().timeScale = scale < 0.f ? 0.f : scale; }
int Time::frameCount() { return C().frameCount; }
bool Time::inFixedTimeStep() { return C().inFixed; }

}  // namespace engine
