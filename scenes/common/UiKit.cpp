/*
 * Builds interface elements bottom-up from two primitives: Element places a fixed-size rectangle
 * at an anchor point, and Fill stretches one over its parent. Panels, labels, buttons, bars and
 * sliders add images, texts and controls on top of these. MakeCanvas supplies the root, and its
 * layer passes down as each child copies its parent's. The functions return references to the
 * created components, so callers can wire them up or adjust them afterwards.
 */
#include "scenes/common/UiKit.h"

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace scenes::ui {

using engine::GameObject;
using engine::Transform;

engine::Canvas& MakeCanvas(const std::string& name, int sortingOrder) {
    if (!engine::FindObjectOfType<engine::EventSystem>(true))
        GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    auto& go = GameObject::Create(name);
    // Set before children are added: they copy the layer at creation, and a later change here
    // would not reach them.
    go.layer = engine::LayerMask::NameToLayer("UI");
    auto& canvas = go.AddComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    canvas.referenceResolution = {1920.f, 1080.f};
    return canvas;
}

GameObject& Element(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size) {
    auto& go = GameObject::Create(name, &parent);
    go.layer = parent.gameObject().layer;
    auto& rt = go.AddComponent<engine::RectTransform>();
    // Both anchors share one point, so the element keeps its size when the parent is resized and
    // sizeDelta is the plain size. Anchor {1, 1} with position {-130, -240} puts the centre 130
    // left of and 240 below the top right corner.
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return go;
}

GameObject& Fill(Transform& parent, const std::string& name, float inset) {
    auto& go = GameObject::Create(name, &parent);
    go.layer = parent.gameObject().layer;
    auto& rt = go.AddComponent<engine::RectTransform>();
    rt.Stretch();
    // The offsets count from the lower left and upper right corners, hence the negative second
    // pair: an inset of 6 in a 300x40 parent leaves 288x28.
    rt.SetOffsets({inset, inset}, {-inset, -inset});
    return go;
}

engine::Image& Panel(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size, glm::vec4 color, bool rounded) {
    auto& img = Element(parent, name, anchor, position, size).AddComponent<engine::Image>();
    img.color = color;
    if (rounded) {
        img.sprite = engine::Sprite::Builtin(engine::BuiltinSprite::RoundedRect);
        // Slicing keeps the rounded corners undistorted at any panel size.
        img.type = engine::ImageType::Sliced;
    }
    return img;
}

engine::Image& FullScreenPanel(Transform& parent, const std::string& name, glm::vec4 color) {
    // The image's raycastTarget is not switched off, as it is for labels; the modal shades depend
    // on this to catch touches.
    auto& img = Fill(parent, name).AddComponent<engine::Image>();
    img.color = color;
    return img;
}

engine::Text& Label(Transform& parent, const std::string& name, const std::string& text, int fontSize,
                    glm::vec2 anchor, glm::vec2 position, glm::vec2 size, engine::TextAnchor alignment,
                    glm::vec4 color, bool bold) {
    auto& t = Element(parent, name, anchor, position, size).AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = alignment;
    t.color = color;
    t.bold = bold;
    t.raycastTarget = false;  // labels never swallow a press meant for what lies under them
    return t;
}

engine::Button& MakeButton(Transform& parent, const std::string& name, const std::string& label,
                           glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color,
                           int fontSize) {
    auto& bg = Panel(parent, name, anchor, position, size, color);
    auto& button = bg.gameObject().AddComponent<engine::Button>();
    // An empty label gives a button without a text child, so code that later searches for one
    // finds nothing.
    if (!label.empty()) {
        auto& text = Label(bg.transform(), name + "Label", label, fontSize, {0.5f, 0.5f}, {0, 0}, size,
                           engine::TextAnchor::MiddleCenter, palette::kText, true);
        // Replaces the fixed size passed above, so the text area follows the button if that is
        // resized later.
        text.rectTransform().Stretch();
    }
    return button;
}

engine::Image& Bar(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, glm::vec4 fill) {
    // The returned fill is a child of this back, so hiding a whole bar means hiding the parent of
    // the returned image.
    auto& back = Panel(parent, name + "Back", anchor, position, size, palette::kBarBack);
    auto& img = Fill(back.transform(), name, 6.f).AddComponent<engine::Image>();
    img.color = fill;
    img.type = engine::ImageType::Filled;
    img.fillMethod = engine::FillMethod::Horizontal;
    img.fillOrigin = 0;
    // Starts empty; the owner sets the amount from 0 to 1, and the left edge stays fixed as it
    // grows.
    img.SetFillAmount(0.f);
    img.raycastTarget = false;
    return img;
}

engine::Slider& MakeSlider(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                           glm::vec2 size) {
    auto& track = Panel(parent, name, anchor, position, size, palette::kBarBack);
    auto& slider = track.gameObject().AddComponent<engine::Slider>();
    auto& fillArea = Fill(track.transform(), name + "Fill", 6.f);
    auto& fill = fillArea.AddComponent<engine::Image>();
    fill.color = palette::kButtonBlue;
    // Lets presses pass through the fill to the track, which carries the slider.
    fill.raycastTarget = false;
    // A square 1.4 times the track's height, so a track 40 high gets a 56 pixel handle that stands
    // out above and below it.
    auto& handle =
        Element(track.transform(), name + "Handle", {0.f, 0.5f}, {0, 0}, {size.y * 1.4f, size.y * 1.4f})
            .AddComponent<engine::Image>();
    handle.sprite = engine::Sprite::Builtin(engine::BuiltinSprite::Circle);
    handle.color = palette::kText;
    // The slider works on the rectangles of the fill area and the handle, so both must exist
    // before this point. No range is set here, which leaves the component's defaults in force.
    slider.fillRect = fillArea.GetComponent<engine::RectTransform>();
    slider.handleRect = handle.gameObject().GetComponent<engine::RectTransform>();
    slider.targetGraphic = &handle;
    return slider;
}

}  // namespace scenes::ui
