/*
 * Builds the screens of the main menu and hands their widgets to one MainMenuScript, which
 * receives most of the presses. Nine screens are the same picking page with different cards, so
 * they come from a table whose rows point to the script's fields and methods, and BuildPickPanel
 * fills the fields through those pointers. The player form, main menu, settings, exit and loading
 * screens have builders of their own. Every panel starts inactive, and the order of creation
 * matters because later panels draw over earlier ones. Buttons that lead to MG_MenuHandler look it
 * up on the press.
 */
#include "scenes/menu/MainMenuPanels.h"

#include "engine/core/Engine.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/menus/MG_MenuHandler.h"
#include "game/state/LoadingBar.h"
#include "game/state/SettingManager.h"
#include "scenes/menu/MenuArt.h"
#include "scenes/menu/MenuWidgets.h"
#include "scenes/menu/MonkeyTurntable.h"

namespace scenes::menu {

using engine::GameObject;
using engine::Ref;
using engine::TextAnchor;
using engine::Transform;
using game::MainMenuScript;
using namespace scenes::ui;

namespace {

using ObjectList = MainMenuScript::ObjectList;

// What one picking panel shows and the script fields it fills.
struct PickPanel {
    // Also the prefix for the names of the content box and the title.
    const char* panelName;
    Ref<GameObject> MainMenuScript::*panel;
    // bars and icons are parallel lists: entry i of both belongs to card i. Being pointers to
    // members, they let one builder fill a different set of script fields for each row.
    ObjectList MainMenuScript::*bars;
    ObjectList MainMenuScript::*icons;
    Ref<GameObject> MainMenuScript::*saveIcon;
    // Receives the index of the pressed card, while save is bound to the button at the bottom and
    // takes no argument.
    void (MainMenuScript::*pick)(int);
    void (MainMenuScript::*save)();
    const char* barName;   // the bar field's name: objects are named after it
    const char* iconName;  // likewise the icon field's
    const char* buttonName;
    const char* saveName;
    const char* saveIconName;
    const char* title;
    const char* hint;
    const char* saveLabel;
    // The order of the cards is the numbering the script sees, so moving a card changes what its
    // index means.
    std::vector<CardEntry> entries;
};

// The characters are the carousel's monkeys, drawn with the same fur.
std::vector<CardEntry> MonkeyEntries() {
    std::vector<CardEntry> entries;
    // Keeps the order of MonkeyLooks, so character i here is monkey i in the carousel.
    for (const auto& m : MonkeyLooks()) entries.push_back({m.name, m.picture});
    return entries;
}

// The table is built on the first call and kept until the program ends, so the returned reference
// stays valid. Rows are filled by position, in the order of PickPanel's fields. Several
// neighbouring fields share a type, so the compiler does not notice two swapped names or two
// swapped lists. The order of the rows is also the order in which the panels are created.
const std::vector<PickPanel>& PickPanels() {
    static const std::vector<PickPanel> panels = {
        {"avatarSelectionPanel",
         &MainMenuScript::avatarSelectionPanel,
         &MainMenuScript::selectedBar_Avatars,
         &MainMenuScript::adIcons_Avatars,
         &MainMenuScript::adIconSaveAvatarBtn,
         &MainMenuScript::AvatarBtnOnClick,
         &MainMenuScript::saveAvatarBtnOnClick,
         "selectedBar_Avatars",
         "adIcons_Avatars",
         "avatarBtn",
         "saveAvatarBtn",
         "adIconSaveAvatarBtn",
         "CHOOSE YOUR AVATAR",
         "Who is playing today?",
         "SAVE",
         {{"MONKEY", "avatarMonkey"},
          {"LILY", "avatarGirl"},
          {"MAX", "avatarBoy"},
          {"CAPTAIN", "avatarPilot"},
          {"GRANNY", "avatarGrandma"},
          {"ROCKY", "avatarPunk"}}},
        {"flagSelectionPanel",
         &MainMenuScript::flagSelectionPanel,
         &MainMenuScript::selectedBar_Flags,
         &MainMenuScript::adIcons_Flags,
         &MainMenuScript::adIconSaveFlagBtn,
         &MainMenuScript::FlagBtnOnClick,
         &MainMenuScript::saveFlagBtnOnClick,
         "selectedBar_Flags",
         "adIcons_Flags",
         "flagBtn",
         "saveFlagBtn",
         "adIconSaveFlagBtn",
         "WHERE ARE YOU FROM?",
         "Pick your flag",
         "SAVE",
         {{"JAPAN", "flagJapan"},
          {"FRANCE", "flagFrance"},
          {"GERMANY", "flagGermany"},
          {"ITALY", "flagItaly"},
          {"BRAZIL", "flagBrazil"},
          {"SWEDEN", "flagSweden"},
          {"USA", "flagUSA"},
          {"CANADA", "flagCanada"}}},
        {"characterSelectionPanel", &MainMenuScript::characterSelectionPanel,
         &MainMenuScript::selectedBar_Character, &MainMenuScript::adIcons_character,
         &MainMenuScript::adIconSaveCharacterBtn, &MainMenuScript::characterSelectionBtnOnClick,
         &MainMenuScript::SaveCharacterBtnOnClick, "selectedBar_Character", "adIcons_character",
         "characterBtn", "saveCharacterBtn", "adIconSaveCharacterBtn", "CHOOSE YOUR CHARACTER",
         "Which monkey boards today?", "NEXT", MonkeyEntries()},
        {"chapterSelectionPanel",
         &MainMenuScript::chapterSelectionPanel,
         &MainMenuScript::selectedBar_Chapter,
         &MainMenuScript::adIcons_Chapter,
         &MainMenuScript::adIconSaveChapterBtn,
         &MainMenuScript::chapterSelectionBtnOnClick,
         &MainMenuScript::SaveChapterBtnOnClick,
         "selectedBar_Chapter",
         "adIcons_Chapter",
         "chapterBtn",
         "saveChapterBtn",
         "adIconSaveChapterBtn",
         "CHOOSE A CHAPTER",
         "Where does the trouble start?",
         "NEXT",
         {{"SECURITY", "chapterSecurity"},
          {"BOARDING", "chapterBoarding"},
          {"SERVICE", "chapterCabin"},
          {"ANGRY GUY", "chapterAngry"},
          {"TURBULENCE", "chapterTurbulence"},
          {"LOST BAG", "chapterLostLuggage"}}},
        {"modeSelectionPanel",
         &MainMenuScript::modeSelectionPanel,
         &MainMenuScript::selectedBar_Mode,
         &MainMenuScript::adIcons_Mode,
         &MainMenuScript::adIconSaveModeBtn,
         &MainMenuScript::modeSelectionBtnOnClick,
         &MainMenuScript::SaveModeBtnOnClick,
         "selectedBar_Mode",
         "adIcons_Mode",
         "modeBtn",
         "saveModeBtn",
         "adIconSaveModeBtn",
         "DAY OR NIGHT?",
         "When does your flight leave?",
         "NEXT",
         {{"DAY", "modeDay"}, {"NIGHT", "modeNight", true}}},
        {"airlineSelectionPanel",
         &MainMenuScript::airlineSelectionPanel,
         &MainMenuScript::selectedBar_Airline,
         &MainMenuScript::adIcons_Airline,
         &MainMenuScript::adIconSaveAirlineBtn,
         &MainMenuScript::airlineSelectionBtnOnClick,
         &MainMenuScript::SaveAirlineBtnOnClick,
         "selectedBar_Airline",
         "adIcons_Airline",
         "airlineBtn",
         "saveAirlineBtn",
         "adIconSaveAirlineBtn",
         "CHOOSE AN AIRLINE",
         "Whose tail fin do you fly?",
         "NEXT",
         {{"BANANA AIR", "airlineBanana"},
          {"COCO JET", "airlineCoconut"},
          {"CLOUD 9", "airlineCloud"},
          {"PANDA AIR", "airlinePanda"}}},
        {"planeSelectionPanel",
         &MainMenuScript::planeSelectionPanel,
         &MainMenuScript::selectedBar_Plane,
         &MainMenuScript::adIcons_Plane,
         &MainMenuScript::adIconSavePlaneBtn,
         &MainMenuScript::PlaneSelectionBtnOnClick,
         &MainMenuScript::SavePlaneBtnOnClick,
         "selectedBar_Plane",
         "adIcons_Plane",
         "planeBtn",
         "savePlaneBtn",
         "adIconSavePlaneBtn",
         "CHOOSE A PLANE",
         "Big, fast or noisy?",
         "NEXT",
         {{"JUMBO", "planeJumbo"},
          {"JET", "planeJet"},
          {"PROPELLER", "planeProp"},
          {"SEAPLANE", "planeSeaplane"}}},
        {"weatherSelectionPanel",
         &MainMenuScript::weatherSelectionPanel,
         &MainMenuScript::selectedBar_Weather,
         &MainMenuScript::adIcons_Weather,
         &MainMenuScript::adIconSaveWeatherBtn,
         &MainMenuScript::WeatherSelectionBtnOnClick,
         &MainMenuScript::SaveWeatherBtnOnClick,
         "selectedBar_Weather",
         "adIcons_Weather",
         "weatherBtn",
         "saveWeatherBtn",
         "adIconSaveWeatherBtn",
         "CHOOSE THE WEATHER",
         "What's the sky like?",
         "NEXT",
         {{"SUNNY", "weatherSun"},
          {"CLOUDY", "weatherCloud"},
          {"RAINY", "weatherRain"},
          {"STORMY", "weatherStorm"}}},
        {"gadgetSelectionPanel",
         &MainMenuScript::gadgetSelectionPanel,
         &MainMenuScript::selectedBar_Gadget,
         &MainMenuScript::adIcons_Gadget,
         &MainMenuScript::adIconSaveGadgetBtn,
         &MainMenuScript::GadgetSelectionBtnOnClick,
         &MainMenuScript::SaveGadgetBtnOnClick,
         "selectedBar_Gadget",
         "adIcons_Gadget",
         "gadgetBtn",
         "saveGadgetBtn",
         "adIconSaveGadgetBtn",
         "CHOOSE A GADGET",
         "What's in your backpack?",
         "PLAY",
         {{"BANANA", "gadgetBanana"},
          {"BAT", "gadgetBat"},
          {"WATER GUN", "gadgetWaterGun"},
          {"CAMERA", "gadgetCamera"}}},
    };
    return panels;
}

// Binds a button to a script operation; the press is dropped once the script is gone.
template <typename... Args>
void Bind(engine::Button& button, MainMenuScript& script, void (MainMenuScript::*op)(Args...), Args... args) {
    // The script's handlers make no sound of their own.
    WithClick(button).onClick.AddListener([s = Ref<MainMenuScript>(&script), op, args...] {
        // Args is deduced from the operation and from the arguments, so their types have to agree
        // exactly: pick takes an int and is given the int i. The arguments are copied into the
        // listener, so each button keeps its own value.
        if (s) ((*s).*op)(args...);
    });
}

// Switches the panel off as soon as it exists, so its content is built under an inactive root and
// stays unseen until the panel is turned on.
GameObject& PanelRoot(Transform& canvas, const char* name) {
    auto& panel = Fill(canvas, name);
    panel.SetActive(false);
    return panel;
}

// Turns one table row into a page. The loop keeps three things in step: card i supplies bar i and
// icon i and passes i to the pick operation. On the flag page GERMANY is the third card, so it has
// bar 2, icon 2 and calls FlagBtnOnClick(2).
void BuildPickPanel(Transform& canvas, MainMenuScript& script, const PickPanel& p) {
    auto& panel = PanelRoot(canvas, p.panelName);
    auto& content = Content(panel.transform(), std::string(p.panelName) + "Content");
    Title(content, std::string(p.panelName) + "Title", p.title, p.hint);
    auto cards = CardGrid(content, p.entries, p.barName, p.buttonName, p.iconName);
    // These are references to the script's own lists, not copies, so the loop fills the script
    // directly. The lists have to be empty at this point for the indexes to match the cards.
    auto& bars = script.*p.bars;
    auto& icons = script.*p.icons;
    for (int i = 0; i < int(cards.size()); ++i) {
        bars.emplace_back(cards[i].bar);
        icons.emplace_back(cards[i].adIcon);
        Bind(*cards[i].button, script, p.pick, i);
    }
    auto& save = BottomButton(content, p.saveName, p.saveLabel);
    // The save button has a badge of its own, kept in a single field apart from the icons of the
    // cards.
    script.*p.saveIcon = &AdBadge(save.transform(), p.saveIconName);
    Bind(save, script, p.save);
    script.*p.panel = &panel;
}

// Makes a text that fills its parent, which is why Label is given a zero size. Stretch comes
// before the offsets, as these then count as insets from the parent's edges. In a field of 780 by
// 116, 28 at the sides and 8 above and below leave 724 by 100.
engine::Text& FieldText(Transform& parent, const std::string& name, const std::string& text,
                        glm::vec4 color) {
    auto& t = Label(parent, name, text, 44, {0.5f, 0.5f}, {0, 0}, {0, 0}, TextAnchor::MiddleLeft, color);
    t.rectTransform().Stretch();
    t.rectTransform().SetOffsets({28, 8}, {-28, -8});
    return t;
}

// Builds the form for name, gender and age. Labels and fields are separate children of one box and
// line up only because both use the heights 165, 0 and -165.
void BuildPlayerInfoPanel(Transform& canvas, MainMenuScript& script) {
    auto& panel = PanelRoot(canvas, "playerInfoSelectionPanel");
    auto& content = Content(panel.transform(), "playerInfoContent");
    Title(content, "playerInfoTitle", "TELL US ABOUT YOU", "Your name, who you are and how old");
    auto& box =
        Panel(content, "playerInfoBox", {0.5f, 0.5f}, {0, 20}, {1240, 520}, colors::kRibbon).transform();
    const char* rows[] = {"Name", "Gender", "Age"};
    // 165 - i * 165 gives 165, 0 and -165. With fields 116 high, that leaves 49 between the rows.
    for (int i = 0; i < 3; ++i)
        Label(box, std::string("playerInfoLabel") + rows[i], rows[i], 48, {0.f, 0.5f},
              {200, 165.f - i * 165.f}, {300, 90}, TextAnchor::MiddleLeft, palette::kText, true);

    auto& nameBox = Panel(box, "nameField", {0.5f, 0.5f}, {170, 165}, {780, 116}, colors::kCard);
    // The input field is a component of the card and works with two child texts over the same
    // area, one for the typed name and a grey one for the placeholder. Both start empty.
    auto& field = nameBox.gameObject().AddComponent<engine::InputField>();
    field.textComponent = &FieldText(nameBox.transform(), "nameFieldText", "", palette::kTextDark);
    field.placeholder =
        &FieldText(nameBox.transform(), "nameFieldPlaceholder", "", {0.38f, 0.4f, 0.46f, 1.f});
    field.characterLimit = 16;
    script.nameField = &field;

    // The two dropdowns differ only in name and height. The caption starts empty and no options
    // are added here. The returned reference outlives the lambda because the component belongs to
    // the scene object.
    auto dropdown = [&](const std::string& name, float y) -> engine::Dropdown& {
        auto& bg = Panel(box, name, {0.5f, 0.5f}, {170, y}, {780, 116}, colors::kCard);
        auto& dd = bg.gameObject().AddComponent<engine::Dropdown>();
        dd.captionText = &FieldText(bg.transform(), name + "Caption", "", palette::kTextDark);
        auto& arrow = Element(bg.transform(), name + "Arrow", {1.f, 0.5f}, {-56, 0}, {52, 52})
                          .AddComponent<engine::Image>();
        arrow.sprite = engine::Sprite::Builtin(engine::BuiltinSprite::Arrow);
        arrow.color = palette::kTextDark;
        // Half a turn about z, so the built-in arrow points the opposite way.
        arrow.transform().localRotation = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 0, 1));
        // Off, so the arrow does not catch a press meant for the field under it.
        arrow.raycastTarget = false;
        // Three rows fit below the lowest field on every screen shape; the age list scrolls.
        dd.itemHeight = 84.f;
        // Three rows of 84 make an open list 252 high.
        dd.maxVisibleItems = 3;
        dd.itemFontSize = 40;
        return dd;
    };
    script.genderDropdown = &dropdown("genderDropdown", 0);
    script.ageDropdown = &dropdown("ageDropdown", -165);

    auto& save = BottomButton(content, "savePlayerInfoBtn", "SAVE");
    script.adIconSavePlayerInfoBtn = &AdBadge(save.transform(), "adIconSavePlayerInfoBtn");
    Bind(save, script, &MainMenuScript::savePlayerInfoBtnOnClick);
    script.playerInfoSelectionPanel = &panel;
}

// Lays out the start screen with the pictures on the left and the main buttons on the right. Play,
// settings and exit go to the script through Bind, while free play and privacy go to
// MG_MenuHandler.
void BuildMainMenu(Transform& canvas, MainMenuScript& script) {
    auto& panel = PanelRoot(canvas, "mainMenuSelectionPanel");
    auto& content = Content(panel.transform(), "mainMenuContent");
    Label(content, "menuTitle", "SKY MONKEY", 140, {0.5f, 0.5f}, {0, 330}, {1500, 180},
          TextAnchor::MiddleCenter, palette::kText, true);
    auto& strip = Panel(content, "menuSubtitleBox", {0.5f, 0.5f}, {0, 220}, {1150, 70}, colors::kRibbon);
    // Off here and on both pictures below: they are decoration and should not catch presses.
    strip.raycastTarget = false;
    Label(strip.transform(), "menuSubtitle", "Security, boarding and a cabin full of pranks", 38,
          {0.5f, 0.5f}, {0, 0}, {1120, 64}, TextAnchor::MiddleCenter, {1.f, 0.93f, 0.6f, 1.f});

    auto& plane =
        Element(content, "menuAirliner", {0.5f, 0.5f}, {-400, -90}, {640, 640}).AddComponent<engine::Image>();
    plane.sprite = Picture("airliner");
    plane.raycastTarget = false;
    // Created after the plane so that it draws on top. The plane covers x from -720 to -80, and
    // the face at -220 falls inside that.
    auto& face =
        Element(content, "menuMonkey", {0.5f, 0.5f}, {-220, -60}, {200, 200}).AddComponent<engine::Image>();
    face.sprite = Picture("monkeyFace0");
    face.raycastTarget = false;

    auto& play = MakeButton(content, "playBtn", "PLAY", {0.5f, 0.5f}, {380, 60}, {600, 150},
                            palette::kButtonGreen, 72);
    script.adIconPlayBtn = &AdBadge(play.transform(), "adIconPlayBtn");
    Bind(play, script, &MainMenuScript::playBtnOnClick);
    auto& free = MakeButton(content, "freePlayBtn", "FREE PLAY", {0.5f, 0.5f}, {380, -100}, {600, 120},
                            palette::kButton, 52);
    // The handler is looked up on the press and not captured, so the two sets of panels can be
    // built in either order. Without a handler the press does nothing.
    free.onClick.AddListener([] {
        if (auto menu = game::MG_MenuHandler::Instance()) menu->OpenModeSelection();
    });
    // Settings and exit share the column of the play button: the middle of 230 and 530 is 380.
    // They are 300 apart and 286 wide, which leaves a gap of 14.
    auto& settings = MakeButton(content, "settingsBtn", "SETTINGS", {0.5f, 0.5f}, {230, -245}, {286, 110},
                                palette::kButtonBlue, 40);
    Bind(settings, script, &MainMenuScript::SettingBtnOnClick);
    auto& exit = MakeButton(content, "exitBtn", "EXIT", {0.5f, 0.5f}, {530, -245}, {286, 110},
                            palette::kButtonRed, 40);
    Bind(exit, script, &MainMenuScript::ExitBtnOnClick);
    // Only the colour of kPanelLight is used; alpha is set to 1 so that the button is opaque.
    auto& privacy = MakeButton(content, "privacyBtn", "PRIVACY", {0.5f, 0.5f}, {-620, -380}, {260, 96},
                               glm::vec4(glm::vec3(palette::kPanelLight), 1.f), 34);
    privacy.onClick.AddListener([] {
        if (auto menu = game::MG_MenuHandler::Instance()) menu->PrivacyBtnClick();
    });
    script.mainMenuSelectionPanel = &panel;
}

// The box serves two components. SettingManager gets the toggles, their images and the two
// sprites, while MainMenuScript gets the panel and the badge. The save button is known to both:
// the script through Bind, the manager through its saveButton field.
void BuildSettings(Transform& canvas, MainMenuScript& script) {
    auto& panel = PanelRoot(canvas, "settingsPanel");
    auto& box = ModalBox(panel.transform(), "settingsBox", "SETTINGS", {1000, 720});
    Label(box, "soundLabel", "Sound", 52, {0.28f, 0.66f}, {0, 0}, {320, 90}, TextAnchor::MiddleLeft,
          palette::kText, true);
    Label(box, "musicLabel", "Music", 52, {0.28f, 0.46f}, {0, 0}, {320, 90}, TextAnchor::MiddleLeft,
          palette::kText, true);
    // The button has an alpha of 0 and is 110 high, and the picture over it is 190 high but
    // ignores presses. The rows, at 0.66 and 0.46 of a box 720 high, are only 144 apart, so the
    // pictures' squares overlap by 46 while the areas to press stay separate.
    auto toggle = [&](const std::string& name, float y) -> engine::Button& {
        auto& b = MakeButton(box, name, "", {0.72f, y}, {0, 0}, {200, 110}, {1, 1, 1, 0});
        auto& img = Element(b.transform(), name + "Image", {0.5f, 0.5f}, {0, 0}, {190, 190})
                        .AddComponent<engine::Image>();
        img.raycastTarget = false;
        // Makes the visible picture the button's graphic in place of the clear background. The
        // image is also fetched again through this field further down.
        b.targetGraphic = &img;
        return b;
    };
    auto& sound = toggle("soundButton", 0.66f);
    auto& music = toggle("musicButton", 0.46f);
    auto& volume =
        MakeButton(box, "volumeBtn", "VOLUME", {0.5f, 0.28f}, {0, 0}, {360, 96}, palette::kButtonBlue, 38);
    // The volume sliders are on one of MG_MenuHandler's panels, so this press goes to the handler
    // and not to the script.
    volume.onClick.AddListener([] {
        if (auto menu = game::MG_MenuHandler::Instance()) menu->SettingBtnClick();
    });
    auto& save =
        MakeButton(box, "saveButton", "SAVE", {0.5f, 0.1f}, {0, 0}, {360, 110}, palette::kButtonGreen, 48);
    script.adIconSaveSettingBtn = &AdBadge(save.transform(), "adIconSaveSettingBtn");
    Bind(save, script, &MainMenuScript::SettingSaveBtnOnClick);
    // No close button: SAVE is the way out, which also takes the MREC away.

    auto& sm = panel.AddComponent<game::SettingManager>();
    sm.soundButton = &sound;
    sm.musicButton = &music;
    sm.saveButton = &save;
    // targetGraphic has a more general type than Image, so it is cast back. The cast succeeds
    // because toggle stored an Image there; with another kind of graphic, or none, the field would
    // be null.
    sm.soundImage =
        sound.targetGraphic.get() ? dynamic_cast<engine::Image*>(sound.targetGraphic.get()) : nullptr;
    sm.musicImage =
        music.targetGraphic.get() ? dynamic_cast<engine::Image*>(music.targetGraphic.get()) : nullptr;
    // The toggle images were made without a sprite; the manager gets the pair to choose from.
    sm.onSprite = Picture("toggleOn");
    sm.offSprite = Picture("toggleOff");
    script.settingsPanel = &panel;
}

// Asks before leaving. Here NO is green and carries the ad badge while YES is red, the reverse of
// the colours in the handler's quit box, so the buttons of the two boxes are not interchangeable.
void BuildExit(Transform& canvas, MainMenuScript& script) {
    auto& panel = PanelRoot(canvas, "exitPanel");
    auto& box = ModalBox(panel.transform(), "exitBox", "LEAVING ALREADY?", {1000, 600});
    Label(box, "exitText", "The monkey will miss you.", 44, {0.5f, 0.58f}, {0, 0}, {900, 90});
    auto& yes =
        MakeButton(box, "exitYesBtn", "YES", {0.3f, 0.24f}, {0, 0}, {320, 120}, palette::kButtonRed, 52);
    Bind(yes, script, &MainMenuScript::ExitYesBtnOnClick);
    auto& no =
        MakeButton(box, "exitNoBtn", "NO", {0.7f, 0.24f}, {0, 0}, {320, 120}, palette::kButtonGreen, 52);
    script.adIconNoExitBtn = &AdBadge(no.transform(), "adIconNoExitBtn");
    Bind(no, script, &MainMenuScript::ExitNoBtnOnClick);
    script.exitPanel = &panel;
}

// The root comes from FullScreenPanel because this screen needs a solid background, so it has to
// be switched off by hand. That is done before LoadingBar is attached, which keeps the bar off an
// active panel during the build.
void BuildLoading(Transform& canvas, MainMenuScript& script) {
    auto& panel = FullScreenPanel(canvas, "loadingPanel", {0.1f, 0.18f, 0.36f, 1.f}).gameObject();
    auto& fill = LoadingScreen(panel.transform(), "loading", "monkeyFace0", "LOADING...",
                               "Tip: bananas make passengers slip.");
    panel.SetActive(false);
    auto& bar = panel.AddComponent<game::LoadingBar>();
    // LoadingScreen builds the picture, the texts and the bar but returns only the fill, the one
    // part that LoadingBar is given.
    bar.fillImage = &fill;
    script.loadingPanel = &panel;
}

}  // namespace

// Creates the script on an object of its own and builds the panels from the bottom up: avatar,
// flag, player form, main menu, character and the other picks, then settings, exit and loading.
MainMenuScript& BuildMainMenuPanels(Transform& canvas) {
    auto& script = GameObject::Create("MainMenuScript").AddComponent<MainMenuScript>();
    for (const auto& p : PickPanels()) {
        // The main menu and the player form are not in the table, so they are slotted in by
        // comparing the row's panel pointer: one before the character page, the other after the
        // flag page. If either row were removed, the screen tied to it would not be built, and its
        // script field would stay unset.
        if (p.panel == &MainMenuScript::characterSelectionPanel) BuildMainMenu(canvas, script);
        BuildPickPanel(canvas, script, p);
        if (p.panel == &MainMenuScript::flagSelectionPanel) BuildPlayerInfoPanel(canvas, script);
    }
    // Settings and exit open over the main menu; the loading panel covers everything.
    BuildSettings(canvas, script);
    BuildExit(canvas, script);
    BuildLoading(canvas, script);
    return script;
}

}  // namespace scenes::menu
