/*
 * Keeps a queue of timed positions; new points go to the back, so expiry works from the front and
 * stops at the first one still young enough.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ComponentRegistry.h"

namespace engine {

TrailRenderer::TrailRenderer() {
    ComponentRegistry<TrailRenderer>::Add(this);
}
TrailRenderer::~TrailRenderer() {
    ComponentRegistry<TrailRenderer>::Remove(this);
}

void TrailRenderer::AddPosition(const glm::vec3& p) {
    points_.push_back({p, Time::time()});
}

void TrailRenderer::LateUpdate() {
    const float now = Time::time();
    while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
    // Expiry has already run, so a trail that stops emitting still shrinks away.
    if (!emitting) return;
    const glm::vec3 p = transform().position();
    if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance) AddPosition(p);
}

}  // namespace engine
