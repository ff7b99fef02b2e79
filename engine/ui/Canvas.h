#pragma once
// Canvas: the root of an interface. Screen-space canvases cover the screen's
// safe area and are scaled from a reference resolution (1920x1080 unless
// changed), blending between matching the width and the height; they draw
// over the 3D view, lower sortingOrder first. A world-space canvas is a
// rectangle in the scene: its RectTransform's sizeDelta is its size in canvas
// units and its Transform (scale included) places it in the world; it is
// drawn with the 3D view and hit-tested with the main camera's ray.
// A Canvas below another Canvas is part of that one (it has no order of its own).
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class RenderMode : uint8_t { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class CanvasScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };

namespace detail {
struct CanvasLayout;
struct CanvasLayoutDeleter {
    void operator()(CanvasLayout* layout) const;
};
}  // namespace detail

class Canvas : public Behaviour {
public:
    Canvas();
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;  // ScreenSpaceCamera draws as an overlay
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1920.f, 1080.f};
    float matchWidthOrHeight = 0.5f;  // 0 width, 1 height
    float constantScaleFactor = 1.f;  // ConstantPixelSize
    bool fitSafeArea = true;          // screen canvases cover the safe area only

    RectTransform& rectTransform() { return GetOrAddRect(); }
    bool isRootCanvas() const;
    bool isWorldSpace() const { return renderMode == RenderMode::WorldSpace; }

    // Screen pixels per canvas unit (1 for world-space canvases).
    float scaleFactor() const;
    // The canvas rectangle's size in canvas units.
    glm::vec2 canvasSize() const;
    // Maps the canvas root's own space (origin at its pivot) to the world;
    // for screen canvases, to screen pixels.
    glm::mat4 canvasToWorldMatrix() const;
    // The inverse: world (or screen pixels) to the canvas root's own space.
    glm::mat4 worldToCanvasMatrix() const;
    // Changes whenever a screen canvas's size or placement may have (the
    // screen, its safe area, the scaler's settings, the pivot).
    uint32_t placementVersion() const { return Placement().version; }
    // Scale for a screen of w x h with the given reference and match.
    static float ScaleFor(int screenWidth, int screenHeight, glm::vec2 reference, float match);

    void Awake() override;

    // The interface's kept layout of this canvas (made on first use).
    detail::CanvasLayout& keptLayout();

private:
    RectTransform& GetOrAddRect();

    // A screen canvas's scale and placement, worked out again only when
    // what they come from changes (they are asked for many times a frame).
    struct ScreenPlacement {
        struct From {
            int width = -1, height = -1;
            SafeArea safe;
            glm::vec2 reference{0.f}, pivot{0.f};
            float match = 0.f, constant = 0.f;
            CanvasScaleMode mode{};
            bool fitSafeArea = false;
            bool operator==(const From&) const = default;
        } from;
        float scale = 1.f;
        glm::vec2 size{0.f};
        glm::mat4 toScreen{1.f}, fromScreen{1.f};
        uint32_t version = 0;
    };
    const ScreenPlacement& Placement() const;
    mutable ScreenPlacement placement_;
    std::unique_ptr<detail::CanvasLayout, detail::CanvasLayoutDeleter> layout_;
};

}  // namespace engine
