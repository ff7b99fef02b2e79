#pragma once
// PeeController: the pee button. Presses run in a cycle of freePeeAfterAd + 1;
// the second press of each cycle asks for a rewarded ad first. The label
// beside the button reads "1", "3", "2", ... from a fixed table.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {
class Button;
class ParticleSystem;
class Text;
}  // namespace engine

namespace game {

class PeeController : public engine::Behaviour {
public:
    engine::Ref<engine::Button> peeButton;
    engine::Ref<engine::GameObject> peeEffectObject;
    int freePeeAfterAd = 2;
    engine::Ref<engine::GameObject> watchVideoIcon;
    engine::Ref<engine::Text> peepCountText;

    void Start() override;
    void OnDestroy() override;
    void OnPeeButtonClicked();
    int peeCount() const { return peeCount_; }
    int cycleLength() const { return cycleLength_; }

private:
    void Advance();
    engine::Routine PeeRoutine();

    engine::Ref<engine::ParticleSystem> peeParticle_;
    int peeCount_ = 0;
    int cycleLength_ = 3;
    engine::Connection click_;
};

}  // namespace game
