#pragma once
// AutoplayPlanner: decides, every frame and from the game's own state only
// (the scene on show, the saved stage, the active mission's objective, the
// task chain), what a player would do next: one BotIntent. It keeps the few
// choices that are the bot's own (which passenger gets the wrong decision,
// whether the wrong suitcase was tried, which pranks were played).
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ScopedConnection.h"

namespace engine {
class Button;
class Collider;
class GameObject;
}  // namespace engine

namespace game {

class PickableObject;

// One thing to do now. The bot works through it in this order: tap `tap`;
// else get to `walkTo`; then face `lookAt` and, once `onTarget` holds,
// press `press` (or tap the world under the crosshair); `wait` lets the
// game run; `fail` ends the run with that reason.
struct BotIntent {
    std::string step;  // logged when it starts and when it is over
    // Something that comes between (an ad, a loading screen): the step it
    // interrupts keeps its clock.
    bool interruption = false;
    engine::Ref<engine::Button> tap;
    std::optional<glm::vec3> walkTo;
    float reach = 1.2f;     // horizontal distance that counts as there
    float keepAway = 0.f;   // stand at least this far from walkTo
    float below = 3.f;      // the place to stand may be this much lower than walkTo
    float above = 1.f;      // ... or this much higher
    std::optional<glm::vec3> lookAt;
    float aimTolerance = 2.f;  // degrees off lookAt that still count as facing it
    std::function<bool()> onTarget;  // the crosshair picks the wanted thing
    engine::Ref<engine::Button> press;
    bool tapWorld = false;
    bool wait = false;
    std::string fail;
};

class AutoplayPlanner {
public:
    // Where the bot is in the whole play: the sandbox first (it starts where
    // a new game starts, on the apron), then the mission chain.
    enum class Phase { Sandbox, Missions, Done };

    AutoplayPlanner();
    BotIntent Plan();
    // The bot pressed what the intent asked for (a button or a world tap).
    void Pressed(const BotIntent& intent);
    Phase phase() const { return phase_; }
    // The mission stages seen completed, in order ("-1 0 1 2 3 4").
    const std::string& stagesPlayed() const { return stagesPlayed_; }

private:
    BotIntent PlanOverlays();
    BotIntent PlanMenus();
    BotIntent PlanMissions();
    BotIntent PlanSecurity();
    BotIntent PlanBoarding();
    BotIntent PlanCabinService();
    BotIntent PlanAngryPassenger();
    BotIntent PlanTurbulence();
    BotIntent PlanLostLuggage();
    BotIntent PlanSandbox();
    BotIntent PlanTaskStep(int step);
    BotIntent PlanClaim(int task);
    BotIntent PlanPranks();

    // Building blocks.
    BotIntent Handle(std::string step, PickableObject& target, bool close);
    BotIntent PickUp(std::string step, PickableObject& item);
    BotIntent Close(std::string step, PickableObject& door);
    BotIntent StepInto(std::string step, const engine::Collider& volume);
    BotIntent Carry(std::string step, PickableObject& item, const engine::Collider& volume);
    BotIntent Throw(std::string step, const glm::vec3& at, float reach);
    BotIntent Press(std::string step, engine::Button* button);
    BotIntent TapInWorld(std::string step, engine::GameObject& thing);

    // Lines the game logged since the last mark (its own proof that a prank worked).
    void MarkLog() { log_.clear(); }
    bool SawLog(const std::string& text) const;

    Phase phase_ = Phase::Sandbox;
    int lastStage_ = -100;
    bool completeSeen_ = false;
    bool sawFinalStage_ = false;
    bool securityDone_ = false;
    std::string stagesPlayed_;
    int wrongDecisionAt_ = 1;  // the passenger who gets the deliberately wrong call
    bool wrongSuitcaseTried_ = false;
    std::set<std::string> pranksDone_;
    engine::Ref<PickableObject> taskItem_;  // the task chain's item being brought
    std::string prankArmed_, prankTried_;
    double prankTriedAt_ = 0;
    std::vector<std::string> log_;
    engine::ScopedConnection logConnection_;
};

}  // namespace game
