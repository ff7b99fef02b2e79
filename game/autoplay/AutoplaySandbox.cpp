// The sandbox as a player plays it: the task chain (claims through the
// objectives row, the cage, the deliveries, the banana throws), then a few
// pranks and a photo.
#include <fmt/format.h>

#include <limits>
#include <set>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/autoplay/AutoplayPlanner.h"
#include "game/autoplay/AutoplayWorld.h"
#include "game/interaction/PickDropController.h"
#include "game/interaction/PickableObject.h"
#include "game/pranks/BananaHitCount.h"
#include "game/pranks/CollisionHandler.h"
#include "game/pranks/ElsaTriggerHandler.h"
#include "game/pranks/ObjectiveDisplay.h"
#include "game/pranks/TaskController.h"
#include "game/state/MG_UIManager.h"
#include "engine/prefs/Prefs.h"
#include "game/state/PreferenceManager.h"

namespace game {

using namespace autoplay_world;

namespace {

constexpr int kBananaTask = 7;  // unlocked by the third banana hit
constexpr int kCageTask = 1;    // unlocked by opening the cage

engine::Button* ButtonIn(const engine::Ref<engine::GameObject>& go) {
    if (!go || !go->activeInHierarchy()) return nullptr;
    auto* b = go->GetComponent<engine::Button>();
    return b ? b : go->GetComponentInChildren<engine::Button>();
}

// Where each item of the chain goes: the orange to the monkey, the rat and
// the guide's things to her. Null for anything else (a step's object may
// hold things that are used, not delivered: the banana).
engine::GameObject* DeliveryFor(const std::string& item) {
    static const std::set<std::string> kToTheGuide{"Rat", "Hat", "Glasses", "Headphones"};
    if (item != "Orange" && !kToTheGuide.count(item)) return nullptr;
    const char* handler = item == "Orange" ? "Monkey Trigger" : "TriggerElsa";
    for (ElsaTriggerHandler* h : engine::FindObjectsOfType<ElsaTriggerHandler>())
        if (h->gameObject().name == handler) return &h->gameObject();
    return nullptr;
}

// The nearest character that reacts to pranks (`reacting`: one with a
// hit handler, that is, one of the walkers).
engine::GameObject* NearestCharacter(const glm::vec3& from, bool reacting) {
    engine::GameObject* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag("HitCharacter")) {
        if (!go->activeInHierarchy()) continue;
        if (reacting && !go->GetComponent<CollisionHandler>()) continue;
        const float d = Flat(go->transform().position(), from);
        if (d < bestD) bestD = d, best = go;
    }
    return best;
}

glm::vec3 Feet() {
    engine::GameObject* body = engine::GameObject::FindWithTag("Player");
    return body ? body->transform().position() : glm::vec3(0.f);
}

}  // namespace

BotIntent AutoplayPlanner::PlanSandbox() {
    auto* display = ObjectiveDisplay::Instance.get();
    auto* tasks = TaskController::Instance.get();
    if (!display || !tasks) {
        // They take their places when the scene starts.
        BotIntent i;
        i.step = "sandbox: wait for the task chain";
        i.wait = true;
        return i;
    }
    if (auto* go = ButtonNamed("letsGoButton")) return Press("close the welcome panel", go);
    if (auto* skip = ButtonNamed("skipButton")) return Press("skip the cutscene", skip);

    // After a claim: the next-task button, then the one that closes the row.
    if (engine::Button* next = ButtonIn(display->nextTaskBtn))
        return Press(fmt::format("sandbox: claim {}: next task", display->currentObj()), next);
    if (engine::Button* resume = ButtonIn(display->resumeBtn))
        return Press(fmt::format("sandbox: claim {}: continue", display->currentObj()), resume);

    const int tasksKnown = int(display->keyBtns.size());
    for (int t = 0; t < tasksKnown; ++t)
        if (PreferenceManager::GetUnlockState(t) && !PreferenceManager::GetClaimState(t)) return PlanClaim(t);

    // The pause panel, opened for a claim, is left with its resume button.
    if (auto* resume = ButtonNamed("resumeButton"); resume && Shown("panels0"))
        return Press("sandbox: back to the game", resume);
    const int step = tasks->currentTaskIndex();
    if (BotIntent i = PlanTaskStep(step); !i.step.empty()) return i;
    return PlanPranks();
}

BotIntent AutoplayPlanner::PlanClaim(int task) {
    auto* display = ObjectiveDisplay::Instance.get();
    const std::string step = fmt::format("sandbox: claim task {}", task);
    if (engine::Button* key = ButtonIn(display->keyBtns[size_t(task)])) return Press(step, key);
    // The row opens from the TASKS sign by the guide.
    auto* ui = MG_UIManager::instance.get();
    if (ui && ui->claimBtn && ui->claimBtn->enabled() && ui->claimBtn->gameObject().activeInHierarchy())
        return TapInWorld(step + ": open the tasks at the sign", ui->claimBtn->gameObject());
    if (engine::Button* pause = ButtonNamed("pauseBtn")) return Press(step + ": open the tasks", pause);
    BotIntent i;
    i.step = step;
    i.fail = fmt::format("task {} is claimable but neither the sign nor the pause button opens the row", task);
    return i;
}

// The step the task controller is on. Empty when the chain is over.
BotIntent AutoplayPlanner::PlanTaskStep(int step) {
    auto* tasks = TaskController::Instance.get();
    auto* display = ObjectiveDisplay::Instance.get();
    const int tasksKnown = int(display->keyBtns.size());
    bool allClaimed = true;
    for (int t = 0; t < tasksKnown; ++t) allClaimed = allClaimed && PreferenceManager::GetClaimState(t);
    if (allClaimed || step < 0 || step >= int(tasks->tasks.size())) return {};

    // A thing to find and bring: the step's object holds it (until picked up).
    const auto& object = tasks->tasks[size_t(step)].taskObject;
    if (object && object->activeInHierarchy())
        if (auto* item = object->GetComponentInChildren<PickableObject>()) taskItem_ = item;
    auto* hands = PickDropController::Instance.get();
    PickableObject* item = taskItem_.get();
    engine::GameObject* to = item ? DeliveryFor(item->gameObject().name) : nullptr;
    if (to && item->gameObject().activeInHierarchy() &&
        ((hands && hands->GetHeldObject() == item) || (object && object->activeInHierarchy()))) {
        const std::string name = item->gameObject().name;
        if (hands && hands->GetHeldObject() == item)
            return Throw(fmt::format("sandbox: give the {} to {}", name, to->name), CentreOf(*to), 1.3f);
        return PickUp("sandbox: pick up the " + name, *item);
    }
    if (!PreferenceManager::GetUnlockState(kCageTask) && !PreferenceManager::GetClaimState(kCageTask)) {
        if (engine::GameObject* cage = Named("cageButton")) return TapInWorld("sandbox: open the cage", *cage);
    }
    if (!PreferenceManager::GetUnlockState(kBananaTask) && !PreferenceManager::GetClaimState(kBananaTask) &&
        BananaHitCount::instance && BananaHitCount::instance->gameObject().activeInHierarchy()) {
        auto& banana = BananaHitCount::instance->gameObject();
        const int hits = engine::Prefs::GetInt("HitBananaCount", 0);
        const std::string what = fmt::format("sandbox: banana throw {}", hits + 1);
        engine::GameObject* target = BananaHitCount::instance->outlineCh
                                         ? BananaHitCount::instance->outlineCh.get()
                                         : NearestCharacter(Feet(), false);
        if (!target) {
            BotIntent i;
            i.step = what;
            i.fail = "there is nobody to throw the banana at";
            return i;
        }
        if (hands && hands->GetHeldObject() == banana.GetComponent<PickableObject>())
            return Throw(what, CentreOf(*target) + glm::vec3(0.f, 0.3f, 0.f), 2.f);
        if (auto* item = banana.GetComponent<PickableObject>()) return PickUp(what + ": pick up the banana", *item);
    }
    // A step the bot has no way to play: say which.
    BotIntent i;
    i.step = fmt::format("sandbox: task step {}", step);
    i.fail = fmt::format("no way to play task step {} (its object: {})", step, object ? object->name : "none");
    return i;
}

BotIntent AutoplayPlanner::PlanPranks() {
    struct Prank {
        const char* name;
        const char* button;
        const char* proof;  // the line the game writes when it worked
        bool atCharacter;
        float reach;
        float aim;  // degrees: a swing is wide, a bullet is not
    };
    static constexpr Prank kPranks[] = {
        {"bat hit", "baseBallBtn", "⚾ Bat hit a character!", true, 0.9f, 12.f},
        {"shot", "fireButton", "🎵 Audio and particle effect played for hit!", true, 5.f, 2.f},
        {"pee", "peeButton", "", false, 0.f, 0.f},
        {"pop", "popThrowButton", "Throw index:", false, 0.f, 0.f},
        {"photo", "photoBtn", "📷", false, 0.f, 0.f},
    };
    for (const Prank& p : kPranks) {
        if (pranksDone_.count(p.name)) continue;
        const std::string step = fmt::format("sandbox: a {}", p.name);
        if (!prankTried_.empty() && prankTried_ == p.name) {
            // Pressed: wait a moment for the game to show it worked.
            if ((*p.proof && SawLog(p.proof)) || (!*p.proof && Shown("peeEffectObject")) ||
                (std::string(p.name) == "photo" && SawLog("📸"))) {
                pranksDone_.insert(p.name);
                prankTried_.clear();
                continue;
            }
            if (engine::Runtime::Current().clock.unscaledTime - prankTriedAt_ < 2.0) {
                BotIntent i;
                i.step = step;
                i.wait = true;
                return i;
            }
            prankTried_.clear();  // did not take: try again
        }
        engine::Button* button = ButtonNamed(p.button);
        if (!button && std::string(p.button) != "photoBtn") {
            if (auto* tools = ButtonNamed("toolBtn"); tools && !Shown("prankTools")) return Press(step + ": tools", tools);
        }
        if (!button) {
            BotIntent i;
            i.step = step;
            i.fail = fmt::format("the {} button '{}' is not there to press", p.name, p.button);
            return i;
        }
        BotIntent i;
        i.step = step;
        if (p.atCharacter) {
            engine::GameObject* who = NearestCharacter(Feet(), true);
            if (!who) {
                // The walkers come and go: wait for the next one.
                i.step = step + ": wait for someone to walk by";
                i.wait = true;
                return i;
            }
            const glm::vec3 head = CentreOf(*who) + glm::vec3(0.f, p.aim > 5.f ? 0.5f : 0.2f, 0.f);
            i.walkTo = head;
            i.reach = p.reach;
            i.keepAway = 0.7f;  // a body's width: nobody stands closer to another
            i.lookAt = head;
            // Walkers move on: swing or shoot only while this one is still in reach.
            engine::Ref<engine::GameObject> whoRef(who);
            const float reach = p.reach + 0.2f;
            i.onTarget = [whoRef, reach] { return whoRef && Flat(whoRef->transform().position(), Feet()) <= reach; };
            i.aimTolerance = p.aim;
            i.press = button;
        } else {
            i.tap = button;
        }
        prankArmed_ = p.name;
        return i;
    }
    // The tool panel, opened for the pranks, toggles shut with its own button.
    if (Shown("prankTools"))
        if (auto* tools = ButtonNamed("toolBtn")) return Press("sandbox: put the tools away", tools);
    return {};
}

}  // namespace game
