/*
 * Builds the rate-us popup on its own canvas: a dim, a five-star panel and a thank-you panel, side
 * by side under one root. The three start hidden while the root, which carries the popup script,
 * stays active. The script is handed references to the pieces and hears the star presses, and the
 * two closing buttons hide all three pieces directly, without going through it.
 */
#include "scenes/menu/RateUsUi.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/Image.h"
#include "game/interaction/ReleasePointerOnShow.h"
#include "game/menus/RateUsPopup.h"
#include "scenes/common/UiKit.h"
#include "scenes/menu/MenuWidgets.h"

namespace scenes::menu {

using engine::GameObject;
using engine::Ref;
using engine::TextAnchor;
using namespace scenes::ui;

void BuildRateUsPopup() {
    auto& canvas = MakeCanvas("RateUsCanvas", engine::CanvasOrder::RateUs);
    auto& root = Fill(canvas.transform(), "RateUsPopup");

    auto& bg = FullScreenPanel(root.transform(), "rateUsBG", {0.f, 0.f, 0.f, 0.6f}).gameObject();
    bg.AddComponent<game::ReleasePointerOnShow>();
    // Only the dim is switched off, not the root, as the script sits on the root.
    bg.SetActive(false);

    auto& panelShade = Fill(root.transform(), "rateUsPanel");
    auto& box = Panel(panelShade.transform(), "rateUsBox", {0.5f, 0.5f}, {0, 0}, {1200, 640},
                      {0.07f, 0.11f, 0.2f, 1.f})
                    .transform();
    Label(box, "rateUsTitle", "ENJOYING SKY MONKEY?", 64, {0.5f, 1.f}, {0, -80}, {1120, 100},
          TextAnchor::MiddleCenter, palette::kText, true);
    Label(box, "rateUsText", "Tap a star to rate the game.", 42, {0.5f, 1.f}, {0, -175}, {1100, 70});
    std::vector<engine::Button*> starButtons;
    std::vector<Ref<GameObject>> stars;
    for (int i = 0; i < 5; ++i) {
        // Stars stand 200 apart around the centre, from x = -400 for the first to 400 for the
        // fifth, which leaves 20 between the 180-wide buttons. The button's own image has zero
        // alpha but gives a press area larger than the star.
        auto& b = MakeButton(box, "starBtn" + std::to_string(i), "", {0.5f, 0.5f}, {(i - 2) * 200.f, -10},
                             {180, 180}, {1, 1, 1, 0});
        auto& dark = Element(b.transform(), "starBack" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, {170, 170})
                         .AddComponent<engine::Image>();
        dark.sprite = engine::Sprite::Builtin(engine::BuiltinSprite::Star);
        dark.color = {0.35f, 0.4f, 0.5f, 1.f};
        dark.raycastTarget = false;
        // Press feedback goes to the grey star, because a tint on the see-through button image
        // would not show.
        b.targetGraphic = &dark;
        // The lit star lies exactly over the grey one, so switching it on or off is all it takes
        // to fill or empty a star.
        auto& lit = Element(b.transform(), "stars" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, {170, 170})
                        .AddComponent<engine::Image>();
        lit.sprite = engine::Sprite::Builtin(engine::BuiltinSprite::Star);
        lit.color = colors::kHighlight;
        lit.raycastTarget = false;
        lit.gameObject().SetActive(false);
        // Both lists grow in step, so index i means the same star in each; the listeners below
        // rely on that.
        stars.emplace_back(&lit.gameObject());
        starButtons.push_back(&b);
    }
    auto& later =
        MakeButton(box, "rateLaterBtn", "LATER", {0.5f, 0.f}, {0, 100}, {320, 110}, palette::kButtonBlue, 44);
    panelShade.SetActive(false);

    auto& thanks = Fill(root.transform(), "thankYouPanel");
    auto& tbox =
        Panel(thanks.transform(), "thankYouBox", {0.5f, 0.5f}, {0, 0}, {1000, 520}, {0.07f, 0.11f, 0.2f, 1.f})
            .transform();
    Label(tbox, "thankYouTitle", "THANK YOU!", 72, {0.5f, 1.f}, {0, -90}, {900, 110},
          TextAnchor::MiddleCenter, palette::kText, true);
    Label(tbox, "thankYouText", "We'll keep making the monkey\nmore fun. Back to the pranks!", 42,
          {0.5f, 0.5f}, {0, 10}, {900, 140});
    auto& ok =
        MakeButton(tbox, "thankYouOkBtn", "OK", {0.5f, 0.f}, {0, 100}, {300, 110}, palette::kButtonGreen, 48);
    thanks.SetActive(false);

    auto& popup = root.AddComponent<game::RateUsPopup>();
    popup.rateUsBG = &bg;
    popup.rateUsPanel = &panelShade;
    popup.thankYouPanel = &thanks;
    popup.stars = stars;
    for (int i = 0; i < 5; ++i)
        WithClick(*starButtons[i]).onClick.AddListener([p = Ref<game::RateUsPopup>(&popup), i] {
            if (p) p->StarClick(i);
        });
    // Closing puts the popup back to counting.
    auto close = [bgRef = Ref<GameObject>(&bg), panel = Ref<GameObject>(&panelShade),
                  t = Ref<GameObject>(&thanks)] {
        // Hides the dim and both panels whichever is showing, so one function serves both buttons;
        // hiding one that is already hidden does no harm.
        for (const auto& r : {bgRef, panel, t})
            if (r) r->SetActive(false);
    };
    later.onClick.AddListener(close);
    ok.onClick.AddListener(close);
}

}  // namespace scenes::menu
