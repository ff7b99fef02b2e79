#pragma once
// Camera: a view into the scene. The active object tagged "MainCamera" with a
// Camera is Camera::main(). Works headless: the aspect comes from Screen (or
// the target texture). Screen points are pixels, origin bottom-left; a screen
// point's z is the distance along the view direction (world units).
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, -1.f};  // unit length
    glm::vec3 GetPoint(float d) const { return origin + direction * d; }
};

class RenderTexture;

class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 500.f;
    int depth = 0;  // higher draws later
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    bool clearWithSky = true;                // false: solid backgroundColor
    uint32_t cullingMask = 0xFFFFFFFFu;      // layers drawn
    RenderTexture* targetTexture = nullptr;  // null: the screen
    // Pixel size of the current target, set by the renderer while it draws;
    // 0 means the screen. A targetTexture's own size always wins.
    int targetWidth = 0;
    int targetHeight = 0;

    static Camera* main();
    // Every enabled camera on an active object, lowest depth first (creation order on ties).
    static std::vector<Camera*> allCameras();

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;

    Ray ScreenPointToRay(glm::vec2 screen) const;
    Ray ViewportPointToRay(glm::vec2 viewport) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screenWithDepth) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;  // z: depth in front (negative behind)
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewportWithDepth) const;
    glm::vec2 ViewportToScreenPoint(glm::vec2 v) const;
    glm::vec2 ScreenToViewportPoint(glm::vec2 s) const;
};

}  // namespace engine
