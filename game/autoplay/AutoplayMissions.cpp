// The mission chain as a player plays it, stage by stage, read from the
// saved stage and the active mission's own objective.
#include <fmt/format.h>

#include <limits>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "game/autoplay/AutoplayPlanner.h"
#include "game/autoplay/AutoplayWorld.h"
#include "game/interaction/PickDropController.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/GameplayManager.h"
#include "game/missions/Mission2CartReturnPoint.h"
#include "game/missions/Mission2DeliveryPoint.h"
#include "game/missions/Mission2Manager.h"
#include "game/missions/Mission3DeliveryPoint.h"
#include "game/missions/Mission3Manager.h"
#include "game/missions/Mission4Cart.h"
#include "game/missions/Mission4Manager.h"
#include "game/missions/Mission5DeliveryTrigger.h"
#include "game/missions/Mission5Manager.h"
#include "game/missions/Mission5PassengerTrigger.h"
#include "game/missions/MissionDropPoint.h"
#include "game/missions/MissionStartTrigger.h"
#include "game/missions/SecurityMissionManager.h"
#include "game/missions/SecurityNPC.h"
#include "game/missions/SecurityScanner.h"
#include "game/state/MissionStage.h"

namespace game {

using namespace autoplay_world;

namespace {

// Prefers the first trigger collider, since that is the zone to walk into, and falls back to the
// first solid one. Null means the object has no collider at all, and callers must check for it
// before StepInto, which takes a reference.
const engine::Collider* VolumeOf(const engine::GameObject& go) {
    const engine::Collider* solid = nullptr;
    for (engine::Collider* c : go.GetComponents<engine::Collider>()) {
        if (c->isTrigger) return c;
        if (!solid) solid = c;
    }
    return solid;
}

// Takes the first hit in the engine's own order, not the nearest, so it suits types with one
// active instance at a time. Null when none is active.
template <typename T>
T* FirstActive() {
    for (T* t : engine::FindObjectsOfType<T>())
        if (t->isActiveAndEnabled()) return t;
    return nullptr;
}

// Null covers both empty hands and a missing PickDropController, so a non-null result also proves
// that the controller exists. Callers lean on this when they use its dropBtn unchecked.
PickableObject* Held() {
    auto* hands = PickDropController::Instance.get();
    return hands ? hands->GetHeldObject() : nullptr;
}

// Falls back from the tagged player body to the hands' own position, then to the origin, so
// distances can still be compared when neither exists.
glm::vec3 Feet() {
    auto* hands = PickDropController::Instance.get();
    engine::GameObject* body = engine::GameObject::FindWithTag("Player");
    if (body) return body->transform().position();
    return hands ? hands->transform().position() : glm::vec3(0.f);
}

// The nearest of the items that pass `want`.
template <typename F>
PickableObject* Nearest(const std::vector<engine::Ref<PickableObject>>& items, F want) {
    PickableObject* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    const glm::vec3 from = Feet();
    for (const auto& r : items) {
        // The order matters: dead references and inactive items are dropped before `want` runs, so
        // the predicates may use their argument without a check.
        if (!r || !r->gameObject().activeInHierarchy() || !want(*r)) continue;
        const float d = Flat(CentreOf(r->gameObject()), from);
        // Strictly less, so on a tie the earlier item stays: distances 3, 1.5 and 1.5 pick the
        // second one.
        if (d < bestD) bestD = d, best = r.get();
    }
    return best;
}

BotIntent Wait(std::string step) {
    BotIntent i;
    i.step = std::move(step);
    i.wait = true;
    return i;
}

BotIntent Fail(std::string step, std::string why) {
    BotIntent i;
    i.step = std::move(step);
    i.fail = std::move(why);
    return i;
}

}  // namespace

// Chooses one intent from the present state of the game and is asked anew each time, so progress
// comes from the managers changing and not from a stored script. The checks run from what blocks
// play to play itself: failure, the level-complete panel, the end of the chain, panels and
// cutscenes, then the stage's own planner.
BotIntent AutoplayPlanner::PlanMissions() {
    auto* gm = GameplayManager::instance.get();
    if (!gm) return Wait("wait for the gameplay manager");
    const int stage = StageNumber(SavedStage::Read(MissionStage::SecurityCheck));

    if (gm->levelFailedUi && gm->levelFailedUi->activeInHierarchy())
        return Fail(fmt::format("stage {}", stage), fmt::format("the mission of stage {} failed", stage));
    if (gm->levelCompleteUi && gm->levelCompleteUi->activeInHierarchy()) {
        // The panel shows once the stage has moved on: the one finished is the last one seen.
        if (!completeSeen_ && lastStage_ != -100) {
            // Uses lastStage_ and not `stage`: if stage 2 was being played and the save already
            // says 3, "2" is what gets added. completeSeen_ keeps the same panel from adding it
            // again on later calls.
            stagesPlayed_ += (stagesPlayed_.empty() ? "" : " ") + std::to_string(lastStage_);
            if (lastStage_ == StageNumber(MissionStage::LostLuggage)) sawFinalStage_ = true;
        }
        completeSeen_ = true;
        return Press("next level", ButtonNamed("levelCompleteNextBtn"));
    }
    // Rearmed as soon as the panel is gone, so the next stage's panel is recorded as well.
    completeSeen_ = false;
    // Both halves are needed: the boarding stage also occurs early in the chain, and only after
    // the final stage was seen complete does it mean the round is over.
    if (sawFinalStage_ && stage == StageNumber(MissionStage::Boarding)) {
        // Back at the start of the chain: the whole of it has been played.
        phase_ = Phase::Done;
        // Added just once, because Plan stops calling this method when the phase is no longer
        // Missions.
        stagesPlayed_ += " 0";
        return Wait("done");
    }
    // Reached only while the complete panel is hidden, which is what keeps the finished stage's
    // number in lastStage_ when the save moves on.
    lastStage_ = stage;
    // The button alone is not enough; its panel has to be showing too, or the bot would keep
    // trying to resume a game that is not paused.
    if (auto* resume = ButtonNamed("resumeButton"); resume && Shown("panels0"))
        return Press("back to the game", resume);
    if (auto* skip = ButtonNamed("skipButton")) return Press("skip the cutscene", skip);
    if (auto* go = ButtonNamed("letsGoButton")) return Press("close the welcome panel", go);
    switch (StageFromNumber(stage)) {
        case MissionStage::SecurityCheck: return PlanSecurity();
        case MissionStage::Boarding: return PlanBoarding();
        case MissionStage::CabinService: return PlanCabinService();
        case MissionStage::AngryPassenger: return PlanAngryPassenger();
        case MissionStage::Turbulence: return PlanTurbulence();
        case MissionStage::LostLuggage: return PlanLostLuggage();
    }
    // Reached when the stage matches none of the cases above, so an unplayable number ends in a
    // named failure and not in endless waiting.
    return Fail(fmt::format("stage {}", stage), fmt::format("no way to play stage {}", stage));
}

// Works backwards from the goal: a finished check leads to the plane, a missing scanner is fetched
// first, and only then are passengers handled. For each passenger a decision comes before a scan,
// and a scan before standing and waiting.
BotIntent AutoplayPlanner::PlanSecurity() {
    auto* m = SecurityMissionManager::instance.get();
    if (!m) return Fail("security", "there is no security check in this scene");
    auto* hands = PickDropController::Instance.get();
    if (m->missionCompleted) {
        // securityDone_ guards the entry, since this branch runs on every call until the bot has
        // left through the trigger.
        if (!securityDone_) stagesPlayed_ += (stagesPlayed_.empty() ? "" : " ") + std::string("-1");
        securityDone_ = true;
        // Through the start trigger at the top of the stairs.
        if (Held()) return Press("security: put the scanner down", hands ? hands->dropBtn.get() : nullptr);
        auto* trigger = FirstActive<MissionStartTrigger>();
        if (!trigger) return Wait("security: board the plane");
        const engine::Collider* volume = VolumeOf(trigger->gameObject());
        if (!volume) return Fail("security: board the plane", "the boarding trigger has no volume");
        return StepInto("security: board the plane", *volume);
    }
    SecurityScanner* scanner = m->securityScanner.get();
    if (!scanner) return Fail("security", "the security check has no scanner");
    if (!scanner->IsScannerInHand()) {
        auto* item = scanner->gameObject().GetComponent<PickableObject>();
        if (!item) return Fail("security: pick up the scanner", "the scanner cannot be picked up");
        return PickUp("security: pick up the scanner", *item);
    }
    const int n = m->currentNPCIndex;
    const std::string step =
        fmt::format("security: passenger {}{}", n, n == wrongDecisionAt_ ? " (a deliberately wrong decision)" : "");
    SecurityNPC* npc = m->currentNPC.get();
    BotIntent i;
    i.step = step;
    if (m->securityUI && m->securityUI->activeInHierarchy() && npc && !m->decisionMade) {
        // The right call clears a passenger whose things are allowed.
        bool clear = npc->hasPermissionableItems;
        // Flips the choice for one chosen passenger: someone with allowed items, normally
        // accepted, is rejected when n equals wrongDecisionAt_, and the other way round.
        if (n == wrongDecisionAt_) clear = !clear;
        engine::Button* b = clear ? m->acceptedButton.get() : m->rejectedButton.get();
        // A button that is missing or hidden is no failure; control falls through to the scan and
        // waiting steps, and the next call looks again.
        if (b && b->gameObject().activeInHierarchy()) {
            i.tap = b;
            return i;
        }
    }
    // Both conditions count: the button may be visible before the passenger has arrived at the
    // check spot.
    if (m->scannerButton && m->scannerButton->gameObject().activeInHierarchy() && m->npcHasReachedTarget) {
        i.tap = m->scannerButton;
        return i;
    }
    // Stand back from the check spot, facing it, while the passenger walks up.
    if (m->npcTargetPoint) {
        const glm::vec3 spot = m->npcTargetPoint->position() + glm::vec3(0.f, 1.f, 0.f);
        i.walkTo = spot;
        // Together with keepAway this leaves a ring to stand in, between 1.6 and 2.8 from the
        // spot.
        i.reach = 2.8f;
        i.keepAway = 1.6f;  // back from the spot, out of the passengers' way
    }
    i.wait = true;
    return i;
}

// Runs in a fixed order: start trigger, bags, empty hands, overhead bins, cabin door. Each step is
// skipped once the manager reports it finished, so an interrupted bot picks up where the state
// stands.
BotIntent AutoplayPlanner::PlanBoarding() {
    auto* gm = GameplayManager::instance.get();
    // A new game after the chain: the trigger may still stand in the doorway.
    if (auto* trigger = FirstActive<MissionStartTrigger>(); trigger && !trigger->missionStarted)
        if (const engine::Collider* volume = VolumeOf(trigger->gameObject()))
            return StepInto("boarding: start at the door", *volume);
    if (!gm->AllBagsDropped()) {
        // Holding something that is not a mission object does not stop the work: the code goes on
        // to the nearest bag, and Handle, behind PickUp, puts the other thing down first.
        if (PickableObject* bag = Held(); bag && bag->isMissionObject) {
            for (MissionDropPoint* p : engine::FindObjectsOfType<MissionDropPoint>())
                if (p->requiredObject.get() == bag && !p->completed) {
                    const std::string step = fmt::format("boarding: {} to its place", bag->gameObject().name);
                    if (p->placeButton && p->placeButton->gameObject().activeInHierarchy())
                        return Press(step, p->placeButton.get());
                    // The place button is shown only under the manager's own conditions, so until
                    // it appears the bot walks into the drop point's volume.
                    const engine::Collider* volume = VolumeOf(p->gameObject());
                    if (!volume) return Fail(step, "its drop point has no volume");
                    return StepInto(step, *volume);
                }
            return Fail("boarding: place " + bag->gameObject().name, "no drop point takes this bag");
        }
        if (PickableObject* bag = Nearest(gm->missionObjects, [](PickableObject& b) { return b.isMissionObject; }))
            return PickUp("boarding: pick up " + bag->gameObject().name, *bag);
        return Wait("boarding: wait for the bags");
    }
    // Handle empties full hands only when picking up, not when closing, so they are freed here
    // before the doors. Held() being non-null means Instance can be used directly.
    if (Held()) return Press("boarding: hands free", PickDropController::Instance->dropBtn.get());
    if (!gm->AllCompartmentsClosed()) {
        // CanBeClosed filters the list, so a bin that no longer qualifies drops out and the next
        // call moves on to another.
        if (PickableObject* door = Nearest(gm->compartmentDoors, [](PickableObject& d) { return d.CanBeClosed(); }))
            return Close("boarding: close " + door->gameObject().name, *door);
        return Wait("boarding: bins closing");
    }
    if (gm->mainDoor && gm->mainDoor->CanBeClosed()) return Close("boarding: close the cabin door", *gm->mainDoor);
    return Wait("boarding: the door shuts");
}

BotIntent AutoplayPlanner::PlanCabinService() {
    auto* m = Mission2Manager::instance.get();
    if (!m) return Fail("cabin service", "there is no cabin service in this scene");
    const int objective = m->CurrentObjective();
    // Shared by trays and drinks. The lists run in parallel: item k belongs to passenger k and is
    // finished when done[k] is set. Whatever matching item is in hand is delivered first;
    // otherwise the nearest unfinished one is fetched.
    auto deliver = [&](const char* what, const std::vector<engine::Ref<PickableObject>>& items,
                       const std::vector<engine::Ref<Mission2DeliveryPoint>>& to,
                       const std::vector<bool>& done) -> BotIntent {
        PickableObject* held = Held();
        // Stops at the shorter list, so an item without a matching passenger is never used as an
        // index into `to`.
        for (size_t k = 0; k < items.size() && k < to.size(); ++k)
            if (held && items[k].get() == held && to[k]) {
                const engine::Collider* volume = VolumeOf(to[k]->gameObject());
                const std::string step = fmt::format("cabin service: {} to {}", held->gameObject().name,
                                                     to[k]->gameObject().name);
                if (!volume) return Fail(step, "the passenger has no delivery volume");
                return StepInto(step, *volume);
            }
        std::vector<engine::Ref<PickableObject>> open;
        // Items beyond the end of `done` are left out, which also keeps the index in range. With
        // flags {true, false} and three items, only the second is open.
        for (size_t k = 0; k < items.size(); ++k)
            if (k < done.size() && !done[k]) open.push_back(items[k]);
        // The filter skips items that cannot be taken at the moment; if none is left the bot waits
        // and asks again on the next call.
        if (PickableObject* next = Nearest(open, [](PickableObject& p) { return p.CanBePicked(); }))
            return PickUp(fmt::format("cabin service: take {} {}", what, next->gameObject().name), *next);
        return Wait("cabin service: serving");
    };
    switch (objective) {
        case 0: return deliver("tray", m->foodTrays, m->foodPassengers, m->foodDelivered);
        case 1: return deliver("drink", m->drinks, m->drinkPassengers, m->drinksDelivered);
        case 2: {
            // Anything in the hands goes to the cart before another tray is collected, so trays
            // travel one at a time.
            if (PickableObject* tray = Held()) {
                auto* cart = FirstActive<Mission2CartReturnPoint>();
                // One null test below covers two cases, no active cart and a cart without a
                // collider.
                const engine::Collider* volume = cart ? VolumeOf(cart->gameObject()) : nullptr;
                if (!volume) return Fail("cabin service: return the trays", "the cart takes no trays");
                return StepInto("cabin service: " + tray->gameObject().name + " back to the cart", *volume);
            }
            if (PickableObject* tray = Nearest(m->foodTrays, [](PickableObject& p) { return p.CanBePicked(); }))
                return PickUp("cabin service: collect " + tray->gameObject().name, *tray);
            return Wait("cabin service: trays");
        }
        default: return Wait("cabin service: done");
    }
}

BotIntent AutoplayPlanner::PlanAngryPassenger() {
    auto* m = Mission3Manager::instance.get();
    if (!m) return Fail("angry passenger", "there is no angry passenger in this scene");
    // Needs the item and a delivery point of the same type. Carry then decides between fetching
    // and delivering: it picks the item up while the hands hold something else or nothing, and
    // walks into the volume once they hold it.
    auto bring = [&](const char* what, PickableObject* item, Mission3DeliveryPoint::DeliveryType type) -> BotIntent {
        const std::string step = fmt::format("angry passenger: bring the {}", what);
        if (!item) return Fail(step, fmt::format("the mission has no {}", what));
        for (Mission3DeliveryPoint* p : engine::FindObjectsOfType<Mission3DeliveryPoint>())
            if (p->deliveryType == type)
                if (const engine::Collider* volume = VolumeOf(p->gameObject())) return Carry(step, *item, *volume);
        return Fail(step, fmt::format("no place takes the {}", what));
    };
    switch (m->CurrentObjective()) {
        case 0: return bring("drink", m->missionDrink.get(), Mission3DeliveryPoint::DeliveryType::Drink);
        case 1: return bring("food", m->missionFood.get(), Mission3DeliveryPoint::DeliveryType::Food);
        case 2:
            if (PickableObject* trash = Nearest(m->trashObjects, [](PickableObject& p) { return p.CanBePicked(); }))
                return PickUp("angry passenger: pick up " + trash->gameObject().name, *trash);
            return Wait("angry passenger: trash");
        default: return Wait("angry passenger: done");
    }
}

// Follows the mission's objective number: bins first, then loose objects, then the cart. Numbers
// outside 0 to 2 mean there is nothing left to do here.
BotIntent AutoplayPlanner::PlanTurbulence() {
    auto* m = Mission4Manager::instance.get();
    if (!m) return Fail("turbulence", "there is no turbulence mission in this scene");
    switch (m->CurrentObjective()) {
        case 0:
            if (PickableObject* door = Nearest(m->compartmentDoors, [](PickableObject& d) { return d.CanBeClosed(); }))
                return Close("turbulence: close " + door->gameObject().name, *door);
            return Wait("turbulence: bins closing");
        case 1:
            if (PickableObject* loose = Nearest(m->looseObjects, [](PickableObject& p) { return p.CanBePicked(); }))
                return PickUp("turbulence: pick up " + loose->gameObject().name, *loose);
            return Wait("turbulence: loose objects");
        case 2: {
            if (!m->foodCart) return Fail("turbulence: store the cart", "there is no cart");
            // Tested before the cart's volume is sought, because once it rolls or is stored there
            // is nothing more to push.
            if (m->cartMoving || m->cartStored) return Wait("turbulence: the cart rolls away");
            auto* cart = m->foodCart->gameObject().GetComponent<Mission4Cart>();
            const engine::Collider* volume = cart ? VolumeOf(cart->gameObject()) : nullptr;
            // Also catches a foodCart object that carries no Mission4Cart component, since
            // `volume` is null then as well.
            if (!volume) return Fail("turbulence: store the cart", "the cart has no volume to walk into");
            return StepInto("turbulence: push the cart into storage", *volume);
        }
        default: return Wait("turbulence: done");
    }
}

BotIntent AutoplayPlanner::PlanLostLuggage() {
    auto* m = Mission5Manager::instance.get();
    if (!m) return Fail("lost luggage", "there is no lost luggage mission in this scene");
    auto* hands = PickDropController::Instance.get();
    switch (m->CurrentObjective()) {
        case 0: {
            auto* talk = FirstActive<Mission5PassengerTrigger>();
            const engine::Collider* volume = talk ? VolumeOf(talk->gameObject()) : nullptr;
            if (!volume) return Fail("lost luggage: talk to the passenger", "the passenger cannot be talked to");
            return StepInto("lost luggage: talk to the passenger", *volume);
        }
        case 1: {
            PickableObject* held = Held();
            // The flag is set as soon as a wrong suitcase is in hand, so after it is dropped the
            // search goes straight to the right one. `hands` needs no check, as Held() could not
            // return an object without it.
            if (held && held != m->correctLuggage.get()) {
                wrongSuitcaseTried_ = true;
                return Press("lost luggage: put the wrong suitcase down", hands->dropBtn.get());
            }
            if (!wrongSuitcaseTried_) {
                // One wrong suitcase first, as a player searching would.
                PickableObject* correct = m->correctLuggage.get();
                if (PickableObject* wrong = Nearest(
                        m->luggageObjects, [correct](PickableObject& p) { return &p != correct && p.CanBePicked(); }))
                    return PickUp("lost luggage: try " + wrong->gameObject().name + " (the wrong one)", *wrong);
                // No wrong suitcase can be picked up, so the detour counts as done and the code
                // goes on to the right one in the same call.
                wrongSuitcaseTried_ = true;
            }
            if (!m->correctLuggage) return Fail("lost luggage: find the suitcase", "there is no right suitcase");
            return PickUp("lost luggage: pick up " + m->correctLuggage->gameObject().name, *m->correctLuggage);
        }
        case 2: {
            // The bot walks to the active handover trigger without checking its hands; being at
            // this objective is taken as proof that the suitcase was found.
            auto* handOver = FirstActive<Mission5DeliveryTrigger>();
            const engine::Collider* volume = handOver ? VolumeOf(handOver->gameObject()) : nullptr;
            if (!volume) return Fail("lost luggage: bring the suitcase", "the passenger takes nothing");
            return StepInto("lost luggage: bring the suitcase back", *volume);
        }
        default: return Wait("lost luggage: done");
    }
}

}  // namespace game
