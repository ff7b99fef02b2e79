#pragma once
// The interface as the renderer and the event system see it each frame:
// root canvases in drawing order and, per canvas, its active elements in
// drawing order with their accumulated opacity, pointer flags, clipping and
// placement. Also the once-a-frame preparation (layout, transforms, tints).
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Rect.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;

struct UiNode {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;  // the object's Graphic when active and enabled
    Canvas* canvas = nullptr;    // the root canvas
    glm::mat4 toCanvas{1.f};     // element space -> canvas root space
    float alpha = 1.f;           // product of the CanvasGroups above
    bool blocksRaycasts = true;
    bool groupsInteractable = true;
    bool clipped = false;
    Rect clip;  // in canvas root space, when clipped
};

// Root canvases taking part this frame: screen-space ones by sortingOrder
// (then creation order), then world-space ones.
std::vector<Canvas*> ActiveRootCanvases();
// Parents before children, siblings in order; inactive subtrees skipped.
void WalkCanvas(Canvas& canvas, const std::function<void(const UiNode&)>& visit);
// Runs layout, writes element transforms and moves control tints; cheap to
// call more than once a frame (tints advance once per frame).
void PrepareInterface();

}  // namespace engine
