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
    return std::exp2(glm::mix(logW, logH, std::clamp(match, 0.f, 1.f)));
}

float Canvas::scaleFactor() const {
    if (isWorldSpace()) return 1.f;
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(constantScaleFactor, 1e-4f);
    return ScaleFor(Screen::width(), Screen::height(), referenceResolution, matchWidthOrHeight);
}

glm::vec2 Canvas::canvasSize() const {
    if (isWorldSpace()) {
        auto* r = UiPartsOf(gameObject()).rect;
        return r ? r->sizeDelta : glm::vec2(100.f);
    }
    const SafeArea s = Screen::safeArea();
    glm::vec2 px = fitSafeArea ? glm::vec2(s.width, s.height) : glm::vec2(Screen::width(), Screen::height());
    return px / scaleFactor();
}

glm::mat4 Canvas::canvasToWorldMatrix() const {
    if (isWorldSpace()) return transform().localToWorldMatrix();
    const SafeArea s = Screen::safeArea();
    glm::vec2 origin = fitSafeArea ? glm::vec2(s.x, s.y) : glm::vec2(0.f);
    glm::vec2 size =
        fitSafeArea ? glm::vec2(s.width, s.height) : glm::vec2(Screen::width(), Screen::height());
    glm::vec2 pivot(0.5f);
    if (auto* r = UiPartsOf(gameObject()).rect) pivot = r->pivot;
    const float k = scaleFactor();
    return glm::scale(glm::translate(glm::mat4(1.f), glm::vec3(origin + size * pivot, 0.f)),
                      glm::vec3(k, k, 1.f));
}

}  // namespace engine
