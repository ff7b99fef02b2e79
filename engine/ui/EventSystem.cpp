/*
 * Turns touches, the mouse and scripted taps into presses, drags, hovers, scrolls and clicks.
 * Raycast lists the graphics under a point front to back, and FindHandler climbs from the front
 * one to the component that takes the event. Update passes each finger or the mouse through
 * PointerDown, PointerMove and PointerUp, which share one PointerState per pointer id in pointers_
 * until Release erases it. Tap and ClickButton call the component directly and leave pointers_
 * alone.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTree.h"

namespace engine {

namespace {

// The first enabled component from `from` up to its root canvas that handles
// presses (or drags).
Behaviour* FindHandler(GameObject* from, bool drag) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        const UiParts& parts = UiPartsOf(t->gameObject());
        for (const UiParts::Handler& h : parts.handlers) {
            if (!h.behaviour->isActiveAndEnabled()) continue;
            if (drag ? h.handler->handlesDrag() : h.handler->handlesPress()) return h.behaviour;
        }
        // Tested after the handlers, so one on the root canvas's own object still counts. A nested
        // canvas does not stop the climb.
        if (Canvas* canvas = parts.canvas; canvas && canvas->isRootCanvas()) break;
    }
    return nullptr;
}

PointerHandler* AsHandler(Behaviour* b) {
    return dynamic_cast<PointerHandler*>(b);
}

// Appends the canvas's hits front to back.
void CollectHits(Canvas& canvas, glm::vec2 canvasPoint, float distance, glm::vec2 screen,
                 std::vector<RaycastResult>& out) {
    // Remembering where this canvas begins lets the reversal below touch its own hits alone, so
    // canvases collected earlier stay in front.
    const size_t first = out.size();  // hits arrive in drawing order
    const glm::mat4 toWorld = canvas.canvasToWorldMatrix();
    WalkCanvas(canvas, [&](const UiNode& n) {
        if (!n.graphic || !n.rect || !n.graphic->raycastTarget || !n.blocksRaycasts) return;
        // The clip rectangle is in canvas space and is tested with the canvas point, while the
        // graphic's rectangle is in its own space and needs the point converted first.
        if (n.clipped && !n.clip.Contains(canvasPoint)) return;
        const glm::vec2 local = glm::vec2(n.fromCanvas * glm::vec4(canvasPoint, 0.f, 1.f));
        if (!n.localRect.Contains(local)) return;
        RaycastResult r;
        r.gameObject = n.object;
        r.graphic = n.graphic;
        r.canvas = &canvas;
        r.distance = distance;
        r.screenPosition = screen;
        r.worldPosition = glm::vec3(toWorld * glm::vec4(canvasPoint, 0.f, 1.f));
        out.push_back(r);
    });
    std::reverse(out.begin() + std::ptrdiff_t(first), out.end());
}

}  // namespace

EventSystem::EventSystem() {
    ComponentRegistry<EventSystem>::Add(this);
}

void EventSystem::Awake() {
    // The event system reads the frame's input view, so the input module must run.
    Input::EnsureSystem();
}
EventSystem::~EventSystem() {
    ComponentRegistry<EventSystem>::Remove(this);
}

EventSystem* EventSystem::current() {
    const auto& all = ComponentRegistry<EventSystem>::All();
    // Searched from the back, so with several enabled the one nearest the end of the registry is
    // current.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->isActiveAndEnabled()) return *it;
    return nullptr;
}

std::vector<RaycastResult> EventSystem::Raycast(glm::vec2 screen, bool worldSpaceOnly) {
    std::vector<RaycastResult> out;
    Raycast(screen, out, worldSpaceOnly);
    return out;
}

void EventSystem::Raycast(glm::vec2 screen, std::vector<RaycastResult>& out, bool worldSpaceOnly) {
    // Cleared before the early returns, so a reused vector cannot carry hits over from an earlier
    // call.
    out.clear();
    if (!Runtime::HasCurrent()) return;
    static std::vector<Canvas*> canvasPool;
    ScratchVector<Canvas*> scratch(canvasPool);
    ActiveRootCanvases(scratch.v);
    const std::vector<Canvas*>& canvases = scratch.v;
    // Screen canvases: later (higher order) ones are in front.
    if (!worldSpaceOnly)
        for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
            Canvas& c = **it;
            if (c.isWorldSpace()) continue;
            const glm::vec2 p =
                glm::vec2(c.worldToCanvasMatrix() * glm::vec4(screen, 0.f, 1.f));
            CollectHits(c, p, 0.f, screen, out);
        }
    // Screen hits are already in the list and so stay in front of world ones; without a main
    // camera just the world canvases are lost.
    Camera* cam = Camera::main();
    if (!cam) return;
    const Ray ray = cam->ScreenPointToRay(screen);
    struct WorldHit {
        Canvas* canvas;
        float distance;
        glm::vec2 point;
    };
    static std::vector<WorldHit> worldPool;
    ScratchVector<WorldHit> worldScratch(worldPool);
    std::vector<WorldHit>& world = worldScratch.v;
    for (Canvas* c : canvases) {
        if (!c->isWorldSpace()) continue;
        // A canvas on a layer the camera does not draw cannot be hit. The mask by 31 keeps the
        // shift within the 32 bits.
        if ((cam->cullingMask & (1u << (c->gameObject().layer & 31))) == 0) continue;
        const glm::mat4 inv = c->worldToCanvasMatrix();
        // In its own space the canvas is the plane z = 0, so a ray starting at z = -5 with
        // direction z = 2 meets it at t = 2.5. A direction almost parallel to the plane would
        // divide by nearly zero and is skipped, as is a crossing behind the ray's start.
        const glm::vec3 o = glm::vec3(inv * glm::vec4(ray.origin, 1.f));
        const glm::vec3 d = glm::vec3(inv * glm::vec4(ray.direction, 0.f));
        if (std::abs(d.z) < 1e-8f) continue;
        const float t = -o.z / d.z;  // same parameter as the world ray (affine map)
        if (t < 0.f) continue;
        const float distance = glm::length(ray.GetPoint(t) - cam->transform().position());
        world.push_back({c, distance, glm::vec2(o + d * t)});
    }
    // Stable by insertion (few canvases; std::stable_sort would allocate).
    for (size_t i = 1; i < world.size(); ++i)
        for (size_t j = i; j > 0 && world[j].distance < world[j - 1].distance; --j) std::swap(world[j], world[j - 1]);
    for (const WorldHit& w : world) CollectHits(*w.canvas, w.point, w.distance, screen, out);
}

bool EventSystem::IsPointerOverUI() const {
    if (Input::pointerCaptured()) return false;
    // With touches down, the first one is tested and the mouse position is ignored.
    const glm::vec2 p = Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition();
    return IsPointerOverUI(p);
}

void EventSystem::SetSelected(Selectable* s) {
    Selectable* old = selected_.get();
    if (old == s) return;
    // Stored before the callbacks run, so OnDeselect and OnSelect already see the new selection.
    // Selecting the same control again returns above and raises neither.
    selected_ = Ref<Selectable>(s);
    if (old) {
        old->selected = false;
        old->OnDeselect();
    }
    if (s) {
        s->selected = true;
        s->OnSelect();
    }
}

bool EventSystem::Tap(glm::vec2 screen) {
    PrepareInterface();
    const auto hits = Raycast(screen);
    if (hits.empty()) {
        SetSelected(nullptr);
        return false;
    }
    // The front hit alone decides: a graphic with no handler above it blocks the tap from whatever
    // lies behind.
    auto* s = dynamic_cast<Selectable*>(FindHandler(hits[0].gameObject, false));
    if (!s || !s->IsInteractable()) {
        SetSelected(nullptr);
        return false;
    }
    PointerEventData e;
    e.position = e.pressPosition = screen;
    // The callbacks come in the order of a real press. The pointerDown flag is not set, as no
    // pointer is held.
    SetSelected(s);
    s->OnPointerDown(e);
    s->OnPointerUp(e);
    s->OnPointerClick(e);
    return true;
}

bool EventSystem::ClickButton(Button& button) {
    if (!button.isActiveAndEnabled() || !button.IsInteractable()) return false;
    PointerEventData e;
    // There is no raycast here, so a button covered by another graphic is still clicked, and it
    // gets no down or up callback.
    SetSelected(&button);
    button.OnPointerClick(e);
    return true;
}

void EventSystem::Release(int pointer) {
    auto it = pointers_.find(pointer);
    if (it == pointers_.end()) return;
    // Clears the flag without calling OnPointerUp, so a pointer that vanishes ends its press with
    // no callback or click.
    if (it->second.pressed) it->second.pressed->pointerDown = false;
    pointers_.erase(it);
}

void EventSystem::ReleaseAll() {
    while (!pointers_.empty()) Release(pointers_.begin()->first);
}

void EventSystem::OnDisable() {
    // Update does not run while disabled, so controls still marked as pressed or hovered have to
    // be cleared here.
    ReleaseAll();
    if (hovered_) hovered_->pointerInside = false;
    hovered_.Reset();
}

void EventSystem::PointerDown(int pointer, glm::vec2 pos, bool worldOnly) {
    // Drops what is left of an earlier press with this id whose end was not seen, so its control
    // does not stay pressed.
    Release(pointer);
    PointerState& p = pointers_[pointer];
    p.pressPos = p.lastPos = pos;
    const auto hits = Raycast(pos, worldOnly);
    Selectable* target = nullptr;
    if (!hits.empty()) {
        // Press and drag targets are looked up separately. A button inside a scroll view gives the
        // button for the press and the scroll view for the drag; a slider can be both.
        auto* s = dynamic_cast<Selectable*>(FindHandler(hits[0].gameObject, false));
        if (s && s->IsInteractable()) target = s;
        Behaviour* drag = FindHandler(hits[0].gameObject, true);
        // A non-interactable slider neither drags nor lets a scroll view behind it.
        if (auto* ds = dynamic_cast<Selectable*>(drag); ds && !ds->IsInteractable()) drag = nullptr;
        p.dragTarget = Ref<Behaviour>(drag);
    }
    SetSelected(target);
    // The entry stays in pointers_ even without a press target, so a drag begun on a scroll view's
    // empty background still works.
    if (!target) return;
    p.pressed = Ref<Selectable>(target);
    target->pointerDown = true;
    target->pointerInside = true;
    PointerEventData e;
    e.position = e.pressPosition = pos;
    target->OnPointerDown(e);
}

void EventSystem::PointerMove(int pointer, glm::vec2 pos) {
    auto it = pointers_.find(pointer);
    if (it == pointers_.end() || pos == it->second.lastPos) return;
    PointerState& p = it->second;
    PointerEventData e;
    e.position = pos;
    e.pressPosition = p.pressPos;
    e.delta = pos - p.lastPos;
    // Updated before the returns below, so delta covers one move at a time even while the drag has
    // not yet begun.
    p.lastPos = pos;
    Behaviour* drag = p.dragTarget.get();
    PointerHandler* h = AsHandler(drag);
    if (!h) return;
    // One component holds both press and drag, so it skips the threshold and OnBeginDrag and keeps
    // its press until release.
    if (drag == static_cast<Behaviour*>(p.pressed.get())) {
        h->OnDrag(e);  // a slider follows the pointer at once
        return;
    }
    if (!p.dragging) {
        // Measured from the press position, not the last move, so slow drags add up: with a
        // threshold of 10, three moves of 4 pixels the same way start the drag on the third, at
        // 12.
        if (glm::length(pos - p.pressPos) < dragThreshold) return;
        p.dragging = true;
        // Turning into a scroll cancels the pending click.
        if (p.pressed) p.pressed->pointerDown = false;
        // With the press forgotten, PointerUp later sends the control neither OnPointerUp nor a
        // click.
        p.pressed.Reset();
        PointerEventData begin = e;
        // The drag begins where the press was, and the OnDrag below then reports the current
        // position in the same call.
        begin.position = p.pressPos;
        h->OnBeginDrag(begin);
    }
    h->OnDrag(e);
}

void EventSystem::PointerUp(int pointer, glm::vec2 pos, bool worldOnly) {
    // The last stretch of movement counts too: a release far from the last known position can
    // still become a drag and cancel the click.
    PointerMove(pointer, pos);
    auto it = pointers_.find(pointer);
    if (it == pointers_.end()) return;
    // Copied because Release erases the entry while its targets are still needed below.
    const PointerState p = it->second;
    PointerEventData e;
    e.position = pos;
    e.pressPosition = p.pressPos;
    if (p.dragging)
        if (PointerHandler* h = AsHandler(p.dragTarget.get())) h->OnEndDrag(e);
    // Comes before OnPointerUp, so the control already reads as not pressed when that callback
    // runs.
    Release(pointer);
    Selectable* target = p.pressed.get();
    if (!target) return;
    target->OnPointerUp(e);
    // Cast again at the release point: a click needs the same component in front there, still
    // interactable after its OnPointerUp. Sliding off a button before letting go therefore does
    // not click it.
    const auto hits = Raycast(pos, worldOnly);
    if (hits.empty()) return;
    if (FindHandler(hits[0].gameObject, false) == target && target->IsInteractable())
        target->OnPointerClick(e);
}

void EventSystem::UpdateHover(glm::vec2 pos, bool active) {
    Selectable* now = nullptr;
    // When inactive, the target stays null, which clears the hover left from before.
    if (active) {
        static std::vector<RaycastResult> pool;
        ScratchVector<RaycastResult> hits(pool);
        Raycast(pos, hits.v);
        if (!hits.v.empty()) now = dynamic_cast<Selectable*>(FindHandler(hits.v[0].gameObject, false));
    }
    if (hovered_.get() == now) return;
    if (hovered_) hovered_->pointerInside = false;
    hovered_ = Ref<Selectable>(now);
    if (now) now->pointerInside = true;
}

void EventSystem::Update() {
    PrepareInterface();
    // With input processing off, the interface is still prepared each update, and Tap and
    // ClickButton keep working.
    if (!processInput) return;
    const bool captured = Input::pointerCaptured();
    // While the pointer is captured it has no useful position, so presses are aimed from the
    // middle of the screen and reach world-space canvases alone.
    const glm::vec2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
    if (Input::touchCount() > 0) {
        // Every finger is its own pointer: holding the stick with one must
        // not stop the other from pressing a button.
        UpdateHover({}, false);
        // Once a finger is down the mouse's press is dropped without a click, so the two do not
        // act together.
        Release(kMousePointer);
        std::vector<int> present;
        for (const Touch& t : Input::touches()) {
            present.push_back(t.fingerId);
            const glm::vec2 pos = captured ? centre : t.position;
            if (t.phase == TouchPhase::Began)
                PointerDown(t.fingerId, pos, captured);
            else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
                PointerUp(t.fingerId, pos, captured);
            else
                PointerMove(t.fingerId, pos);
        }
        // Fingers missing from this frame's touches without an Ended or Canceled phase are
        // released without a click. Their ids are gathered first because Release erases from the
        // map being walked.
        std::vector<int> gone;
        for (auto& [id, state] : pointers_)
            if (std::find(present.begin(), present.end(), id) == present.end()) gone.push_back(id);
        for (int id : gone) Release(id);
        return;
    }
    std::vector<int> fingers;
    for (auto& [id, state] : pointers_)
        if (id != kMousePointer) fingers.push_back(id);
    for (int id : fingers) Release(id);  // fingers that went away unseen
    const glm::vec2 pos = captured ? centre : Input::mousePosition();
    UpdateHover(pos, !captured);
    // Down, move, up in this order lets a press and release within one frame still make a click.
    if (Input::GetMouseButtonDown(MouseButton::Left)) PointerDown(kMousePointer, pos, captured);
    PointerMove(kMousePointer, pos);
    if (Input::GetMouseButtonUp(MouseButton::Left)) PointerUp(kMousePointer, pos, captured);
    if (!captured && Input::mouseScroll() != 0.f) {
        // The wheel goes to the nearest component that handles drags, so scrolling over a button
        // inside a scroll view moves the view.
        const auto hits = Raycast(pos);
        if (!hits.empty())
            if (PointerHandler* h = AsHandler(FindHandler(hits[0].gameObject, true))) {
                PointerEventData e;
                e.position = pos;
                e.scroll = Input::mouseScroll();
                h->OnScroll(e);
            }
    }
}

}  // namespace engine
