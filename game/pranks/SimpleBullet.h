#pragma once
// SimpleBullet: a projectile that flies straight at `speed` along the view
// and sweeps the segment it covers each frame, so it cannot tunnel. It flies
// on through what it hits; a character it hits dies. Gone after `lifetime`,
// or 2 s after a hit.
#include "engine/core/Behaviour.h"
#include "engine/core/Template.h"

namespace engine {
class TrailRenderer;
struct RaycastHit;
}  // namespace engine

namespace game {

class SimpleBullet : public engine::Behaviour {
public:
    float speed = 100.f;
    float lifetime = 3.f;
    float damage = 25.f;  // kept for the scene; nothing reads it
    uint32_t hitLayers = ~0u;
    engine::Template hitEffectPrefab;
    engine::Ref<engine::TrailRenderer> trail;

    void Start() override;
    void Update() override;
    void OnHit(const engine::RaycastHit& hit);
    glm::vec3 direction() const { return direction_; }

private:
    glm::vec3 lastPosition_{0.f};
    glm::vec3 direction_{0.f, 0.f, -1.f};
};

}  // namespace game
