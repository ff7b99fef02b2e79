/*
 * Turns the planner's intents into synthetic player input, one decision per tick. Tick asks for an
 * intent, keeps the clocks of the step and of any interruption, and passes the intent to Execute,
 * which walks, aims and presses in that order. Nothing blocks: the helpers measure position and
 * angles afresh on each call and report whether they are done. Walking state such as walkDone_,
 * plannedAt_ and reachScale_ belongs to one step and is reset by StartStep. Once over_ is set,
 * Tick only steps the input layer.
 */
#include "game/autoplay/AutoplayBot.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/FirstPersonController.h"
#include "engine/input/Input.h"
#include "engine/input/LookPad.h"
#include "engine/input/PlayerControl.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/autoplay/AutoplayWorld.h"
#include "game/state/SceneNames.h"

namespace game {

using autoplay_world::Flat;

namespace {

constexpr double kAfterPress = 0.35;  // game seconds to let a press take effect
constexpr float kLargestRoom = 60.f;  // metres; larger colliders are ground to the horizon
// Must stay longer than kStuckAfter: a new plan restarts the progress clock, so a shorter interval
// would keep the stuck test in WalkTo from firing.
constexpr double kRethinkEvery = 3.0;
constexpr double kStuckAfter = 1.5;
constexpr double kSettleFor = 2.5;  // arrived or aimed that long with nothing happening: go closer

// Brings an angle into -180..180, so turns go the short way round: from yaw 350 to heading 10 the
// difference is -340, which becomes 20.
float Signed(float degrees) {
    return std::remainder(degrees, 360.f);
}

}  // namespace

AutoplayBot::AutoplayBot(AutoplayOptions options)
    : options_(options), planner_(std::make_unique<AutoplayPlanner>()) {}

AutoplayBot::~AutoplayBot() {
    input_.Release();
}

// The runtime's unscaled clock: it keeps going while the game is paused
// (a pause panel, an ad), so waits and budgets do not freeze with it.
double AutoplayBot::Now() const {
    // Needs a current runtime; Tick checks for one before it does anything that reads the time.
    return engine::Runtime::Current().clock.unscaledTime;
}

engine::Bounds AutoplayBot::PlayArea() {
    bool any = false;
    engine::Bounds area;
    for (engine::GameObject* root : engine::AllRootObjects())
        for (engine::Collider* c : root->GetComponentsInChildren<engine::Collider>(false)) {
            if (!engine::NavMesh::IsStaticGeometry(*c)) continue;
            const engine::Bounds b = c->bounds();
            // Only the horizontal size counts, so a tall wall stays in. A collider exactly 60 m
            // wide is still accepted.
            if (b.size().x > kLargestRoom || b.size().z > kLargestRoom) continue;
            if (!any) area = b;
            else area.Encapsulate(b);
            any = true;
        }
    if (!any) return {};
    // The margin applies on both sides of the centre: 6 m outwards horizontally, 1 m up and down.
    // A level 20 m wide gives an area 32 m wide.
    return {area.center, area.extents + glm::vec3(6.f, 1.f, 6.f)};
}

// Runs on each active tick that has a player, and returns at once while a surface exists, so at
// most one is created for a level.
void AutoplayBot::EnsureNavigation(engine::FirstPersonController& player) {
    if (engine::NavMeshSurface::current) return;
    auto& go = engine::GameObject::Create("autoplayNavMesh");
    auto& surface = go.AddComponent<engine::NavMeshSurface>();
    surface.settings.area = PlayArea();
    surface.agentController = player.characterController();
}

// Looks at keys and mouse buttons only. WalkTo injects gamepad buttons itself, so testing those
// here would make the bot take its own input for a person's.
bool AutoplayBot::HumanTookOver() const {
    using engine::Input;
    for (int k = 1; k < int(engine::KeyCode::Count); ++k)
        if (Input::GetKey(engine::KeyCode(k))) return true;
    for (auto b : {engine::MouseButton::Left, engine::MouseButton::Right, engine::MouseButton::Middle})
        if (Input::GetMouseButton(b)) return true;
    return false;
}

void AutoplayBot::Tick() {
    input_.Tick();
    if (over_ || !engine::Runtime::HasCurrent()) return;
    if (options_.window && HumanTookOver()) {
        HandBack("a key or a click");
        return;
    }
    input_.Connect();
    engine::FirstPersonController* player = engine::PlayerControl::FindPlayer();
    if (player) EnsureNavigation(*player);

    const BotIntent in = planner_->Plan();
    // An interruption leaves step_ alone, so when the same step comes back afterwards it goes on
    // with its own clock instead of starting again.
    if (in.interruption) Interrupt(in.step);
    else {
        // Closed before StartStep, so that the time of the interruption is taken off the old step
        // before its duration is logged.
        Interrupt({});
        if (in.step != step_) StartStep(in.step);
    }
    if (!in.fail.empty()) {
        Fail(in.step, in.fail);
        return;
    }
    if (planner_->phase() == AutoplayPlanner::Phase::Done) {
        Finish();
        return;
    }
    // An interruption has a budget of its own, counted from its own start.
    const double spent = Now() - (in.interruption ? interruptedAt_ : stepStartedAt_);
    if (spent > options_.stepBudget) {
        Fail(in.step, fmt::format("it did not finish within {:.0f} s of game time", options_.stepBudget));
        return;
    }
    if (options_.debug) Debug(in, player);
    Execute(in, player);
}

// Acts only when the name changes; an empty name means no interruption. On leaving one, the step's
// start moves forward by its length: a step begun at 100 s and interrupted from 130 s to 150 s
// counts from 120 s, so at 160 s it has used 40 s.
void AutoplayBot::Interrupt(const std::string& what) {
    if (what == interruption_) return;
    const double now = Now();
    if (!interruption_.empty()) {
        engine::Log::Info("autoplay: finished \"{}\" ({:.1f} s)", interruption_, now - interruptedAt_);
        // The interrupted step's clock did not run meanwhile.
        stepStartedAt_ += now - interruptedAt_;
    }
    interruption_ = what;
    interruptedAt_ = now;
    if (!what.empty()) engine::Log::Info("autoplay: step \"{}\"", what);
}

void AutoplayBot::Debug(const BotIntent& in, engine::FirstPersonController* player) {
    const double now = Now();
    if (now < debugAt_) return;
    debugAt_ = now + 2.0;
    // Zeros are printed when there is no player, and likewise when the intent has no place to walk
    // to.
    const glm::vec3 p = player ? player->transform().position() : glm::vec3(0.f);
    const glm::vec3 t = in.walkTo.value_or(glm::vec3(0.f));
    engine::Log::Info(
        "autoplay: [{}] at ({:.2f}, {:.2f}, {:.2f}) yaw {:.0f} pitch {:.0f}; to ({:.2f}, {:.2f}, {:.2f}) reach {:.2f}; "
        "walked {} path {} left {:.1f}; on target {}",
        in.step, p.x, p.y, p.z, player ? player->yaw() : 0.f, player ? player->pitch() : 0.f, t.x, t.y, t.z,
        in.reach * reachScale_, walkDone_, steering_.path().corners.size(), steering_.remaining(p),
        in.onTarget ? in.onTarget() : false);
}

void AutoplayBot::StartStep(const std::string& step) {
    const double now = Now();
    if (!step_.empty()) engine::Log::Info("autoplay: finished \"{}\" ({:.1f} s)", step_, now - stepStartedAt_);
    // Finish empties step_ too, so plays_ tells the first play from a repeat, whose start time
    // Finish has already set.
    if (step_.empty() && plays_ == 0) playStartedAt_ = now;
    step_ = step;
    stepStartedAt_ = now;
    engine::Log::Info("autoplay: step \"{}\"", step_);
    walkDone_ = false;
    // A negative value means no plan: WalkTo then plans afresh and skips its stuck test, which is
    // why progressAt_ needs no reset here.
    plannedAt_ = -1;
    stuck_ = 0;
    noPath_ = 0;
    reachScale_ = 1.f;
    settledAt_ = -1;
    lastTapError_.clear();
    steering_.Stop();
}

void AutoplayBot::Execute(const BotIntent& in, engine::FirstPersonController* player) {
    const double now = Now();
    // Stands still while a tap is under way or its effect is awaited, so that moving or turning
    // does not disturb it.
    if (now < cooldownUntil_ || input_.tapping()) {
        input_.Move(glm::vec2(0.f));
        input_.StopLooking();
        return;
    }
    if (in.tap) {
        input_.Move(glm::vec2(0.f));
        input_.StopLooking();
        PressButton(in, *in.tap);
        return;
    }
    // Already within reach of it on the way (a walker that came closer, the
    // crosshair on the thing): stop and act instead of walking on.
    const bool inReach =
        !in.walkTo || !player || Flat(player->transform().position(), *in.walkTo) <= in.reach + 0.2f;
    // The callback comes last, so it is not called when it is empty or when the player is out of
    // reach.
    const bool onTarget = in.lookAt && in.onTarget && inReach && in.onTarget();
    // False means WalkTo has set the stick for this frame; going on would zero it again.
    if (!onTarget && in.walkTo && player && !WalkTo(in, *player)) return;
    input_.Move(glm::vec2(0.f));
    input_.Run(false);
    if (in.lookAt && player) {
        // Pressing needs both the planner's own target test and the angle within tolerance; either
        // alone only keeps the bot aiming or waiting.
        const bool aligned = Aim(*player, *in.lookAt, in.aimTolerance);
        if (onTarget && aligned) {
            input_.StopLooking();
            if (in.press) PressButton(in, *in.press);
            else if (in.tapWorld) {
                input_.TapCentre();
                planner_->Pressed(in);
                cooldownUntil_ = now + kAfterPress;
            }
            return;
        }
        // The settle timer below does not start until the view has come to rest on the point.
        if (!aligned) return;
    } else {
        input_.StopLooking();
    }
    // There and nothing happens (a volume not entered yet, a target the
    // crosshair does not pick from here): go closer.
    if (!in.walkTo) return;
    if (settledAt_ < 0) settledAt_ = now;
    // Never closer than a body can stand to another.
    if (now - settledAt_ > kSettleFor && in.reach * reachScale_ * 0.6f >= std::max(0.25f, in.keepAway * 0.6f)) {
        // With reach 2 and keepAway 0.5 the lower limit is 0.3, so the reach goes 2, 1.2, 0.72,
        // 0.432 and stops there, as 0.259 would be too close. Clearing walkDone_ and plannedAt_
        // makes WalkTo plan again for the smaller distance.
        reachScale_ *= 0.6f;
        walkDone_ = false;
        plannedAt_ = -1;
        settledAt_ = -1;
    }
}

// The planner hears of a press only when the tap was accepted. A refused tap is not a failure: the
// next tick tries again until the step's budget runs out, and a repeated message is logged once.
void AutoplayBot::PressButton(const BotIntent& in, engine::Button& button) {
    const std::string err = input_.Tap(button);
    if (err.empty()) {
        planner_->Pressed(in);
        cooldownUntil_ = Now() + kAfterPress;
        lastTapError_.clear();
        return;
    }
    if (err != lastTapError_) engine::Log::Warning("autoplay: cannot press yet: {}", err);
    lastTapError_ = err;
}

// Returns true when the walk is over and false while it still steers, so it is called again each
// tick with the current target.
bool AutoplayBot::WalkTo(const BotIntent& in, engine::FirstPersonController& player) {
    const double now = Now();
    const glm::vec3 feet = player.transform().position();
    const glm::vec3 target = *in.walkTo;
    const float reach = std::max(0.1f, in.reach * reachScale_);
    // Keeps a ring to stand in even when the two distances nearly meet: reach 1 with keepAway 0.9
    // gives 0.7, and standing anywhere from 0.56 to 1 m away is accepted.
    const float keepAway = std::min(in.keepAway, reach * 0.7f);
    // Small shifts of the target do not undo an arrival; from 0.3 m on, the walk resumes.
    if (walkDone_ && glm::distance(target, walkTarget_) < 0.3f) return true;
    const float flat = Flat(feet, target), dy = feet.y - target.y;
    // Height is tested apart from flat distance, so standing right under a target on another floor
    // does not count as being there.
    if (flat <= reach && flat >= keepAway * 0.8f && dy >= -in.below - 0.3f && dy <= in.above + 0.3f) {
        walkDone_ = true;
        walkTarget_ = target;
        steering_.Stop();
        return true;
    }
    const engine::NavMesh* mesh = engine::NavMeshSurface::current ? engine::NavMeshSurface::current->mesh() : nullptr;
    if (now < backOffUntil_) {
        input_.Move(engine::NavSteering::StickAxis(player.yaw(), backOff_, 1.f));
        return false;
    }
    const bool moved = glm::distance(target, walkTarget_) > 0.3f;
    const bool stuck = plannedAt_ >= 0 && now - progressAt_ > kStuckAfter;
    if (stuck) {
        // Someone or something in the way: step back and aside (hopping
        // every other time, for what is low), then think again.
        ++stuck_;
        glm::vec3 away = feet - steering_.nextCorner(feet);
        const auto near = engine::NavSteering::CharactersNear(feet, 1.5f, &player.gameObject());
        if (!near.empty()) away = feet - near.front().position;
        away.y = 0.f;
        // Standing on the corner itself gives a zero vector, which cannot be normalised, so any
        // fixed direction serves.
        if (glm::length(away) < 1e-3f) away = {1.f, 0.f, 0.f};
        away = glm::normalize(away);
        const float side = (stuck_ % 2) ? 1.f : -1.f;
        // Half back, half sideways, with the side changing each time: away along +x gives about
        // (0.71, 0, 0.71) on the first try and (0.71, 0, -0.71) on the second.
        backOff_ = glm::normalize(away + glm::vec3(-away.z, 0.f, away.x) * side);
        backOffUntil_ = now + 0.7;
        progressAt_ = now + 0.7;
        plannedAt_ = -1;
        if (stuck_ % 2 == 0) {
            engine::Input::InjectGamepadButton(engine::GamepadButton::South, true);
            engine::Input::InjectGamepadButton(engine::GamepadButton::South, false);
        }
        return false;
    }
    if (plannedAt_ < 0 || moved || now - plannedAt_ > kRethinkEvery || !steering_.following()) {
        engine::NavPath path;
        if (mesh) {
            // First choice is a spot inside the ring between keepAway and reach; failing that, a
            // path to the target itself.
            path = mesh->FindPathNear(feet, target, reach, keepAway, in.below, in.above);
            if (!path.found()) path = mesh->FindPath(feet, target);
        } else {
            path.corners = {feet, target};
        }
        if (!path.found()) {
            // Off the mesh (pushed aside, or the mesh has a hole here): head
            // straight for it and let the step's budget judge.
            if (noPath_++ == 0)
                engine::Log::Warning("autoplay: no path from ({:.2f}, {:.2f}, {:.2f}) to ({:.2f}, {:.2f}, {:.2f}); "
                                     "walking straight",
                                     feet.x, feet.y, feet.z, target.x, target.y, target.z);
            // Back onto the mesh first, when it is near.
            const auto back = mesh ? mesh->NearestPoint(feet, {4.f, 2.f, 4.f}) : std::nullopt;
            path.corners = {feet, back && Flat(*back, feet) > 0.2f ? *back : target};
        }
        steering_.radius = player.characterController() ? player.characterController()->radius : 0.3f;
        steering_.Follow(std::move(path));
        walkTarget_ = target;
        plannedAt_ = now;
        // A new path has its own length. Comparing it with the old best would make a longer detour
        // look like no progress.
        bestRemaining_ = steering_.remaining(feet);
        progressAt_ = now;
    }
    const engine::CharacterController* cc = player.characterController();
    const glm::vec3 velocity = cc ? cc->velocity() : glm::vec3(0.f);
    // Runs on the long stretches (missions have clocks), walks the last metres.
    const bool run = steering_.remaining(feet) > 3.f;
    input_.Run(run);
    const float speed = run ? player.runSpeed : player.walkSpeed;
    const glm::vec3 want =
        steering_.Steer(feet, velocity, speed, engine::NavSteering::CharactersNear(feet, 2.5f, &player.gameObject()));
    if (steering_.arrived()) {
        // As near as the mesh gets; the caller goes on from here.
        walkDone_ = true;
        return true;
    }
    const float remaining = steering_.remaining(feet);
    // Gains of 5 cm or less do not count, so jittering on the spot still ends in the stuck branch.
    if (remaining < bestRemaining_ - 0.05f) {
        bestRemaining_ = remaining;
        progressAt_ = now;
    }
    input_.Move(engine::NavSteering::StickAxis(player.yaw(), want, speed));
    // Look the way it walks, a little down, as people do.
    const float going = glm::length(glm::vec2(want.x, want.z));
    // Yaw 0 looks along -z and grows towards -x, hence the minus signs: moving along -x gives 90.
    // Below 0.05 the direction means little, so the view keeps its yaw.
    const float heading = going > 0.05f ? glm::degrees(std::atan2(-want.x, -want.z)) : player.yaw();
    // Closes part of the error per tick for a smooth turn: 30% of the yaw, so 90 degrees off asks
    // for 27, and 20% of the pitch towards -8.
    TurnBy(player, Signed(heading - player.yaw()) * 0.3f, (-8.f - player.pitch()) * 0.2f);
    return false;
}

bool AutoplayBot::Aim(engine::FirstPersonController& player, const glm::vec3& point, float tolerance) {
    const engine::Transform* eyeT = player.playerCamera ? &player.playerCamera->transform() : &player.transform();
    const glm::vec3 d = point - eyeT->position();
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // A point straight above or below has no heading, so the present yaw stays.
    const float yaw = flat > 1e-4f ? glm::degrees(std::atan2(-d.x, -d.z)) : player.yaw();
    // Clamped to what the player can reach; otherwise a steep target would never count as aligned.
    const float pitch = std::clamp(glm::degrees(std::atan2(d.y, flat)), -player.maxPitch, player.maxPitch);
    const float dyaw = Signed(yaw - player.yaw()), dpitch = pitch - player.pitch();
    const bool aligned = std::abs(dyaw) < tolerance && std::abs(dpitch) < tolerance;
    // Turning stops within 0.4 degrees, so the tolerance passed in should not be smaller than
    // that.
    if (std::abs(dyaw) < 0.4f && std::abs(dpitch) < 0.4f) input_.StopLooking();
    else TurnBy(player, dyaw * 0.4f, dpitch * 0.4f);
    return aligned;
}

// Takes the degrees wanted this tick. The frame time has a floor, so a frame of zero length does
// not reach the input layer as zero.
void AutoplayBot::TurnBy(engine::FirstPersonController& player, float yawDegrees, float pitchDegrees) {
    const engine::LookPad* pad = player.lookPad.get();
    const float rate = pad ? pad->gamepadSpeed : 150.f;
    const float dead = pad ? pad->gamepadDeadZone : 0.15f;
    // The look stick's x turns right, that is towards smaller yaw.
    input_.Turn({-yawDegrees, pitchDegrees}, std::max(engine::Time::deltaTime(), 1e-3f), rate, dead);
}

void AutoplayBot::Finish() {
    ++plays_;
    engine::Log::Info("autoplay: the whole game played (the sandbox's task chain and pranks, then mission stages {}) "
                      "in {:.0f} s of game time",
                      planner_->stagesPlayed(), Now() - playStartedAt_);
    step_.clear();
    if (options_.repeat) {
        // A fresh game in the same process: the store emptied, back to the
        // main menu the way its HOME button goes (the splash runs once per launch).
        engine::Prefs::DeleteAll();
        engine::Prefs::Save();
        // The old planner is in phase Done, so keeping it would lead the next tick back here.
        planner_ = std::make_unique<AutoplayPlanner>();
        playStartedAt_ = Now();
        engine::SceneManager::LoadScene(scene_names::kMainMenu);
        return;
    }
    over_ = true;
    input_.Release();
    if (options_.window) engine::Log::Info("autoplay: done; the game is yours");
    else engine::Runtime::Current().RequestQuit();
}

void AutoplayBot::Fail(const std::string& step, const std::string& why) {
    glm::vec3 at(0.f);
    if (auto* p = engine::PlayerControl::FindPlayer()) at = p->transform().position();
    engine::Log::Error("autoplay: step \"{}\" failed: {}; the player stood at ({:.2f}, {:.2f}, {:.2f}) in {}", step,
                       why, at.x, at.y, at.z, engine::Runtime::Current().activeScene().name());
    exitCode_ = 1;
    over_ = true;
    input_.Release();
    if (options_.window) HandBack("the failure above");
    else engine::Runtime::Current().RequestQuit();
}

// Leaves the exit code as it is: 1 when Fail calls this, 0 when a person took over. Release may
// have run already, so it must bear repeated calls.
void AutoplayBot::HandBack(const std::string& why) {
    over_ = true;
    input_.Release();
    engine::Log::Info("autoplay: control handed back to the player ({})", why);
}

}  // namespace game
