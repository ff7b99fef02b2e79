/*
 * Reserves strips along the screen edges and paints them black. Installing creates one persistent
 * object that carries the insets; its start builds a second persistent object with a canvas and
 * four bar images. Each update then reads the current screen size, publishes the area left over
 * and lays the bars out again, so a new size or inset takes effect at the next update.
 */
#include "app/SafeAreaInsets.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace app {

void SafeAreaInsets::Install(const Insets& insets) {
    auto& go = engine::GameObject::Create("SafeAreaInsets");
    go.AddComponent<SafeAreaInsets>().insets = insets;
    engine::Runtime::Current().MakePersistent(go);
}

// On 1920x1080 with left 100, right 50 and bottom 30 this gives x 100, y 30, 1770 by 1050. Insets
// larger than the screen still leave an area 1 pixel wide or high.
engine::SafeArea SafeAreaInsets::AreaFor(const Insets& in, int w, int h) {
    const float width = float(std::max(w - in.left - in.right, 1));
    const float height = float(std::max(h - in.top - in.bottom, 1));
    return {float(std::min(in.left, w - 1)), float(std::min(in.bottom, h - 1)), width, height};
}

void SafeAreaInsets::Start() {
    // The cut-out: black bars over the insets, above every canvas, covering
    // the whole screen rather than the safe area.
    auto& canvasObj = engine::GameObject::Create("safeAreaBars");
    engine::Runtime::Current().MakePersistent(canvasObj);
    canvasObj.layer = 5;
    auto& canvas = canvasObj.AddComponent<engine::Canvas>();
    canvas.sortingOrder = engine::CanvasOrder::SafeAreaBars;
    canvas.fitSafeArea = false;
    // One canvas unit is one pixel here, so the pixel insets serve as bar sizes unconverted.
    canvas.scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
    canvas.constantScaleFactor = 1.f;
    for (auto& bar : bars_) {
        auto& b = engine::GameObject::Create("safeAreaBar", &canvasObj.transform());
        b.layer = 5;
        b.AddComponent<engine::RectTransform>();
        auto& img = b.AddComponent<engine::Image>();
        img.color = {0.f, 0.f, 0.f, 1.f};
        img.raycastTarget = false;
        bar = &img;
    }
    Update();
}

void SafeAreaInsets::Update() {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    engine::Screen::SetSafeArea(AreaFor(insets, w, h));
    // Left, top, right, bottom: each bar anchored to its own edge.
    const struct {
        glm::vec2 anchorMin, anchorMax, pivot, size;
    } edges[4] = {
        {{0.f, 0.f}, {0.f, 1.f}, {0.f, 0.5f}, {float(insets.left), 0.f}},
        {{0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, float(insets.top)}},
        {{1.f, 0.f}, {1.f, 1.f}, {1.f, 0.5f}, {float(insets.right), 0.f}},
        {{0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, float(insets.bottom)}},
    };
    for (int i = 0; i < 4; ++i) {
        if (!bars_[i]) continue;
        auto* r = bars_[i]->gameObject().GetComponent<engine::RectTransform>();
        r->anchorMin = edges[i].anchorMin;
        r->anchorMax = edges[i].anchorMax;
        r->pivot = edges[i].pivot;
        r->anchoredPosition = {0.f, 0.f};
        // The anchors already stretch a bar along its edge, so the 0 adds nothing there and the
        // inset alone sets the thickness.
        r->sizeDelta = edges[i].size;
    }
}

}  // namespace app
