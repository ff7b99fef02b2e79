/*
 * Works out how canvas units map to screen pixels or to the world. For a screen canvas,
 * Placement() gathers everything the mapping depends on and rebuilds the scale, size and both
 * matrices when that differs from the previous call; the size, scale and matrix queries then read
 * the kept result. In world space they use the RectTransform and Transform instead, with a scale
 * of 1.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTree.h"

namespace engine {

Canvas::Canvas() {
    ComponentRegistry<Canvas>::Add(this);
    // Tell the player controls which points the interface covers, so a touch
    // on a button does not also turn the view.
    static bool told = false;
    if (!told) {
        told = true;
        // The lambda captures nothing, so it outlives the canvas that set it, and one registration
        // serves them all.
        Input::SetPointerOverUiQuery([](glm::vec2 p) {
            static std::vector<RaycastResult> pool;
            ScratchVector<RaycastResult> hits(pool);
            EventSystem::Raycast(p, hits.v);
            return !hits.v.empty();
        });
    }
}
Canvas::~Canvas() {
    ComponentRegistry<Canvas>::Remove(this);
}

void Canvas::Awake() {
    GetOrAddRect();
}

RectTransform& Canvas::GetOrAddRect() {
    return gameObject().GetOrAddComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (UiPartsOf(t->gameObject()).canvas) return false;
    return true;
}

float Canvas::ScaleFor(int screenWidth, int screenHeight, glm::vec2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0) return 1.f;
    // Blend in log space so that doubling one side and halving the other cancels out.
    const float logW = std::log2(float(std::max(screenWidth, 1)) / reference.x);
    const float logH = std::log2(float(std::max(screenHeight, 1)) / reference.y);
    // A 3840x1080 screen with a 1920x1080 reference gives logW 1 and logH 0; at match 0.5 the
    // scale is 2^0.5, about 1.41.
    return std::exp2(glm::mix(logW, logH, std::clamp(match, 0.f, 1.f)));
}

const Canvas::ScreenPlacement& Canvas::Placement() const {
    ScreenPlacement::From now;
    now.width = Screen::width();
    now.height = Screen::height();
    now.safe = Screen::safeArea();
    now.reference = referenceResolution;
    if (auto* r = UiPartsOf(gameObject()).rect) now.pivot = r->pivot;
    else now.pivot = glm::vec2(0.5f);
    now.match = matchWidthOrHeight;
    now.constant = constantScaleFactor;
    now.mode = scaleMode;
    now.fitSafeArea = fitSafeArea;
    ScreenPlacement& p = placement_;
    // Version 0 means nothing has been computed yet, so the first call gets past this test
    // whatever the inputs are.
    if (p.version != 0 && now == p.from) return p;
    p.from = now;
    ++p.version;
    // The floor keeps the division by scale and the matrix inverse below finite when
    // constantScaleFactor is zero or negative.
    p.scale = scaleMode == CanvasScaleMode::ConstantPixelSize
                  ? std::max(constantScaleFactor, 1e-4f)
                  : ScaleFor(now.width, now.height, referenceResolution, matchWidthOrHeight);
    const glm::vec2 origin = fitSafeArea ? glm::vec2(now.safe.x, now.safe.y) : glm::vec2(0.f);
    const glm::vec2 px = fitSafeArea ? glm::vec2(now.safe.width, now.safe.height)
                                     : glm::vec2(float(now.width), float(now.height));
    p.size = px / p.scale;
    // Applied right to left: scale about the pivot, then move the pivot to its pixel. On a full
    // 1920x1080 area with pivot 0.5, canvas point (0, 0) lands on pixel (960, 540).
    p.toScreen = glm::scale(glm::translate(glm::mat4(1.f), glm::vec3(origin + px * now.pivot, 0.f)),
                            glm::vec3(p.scale, p.scale, 1.f));
    p.fromScreen = glm::inverse(p.toScreen);
    return p;
}

float Canvas::scaleFactor() const {
    return isWorldSpace() ? 1.f : Placement().scale;
}

glm::vec2 Canvas::canvasSize() const {
    if (isWorldSpace()) {
        auto* r = UiPartsOf(gameObject()).rect;
        return r ? r->sizeDelta : glm::vec2(100.f);
    }
    return Placement().size;
}

glm::mat4 Canvas::canvasToWorldMatrix() const {
    return isWorldSpace() ? transform().localToWorldMatrix() : Placement().toScreen;
}

glm::mat4 Canvas::worldToCanvasMatrix() const {
    return isWorldSpace() ? glm::inverse(transform().localToWorldMatrix()) : Placement().fromScreen;
}

detail::CanvasLayout& Canvas::keptLayout() {
    if (!layout_) layout_.reset(detail::NewCanvasLayout());
    return *layout_;
}

}  // namespace engine
