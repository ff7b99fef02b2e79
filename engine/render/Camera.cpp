/*
 * Finds the scene's cameras and converts points between world, viewport (0..1) and pixel space.
 * Cameras join a registry when constructed and leave it when destroyed; the sorted list is read
 * from there, while the main camera is looked up by tag and cached. The pixel size comes from the
 * target texture, else the renderer's target size, else the screen. The aspect ratio and the
 * conversions follow from that size, so a result holds only for the size in force when it was
 * computed.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {
// Ref keeps the cache honest: it reads as absent once the camera is destroyed.
Ref<Camera> gMainCache;

// Tests the cached camera as well as new candidates, so one that is disabled or retagged stops
// being main at the next call. Null is accepted because an emptied cache yields it.
bool UsableMain(Camera* c) {
    return c && c->isActiveAndEnabled() && c->CompareTag("MainCamera");
}
}  // namespace

Camera* Camera::main() {
    // A cached camera stays main while it qualifies, even if other tagged cameras appear.
    if (Camera* c = gMainCache.get(); UsableMain(c)) return c;
    gMainCache.Reset();
    for (GameObject* go : GameObject::FindGameObjectsWithTag("MainCamera"))
        for (Camera* c : go->GetComponents<Camera>())
            if (UsableMain(c)) {
                gMainCache = Ref<Camera>(c);
                return c;
            }
    return nullptr;
}

Camera::Camera() {
    ComponentRegistry<Camera>::Add(this);
}
Camera::~Camera() {
    ComponentRegistry<Camera>::Remove(this);
}

// From the registry, in creation order: asked every frame, where a walk of
// the whole scene looked at every component of every object.
std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : ComponentRegistry<Camera>::All())
        if (c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

int Camera::pixelWidth() const {
    // The floor of 1 keeps aspect() from dividing by zero.
    if (targetTexture) return std::max(targetTexture->width, 1);
    return targetWidth > 0 ? targetWidth : std::max(Screen::width(), 1);
}

int Camera::pixelHeight() const {
    if (targetTexture) return std::max(targetTexture->height, 1);
    return targetHeight > 0 ? targetHeight : std::max(Screen::height(), 1);
}

float Camera::aspect() const {
    return float(pixelWidth()) / float(pixelHeight());
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // The view ignores scale: a scaled camera object still sees metres.
    const glm::mat4 camToWorld = glm::translate(glm::mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(camToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    // Right-handed with depth -1..1, OpenGL's convention, which matches a camera looking down its
    // local -Z.
    return glm::perspectiveRH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec2 Camera::ViewportToScreenPoint(glm::vec2 v) const {
    return {v.x * float(pixelWidth()), v.y * float(pixelHeight())};
}

glm::vec2 Camera::ScreenToViewportPoint(glm::vec2 s) const {
    return {s.x / float(pixelWidth()), s.y / float(pixelHeight())};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 v) const {
    // Point at distance v.z along the view direction through the viewport point.
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec2 ndc = glm::vec2(v) * 2.f - 1.f;
    // With a 60 degree view, aspect 2 and v = (1, 0.5, 10), ndc is (1, 0) and local is about
    // (11.55, 0, -10).
    const glm::vec3 local(ndc.x * v.z * tanHalf * aspect(), ndc.y * v.z * tanHalf, -v.z);
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 s) const {
    const glm::vec2 v = ScreenToViewportPoint(glm::vec2(s));
    return ViewportToWorldPoint(glm::vec3(v, s.z));
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const Transform& t = transform();
    const glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    const float depth = -local.z;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point in the camera's own plane has no projection, so it gets the viewport centre at depth
    // 0. Behind the camera the negative depth mirrors x and y, so check z > 0 before using them.
    if (std::abs(depth) < 1e-12f) return {0.5f, 0.5f, 0.f};
    const glm::vec2 ndc(local.x / (depth * tanHalf * aspect()), local.y / (depth * tanHalf));
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

Ray Camera::ViewportPointToRay(glm::vec2 v) const {
    // From the near plane through the point, like a pick ray should.
    const glm::vec3 nearPoint = ViewportToWorldPoint(glm::vec3(v, nearClipPlane));
    // One unit deeper through the same viewport point; off-centre the two lie more than one unit
    // apart, hence the normalize.
    const glm::vec3 farPoint = ViewportToWorldPoint(glm::vec3(v, nearClipPlane + 1.f));
    Ray r;
    r.origin = nearPoint;
    r.direction = glm::normalize(farPoint - nearPoint);
    return r;
}

Ray Camera::ScreenPointToRay(glm::vec2 s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

}  // namespace engine
