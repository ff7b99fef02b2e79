#pragma once
// MissionHooks: how a mission steers the pick/drop controller. Every frame
// and on every button press the controller asks the registered hooks, in the
// registry's order, whether the object under the crosshair may be targeted,
// picked or closed, and tells them of picks and closings. Each question has a
// neutral default, so a mission overrides only the rows it has.
//
// Order matters where one answer hides the next ("the first that applies
// decides"). The registry keeps the rows of all missions in one fixed order,
// MissionHookOrder, chosen so that every question is asked in the order of
// the game's hook table:
//   turbulence (mission 4), lost luggage (mission 5), boarding and the
//   gameplay manager, cabin service (mission 2), angry passenger (mission 3).
// Only one mission stage is ever active, so notifications between missions
// never race.
//
// A mission manager is a MissionUnit (game/missions/MissionUnit.h), which
// is a MissionHooks: it overrides the rows it has, names its HookOrder, and
// the mission flow adds its rows when the level builder registers it. The
// registration removes the rows when the manager is destroyed. The rows of
// the table that belong to no mission (an ordinary closable door asks the
// gameplay manager) are built in and always present.
//
// Where the later missions' rows go (each answering only while active):
//   cabin service:   AllowsTarget, RestingOutline (its objects on), OnPicked
//   angry passenger: AllowsTarget (the current objective's object),
//                    RestingOutline, TakeInsteadOfPick (trash),
//                    KeepCollidersWhenHeld (drink and food)
//   turbulence:      CloseTarget + OwnsClose + OnClosed (compartments),
//                    PickTarget + OnPicked -> Collected (loose objects),
//                    RestingOutline, RefusesPick (the cart),
//                    KeepCollidersWhenHeld -> false (loose objects)
//   lost luggage:    PickTarget, RestingOutline -> false,
//                    KeepCollidersWhenHeld -> false, OnPicked (right or wrong bag)
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace game {

class PickableObject;

enum class MissionHookOrder : int {
    Turbulence = 10,      // mission 4: compartments and loose objects
    LostLuggage = 20,     // mission 5: luggage
    Boarding = 30,        // stage 0 and the gameplay manager's doors
    CabinService = 40,    // mission 2
    AngryPassenger = 50,  // mission 3
};

// What the targeting table decides for the object under the crosshair.
enum class TargetAnswer { CloseTarget, PickTarget, Cleared, NotPickable };

// What a mission did with an object the player just picked.
enum class PickOutcome { Held, Collected };

class MissionHooks {
public:
    virtual ~MissionHooks() = default;

    // Rows of an inactive mission are skipped entirely. An absent manager is
    // an inactive mission.
    virtual bool IsActive() const = 0;

    // Targeting, first group: a door this mission decides about. The answer
    // is whether it may be closed now (true: close target, false: cleared).
    virtual std::optional<bool> CloseTarget(PickableObject&) { return std::nullopt; }
    // Targeting, second group: false clears the target before any pick row.
    virtual bool AllowsTarget(PickableObject&) { return true; }
    // Targeting, third group: an object whose pickability this mission alone
    // decides (true: pick target, false: cleared).
    virtual std::optional<bool> PickTarget(PickableObject&) { return std::nullopt; }
    // The outline an object keeps when the crosshair leaves it.
    virtual std::optional<bool> RestingOutline(PickableObject&) { return std::nullopt; }

    // Pick pressed (or rewarded pick granted): true when the mission takes the
    // object itself instead of it being picked (nothing is held).
    virtual bool TakeInsteadOfPick(PickableObject&) { return false; }
    // A pick attempt this mission refuses outright.
    virtual bool RefusesPick(PickableObject&) { return false; }
    // Colliders while held: true keeps them enabled, false forbids that even
    // when another row would keep them.
    virtual std::optional<bool> KeepCollidersWhenHeld(PickableObject&) { return std::nullopt; }
    // Told after the object is attached to the hold point. Collected: the
    // mission has taken it; it leaves the player's hands at once.
    virtual PickOutcome OnPicked(PickableObject&) { return PickOutcome::Held; }

    // Close pressed: true when this mission runs the closing of that door
    // (its CloseTarget answer then decides whether the press does anything).
    virtual bool OwnsClose(PickableObject&) { return false; }
    // Told when a door this mission owns has finished closing.
    virtual void OnClosed(PickableObject&) {}
};

class MissionHookRegistry {
public:
    // Keeps a mission's rows registered while it lives.
    class Registration {
    public:
        Registration() = default;
        ~Registration() { Reset(); }
        Registration(Registration&& o) noexcept : hooks_(o.hooks_) { o.hooks_ = nullptr; }
        Registration& operator=(Registration&& o) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        void Reset();
        bool registered() const { return hooks_ != nullptr; }

    private:
        friend class MissionHookRegistry;
        explicit Registration(const MissionHooks* h) : hooks_(h) {}
        const MissionHooks* hooks_ = nullptr;
    };

    [[nodiscard]] static Registration Add(MissionHookOrder order, std::unique_ptr<MissionHooks> hooks);
    // Rows of an object that lives elsewhere (a mission manager); it must
    // keep the registration and drop it before it dies.
    [[nodiscard]] static Registration AddRows(MissionHookOrder order, MissionHooks& hooks);

    // Active hooks in table order, the built-in boarding rows included.
    static std::vector<MissionHooks*> Active();

    // The targeting table (rows 1 to 7) for T.
    static TargetAnswer Targeting(PickableObject& target);
    // Rows 3 to 7 only: may T be picked now.
    static bool CanPickObject(PickableObject& target);
    // The outline T keeps when the crosshair leaves it.
    static bool RestingOutline(PickableObject& target);
    static bool KeepCollidersWhenHeld(PickableObject& target);
};

}  // namespace game
