#pragma once
// Desktop play in a window: a click on the 3D view captures the mouse for
// looking around, Escape gives it back and opens the pause panel, an open
// panel frees the mouse so its buttons can be clicked, and the first time
// the game is played a line of key hints shows for a few seconds. Headless
// and scenario runs do without it, so their taps stay plain taps.
#include "engine/core/Behaviour.h"

namespace engine {
class Scene;
}

namespace app {

class DesktopPlay : public engine::Behaviour {
public:
    static constexpr const char* kHintsShownKey = "DesktopHintsShown";
    static constexpr float kHintSeconds = 8.f;

    void Start() override;
    void Update() override;

    // Adds it to a gameplay scene (one with the shell's MG_UIManager).
    static void AttachTo(engine::Scene& scene);

private:
    engine::Ref<engine::GameObject> hints_;
    float hintTime_ = 0.f;
};

}  // namespace app
