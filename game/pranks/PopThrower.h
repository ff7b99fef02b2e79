#pragma once
// PopThrower: the pop button throws a dropping from just in front of the
// view towards the point last touched, half a second after the press. The
// throws run in cycles of four; the second of each is gated behind a
// rewarded ad.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Template.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class PopThrower : public engine::Behaviour {
public:
    static constexpr int cycleLength = 4;

    engine::Ref<engine::Button> popThrowButton;
    engine::Template poopPrefab;
    engine::Ref<engine::Transform> originalTransform;  // kept for the scene; nothing reads it
    float spawnDistance = 1.5f;
    float poopSpeed = 15.f;
    engine::Ref<engine::GameObject> watchVideoIcon;
    int totalPop = 0;  // kept for the scene; nothing reads it
    engine::Ref<engine::Text> popCountText;

    void Start() override;
    void OnDestroy() override;
    void OnPopThrow();
    void PlayThrowAnimation();
    void OnThrowAnimationEnd() { SpawnPoop(); }
    void SpawnPoop();
    int throwIndex() const { return throwIndex_; }

private:
    void Advance();
    engine::Routine DelayedThrow();
    engine::Routine AfterReward();

    int throwIndex_ = 0;
    engine::Connection click_;
};

}  // namespace game
