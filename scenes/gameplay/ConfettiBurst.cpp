#include "scenes/gameplay/ConfettiBurst.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace scenes {

void ConfettiBurst::OnEnable() {
    auto range = [this](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random_); };
    bits_.clear();
    for (engine::Transform* child : transform().children()) {
        auto* rect = child->gameObject().GetComponent<engine::RectTransform>();
        if (!rect) continue;
        // Out of the key in every direction but mostly up, so it rains over the panel.
        const float angle = glm::radians(range(-30.f, 210.f));
        const float s = speed * range(0.3f, 1.f);
        rect->anchoredPosition = {0.f, 0.f};
        bits_.push_back(
            {rect, {std::cos(angle) * s, std::sin(angle) * s}, range(-540.f, 540.f), range(0.f, 360.f)});
    }
}

void ConfettiBurst::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    for (Bit& b : bits_) {
        if (!b.rect) continue;
        b.velocity.y -= gravity * dt;
        b.velocity.x *= std::exp(-1.5f * dt);  // paper drifts to a stop sideways
        b.rect->anchoredPosition += b.velocity * dt;
        b.angle += b.spin * dt;
        b.rect->transform().SetLocalEulerAngles({0.f, 0.f, b.angle});
    }
}

}  // namespace scenes
