#include "scenes/gameplay/SandboxTasks.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/interaction/ObjectArrayStateManager.h"
#include "game/interaction/PersistentEnableState.h"
#include "game/interaction/PickableObject.h"
#include "game/interaction/TapToUIInteract.h"
#include "game/pranks/CameraCaptureDisplay.h"
#include "game/pranks/ElsaDialogueManager.h"
#include "game/pranks/ElsaTriggerHandler.h"
#include "game/pranks/EventGame.h"
#include "game/pranks/ObjectiveDisplay.h"
#include "game/pranks/TaskController.h"
#include "game/state/MG_GameHandler.h"
#include "game/state/MG_UIManager.h"
#include "game/state/PreferenceManager.h"
#include "scenes/characters/CharacterClips.h"
#include "scenes/characters/CharacterLook.h"
#include "scenes/characters/CharacterRig.h"
#include "scenes/common/Geometry.h"
#include "scenes/common/UiKit.h"
#include "scenes/content/Content.h"
#include "scenes/gameplay/ConfettiBurst.h"
#include "scenes/gameplay/SandboxProps.h"

namespace scenes {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using namespace scenes::geo;
namespace ch = scenes::characters;

namespace {

constexpr float kMat = 0.06f;  // top of the play mat
constexpr int kTasks = 8;
// The guide stands at the mat's edge facing the player's start, between the
// picnic table and the hop kiosk, where nothing walks.
constexpr glm::vec3 kGuide{9.6f, kMat, 10.3f};
const glm::vec4 kArrowGreen{0.2f, 1.f, 0.3f, 1.f};

struct TaskChain {
    std::vector<std::string> claimTexts;
    std::vector<std::string> elsaStrings;
    struct Set {
        std::string name;
        std::vector<std::string> lines;
    };
    std::vector<Set> sets;
};

TaskChain LoadTaskChain() {
    using nlohmann::json;
    return content::Load<TaskChain>("task_chain.json", [](const json& j, std::string& why) -> std::optional<TaskChain> {
        if (!j.is_object()) {
            why = "it is not an object";
            return std::nullopt;
        }
        TaskChain chain;
        auto claims = content::Strings(j.value("claimTexts", json()), why, "\"claimTexts\"");
        if (!claims) return std::nullopt;
        auto names = content::Strings(j.value("elsaStrings", json()), why, "\"elsaStrings\"");
        if (!names) return std::nullopt;
        chain.claimTexts = std::move(*claims);
        chain.elsaStrings = std::move(*names);
        const json sets = j.value("sets", json());
        if (!sets.is_array()) {
            why = "it has no \"sets\" list";
            return std::nullopt;
        }
        for (const auto& s : sets) {
            if (!s.is_object() || !s.value("name", json()).is_string()) {
                why = "a dialogue set has no \"name\"";
                return std::nullopt;
            }
            const std::string name = s["name"].get<std::string>();
            auto lines = content::Strings(s.value("lines", json()), why, "the lines of set " + name);
            if (!lines) return std::nullopt;
            chain.sets.push_back({name, std::move(*lines)});
        }
        return chain;
    });
}

// A green arrow bobbing over what the player should go to.
GameObject& BobbingArrow(const std::string& name, Transform* parent, glm::vec3 at) {
    auto& arrow = Point(name, parent, at);
    auto& tip = Box(name + "Tip", &arrow.transform(), {0.f, 0.f, 0.f}, glm::vec3(0.2f), {kArrowGreen, false});
    tip.transform().SetLocalEulerAngles({45.f, 0.f, 45.f});
    Box(name + "Shaft", &arrow.transform(), {0.f, 0.24f, 0.f}, {0.07f, 0.32f, 0.07f}, {kArrowGreen, false});
    auto& bob = arrow.AddComponent<engine::Tween>();
    auto& track = bob.AddMove("Bob", at, at + glm::vec3(0.f, 0.25f, 0.f), 0.6f);
    track.loop = engine::TweenLoop::PingPong;
    track.ease = engine::Ease::InOutQuad;
    bob.autoPlay = true;
    return arrow;
}

// A prop shown across launches once earned (its first child is the prop).
GameObject& Earned(const std::string& name, Transform* parent, glm::vec3 at, const std::string& key) {
    auto& holder = Point(name, parent, at);
    auto& state = holder.AddComponent<game::PersistentEnableState>();
    state.preferenceKey = key;
    state.keyValue = 0;
    state.child = true;
    return holder;
}

// A pickable item of the chain: named as the deliveries know it, with one
// box collider around its visible parts.
GameObject& Item(const std::string& name, Transform* parent, glm::vec3 at, glm::vec3 box, float mass) {
    auto& item = Point(name, parent, at);
    auto& collider = item.AddComponent<engine::BoxCollider>();
    collider.size = box;
    MakePickable(item, mass);
    return item;
}

void RatShape(Transform* t) {
    const glm::vec4 grey{0.5f, 0.48f, 0.5f, 1.f}, pink{0.95f, 0.6f, 0.65f, 1.f};
    Sphere("ratBody", t, {0.f, 0.f, 0.f}, 0.1f, {grey, false}).transform().localScale = {0.16f, 0.14f, 0.26f};
    Sphere("ratHead", t, {0.f, 0.02f, -0.14f}, 0.06f, {grey, false});
    for (float x : {-0.04f, 0.04f}) Sphere("ratEar", t, {x, 0.08f, -0.13f}, 0.025f, {pink, false});
    auto& tail = Cylinder("ratTail", t, {0.f, -0.02f, 0.2f}, 0.01f, 0.2f, {pink, false});
    tail.transform().SetLocalEulerAngles({80.f, 0.f, 0.f});
}

void HatShape(Transform* t, glm::vec4 color) {
    Cylinder("hatBrim", t, {0.f, 0.f, 0.f}, 0.2f, 0.02f, {color, false});
    Cylinder("hatCrown", t, {0.f, 0.08f, 0.f}, 0.12f, 0.14f, {color, false});
    Cylinder("hatBand", t, {0.f, 0.03f, 0.f}, 0.125f, 0.03f, {{0.15f, 0.15f, 0.2f, 1.f}, false});
}

void GlassesShape(Transform* t) {
    const glm::vec4 dark{0.05f, 0.05f, 0.08f, 1.f};
    for (float x : {-0.07f, 0.07f}) Box("glassesLens", t, {x, 0.f, 0.f}, {0.11f, 0.07f, 0.015f}, {dark, false});
    Box("glassesBridge", t, {0.f, 0.015f, 0.f}, {0.04f, 0.015f, 0.015f}, {dark, false});
}

void HeadphonesShape(Transform* t) {
    const glm::vec4 red{0.85f, 0.15f, 0.2f, 1.f}, black{0.1f, 0.1f, 0.12f, 1.f};
    Box("headphonesBand", t, {0.f, 0.12f, 0.f}, {0.26f, 0.03f, 0.05f}, {black, false});
    for (float x : {-0.13f, 0.13f}) {
        Box("headphonesArm", t, {x, 0.06f, 0.f}, {0.02f, 0.12f, 0.04f}, {black, false});
        Cylinder("headphonesCup", t, {x, 0.f, 0.f}, 0.055f, 0.04f, {red, false})
            .transform()
            .SetLocalEulerAngles({0.f, 0.f, 90.f});
    }
}

// The eight rewards on a shelf beside the guide, each shown once its task is claimed.
std::vector<Ref<GameObject>> BuildRewardShelf(Transform* root) {
    // Behind her, so the player sees her gifts past her shoulders.
    const glm::vec3 at = kGuide + glm::vec3(1.3f, 0.f, 0.3f);
    auto& shelf = Point("rewardShelf", root, at);
    shelf.transform().SetLocalEulerAngles({0.f, -90.f, 0.f});
    const glm::vec4 wood{0.62f, 0.42f, 0.24f, 1.f};
    Box("rewardShelfBoard", &shelf.transform(), {0.f, 0.9f, 0.f}, {1.55f, 0.05f, 0.3f}, {wood});
    for (float x : {-0.74f, 0.74f}) Box("rewardShelfLeg", &shelf.transform(), {x, 0.45f, 0.f}, {0.05f, 0.9f, 0.3f}, {wood});
    const glm::vec4 gold{1.f, 0.8f, 0.2f, 1.f};
    std::vector<Ref<GameObject>> rewards;
    for (int i = 0; i < kTasks; ++i) {
        auto& holder = Earned("objectsToBePicked" + std::to_string(i), &shelf.transform(),
                              {-0.665f + 0.19f * float(i), 0.93f, 0.f}, "Sandbox_Reward" + std::to_string(i));
        auto& prop = Point("reward" + std::to_string(i), &holder.transform(), {});
        auto* p = &prop.transform();
        switch (i) {
            case 0:  // the golden key
                Cylinder("keyRing", p, {0.f, 0.12f, 0.f}, 0.04f, 0.02f, {gold, false}).transform().SetLocalEulerAngles({90.f, 0.f, 0.f});
                Box("keyShaft", p, {0.f, 0.05f, 0.f}, {0.02f, 0.1f, 0.02f}, {gold, false});
                break;
            case 1:  // the bananas are carried: their reward is the BANANA tool
                break;
            case 2:  // boxing gloves
                for (float x : {-0.04f, 0.04f}) Sphere("rewardGlove", p, {x, 0.05f, 0.f}, 0.045f, {{0.9f, 0.15f, 0.15f, 1.f}, false});
                break;
            case 3:  // bat
                Cylinder("rewardBat", p, {0.f, 0.1f, 0.f}, 0.02f, 0.2f, {{0.78f, 0.5f, 0.26f, 1.f}, false});
                break;
            case 4:  // toy blaster
                Box("rewardBlaster", p, {0.f, 0.06f, 0.f}, {0.05f, 0.05f, 0.14f}, {{0.2f, 0.75f, 0.35f, 1.f}, false});
                Box("rewardBlasterGrip", p, {0.f, 0.02f, 0.04f}, {0.03f, 0.06f, 0.03f}, {{0.95f, 0.55f, 0.1f, 1.f}, false});
                break;
            case 5:  // the camera is carried: its reward is the photo button (BuildPhotoCamera)
                break;
            case 6:  // rubber knife
                Box("rewardKnifeBlade", p, {0.f, 0.1f, 0.f}, {0.03f, 0.12f, 0.01f}, {{0.75f, 0.8f, 0.85f, 1.f}, false});
                Box("rewardKnifeHandle", p, {0.f, 0.02f, 0.f}, {0.03f, 0.05f, 0.02f}, {{0.3f, 0.2f, 0.1f, 1.f}, false});
                break;
            default:  // crown
                Cylinder("rewardCrown", p, {0.f, 0.04f, 0.f}, 0.06f, 0.07f, {gold, false});
                break;
        }
        prop.SetActive(false);
        rewards.emplace_back(&holder);
    }
    return rewards;
}

struct Guide {
    GameObject* trigger = nullptr;
    game::ElsaTriggerHandler* handler = nullptr;
    game::TapToUIInteract* claim = nullptr;
    GameObject* arrow = nullptr;
};

Guide BuildGuide(Transform* root) {
    Guide g;
    ch::RigOptions options;
    options.controller = ch::PassengerSet();
    options.collider = true;
    ch::Rig rig = ch::BuildHumanoid("elsa", root, kGuide, 90.f, ch::GuideLook(), options);
    Transform* head = rig.root->transform().Find("body/torso/head");

    // The trigger stands on its own at her feet: items dropped there reach her.
    // Tall enough that an item carried up to her is already inside.
    g.trigger = &Point("TriggerElsa", root, kGuide + glm::vec3(-0.4f, 1.2f, 0.f));
    auto& box = g.trigger->AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {1.8f, 2.4f, 1.8f};
    // Where a visitor stands to hand her something, for tools and scenarios.
    Point("elsaViewPoint", root, kGuide + glm::vec3(-1.3f, 0.f, 0.f));
    g.handler = &g.trigger->AddComponent<game::ElsaTriggerHandler>();

    // What she wears once it is brought back to her.
    Transform* wearAt = head ? head : &rig.root->transform();
    auto& hat = Earned("hatProp", wearAt, {0.f, 0.3f, 0.f}, "Sandbox_ElsaHat");
    HatShape(&Point("hatPropShape", &hat.transform(), {}).transform(), {0.55f, 0.3f, 0.75f, 1.f});
    auto& glasses = Earned("glassesProp", wearAt, {0.f, 0.1f, -0.22f}, "Sandbox_ElsaGlasses");
    GlassesShape(&Point("glassesPropShape", &glasses.transform(), {}).transform());
    auto& headphones = Earned("headphonesProp", wearAt, {0.f, 0.08f, 0.f}, "Sandbox_ElsaHeadphones");
    HeadphonesShape(&Point("headphonesPropShape", &headphones.transform(), {}).transform());
    for (auto* holder : {&hat, &glasses, &headphones}) holder->transform().GetChild(0)->gameObject().SetActive(false);
    g.handler->hatProp = &hat;
    g.handler->glassesProp = &glasses;
    g.handler->headphonesProp = &headphones;

    g.arrow = &BobbingArrow("eleArrow", root, kGuide + glm::vec3(0.f, 2.3f, 0.f));

    // Her sign: tapping it opens the objectives panel while a claim waits.
    g.claim = &MakeKiosk(root, "claimBtn", "TASKS", kGuide + glm::vec3(-0.2f, 0.f, -1.3f), -90.f,
                         ui::palette::kButton);
    return g;
}

struct Steps {
    std::vector<Ref<GameObject>> items;  // rat, orange, hat, glasses, headphones
    std::vector<GameObject*> stepObjects;
    GameObject* monkeyArrow = nullptr;
};

// The five things to find, each under its own spot with an arrow over it;
// the spot is the step's object, so the item only shows while its step runs.
Steps BuildItems(Transform* root, GameObject& monkeyTrigger) {
    Steps s;
    auto step = [&](const std::string& name, glm::vec3 at) -> GameObject& {
        auto& spot = Point(name + "Step", root, {});
        // Where a visitor stands to pick it up, for tools and scenarios.
        Point(name + "ViewPoint", root, {at.x - 1.2f, kMat, at.z});
        BobbingArrow(name + "Arrow", &spot.transform(), at + glm::vec3(0.f, 0.9f, 0.f));
        s.stepObjects.push_back(&spot);
        return spot;
    };
    {
        const glm::vec3 at{20.4f, kMat + 0.1f, 6.4f};
        auto& spot = step("rat", at);
        auto& rat = Item("Rat", &spot.transform(), at, {0.2f, 0.2f, 0.4f}, 0.4f);
        RatShape(&rat.transform());
        s.items.emplace_back(&rat);
    }
    {
        const glm::vec3 at{12.1f, kMat + 0.09f, 16.1f};
        auto& spot = step("orange", at);
        auto& orange = Item("Orange", &spot.transform(), at, glm::vec3(0.17f), 0.3f);
        Sphere("orangeFruit", &orange.transform(), {}, 0.085f, {{1.f, 0.55f, 0.05f, 1.f}, false});
        // And one over the monkey, where it goes.
        s.monkeyArrow = &BobbingArrow("monkeyArrow", &spot.transform(),
                                      monkeyTrigger.transform().position() + glm::vec3(0.f, 1.6f, 0.f));
        s.items.emplace_back(&orange);
    }
    {
        const glm::vec3 at{20.8f, kMat + 0.02f, 16.4f};
        auto& spot = step("hat", at);
        auto& hat = Item("Hat", &spot.transform(), at, {0.4f, 0.18f, 0.4f}, 0.3f);
        HatShape(&Point("hatShape", &hat.transform(), {0.f, -0.06f, 0.f}).transform(), {0.55f, 0.3f, 0.75f, 1.f});
        s.items.emplace_back(&hat);
    }
    {
        const glm::vec3 at{10.f, kMat + 0.88f, 7.7f};  // on the picnic table, clear of the crate
        auto& spot = step("glasses", at);
        auto& glasses = Item("Glasses", &spot.transform(), at, {0.26f, 0.08f, 0.06f}, 0.1f);
        GlassesShape(&glasses.transform());
        s.items.emplace_back(&glasses);
    }
    {
        const glm::vec3 at{17.2f, kMat + 0.06f, 6.2f};  // by the cage
        auto& spot = step("headphones", at);
        auto& headphones = Item("Headphones", &spot.transform(), at, {0.32f, 0.16f, 0.12f}, 0.2f);
        HeadphonesShape(&headphones.transform());
        s.items.emplace_back(&headphones);
    }
    return s;
}

// The claimable look of one key; tapping it asks for the claim.
GameObject& KeyButton(Transform& slot, int task, const Ref<game::ObjectiveDisplay>& display) {
    auto& key = ui::MakeButton(slot, "keyBtns" + std::to_string(task), "CLAIM", {0.5f, 0.5f}, {0, 0}, {112, 112},
                               ui::palette::kButton, 26);
    if (task > 0) {
        // Every claim after the first is behind a rewarded ad.
        auto& badge = ui::Panel(key.transform(), "keyAdBadge" + std::to_string(task), {0.5f, 1.f}, {0, -4},
                                {50, 28}, {0.9f, 0.2f, 0.25f, 1.f});
        ui::Label(badge.transform(), "keyAdBadgeLabel", "AD", 20, {0.5f, 0.5f}, {0, 0}, {50, 28},
                  engine::TextAnchor::MiddleCenter, ui::palette::kText, true);
    }
    key.onClick.AddListener([display, task] {
        if (display) display->ClaimTask(task);
    });
    return key.gameObject();
}

// Paper bits over a key, thrown when its task is claimed (hidden again by
// the display's confetti routine).
GameObject& Confetti(Transform& row, int task, glm::vec2 at) {
    auto& confetti = ui::Element(row, "confetti" + std::to_string(task), {0.f, 0.5f}, at, {10, 10});
    const glm::vec4 colours[] = {{1.f, 0.3f, 0.35f, 1.f}, {1.f, 0.85f, 0.2f, 1.f}, {0.3f, 0.85f, 0.45f, 1.f},
                                 {0.35f, 0.6f, 1.f, 1.f}, {0.9f, 0.45f, 0.95f, 1.f}};
    for (int b = 0; b < 28; ++b) {
        auto& bit = ui::Panel(confetti.transform(), "confettiBit", {0.5f, 0.5f}, {0, 0}, {14, 22},
                              colours[size_t(b) % std::size(colours)], false);
        bit.raycastTarget = false;
    }
    confetti.AddComponent<ConfettiBurst>();
    confetti.SetActive(false);
    return confetti;
}

// The objectives row along the top of the pause/objectives panel, and the
// objective line with next-task and continue below its box.
void BuildObjectivesRow(GameObject& panel, game::ObjectiveDisplay& display) {
    Ref<game::ObjectiveDisplay> displayRef(display);
    // Tasks claimed before this load have had their confetti: opening the
    // panel shows their claimed looks again, quietly.
    auto celebrated = std::make_shared<std::vector<bool>>();
    for (int i = 0; i < kTasks; ++i) celebrated->push_back(game::PreferenceManager::GetClaimState(i));
    auto& row = ui::Element(panel.transform(), "objectiveRow", {0.5f, 1.f}, {0, -72}, {1000, 120});
    for (int i = 0; i < kTasks; ++i) {
        auto& slot = ui::Element(row.transform(), "objectiveSlot" + std::to_string(i), {0.f, 0.5f},
                                 {62.5f + 125.f * float(i), 0}, {120, 120});
        const std::string n = std::to_string(i + 1);
        auto& locked = ui::Panel(slot.transform(), "lockedKeyBtns" + std::to_string(i), {0.5f, 0.5f}, {0, 0},
                                 {112, 112}, {0.3f, 0.32f, 0.38f, 1.f});
        ui::Label(locked.transform(), "lockedLabel", n, 44, {0.5f, 0.5f}, {0, 0}, {100, 100},
                  engine::TextAnchor::MiddleCenter, {0.65f, 0.67f, 0.72f, 1.f}, true);
        auto& key = KeyButton(slot.transform(), i, displayRef);
        auto& claimed = ui::Panel(slot.transform(), "claimedKeyBtns" + std::to_string(i), {0.5f, 0.5f}, {0, 0},
                                  {112, 112}, ui::palette::kButtonGreen);
        ui::Label(claimed.transform(), "claimedLabel", "DONE", 28, {0.5f, 0.5f}, {0, 0}, {100, 100},
                  engine::TextAnchor::MiddleCenter, ui::palette::kText, true);
        display.lockedKeyBtns.emplace_back(&locked.gameObject());
        display.keyBtns.emplace_back(&key);
        display.claimedKeyBtns.emplace_back(&claimed.gameObject());
    }
    // After the slots, so the paper flies over the keys beside the claimed one.
    for (int i = 0; i < kTasks; ++i) {
        auto& confetti = Confetti(row.transform(), i, {62.5f + 125.f * float(i), 0});
        auto& claimedEvents = display.claimedKeyBtns[size_t(i)]->AddComponent<game::EventGame>();
        Ref<GameObject> confettiRef(confetti);
        claimedEvents.OnEnableEvent.AddListener([celebrated, confettiRef, i] {
            if ((*celebrated)[size_t(i)] || !confettiRef) return;
            (*celebrated)[size_t(i)] = true;
            confettiRef->SetActive(true);
        });
        display.confettiParticle.emplace_back(&confetti);
    }

    auto& strip = ui::Panel(panel.transform(), "objectiveStrip", {0.5f, 0.f}, {0, 215}, {1100, 112},
                            ui::palette::kPanelLight);
    display.objectiveText = &ui::Label(strip.transform(), "objectiveText", "Claim the glowing key above.", 38,
                                       {0.f, 0.5f}, {400, 0}, {760, 100}, engine::TextAnchor::MiddleLeft);

    // The holder remembers across launches that a claim waits for its next
    // task; the button inside pops in and out.
    auto& next = ui::Element(strip.transform(), "nextTaskBtn", {1.f, 0.5f}, {-160, 0}, {290, 96});
    auto& nextState = next.AddComponent<game::PersistentEnableState>();
    nextState.preferenceKey = "Sandbox_NextTaskBtn";
    nextState.keyValue = 0;
    auto& nextButton = ui::MakeButton(next.transform(), "nextTaskButton", "NEXT TASK", {0.5f, 0.5f}, {0, 0},
                                      {290, 96}, ui::palette::kButtonGreen, 36);
    nextButton.gameObject().AddComponent<engine::Tween>().AddScale(display.nextTaskTweenId, glm::vec3(0.2f),
                                                                   glm::vec3(1.f), 0.25f).ease = engine::Ease::OutQuad;
    nextButton.onClick.AddListener([displayRef] {
        if (displayRef) displayRef->StartNextTask();
    });
    next.SetActive(false);
    display.nextTaskBtn = &next;

    auto& resume = ui::MakeButton(strip.transform(), "objectiveResumeBtn", "CONTINUE", {1.f, 0.5f}, {-160, 0},
                                  {290, 96}, ui::palette::kButtonBlue, 36);
    resume.onClick.AddListener([displayRef] {
        if (displayRef) displayRef->ResumeBtnClk();
    });
    resume.gameObject().SetActive(false);
    display.resumeBtn = &resume.gameObject();
}

// The photo camera: its button in the tool panel once the camera is
// claimed (the holder is the camera task's reward), a preview for 5 s after
// each picture, a photo board beside the guide that keeps the last one, and
// the flash.
void BuildPhotoCamera(Transform* root, const PlayerParts& player, GameObject& tool) {
    auto& go = GameObject::Create("cameraCaptureDisplay", root);
    auto& camera = go.AddComponent<game::CameraCaptureDisplay>();
    camera.targetCamera = player.camera;
    auto& shutter = go.AddComponent<engine::AudioSource>();
    shutter.playOnAwake = false;
    shutter.clip = engine::SoundBank::Get("shutter");
    camera.shutterSound = &shutter;

    auto& button = ui::MakeButton(tool.transform(), "photoBtn", "PHOTO", {0.5f, 0.5f}, {0, 0}, {150, 120},
                                  ui::palette::kButtonBlue, 30);
    Ref<game::CameraCaptureDisplay> cameraRef(camera);
    button.onClick.AddListener([cameraRef] {
        if (cameraRef) cameraRef->CaptureToUI();
    });
    ShowIfEarned(tool);

    // The preview hangs under the task line, clear of the tool panel it was taken from.
    auto& hud = ui::MakeCanvas("PhotoHud", engine::CanvasOrder::PhotoPreview);
    auto& panel = ui::Panel(hud.transform(), "cameraPanel", {0.5f, 1.f}, {0, -300}, {400, 250},
                            {0.95f, 0.95f, 0.92f, 1.f});
    auto& preview = ui::Element(panel.transform(), "displayImage", {0.5f, 0.5f}, {0, 10}, {370, 208});
    camera.displayImage = &preview.AddComponent<engine::RawImage>();
    panel.gameObject().SetActive(false);
    camera.cameraPanel = &panel.gameObject();

    auto& flashCanvas = ui::MakeCanvas("FlashCanvas", engine::CanvasOrder::Flash);
    auto& flash = ui::FullScreenPanel(flashCanvas.transform(), "flashImage", {1.f, 1.f, 1.f, 0.f});
    flash.gameObject().SetActive(false);
    camera.flashImage = &flash;

    // The board stands beside the guide's shelf; it shows once there is a picture.
    auto& boardCanvas = Point("displayImage1Canvas", root, kGuide + glm::vec3(0.9f, 1.7f, -1.2f));
    boardCanvas.layer = engine::LayerMask::NameToLayer("UI");
    boardCanvas.transform().SetLocalEulerAngles({0.f, -90.f, 0.f});
    boardCanvas.transform().localScale = glm::vec3(0.004f);
    auto& worldCanvas = boardCanvas.AddComponent<engine::Canvas>();
    worldCanvas.renderMode = engine::RenderMode::WorldSpace;
    worldCanvas.rectTransform().sizeDelta = {200.f, 130.f};
    auto& frame = ui::Panel(boardCanvas.transform(), "photoBoardFrame", {0.5f, 0.5f}, {0, 0}, {200, 130},
                            {0.95f, 0.95f, 0.92f, 1.f});
    auto& photo = ui::Element(frame.transform(), "displayImage1", {0.5f, 0.5f}, {0, 0}, {184, 104});
    camera.displayImage1 = &photo.AddComponent<engine::RawImage>();
    std::error_code ec;
    boardCanvas.SetActive(std::filesystem::exists(engine::DataDir::File(game::CameraCaptureDisplay::FileName), ec));
    camera.displayImage1Canvas = &boardCanvas;
}

}  // namespace

void BuildSandboxTasks(Transform* root, const PlayerParts& player, const ShellParts& shell,
                       const SandboxTaskParts& parts) {
    GameObject& monkeyTrigger = *parts.monkeyTrigger;
    const TaskChain chain = LoadTaskChain();
    game::MG_UIManager* ui = shell.uiManager;

    Guide guide = BuildGuide(root);
    Point("monkeyViewPoint", root, {monkeyTrigger.transform().position().x - 1.3f, kMat,
                                    monkeyTrigger.transform().position().z});
    auto& monkeyHandler = monkeyTrigger.AddComponent<game::ElsaTriggerHandler>();
    // The orange the monkey holds once it has been brought one.
    auto& held = Earned("monkeyOrange", &monkeyTrigger.transform(), {0.25f, 0.1f, -0.35f}, "Sandbox_MonkeyOrange");
    Sphere("monkeyOrangeFruit", &held.transform(), {}, 0.085f, {{1.f, 0.55f, 0.05f, 1.f}, false}).SetActive(false);
    monkeyHandler.orange = &held;

    Steps steps = BuildItems(root, monkeyTrigger);
    monkeyHandler.monkeyArrow = steps.monkeyArrow;
    auto& items = GameObject::Create("objectArrayStateManager", root).AddComponent<game::ObjectArrayStateManager>();
    items.objects = steps.items;

    // Steps: 0 claim the key, 1 the cage, 2 the rat, 3 claim, 4 the orange,
    // 5 claim, 6 the hat, 7 claim, 8 the glasses, 9 claim, 10 the
    // headphones, 11 claim, 12 the bananas, 13 the last claim.
    auto& controller = GameObject::Create("taskController", root).AddComponent<game::TaskController>();
    controller.tasks.resize(14);
    for (size_t i = 0; i < steps.stepObjects.size(); ++i) controller.tasks[2 + 2 * i].taskObject = steps.stepObjects[i];
    controller.tasks[12].taskObject = parts.bananaStep;

    auto& guideTalk = GameObject::Create("elsaDialogueManager", root).AddComponent<game::ElsaDialogueManager>();
    if (ui) guideTalk.dialogueText = ui->elsaSideText;
    for (const auto& set : chain.sets) {
        auto& s = guideTalk.dialogueSets.emplace_back();
        s.dialogueName = set.name;
        s.dialogues = set.lines;
    }

    auto& displayGo = GameObject::Create("objectiveDisplay", root);
    auto& display = displayGo.AddComponent<game::ObjectiveDisplay>();
    display.displayTextString = chain.claimTexts;
    display.elsaStrings = chain.elsaStrings;
    display.objectsToBePicked = BuildRewardShelf(root);
    display.objectsToBePicked[1] = parts.bananaTool;
    BuildPhotoCamera(root, player, *parts.cameraTool);
    display.objectsToBePicked[5] = parts.cameraTool;
    display.elsaManager = &guideTalk;
    if (shell.pauseUi) BuildObjectivesRow(*shell.pauseUi, display);

    if (shell.handler) shell.handler->eleArrow = guide.arrow;
    if (ui) {
        ui->claimBtn = guide.claim;
        Ref<game::MG_UIManager> uiRef(*ui);
        // The same panel as the pause menu, but from her sign it is her task list.
        Ref<engine::Text> title;
        if (shell.pauseUi)
            if (auto* t = shell.pauseUi->transform().Find("pausePanelBox/pausePanelTitle"))
                title = t->gameObject().GetComponent<engine::Text>();
        guide.claim->tapEvent.AddListener([uiRef, title] {
            if (title) title->text = "TASKS";
            if (uiRef) uiRef->OpenObjectivePanelClaimBtn();
        });
    }
    // The sign answers while a claim waits (the first key, or an unlocked,
    // unclaimed task) or a claimed task waits for its next-task press.
    bool waiting = !game::PreferenceManager::GetClaimState(0) || engine::Prefs::GetInt("Sandbox_NextTaskBtn", 0) == 1;
    for (int i = 1; i < kTasks; ++i)
        waiting = waiting || (game::PreferenceManager::GetUnlockState(i) && !game::PreferenceManager::GetClaimState(i));
    guide.claim->SetEnabled(waiting);
}

}  // namespace scenes
