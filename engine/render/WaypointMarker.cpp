#include "engine/render/WaypointMarker.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ComponentRegistry.h"

namespace engine {

WaypointMarker::WaypointMarker() {
    ComponentRegistry<WaypointMarker>::Add(this);
}
WaypointMarker::~WaypointMarker() {
    ComponentRegistry<WaypointMarker>::Remove(this);
}

glm::vec3 WaypointMarker::worldPoint() const {
    const Transform* t = target ? target.get() : &transform();
    return t->position() + offset;
}

bool WaypointMarker::CarriedBy(const Transform& camera) const {
    const Transform* t = target ? target.get() : &transform();
    return t->IsChildOf(camera);
}

MarkerPlacement WaypointMarker::Place(const Camera& camera, const glm::vec3& worldPoint, glm::vec2 screenSize,
                                      float margin) {
    MarkerPlacement out;
    const glm::vec4 view = camera.viewMatrix() * glm::vec4(worldPoint, 1.f);
    out.distance = glm::length(glm::vec3(view));
    const glm::vec2 centre = screenSize * 0.5f;
    glm::vec2 dir;
    if (view.z < 0.f) {  // in front (the camera looks along -Z)
        glm::vec4 clip = camera.projectionMatrix() * view;
        glm::vec2 screen = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screenSize;
        if (screen.x >= margin && screen.y >= margin && screen.x <= screenSize.x - margin &&
            screen.y <= screenSize.y - margin) {
            out.position = screen;
            out.onScreen = true;
            return out;
        }
        dir = screen - centre;
    } else {
        // Behind: the side the point lies on in view space tells where to turn.
        dir = glm::vec2(view.x, view.y);
        if (glm::length(dir) < 1e-5f) dir = glm::vec2(0.f, -1.f);
    }
    if (glm::length(dir) < 1e-5f) dir = glm::vec2(0.f, -1.f);
    const glm::vec2 half = glm::max(centre - glm::vec2(margin), glm::vec2(1.f));
    const float sx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
    const float sy = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
    out.position = centre + dir * std::min(sx, sy);
    out.arrowAngle = std::atan2(dir.y, dir.x);
    return out;
}

}  // namespace engine
