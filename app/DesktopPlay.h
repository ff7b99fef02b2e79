#pragma once
// Desktop play in a window: a click on the 3D view captures the mouse for
// looking around, Escape gives it back and opens the pause panel, an open
// panel frees the mouse so its buttons can be clicked, and a box of key
// hints shows in every play until the player has moved and looked once; it
// sits under the HUD's buttons and panels and stands back while a panel or
// the tool panel is open. Headless and scenario runs do without it, so their
// taps stay plain taps.
#include "engine/core/Behaviour.h"

namespace engine {
class Scene;
}

namespace app {

class DesktopPlay : public engine::Behaviour {
public:
    static constexpr const char* kHintsShownKey = "DesktopHintsShown";

    void Start() override;
    void Update() override;

    // Adds it to a gameplay scene (one with the shell's MG_UIManager).
    static void AttachTo(engine::Scene& scene);

private:
    void UpdateHints(bool panelOpen);
    engine::Ref<engine::GameObject> hints_;  // the box; its canvas is its parent
    bool moved_ = false;
    bool looked_ = false;
};

}  // namespace app
