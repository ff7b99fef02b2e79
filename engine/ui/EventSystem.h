#pragma once
// EventSystem: routes the pointer to the interface. A scene that has an
// interface adds one (EventSystem::current() is the last enabled one).
// Each Update it prepares the interface (layout), then reads the pointers
// from Input — every touch on its own, else the left mouse button — and
// presses, drags, scrolls and clicks controls: a press goes to the first
// control found from the front-most element under the pointer up through
// its parents, and only when that control is interactable (CanvasGroups
// included); releasing over the same control clicks it. While the game holds
// the pointer (Input::pointerCaptured) the screen centre is the pointer and
// only world-space canvases respond.
// Hit lists are front to back: screen canvases by descending sortingOrder,
// later siblings and children before earlier ones, then world-space canvases
// by distance from the main camera. Elements count when they are active,
// have an enabled Graphic with raycastTarget, and no CanvasGroup above them
// turns blocksRaycasts off.
#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;  // the element hit (valid this frame)
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // its root canvas
    float distance = 0.f;      // world-space canvases: from the camera
    glm::vec2 screenPosition{0.f};
    glm::vec3 worldPosition{0.f};  // screen canvases: the pixel position
};

class EventSystem : public Behaviour {
public:
    EventSystem();
    ~EventSystem() override;

    float dragThreshold = 10.f;  // pixels before a press turns into a drag
    bool processInput = true;    // false: only Tap/ClickButton act

    static EventSystem* current();

    // Every element under a screen point, front to back. Usable without an
    // EventSystem object through the static form.
    static std::vector<RaycastResult> Raycast(glm::vec2 screenPoint, bool worldSpaceOnly = false);
    // The same into `out` (cleared first), for callers that reuse a list.
    static void Raycast(glm::vec2 screenPoint, std::vector<RaycastResult>& out, bool worldSpaceOnly = false);
    std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint) const { return Raycast(screenPoint); }
    bool IsPointerOverUI(glm::vec2 screenPoint) const { return !Raycast(screenPoint).empty(); }
    // At the current primary pointer (false while the pointer is captured).
    bool IsPointerOverUI() const;

    // A press and release at a screen point (pixels) at once, as a quick tap
    // would; true when a control took it.
    bool Tap(glm::vec2 screenPoint);
    // Clicks a button as a tap on it would (refused unless interactable and active).
    bool ClickButton(Button& button);

    Selectable* selected() const { return selected_.get(); }
    void SetSelected(Selectable* s);

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    struct PointerState {
        Ref<Selectable> pressed;
        Ref<Behaviour> dragTarget;  // a component that is also a PointerHandler
        bool dragging = false;
        glm::vec2 pressPos{0.f}, lastPos{0.f};
    };
    static constexpr int kMousePointer = -1;  // touches use their finger ids

    void PointerDown(int pointer, glm::vec2 pos, bool worldOnly);
    void PointerMove(int pointer, glm::vec2 pos);
    void PointerUp(int pointer, glm::vec2 pos, bool worldOnly);
    void UpdateHover(glm::vec2 pos, bool active);
    void Release(int pointer);
    void ReleaseAll();

    Ref<Selectable> selected_;
    Ref<Selectable> hovered_;
    std::map<int, PointerState> pointers_;
};

}  // namespace engine
