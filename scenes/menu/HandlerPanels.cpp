/*
 * Builds the seventeen panels of MG_MenuHandler and ties their buttons to its operations.
 * BuildHandlerPanels creates the handler and the bare panels first, then passes single panels to
 * the helpers above it, which fill them and attach the components that run them, such as
 * ModeSelector or MonkeyCarouselSelector. A panel's index is what holds this together: the
 * handler's table, the guide cards and the chapter panel's back button all refer to panels by
 * number. The mode panel has to be filled before the chapter panel, whose buttons call the
 * ModeSelector on it. At the end only panel 0 is active.
 */
#include "scenes/menu/HandlerPanels.h"

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/menus/ForecastCard.h"
#include "game/menus/ModeSelector.h"
#include "game/menus/MonkeyCarouselSelector.h"
#include "game/state/LoadingController.h"
#include "game/state/PreferenceManager.h"
#include "game/state/SettingsManager.h"
#include "scenes/menu/MenuArt.h"
#include "scenes/menu/MenuWidgets.h"
#include "scenes/menu/MonkeyTurntable.h"

namespace scenes::menu {

using engine::GameObject;
using engine::Ref;
using engine::TextAnchor;
using engine::Transform;
using game::MG_MenuHandler;
using namespace scenes::ui;

namespace {

// The default background of Opaque; the guide cards pass a darker blue instead.
constexpr glm::vec4 kPanelSky{0.22f, 0.5f, 0.88f, 1.f};

// Runs a handler operation on a press. The listener holds a Ref and tests it first, so a press
// after the handler has gone does nothing. No WithClick is added here; a button that wants one has
// to be wrapped by the caller.
void Bind(engine::Button& button, MG_MenuHandler& menu, void (MG_MenuHandler::*op)()) {
    button.onClick.AddListener([m = Ref<MG_MenuHandler>(&menu), op] {
        if (m) ((*m).*op)();
    });
}

// An opaque full-screen panel of the table with its centred content box.
Transform& Opaque(GameObject& panel, const std::string& name, glm::vec4 color = kPanelSky) {
    // The background goes in before the content box, because later siblings draw over earlier
    // ones.
    auto& bg = FullScreenPanel(panel.transform(), name + "Background", color);
    (void)bg;
    return Content(panel.transform(), name + "Content");
}

// One card of the prank guide: its picture, a line on it, and the way back and on.
struct GuideCard {
    // Index into the panel table. It also names the card's objects: 10 gives guide10Title,
    // guide10Card and so on.
    int panel;
    const char* title;
    const char* picture;
    const char* text;
    // The order of the guide lies in these operations alone; a card holds no link to its
    // neighbours.
    void (MG_MenuHandler::*back)();
    void (MG_MenuHandler::*next)();
    const char* nextLabel;
};

void BuildGuideCard(GameObject& panel, MG_MenuHandler& menu, const GuideCard& g) {
    const std::string name = "guide" + std::to_string(g.panel);
    auto& content = Opaque(panel, name, {0.16f, 0.42f, 0.78f, 1.f});
    Title(content, name + "Title", g.title, "Prank guide");
    // The caption stays empty, as the text goes into the wider box beside the picture.
    PictureCard(content, name + "Card", g.picture, "", {-380, 0}, {460, 460});
    auto& box = Panel(content, name + "TextBox", {0.5f, 0.5f}, {330, 0}, {760, 420}, colors::kRibbon);
    Label(box.transform(), name + "Text", g.text, 44, {0.5f, 0.5f}, {0, 0}, {700, 380},
          TextAnchor::MiddleCenter);
    Bind(BackButton(content, name + "BackBtn"), menu, g.back);
    Bind(BottomButton(content, name + "NextBtn", g.nextLabel, palette::kButtonGreen, 520), menu, g.next);
}

// Builds the carousel page in layers: the turntable's picture at the bottom, then one overlay
// group per look with its lock, name and buttons. The models are not children of the panel but are
// seen through a render texture, so the selector receives each model together with its overlay.
void BuildMonkeyPanel(GameObject& panel, MG_MenuHandler& menu) {
    auto& content = Opaque(panel, "monkeyPanel");
    Title(content, "monkeyPanelTitle", "PICK YOUR MONKEY", "Watch an ad to unlock a new look");
    auto stage = BuildTurntable();
    auto& view = Panel(content, "monkeyStage", {0.5f, 0.5f}, {0, 0}, {560, 560}, {1, 1, 1, 1});
    view.raycastTarget = false;
    auto& raw = Element(view.transform(), "monkeyStageView", {0.5f, 0.5f}, {0, 0}, {540, 540})
                    .AddComponent<engine::RawImage>();
    // The view shows what the turntable renders into this texture, so there is no sprite to swap
    // when the monkey changes.
    raw.renderTexture = stage.texture;
    raw.raycastTarget = false;

    // The arrows get a click effect but no operation here; the selector receives them and is left
    // to act on them.
    auto& carousel = panel.AddComponent<game::MonkeyCarouselSelector>();
    carousel.leftBtn = &WithClick(
        MakeButton(content, "leftBtn", "<", {0.5f, 0.5f}, {-440, 0}, {150, 150}, palette::kButton, 80));
    carousel.rightBtn = &WithClick(
        MakeButton(content, "rightBtn", ">", {0.5f, 0.5f}, {440, 0}, {150, 150}, palette::kButton, 80));
    const auto& looks = MonkeyLooks();
    // Look i, model i and the objects with suffix i belong together, so BuildTurntable has to
    // deliver a model for each look, in the order of MonkeyLooks.
    for (int i = 0; i < int(looks.size()); ++i) {
        const auto idx = std::to_string(i);
        auto& group = Element(content, "monkeyDisplay" + idx, {0.5f, 0.5f}, {0, 0}, {1600, 880});
        // The lock first, so the name stays readable over its shade.
        auto& locked = Element(group.transform(), "monkeyLocked" + idx, {0.5f, 0.5f}, {0, 0}, {560, 560});
        auto& shade =
            FullScreenPanel(locked.transform(), "monkeyLockShade" + idx, {0.05f, 0.08f, 0.15f, 0.55f});
        shade.raycastTarget = false;
        auto& lock = Element(locked.transform(), "monkeyLockIcon" + idx, {0.5f, 0.5f}, {0, 40}, {220, 220})
                         .AddComponent<engine::Image>();
        lock.sprite = Picture("lock");
        lock.raycastTarget = false;
        Label(locked.transform(), "monkeyLockText" + idx, "LOCKED", 48, {0.5f, 0.5f}, {0, -120}, {400, 70},
              TextAnchor::MiddleCenter, palette::kText, true);
        auto& nameBox = Panel(group.transform(), "monkeyNameBox" + idx, {0.5f, 0.5f}, {0, -255}, {520, 84},
                              colors::kRibbon);
        nameBox.raycastTarget = false;
        Label(nameBox.transform(), "monkeyName" + idx, looks[i].name, 48, {0.5f, 0.5f}, {0, 0}, {500, 80},
              TextAnchor::MiddleCenter, palette::kText, true);
        auto& unlock =
            WithClick(BottomButton(group.transform(), "unlockBtn" + idx, "UNLOCK", palette::kButton));
        AdBadge(unlock.transform(), "unlockAdIcon" + idx);
        auto& select = BottomButton(group.transform(), "selectBtn" + idx, "SELECT", palette::kButtonGreen);
        // Filled by position: overlay group, model, lock, unlock button, select button.
        carousel.monkeys.push_back({&group, stage.models[i], &locked, &unlock, &select});
    }
    Bind(BackButton(content, "monkeyBackBtn"), menu, &MG_MenuHandler::CloseMonkeyPanel);
    // The way into the prank guide, which starts with the mini monkey card on panel 10.
    Bind(MakeButton(content, "prankGuideBtn", "GUIDE", {0.5f, 0.5f}, {640, -372}, {280, 110},
                    palette::kButtonBlue, 44),
         menu, &MG_MenuHandler::OpenMiniMonkeyPanel);
}

// Makes the three mode cards and hands them to a ModeSelector on the same panel. The cards get no
// listener here. Their place in modeButtons is the mode number, the same number that is compared
// with the saved unlock value.
void BuildModePanel(GameObject& panel, MG_MenuHandler& menu) {
    auto& content = Opaque(panel, "modePanel");
    Title(content, "modePanelTitle", "CHOOSE A MODE", "More modes unlock as you play");
    auto& modes = panel.AddComponent<game::ModeSelector>();
    const struct {
        const char* label;
        const char* picture;
    } entries[] = {{"CLASSIC", "avatarMonkey"}, {"CHAOS", "chapterAngry"}, {"NIGHTMARE", "guideMonster"}};
    // The locks show what the selector will allow; both read the same saved value.
    const int unlocked = game::PreferenceManager::GetUnlockedMode();
    // For i = 0, 1, 2 the cards stand at x = -420, 0 and 420; at 340 wide they leave gaps of 80.
    for (int i = 0; i < 3; ++i) {
        const auto idx = std::to_string(i);
        auto& b = MakeButton(content, "modeButtons" + idx, "", {0.5f, 0.5f}, {(i - 1) * 420.f, 0}, {340, 380},
                             colors::kCard);
        auto& img =
            Element(b.transform(), "modeButtons" + idx + "Picture", {0.5f, 1.f}, {0, -150}, {260, 260})
                .AddComponent<engine::Image>();
        img.sprite = Picture(entries[i].picture);
        img.raycastTarget = false;
        Label(b.transform(), "modeButtons" + idx + "Label", entries[i].label, 40, {0.5f, 0.f}, {0, 44},
              {330, 60}, TextAnchor::MiddleCenter, palette::kTextDark, true);
        // The saved value is the highest open index: with 0, CHAOS and NIGHTMARE get a lock, with
        // 1 only NIGHTMARE does, and from 2 on there is none. It is read once, while the panel is
        // built.
        if (i > unlocked) {
            auto& lock = Element(b.transform(), "modeLock" + idx, {0.5f, 0.5f}, {0, 40}, {170, 170})
                             .AddComponent<engine::Image>();
            lock.sprite = Picture("lock");
            lock.raycastTarget = false;
        }
        // Locked cards are added as well, so that the indexes stay in step with the modes.
        modes.modeButtons.emplace_back(&b);
    }
    Bind(BackButton(content, "modeBackBtn"), menu, &MG_MenuHandler::CloseModeSelection);
}

// Offers day or night for the chosen mode. The selector passed in is the one on the mode panel, so
// a single component receives both choices.
void BuildChapterPanel(GameObject& panel, MG_MenuHandler& menu, game::ModeSelector& modes) {
    auto& content = Opaque(panel, "chapterPanel");
    Title(content, "chapterPanelTitle", "CHAPTER 1", "Play it by day or by night");
    const char* labels[] = {"DAY", "NIGHT"};
    const char* pictures[] = {"modeDay", "modeNight"};
    const glm::vec4 tints[] = {{1.f, 0.93f, 0.6f, 1.f}, colors::kNightCard};
    // i = 0 is day at x = -280 and i = 1 is night at x = 280; the same i goes to ChapterBtnClick.
    for (int i = 0; i < 2; ++i) {
        auto& b = MakeButton(content, std::string("chapterBtn") + labels[i], "", {0.5f, 0.5f},
                             {(i ? 1 : -1) * 280.f, 0}, {460, 420}, tints[i]);
        auto& img = Element(b.transform(), std::string("chapterPicture") + labels[i], {0.5f, 1.f}, {0, -170},
                            {300, 300})
                        .AddComponent<engine::Image>();
        img.sprite = Picture(pictures[i]);
        img.raycastTarget = false;
        Label(b.transform(), std::string("chapterLabel") + labels[i], labels[i], 56, {0.5f, 0.f}, {0, 50},
              {440, 80}, TextAnchor::MiddleCenter, i ? palette::kText : palette::kTextDark, true);
        // i is captured by value, since the loop variable is gone by the time of a press.
        b.onClick.AddListener([m = Ref<game::ModeSelector>(&modes), i] {
            if (m) m->ChapterBtnClick(i);
        });
    }
    // Back returns to the modes, where the player came from.
    BackButton(content, "chapterBackBtn").onClick.AddListener([m = Ref<MG_MenuHandler>(&menu)] {
        // 5 is the mode panel's index in BuildHandlerPanels and has to change along with it.
        if (m) m->OpenSelectedPanel(5);
    });
}

// Builds the forecast and gives ForecastCard a day and a night version, along with the widgets
// they apply to. The widgets are created with the day version, so the panel is complete before the
// component changes anything.
void BuildWeatherPanel(GameObject& panel, MG_MenuHandler& menu) {
    auto& content = Opaque(panel, "weatherPanel");
    Title(content, "weatherPanelTitle", "TODAY'S FORECAST", "Perfect weather for mischief");
    const std::string dayText = "Clear skies over the airport.\nThe passengers are calm...\nfor now.";
    // C2 B0 is the degree sign in UTF-8. It ends the literal, so no later character can be read
    // into the hex escape.
    auto& card =
        PictureCard(content, "forecastCard", "weatherSun", "SUNNY, 24\xC2\xB0", {-300, 10}, {420, 480});
    auto& box = Panel(content, "forecastBox", {0.5f, 0.5f}, {330, 10}, {640, 420}, colors::kRibbon);
    auto& text = Label(box.transform(), "forecastText", dayText, 42, {0.5f, 0.5f}, {0, 0}, {600, 380});
    auto& forecast = content.gameObject().AddComponent<game::ForecastCard>();
    forecast.card = card.GetComponent<engine::Image>();
    // PictureCard returns the card alone, so its parts are fetched by child name, the card's name
    // plus Picture or Label. The result of Find is used at once, so a rename has to be made here
    // too.
    forecast.picture =
        card.transform().Find("forecastCardPicture")->gameObject().GetComponent<engine::Image>();
    forecast.label = card.transform().Find("forecastCardLabel")->gameObject().GetComponent<engine::Text>();
    forecast.text = &text;
    // Both versions are filled by position: picture, card colour, text colour, label, text.
    forecast.day = {Picture("weatherSun"), colors::kCard, palette::kTextDark, "SUNNY, 24\xC2\xB0", dayText};
    forecast.night = {Picture("modeNight"),
                      colors::kNightCard,
                      palette::kText,
                      "CLEAR NIGHT, 16\xC2\xB0",
                      "Stars over the airport.\nThe passengers doze...\nfor now."};
    Bind(BackButton(content, "weatherBackBtn"), menu, &MG_MenuHandler::CloseWeatherSelection);
    Bind(MakeButton(content, "castBtn", "WHO'S ABOARD", {0.5f, 0.5f}, {-120, -372}, {400, 110},
                    palette::kButtonBlue, 40),
         menu, &MG_MenuHandler::OpenChracterSelection);
    Bind(BottomButton(content, "weatherNextBtn", "NEXT", palette::kButtonGreen, 420), menu,
         &MG_MenuHandler::OpenMonkeyPanel);
}

void BuildCastPanel(GameObject& panel, MG_MenuHandler& menu) {
    auto& content = Opaque(panel, "castPanel");
    Title(content, "castPanelTitle", "WHO'S ABOARD", "The people your monkey will meet");
    const struct {
        const char* label;
        const char* picture;
    } cast[] = {{"CAPTAIN", "avatarPilot"},
                {"GUARD", "guideGuard"},
                {"GRANNY", "avatarGrandma"},
                {"ROCKER", "avatarPunk"}};
    // Subtracting 1.5 centres four cards on the middle: x = -540, -180, 180 and 540, with 60
    // between cards 300 wide.
    for (int i = 0; i < 4; ++i)
        PictureCard(content, "castCard" + std::to_string(i), cast[i].picture, cast[i].label,
                    {(i - 1.5f) * 360.f, 10}, {300, 360});
    Bind(BackButton(content, "castBackBtn"), menu, &MG_MenuHandler::CloseChracterSelection);
}

// Builds a question box whose two answers are handler operations chosen by the caller. The name
// prefixes the objects inside, which keeps the quit and privacy boxes apart.
void BuildModal(GameObject& panel, MG_MenuHandler& menu, const std::string& name, const std::string& title,
                const std::string& text, void (MG_MenuHandler::*yes)(), void (MG_MenuHandler::*no)()) {
    auto& box = ModalBox(panel.transform(), name, title, {1100, 620});
    Label(box, name + "Text", text, 42, {0.5f, 0.58f}, {0, 0}, {1000, 140});
    // The anchors are fractions of the 1100 wide box: 0.3 and 0.7 lie at 330 and 770, which leaves
    // 120 between two buttons 320 wide.
    Bind(
        MakeButton(box, name + "YesBtn", "YES", {0.3f, 0.22f}, {0, 0}, {320, 120}, palette::kButtonGreen, 52),
        menu, yes);
    Bind(MakeButton(box, name + "NoBtn", "NO", {0.7f, 0.22f}, {0, 0}, {320, 120}, palette::kButtonRed, 52),
         menu, no);
}

}  // namespace

MG_MenuHandler& BuildHandlerPanels(Transform& canvas) {
    auto& handlerObj = GameObject::Create("MG_MenuHandler");
    auto& menu = handlerObj.AddComponent<MG_MenuHandler>();
    menu.privacyLink = engine::Settings::GetString("services.privacyUrl");

    std::vector<GameObject*> panels;
    // The suffix, the place in this vector and the place in mainMenuPanels are one and the same
    // number. The count has to match the last loop and exceed the highest index used, 16.
    for (int i = 0; i < 17; ++i) panels.push_back(&Fill(canvas, "mainMenuPanels" + std::to_string(i)));

    // 1: the loading panel whose controller loads the gameplay scene.
    {
        FullScreenPanel(panels[1]->transform(), "boardingBackground", {0.1f, 0.18f, 0.36f, 1.f});
        auto& fill = LoadingScreen(panels[1]->transform(), "boarding", "airliner", "BOARDING...",
                                   "Tip: look at a bag and press PICK.");
        // Switched off before the controller is attached, so the controller is never on an active
        // panel during the build.
        panels[1]->SetActive(false);
        auto& lc = panels[1]->AddComponent<game::LoadingController>();
        lc.loadingBar = &fill;
        lc.sceneNo = 2;
        lc.delayBeforeLoading = 0.5f;
        lc.loadingDuration = 2.f;
    }
    BuildModal(*panels[2], menu, "quitBox", "QUIT THE GAME?", "Your progress is saved.",
               &MG_MenuHandler::ExitYesBtnClick, &MG_MenuHandler::ExitNoBtnClick);
    BuildModal(*panels[3], menu, "privacyBox", "PRIVACY POLICY",
               "Read how we use your data?\nIt opens in your browser.", &MG_MenuHandler::PrivacyYesBtnClick,
               &MG_MenuHandler::PrivacyNoBtnClick);
    {
        auto& box = ModalBox(panels[4]->transform(), "volumeBox", "VOLUME", {1100, 620});
        Label(box, "musicVolumeLabel", "Music", 48, {0.22f, 0.62f}, {0, 0}, {260, 80}, TextAnchor::MiddleLeft,
              palette::kText, true);
        Label(box, "soundVolumeLabel", "Sound", 48, {0.22f, 0.42f}, {0, 0}, {260, 80}, TextAnchor::MiddleLeft,
              palette::kText, true);
        // A different class from the SettingManager behind the main menu's sound and music
        // toggles.
        auto& volumes = panels[4]->AddComponent<game::SettingsManager>();
        volumes.musicSlider = &MakeSlider(box, "musicSlider", {0.62f, 0.62f}, {0, 0}, {560, 44});
        volumes.soundSlider = &MakeSlider(box, "soundSlider", {0.62f, 0.42f}, {0, 0}, {560, 44});
        Bind(MakeButton(box, "volumeDoneBtn", "DONE", {0.5f, 0.17f}, {0, 0}, {340, 110},
                        palette::kButtonGreen, 48),
             menu, &MG_MenuHandler::CloseSetting);
    }
    BuildModePanel(*panels[5], menu);
    BuildCastPanel(*panels[6], menu);
    // Needs the ModeSelector that BuildModePanel has added to panel 5. The pointer is dereferenced
    // at once, so this call cannot move above that one.
    BuildChapterPanel(*panels[7], menu, *panels[5]->GetComponent<game::ModeSelector>());
    BuildWeatherPanel(*panels[8], menu);
    BuildMonkeyPanel(*panels[9], menu);
    // A chain: each next operation names the panel of the following row, and the last one loads
    // the game. To insert a card, the next operation of the row before it has to change too.
    const GuideCard guide[] = {
        {10, "MINI MONKEY", "monkeyFace2", "Small and fast:\nsqueeze under the seats\nand grab the snacks.",
         &MG_MenuHandler::CloseMiniMonkeyPanel, &MG_MenuHandler::OpenSecurityGuardPanel, "NEXT"},
        {11, "SECURITY GUARD", "guideGuard", "He scans every bag.\nDon't let him catch\nyou with a banana!",
         &MG_MenuHandler::CloseSecurityGuardPanel, &MG_MenuHandler::OpenElephantPanel, "NEXT"},
        {12, "THE ELEPHANT", "guideElephant",
         "The biggest passenger\naboard. Whatever you do,\ndon't wake her up.",
         &MG_MenuHandler::CloseElephantPanel, &MG_MenuHandler::OpenProvokeMonsterPanel, "NEXT"},
        {13, "PROVOKE THE MONSTER", "guideMonster",
         "The angry passenger\nhas a short fuse.\nPoke him, then run!",
         &MG_MenuHandler::CloseProvokeMonsterPanel, &MG_MenuHandler::OpenEnironmentPanel, "NEXT"},
        {14, "THE AIRPORT", "guideTower", "Apron, security,\ncabin and galley:\nall yours to explore.",
         &MG_MenuHandler::CloseEnironmentPanel, &MG_MenuHandler::OpenDomesticRanchAnimalsPanel, "NEXT"},
        {15, "FARM ANIMALS", "guideCow", "Some passengers\ntravel with their pets.\nSay hello to the cow.",
         &MG_MenuHandler::CloseDomesticRanchAnimalsPanel, &MG_MenuHandler::OpenItemToTeasePanel, "NEXT"},
        {16, "ITEMS TO TEASE", "gadgetBanana",
         "Bananas, a bat and\na water gun are hidden\naround the plane.",
         &MG_MenuHandler::CloseItemToTeasePanel, &MG_MenuHandler::LoadGameplay, "PLAY"},
    };
    for (const auto& g : guide) BuildGuideCard(*panels[g.panel], menu, g);

    // Panel 0 gets no content here and is the one left active. The handler's table is filled in
    // index order, after the panels have their content.
    for (int i = 0; i < 17; ++i) {
        panels[i]->SetActive(i == 0);
        menu.mainMenuPanels.emplace_back(panels[i]);
    }
    return menu;
}

}  // namespace scenes::menu
