/*
 * Composes the menu's repeated pieces from the UI kit's panels, labels and buttons, all placed by
 * fixed offsets in reference pixels. A panel builder usually takes a content box or a modal box
 * first and hangs the other pieces inside it, since the title and the bottom buttons are measured
 * from the centre of an 880-tall box. Decorations drawn over something pressable turn their
 * raycast target off so that presses reach the button below. Object names are derived from the
 * caller's name or prefix, so callers should keep those distinct.
 */
#include "scenes/menu/MenuWidgets.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/ClearOfMrec.h"
#include "game/state/AudioManager.h"
#include "scenes/menu/MenuArt.h"

namespace scenes::menu {

using engine::TextAnchor;
using engine::Transform;
using namespace scenes::ui;

// The ribbon is centred at 385 and 110 tall, so it ends at 440, the top of an 880-tall box. Its
// lower edge is at 330, where the 54-tall hint strip centred at 303 begins, so the two touch
// without overlapping. An empty hint makes no strip.
void Title(Transform& parent, const std::string& name, const std::string& text, const std::string& hint) {
    auto& ribbon = Panel(parent, name, {0.5f, 0.5f}, {0, 385}, {1100, 110}, colors::kRibbon);
    ribbon.raycastTarget = false;
    Label(ribbon.transform(), name + "Text", text, 68, {0.5f, 0.5f}, {0, 0}, {1080, 110},
          TextAnchor::MiddleCenter, palette::kText, true);
    if (!hint.empty()) {
        auto& strip = Panel(parent, name + "HintBox", {0.5f, 0.5f}, {0, 303}, {1000, 54}, colors::kRibbon);
        strip.raycastTarget = false;
        Label(strip.transform(), name + "Hint", hint, 32, {0.5f, 0.5f}, {0, 0}, {980, 52});
    }
}

engine::GameObject& AdBadge(Transform& owner, const std::string& name) {
    // The tag's centre lies just inside the owner's top-right corner, so the 116x58 tag sticks out
    // 40 to the right and 19 above. Owners near a panel's edge need that much room.
    auto& tag = Panel(owner, name, {1.f, 1.f}, {-18, -10}, {116, 58}, colors::kBadge);
    tag.raycastTarget = false;
    auto& play =
        Element(tag.transform(), name + "Play", {0.f, 0.5f}, {30, 0}, {40, 34}).AddComponent<engine::Image>();
    play.sprite = Picture("adPlay");
    play.raycastTarget = false;
    // Shifted 20 to the right of centre to leave the left part of the tag to the play mark.
    Label(tag.transform(), name + "Text", "AD", 32, {0.5f, 0.5f}, {20, 0}, {60, 50}, TextAnchor::MiddleCenter,
          palette::kText, true);
    return tag.gameObject();
}

std::vector<Card> CardGrid(Transform& parent, const std::vector<CardEntry>& entries,
                           const std::string& barName, const std::string& buttonName,
                           const std::string& iconName, glm::vec2 centre) {
    const int n = int(entries.size());
    const bool twoRows = n > 4;
    // Rounds up so that an odd count puts the extra card in the top row: 7 entries give 4 columns,
    // with 4 cards above and 3 below.
    const int columns = twoRows ? (n + 1) / 2 : n;
    const glm::vec2 size = twoRows ? glm::vec2{244, 246} : glm::vec2{300, 340};
    const float gapX = twoRows ? 60.f : 70.f, gapY = 42.f;
    std::vector<Card> cards;
    for (int i = 0; i < n; ++i) {
        const int row = twoRows ? i / columns : 0, col = twoRows ? i % columns : i;
        // The second row may be shorter, and centring needs its own count. With 7 entries its 3
        // cards stand at x = -304, 0 and 304, under a top row at -456, -152, 152 and 456.
        const int inRow = twoRows && row == 1 ? n - columns : columns;
        const float x = (col - (inRow - 1) * 0.5f) * (size.x + gapX);
        // Two rows sit half a row pitch above and below the centre: (246 + 42) / 2 = 144 each way.
        // A single row stays on it.
        const float y = twoRows ? (row == 0 ? 1 : -1) * (size.y + gapY) * 0.5f : 0.f;
        const glm::vec2 at = centre + glm::vec2{x, y};
        const auto idx = std::to_string(i);

        const bool dark = entries[i].dark;
        auto& button = MakeButton(parent, buttonName + idx, "", {0.5f, 0.5f}, at, size,
                                  dark ? colors::kNightCard : colors::kCard);
        // The square picture leaves 30 free on either side: 184 on the small cards, 240 on the
        // large ones. It hangs 16 below the card's top edge.
        const float pic = size.x - 60.f;
        auto& img = Element(button.transform(), buttonName + idx + "Picture", {0.5f, 1.f},
                            {0, -pic * 0.5f - 16}, {pic, pic})
                        .AddComponent<engine::Image>();
        img.sprite = Picture(entries[i].picture);
        img.preserveAspect = true;
        img.raycastTarget = false;
        Label(button.transform(), buttonName + idx + "Label", entries[i].label, twoRows ? 30 : 34,
              {0.5f, 0.f}, {0, 34}, {size.x - 12, 56}, TextAnchor::MiddleCenter,
              dark ? palette::kText : palette::kTextDark, true);

        // The highlight is a thick frame drawn over the card's edge with a
        // tick on its corner, so the picked card reads at a glance.
        auto& bar = Element(parent, barName + idx, {0.5f, 0.5f}, at, size + 28.f);
        // The frame's outer edge is 14 beyond the card on each side. Strips 16 thick therefore
        // overlap the card by 2, which leaves no gap between card and frame.
        const glm::vec2 outer = size + 28.f;
        const float t = 16.f;
        const struct {
            glm::vec2 anchor, size;
        } edges[] = {{{0.5f, 1.f}, {outer.x, t}},
                     {{0.5f, 0.f}, {outer.x, t}},
                     {{0.f, 0.5f}, {t, outer.y}},
                     {{1.f, 0.5f}, {t, outer.y}}};
        int e = 0;
        for (const auto& edge : edges) {
            // The offset pulls each strip inward by half its thickness, so it lies inside the
            // bar's rectangle: the top edge, anchored at y = 1, moves by (0.5 - 1) * 16 = -8.
            auto& strip = Panel(bar.transform(), barName + idx + "Edge" + std::to_string(e++), edge.anchor,
                                (glm::vec2(0.5f) - edge.anchor) * glm::vec2(t, t), edge.size,
                                colors::kHighlight, false);
            // The frame is created after the button and overlaps it, so it must let presses
            // through.
            strip.raycastTarget = false;
        }
        auto& tick = Panel(bar.transform(), barName + idx + "Tick", {0.f, 0.f}, {16, 16}, {72, 72},
                           palette::kButtonGreen, false);
        tick.sprite = engine::Sprite::Builtin(engine::BuiltinSprite::Circle);
        tick.raycastTarget = false;
        auto& tickMark = Element(tick.transform(), barName + idx + "TickMark", {0.5f, 0.5f}, {0, 0}, {46, 46})
                             .AddComponent<engine::Image>();
        tickMark.sprite = engine::Sprite::Builtin(engine::BuiltinSprite::Tick);
        tickMark.raycastTarget = false;
        // The badge sits over the frame, on a holder the size of the card.
        auto& corner = Element(parent, buttonName + idx + "Corner", {0.5f, 0.5f}, at, size);
        auto& icon = AdBadge(corner.transform(), iconName + idx);
        // Until the player picks, the first entry reads as the chosen one.
        bar.SetActive(i == 0);
        icon.SetActive(i != 0);
        // The pointers own nothing; they refer to the scene objects just built, in the order of
        // the entries.
        cards.push_back({&bar, &button, &icon});
    }
    return cards;
}

engine::GameObject& PictureCard(Transform& parent, const std::string& name, const std::string& picture,
                                const std::string& label, glm::vec2 position, glm::vec2 size) {
    auto& card = Panel(parent, name, {0.5f, 0.5f}, position, size, colors::kCard);
    // Keeps 70 of the height for the label, even when there is none, then takes 40 off as margin.
    // A 300x340 card gets min(300, 270) - 40 = 230.
    const float pic = std::min(size.x, size.y - 70.f) - 40.f;
    auto& img = Element(card.transform(), name + "Picture", {0.5f, 1.f}, {0, -pic * 0.5f - 16}, {pic, pic})
                    .AddComponent<engine::Image>();
    img.sprite = Picture(picture);
    img.raycastTarget = false;
    if (!label.empty())
        Label(card.transform(), name + "Label", label, 32, {0.5f, 0.f}, {0, 34}, {size.x - 12, 56},
              TextAnchor::MiddleCenter, palette::kTextDark, true);
    return card.gameObject();
}

// Raised off centre so the bottom buttons clear the banner strip along the screen's foot.
Transform& Content(Transform& panel, const std::string& name) {
    auto& content = Element(panel, name, {0.5f, 0.5f}, {0, 60}, {1600, 880});
    content.AddComponent<game::ClearOfMrec>();
    return content.transform();
}

Transform& ModalBox(Transform& panel, const std::string& name, const std::string& title, glm::vec2 size) {
    // Made before the box so that it is drawn behind it. Both are children of the panel, so hiding
    // the panel hides the pair, while hiding the returned box would leave the dim up.
    auto& dim = FullScreenPanel(panel, name + "Dim", {0.f, 0.f, 0.f, 0.6f});
    (void)dim;
    auto& box = Panel(panel, name, {0.5f, 0.5f}, {0, 0}, size, {0.07f, 0.11f, 0.2f, 1.f});
    box.gameObject().AddComponent<game::ClearOfMrec>();
    Label(box.transform(), name + "Title", title, 64, {0.5f, 1.f}, {0, -75}, {size.x - 80, 100},
          TextAnchor::MiddleCenter, palette::kText, true);
    return box.transform();
}

engine::Image& LoadingScreen(Transform& panel, const std::string& prefix, const std::string& picture,
                             const std::string& title, const std::string& tip) {
    // Everything goes into the raised content box, so the offsets below count from its centre, not
    // from the panel's.
    auto& content = Content(panel, prefix + "Content");
    auto& img = Element(content, prefix + "Picture", {0.5f, 0.5f}, {0, 170}, {360, 360})
                    .AddComponent<engine::Image>();
    img.sprite = Picture(picture);
    img.raycastTarget = false;
    Label(content, prefix + "Title", title, 72, {0.5f, 0.5f}, {0, -50}, {1200, 110}, TextAnchor::MiddleCenter,
          palette::kText, true);
    auto& fill = Bar(content, prefix + "Fill", {0.5f, 0.5f}, {0, -160}, {1000, 56});
    Label(content, prefix + "Tip", tip, 38, {0.5f, 0.5f}, {0, -260}, {1400, 70}, TextAnchor::MiddleCenter,
          {1.f, 0.93f, 0.6f, 1.f});
    return fill;
}

engine::Button& WithClick(engine::Button& button) {
    // The manager is looked up at press time, so the button may be built before it exists, and
    // without one the press is silent. The listener is added beside others; calling this twice on
    // one button would play the sound twice.
    button.onClick.AddListener([] {
        if (game::AudioManager::instance) game::AudioManager::instance->PlaySoundEffect(0);
    });
    return button;
}

engine::Button& BottomButton(Transform& content, const std::string& name, const std::string& label,
                             glm::vec4 color, float x) {
    // At 120 tall and centred on -372 it reaches down to -432, still within the box's lower edge
    // at -440. The x offset lets several share the row.
    return MakeButton(content, name, label, {0.5f, 0.5f}, {x, -372}, {440, 120}, color, 54);
}

engine::Button& BackButton(Transform& content, const std::string& name) {
    // Spans x from -780 to -500, inside the box's left edge at -800 and clear of a centred bottom
    // button, which starts at -220.
    return MakeButton(content, name, "BACK", {0.5f, 0.5f}, {-640, -372}, {280, 110}, palette::kButtonBlue,
                      44);
}

}  // namespace scenes::menu
