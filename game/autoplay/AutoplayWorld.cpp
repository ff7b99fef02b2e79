/*
 * Looks things up in the running scene afresh on every call and keeps nothing between calls. Name
 * lookups all go through Named, which treats an inactive object as absent, so Shown and
 * ButtonNamed do too. The rest is geometry: a point to aim at, a crosshair test and a distance
 * that ignores height.
 */
#include "game/autoplay/AutoplayWorld.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace game::autoplay_world {

engine::GameObject* Named(std::string_view name) {
    engine::GameObject* go = engine::Runtime::Current().FindByPath("**/" + std::string(name));
    return go && go->activeInHierarchy() ? go : nullptr;
}

bool Shown(std::string_view name) {
    return Named(name) != nullptr;
}

engine::Button* ButtonNamed(std::string_view name) {
    engine::GameObject* go = Named(name);
    return go ? go->GetComponent<engine::Button>() : nullptr;
}

glm::vec3 CentreOf(const engine::GameObject& go) {
    bool any = false;
    engine::Bounds all;
    for (engine::Collider* c : go.GetComponentsInChildren<engine::Collider>(false)) {
        if (!c->isActiveAndEnabled()) continue;
        const engine::Bounds b = c->bounds();
        // The first box replaces the default one, which would otherwise stretch the result. Boxes
        // spanning x 0 to 2 and 4 to 6 give a centre at x 3.
        if (!any) all = b;
        else all.Encapsulate(b);
        any = true;
    }
    if (any) return all.center;
    if (auto* rect = go.GetComponent<engine::RectTransform>()) {
        const auto corners = rect->GetWorldCorners();
        // Corners 0 and 2 are diagonally opposite, so their average is the middle of the
        // rectangle.
        return (corners[0] + corners[2]) * 0.5f;
    }
    return go.transform().position();
}

bool UnderCrosshair(const engine::GameObject& element) {
    const glm::vec2 centre{float(engine::Screen::width()) * 0.5f, float(engine::Screen::height()) * 0.5f};
    for (const auto& hit : engine::EventSystem::Raycast(centre, /*worldSpaceOnly=*/true))
        if (hit.gameObject == &element) return true;
    return false;
}

float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace game::autoplay_world
