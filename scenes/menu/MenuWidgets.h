#pragma once
// Building blocks of the menu panels: titles, picture cards with their
// highlight bar and ad badge, ad badges on buttons, and modal boxes. Sizes
// are reference pixels; every panel keeps its content inside a centred
// 1600x880 box so it holds together from 4:3 to 21:9.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "scenes/common/UiKit.h"

namespace scenes::menu {

namespace colors {
inline constexpr glm::vec4 kCard{0.96f, 0.97f, 1.f, 1.f};
inline constexpr glm::vec4 kNightCard{0.2f, 0.24f, 0.45f, 1.f};
inline constexpr glm::vec4 kHighlight{1.f, 0.8f, 0.1f, 1.f};  // the one accent for picks
inline constexpr glm::vec4 kBadge{1.f, 0.42f, 0.f, 1.f};
// Opaque: the clouds drift behind the menus' boxes and showed through as grey smudges.
inline constexpr glm::vec4 kRibbon{0.07f, 0.11f, 0.2f, 1.f};
}  // namespace colors

// A panel title on a dark ribbon, with an optional hint line below it.
void Title(engine::Transform& parent, const std::string& name, const std::string& text,
           const std::string& hint = "");

// A small "AD" badge (an orange tag with a play mark) at the top-right
// corner of `owner`; named `name`. It never takes a press.
engine::GameObject& AdBadge(engine::Transform& owner, const std::string& name);

// One entry of a picking panel: the highlight bar behind the card, the card
// button (picture over a label) and the ad badge on its corner.
struct Card {
    engine::GameObject* bar;
    engine::Button* button;
    engine::GameObject* adIcon;
};
struct CardEntry {
    std::string label;
    std::string picture;
    bool dark = false;  // a night-blue card with a light label, for pale pictures (the moon)
};
// Lays out cards in one row (up to four) or two rows, centred at `centre`.
// Objects are named `<barName><i>`, `<buttonName><i>` and `<iconName><i>`.
std::vector<Card> CardGrid(engine::Transform& parent, const std::vector<CardEntry>& entries,
                           const std::string& barName, const std::string& buttonName,
                           const std::string& iconName, glm::vec2 centre = {0, -22});

// A picture card that is not a button (guide and cast panels).
engine::GameObject& PictureCard(engine::Transform& parent, const std::string& name,
                                const std::string& picture, const std::string& label, glm::vec2 position,
                                glm::vec2 size);

// The centred 1600x880 content box of a full-screen panel.
engine::Transform& Content(engine::Transform& panel, const std::string& name);

// A full-screen dim with a centred box; returns the box. The dim blocks
// presses to what lies behind.
engine::Transform& ModalBox(engine::Transform& panel, const std::string& name, const std::string& title,
                            glm::vec2 size = {1100, 680});

// A loading screen's content under `panel`: a picture, a title, the bar
// (returned: its fill) and a tip line. Objects are named `<prefix>...`.
engine::Image& LoadingScreen(engine::Transform& panel, const std::string& prefix, const std::string& picture,
                             const std::string& title, const std::string& tip);

// Makes `button` answer a press with the click sound (sound effect 0).
engine::Button& WithClick(engine::Button& button);

// Buttons at the usual places of a panel.
engine::Button& BottomButton(engine::Transform& content, const std::string& name, const std::string& label,
                             glm::vec4 color = scenes::ui::palette::kButtonGreen, float x = 0.f);
engine::Button& BackButton(engine::Transform& content, const std::string& name);

}  // namespace scenes::menu
