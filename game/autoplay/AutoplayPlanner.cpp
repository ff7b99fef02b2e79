#include "game/autoplay/AutoplayPlanner.h"

#include <fmt/format.h>

#include <array>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/ui/Button.h"
#include "game/autoplay/AutoplayWorld.h"
#include "game/interaction/PickDropController.h"
#include "game/interaction/PickableObject.h"
#include "game/state/SceneNames.h"

namespace game {

using namespace autoplay_world;

AutoplayPlanner::AutoplayPlanner()
    : logConnection_(engine::Log::Subscribe([this](engine::LogLevel, const std::string& line) {
          // A short memory is enough: proofs come within moments of a press.
          if (log_.size() > 200) log_.erase(log_.begin(), log_.begin() + 100);
          log_.push_back(line);
      })) {}

bool AutoplayPlanner::SawLog(const std::string& text) const {
    for (const auto& line : log_)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

void AutoplayPlanner::Pressed(const BotIntent& intent) {
    if (prankArmed_.empty() || intent.step.find(prankArmed_) == std::string::npos) return;
    MarkLog();
    prankTried_ = prankArmed_;
    prankTriedAt_ = engine::Runtime::Current().clock.unscaledTime;
}

BotIntent AutoplayPlanner::Plan() {
    if (BotIntent i = PlanOverlays(); !i.step.empty()) return i;
    const std::string& scene = engine::Runtime::Current().activeScene().name();
    if (scene != scene_names::kGameScene) return PlanMenus();
    if (phase_ == Phase::Sandbox) {
        BotIntent i = PlanSandbox();
        if (!i.step.empty()) return i;
        phase_ = Phase::Missions;
    }
    if (phase_ == Phase::Missions) return PlanMissions();
    BotIntent done;
    done.step = "done";
    done.wait = true;
    return done;
}

// What covers the game: a full-screen ad, a loading screen, a cutscene, a
// pause panel the bot did not ask for.
BotIntent AutoplayPlanner::PlanOverlays() {
    if (const auto* ad = engine::sdk::AdSimulation::Get().fullScreen()) {
        // A rewarded ad is watched to its reward, then closed with its X.
        BotIntent i;
        i.step = fmt::format("close the {} ad \"{}\"", ad->format, ad->placement);
        i.interruption = true;
        if (ad->rewardAt >= 0 && !ad->rewardEarned) {
            i.wait = true;
            return i;
        }
        if (auto* close = ButtonNamed("adOverlayCloseBtn")) {
            i.tap = close;
            return i;
        }
        i.wait = true;  // the overlay draws on the next frame
        return i;
    }
    // Popups a player answers in passing: the system's message box (it sits
    // over everything), the rating request (later), its thanks.
    for (const char* answer : {"alertButton", "rateLaterBtn", "thankYouOkBtn"})
        if (auto* b = ButtonNamed(answer)) {
            BotIntent i = Press(fmt::format("answer the popup ({})", answer), b);
            i.interruption = true;
            return i;
        }
    if (Shown("loadingPanel")) {
        BotIntent i;
        i.step = "wait for the loading screen";
        i.interruption = true;
        i.wait = true;
        return i;
    }
    return {};
}

// The menus from the first launch on: every picker's save button (the
// picks a new player gets by default), then play.
BotIntent AutoplayPlanner::PlanMenus() {
    static constexpr std::array<std::pair<const char*, const char*>, 11> kPanels{{
        {"avatarSelectionPanel", "saveAvatarBtn"},
        {"flagSelectionPanel", "saveFlagBtn"},
        {"playerInfoSelectionPanel", "savePlayerInfoBtn"},
        {"mainMenuSelectionPanel", "playBtn"},
        {"characterSelectionPanel", "saveCharacterBtn"},
        {"chapterSelectionPanel", "saveChapterBtn"},
        {"modeSelectionPanel", "saveModeBtn"},
        {"airlineSelectionPanel", "saveAirlineBtn"},
        {"planeSelectionPanel", "savePlaneBtn"},
        {"weatherSelectionPanel", "saveWeatherBtn"},
        {"gadgetSelectionPanel", "saveGadgetBtn"},
    }};
    for (const auto& [panel, button] : kPanels) {
        if (!Shown(panel)) continue;
        BotIntent i = Press(fmt::format("menu: {}", panel), ButtonNamed(button));
        if (!i.tap) i.fail = fmt::format("the menu panel '{}' has no '{}' to go on with", panel, button);
        return i;
    }
    BotIntent i;
    i.step = fmt::format("wait in the {} scene", engine::Runtime::Current().activeScene().name());
    i.wait = true;
    return i;
}

// ------------------------------------------------------------- building blocks

BotIntent AutoplayPlanner::Press(std::string step, engine::Button* button) {
    BotIntent i;
    i.step = std::move(step);
    if (button && button->gameObject().activeInHierarchy()) i.tap = button;
    else i.wait = true;
    return i;
}

namespace {

// The player's hands; without them the intent fails, naming what is missing.
PickDropController* HandsOr(BotIntent& i) {
    auto* hands = PickDropController::Instance.get();
    if (!hands) i.fail = "the player has no hands (no PickDropController)";
    return hands;
}

}  // namespace

// Up to the thing, the crosshair on it, then the hands' button for it:
// PICK for things to take, CLOSE for doors.
BotIntent AutoplayPlanner::Handle(std::string step, PickableObject& target, bool close) {
    BotIntent i;
    i.step = std::move(step);
    auto* hands = HandsOr(i);
    if (!hands) return i;
    if (!close && hands->isHolding && hands->GetHeldObject() != &target) {
        // Hands full of something else: put it down first.
        i.tap = hands->dropBtn;
        return i;
    }
    const glm::vec3 at = CentreOf(target.gameObject());
    i.walkTo = at;
    i.reach = close ? 1.2f : std::min(1.4f, hands->rayDistance * 0.55f);
    i.keepAway = close ? 0.3f : 0.45f;
    i.lookAt = at;
    engine::Ref<PickableObject> want(&target);
    engine::Ref<engine::Button> button = close ? hands->altButton : hands->pickBtn;
    engine::Ref<PickDropController> h(hands);
    i.onTarget = [want, h, button] {
        return want && h && h->targetedObject.get() == want.get() && button && button->gameObject().activeInHierarchy();
    };
    i.press = button;
    return i;
}

BotIntent AutoplayPlanner::PickUp(std::string step, PickableObject& item) {
    return Handle(std::move(step), item, /*close=*/false);
}

BotIntent AutoplayPlanner::Close(std::string step, PickableObject& door) {
    return Handle(std::move(step), door, /*close=*/true);
}

BotIntent AutoplayPlanner::StepInto(std::string step, const engine::Collider& volume) {
    BotIntent i;
    i.step = std::move(step);
    const engine::Bounds b = volume.bounds();
    i.walkTo = b.center;
    // Deep enough inside that the body's capsule overlaps the volume.
    i.reach = std::max(0.15f, std::min(b.extents.x, b.extents.z) * 0.6f);
    i.below = b.extents.y + 1.8f;
    i.above = b.extents.y;
    i.wait = true;
    return i;
}

BotIntent AutoplayPlanner::Carry(std::string step, PickableObject& item, const engine::Collider& volume) {
    auto* hands = PickDropController::Instance.get();
    if (hands && hands->GetHeldObject() != &item) return PickUp("pick up " + item.gameObject().name, item);
    return StepInto(std::move(step), volume);
}

BotIntent AutoplayPlanner::Throw(std::string step, const glm::vec3& at, float reach) {
    BotIntent i;
    i.step = std::move(step);
    auto* hands = HandsOr(i);
    if (!hands) return i;
    i.walkTo = at;
    i.reach = reach;
    i.keepAway = std::min(0.8f, reach * 0.6f);
    i.lookAt = at;
    i.onTarget = [] { return true; };
    i.press = hands->dropBtn;
    return i;
}

BotIntent AutoplayPlanner::TapInWorld(std::string step, engine::GameObject& thing) {
    BotIntent i;
    i.step = std::move(step);
    const glm::vec3 at = CentreOf(thing);
    i.walkTo = at;
    i.reach = 1.8f;
    i.keepAway = 0.8f;
    i.lookAt = at;
    engine::Ref<engine::GameObject> want(&thing);
    i.onTarget = [want] { return want && UnderCrosshair(*want); };
    i.tapWorld = true;
    return i;
}

}  // namespace game
