#pragma once
// BananaHitCount: on the throwable banana. A thrown (not held) banana that
// touches a "HitCharacter" counts one hit, saved under "HitBananaCount", and
// knocks the target's glasses off; the third hit ever completes the banana
// task. One hit counts per arming; HitValueSet re-arms.
#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}

namespace game {

class BananaHitCount : public engine::Behaviour {
public:
    static inline engine::Ref<BananaHitCount> instance;

    engine::Ref<engine::GameObject> hitBar;
    engine::Ref<engine::Text> hitText;
    engine::Ref<engine::GameObject> outlineCh;
    engine::Ref<engine::GameObject> arrowCh;
    engine::Ref<engine::GameObject> glassses;
    // The scene's choice of what re-arms the counter: picking the banana up again.
    bool rearmOnPick = false;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void HitValueSet() { hitCh_ = false; }
    bool hitCh() const { return hitCh_; }

private:
    void OnContact(engine::GameObject& other);
    bool hitCh_ = false;
};

}  // namespace game
