#pragma once
// WaypointMarker: an on-screen icon over a point of the world (its target's
// position plus `offset`), drawn above the 3D view and below the interface.
// When the point is off-screen or behind the camera the icon sits on the
// screen edge (inset by edgeMargin) with an arrow pointing towards it.
// Switched with the behaviour's enabled flag; not drawn while its point is
// carried by the camera. Edge icons slide along the edge clear of the
// interface elements marked with a MarkerKeepOut.
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Rect.h"
#include "engine/render/Sprite.h"

namespace engine {

class Camera;

struct MarkerPlacement {
    glm::vec2 position{0.f};  // screen pixels, origin bottom-left
    bool onScreen = false;
    float arrowAngle = 0.f;  // radians, 0 = pointing right, counter-clockwise; valid off-screen
    float distance = 0.f;    // metres from the camera to the point
};

class WaypointMarker : public Behaviour {
public:
    WaypointMarker();
    ~WaypointMarker() override;

    Ref<Transform> target;             // none: this object's transform
    glm::vec3 offset{0.f, 0.5f, 0.f};  // world units above the target
    glm::vec4 iconColor{1.f, 0.8f, 0.1f, 1.f};
    std::shared_ptr<Sprite> icon;  // none: a built-in circle
    float iconSize = 56.f;         // pixels at the 1920x1080 reference
    float edgeMargin = 60.f;       // pixels at the reference
    std::string label;
    bool showDistance = false;  // appends "12 m" under the label
    // A second switch, for a HUD that decides what speaks where; `enabled`
    // stays the game logic's.
    bool shown = true;

    glm::vec3 worldPoint() const;
    // True when the marked point rides with `camera` (an object held in the
    // player's hands): the renderer draws no marker for it.
    bool CarriedBy(const Transform& camera) const;
    // Where the icon goes for `camera` on a screen of `screenSize` pixels.
    // An icon on the edge moves along it to the nearest place where
    // `footprint` (its icon and label, relative to its centre) meets none of
    // `keepOut`; where no place is clear it stays put.
    static MarkerPlacement Place(const Camera& camera, const glm::vec3& worldPoint, glm::vec2 screenSize,
                                 float margin, std::span<const Rect> keepOut = {},
                                 const Rect& footprint = {});
    // The screen box `footprint` covers with the icon at `position`: the
    // label is kept on screen, so a box hanging over a side is pushed in.
    static Rect FootprintAt(glm::vec2 position, const Rect& footprint, float screenWidth);
    // Place, for one of a frame's markers in turn: an icon that lands on the
    // edge adds its footprint to `keepOut`, so the next edge icon keeps clear
    // of it (two targets the same way off screen once stacked on one spot).
    static MarkerPlacement PlaceInTurn(const Camera& camera, const glm::vec3& worldPoint, glm::vec2 screenSize,
                                       float margin, std::vector<Rect>& keepOut, const Rect& footprint);
};

}  // namespace engine
