#pragma once
// Small helpers the scene builders use to lay out interface elements on the
// 1920x1080 reference canvas. Positions are the element's centre offset from
// its anchor, in reference pixels.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace scenes::ui {

// The game's palette, so every screen reads as one game.
namespace palette {
inline constexpr glm::vec4 kPanel{0.07f, 0.11f, 0.2f, 0.92f};
inline constexpr glm::vec4 kPanelLight{0.16f, 0.24f, 0.4f, 0.95f};
inline constexpr glm::vec4 kButton{0.98f, 0.66f, 0.12f, 1.f};
inline constexpr glm::vec4 kButtonBlue{0.2f, 0.55f, 0.95f, 1.f};
inline constexpr glm::vec4 kButtonRed{0.9f, 0.3f, 0.25f, 1.f};
inline constexpr glm::vec4 kButtonGreen{0.25f, 0.75f, 0.35f, 1.f};
inline constexpr glm::vec4 kText{1.f, 1.f, 1.f, 1.f};
inline constexpr glm::vec4 kTextDark{0.1f, 0.1f, 0.15f, 1.f};
inline constexpr glm::vec4 kBarBack{0.f, 0.f, 0.f, 0.5f};
inline constexpr glm::vec4 kBarFill{0.35f, 0.85f, 0.4f, 1.f};
}  // namespace palette

// A screen canvas scaled from the reference resolution; adds the scene's
// event system the first time.
engine::Canvas& MakeCanvas(const std::string& name, int sortingOrder);

// An element under `parent` anchored at `anchor` (0..1 of the parent).
engine::GameObject& Element(engine::Transform& parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size);
// An element stretched over its parent, inset by `inset` pixels.
engine::GameObject& Fill(engine::Transform& parent, const std::string& name, float inset = 0.f);

engine::Image& Panel(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size, glm::vec4 color = palette::kPanel, bool rounded = true);
engine::Image& FullScreenPanel(engine::Transform& parent, const std::string& name,
                               glm::vec4 color = palette::kPanel);
engine::Text& Label(engine::Transform& parent, const std::string& name, const std::string& text, int fontSize,
                    glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                    glm::vec4 color = palette::kText, bool bold = false);
// A rounded button with a centred label child named "<name>Label".
engine::Button& MakeButton(engine::Transform& parent, const std::string& name, const std::string& label,
                           glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                           glm::vec4 color = palette::kButton, int fontSize = 40);
// A horizontal bar: a dark back with a filled image child named `name`;
// returns the fill.
engine::Image& Bar(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, glm::vec4 fill = palette::kBarFill);
// A 0..1 slider with a track, a fill and a handle.
engine::Slider& MakeSlider(engine::Transform& parent, const std::string& name, glm::vec2 anchor,
                           glm::vec2 position, glm::vec2 size);

}  // namespace scenes::ui
