#pragma once
// HitStop: a hit lands with a beat of stillness. For a moment of real time
// the game's clock all but stops, then snaps back, as a cartoon holds the
// frame of a punch. The hit reactions ask for it; a scene without one has
// no hit-stop. It never fights a pause: it starts only while time runs at
// its normal rate, and gives time back only when nothing else changed the
// scale meanwhile (a pause panel opened during the hold keeps its stop).
#include "engine/core/Behaviour.h"
#include "engine/core/SceneInstance.h"

namespace game {

class HitStop : public engine::Behaviour {
public:
    static inline engine::SceneInstance<HitStop> instance;

    float holdSeconds = 0.09f;  // real time
    float heldScale = 0.05f;    // the clock's rate while held

    void Awake() override { instance.Claim(*this); }
    void OnDisable() override { Release(); }

    // A hit landed: hold the frame (nothing without a HitStop in the scene,
    // and nothing more while a hold runs).
    static void Hit();
    bool holding() const { return holding_; }

private:
    void Begin();
    void Release();
    engine::Routine Hold();
    bool holding_ = false;
};

}  // namespace game
