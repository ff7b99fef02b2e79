#pragma once
// ConfettiBurst: paper bits that burst out of a claimed key and tumble down
// while the object is shown. The bits are the object's child images, laid
// out by the scene; each showing throws them again from the centre. It runs
// on unscaled time, since an open panel may hold the game's clock.
#include <glm/glm.hpp>
#include <random>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace scenes {

class ConfettiBurst : public engine::Behaviour {
public:
    float speed = 620.f;     // canvas units per second at the burst
    float gravity = 1100.f;  // canvas units per second squared

    void OnEnable() override;
    void Update() override;

private:
    struct Bit {
        engine::Ref<engine::RectTransform> rect;
        glm::vec2 velocity{0.f};
        float spin = 0.f;  // degrees per second
        float angle = 0.f;
    };
    std::vector<Bit> bits_;
    // Its own generator: a flourish must not shift the game's random draws.
    std::minstd_rand random_{7u};
};

}  // namespace scenes
