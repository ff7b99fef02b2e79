#pragma once
// SafeAreaInsets: emulates a phone's notch and rounded corners on desktop
// (--safe-area L,T,R,B in pixels). Every frame it keeps the screen's safe
// area at the screen minus the insets (so screen canvases, which fit the
// safe area, keep the HUD and panels inside it, also after a resize), and
// it blacks the insets out on top of everything, as the cut-out would.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"

namespace engine {
class Image;
}

namespace app {

struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class SafeAreaInsets : public engine::Behaviour {
public:
    Insets insets;

    // A persistent object that survives every scene load.
    static void Install(const Insets& insets);
    // The safe area for a screen of this size (origin bottom-left).
    static engine::SafeArea AreaFor(const Insets& insets, int screenWidth, int screenHeight);

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Image> bars_[4];
};

}  // namespace app
