#pragma once
// AutoplayBot: plays the whole game through a player's inputs. Each frame,
// before the runtime steps, it asks the planner what to do and does it: it
// walks there on the level's navigation mesh (baked when a level loads),
// turns until the crosshair picks the target and presses the button a
// player presses. Every step it starts and finishes is logged; a step that
// takes longer than `stepBudget` seconds of game time ends the run with
// exit code 1, the step and where the player stood. It survives scene loads
// (it is not part of any scene).
#include <memory>
#include <string>

#include "engine/core/Bounds.h"
#include "engine/nav/NavSteering.h"
#include "game/autoplay/AutoplayInput.h"
#include "game/autoplay/AutoplayPlanner.h"

namespace engine {
class FirstPersonController;
}

namespace game {

struct AutoplayOptions {
    float stepBudget = 150.f;  // game seconds one step may take
    // Someone may be watching: their key or click takes over, a failure
    // or the end hands control back instead of quitting.
    bool window = false;
    // Start again from a fresh game after each whole play (soak runs).
    bool repeat = false;
    // Every two seconds of game time, what the bot is up to.
    bool debug = false;
};

class AutoplayBot {
public:
    explicit AutoplayBot(AutoplayOptions options = {});
    ~AutoplayBot();

    // Once per frame, before the runtime steps.
    void Tick();
    bool over() const { return over_; }
    int exitCode() const { return exitCode_; }
    int plays() const { return plays_; }

    // The part of the loaded level worth baking: every static collider but
    // the ones far larger than a room (the ground that runs to the horizon),
    // with a margin.
    static engine::Bounds PlayArea();

private:
    void StartStep(const std::string& step);
    void Interrupt(const std::string& what);
    void Debug(const BotIntent& in, engine::FirstPersonController* player);
    void Execute(const BotIntent& in, engine::FirstPersonController* player);
    bool WalkTo(const BotIntent& in, engine::FirstPersonController& player);
    bool Aim(engine::FirstPersonController& player, const glm::vec3& point, float tolerance);
    void TurnBy(engine::FirstPersonController& player, float yawDegrees, float pitchDegrees);
    void PressButton(const BotIntent& in, engine::Button& button);
    void EnsureNavigation(engine::FirstPersonController& player);
    bool HumanTookOver() const;
    void Finish();
    void Fail(const std::string& step, const std::string& why);
    void HandBack(const std::string& why);
    double Now() const;

    AutoplayOptions options_;
    AutoplayInput input_;
    std::unique_ptr<AutoplayPlanner> planner_;
    engine::NavSteering steering_;
    bool over_ = false;
    int exitCode_ = 0;
    int plays_ = 0;
    double playStartedAt_ = 0;

    std::string step_;
    double stepStartedAt_ = 0;
    std::string interruption_;
    double interruptedAt_ = 0;
    double debugAt_ = 0;
    std::string lastTapError_;
    double cooldownUntil_ = 0;

    // Walking and aiming for the current step.
    bool walkDone_ = false;
    glm::vec3 walkTarget_{0.f};
    double plannedAt_ = -1;
    float bestRemaining_ = 0;
    double progressAt_ = 0;
    int stuck_ = 0;
    int noPath_ = 0;
    float reachScale_ = 1.f;
    double settledAt_ = -1;  // arrived (or aimed) and waiting since
    double backOffUntil_ = -1;  // stuck: stepping aside until then
    glm::vec3 backOff_{0.f};
};

}  // namespace game
