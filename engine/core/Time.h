#pragma once
// Time: the clock of the current frame. deltaTime is scaled by timeScale
// (and equals fixedDeltaTime inside FixedUpdate); the unscaled values are not.
namespace engine {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();  // game time since start-up, scaled
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
    static bool inFixedTimeStep();
};

}  // namespace engine
