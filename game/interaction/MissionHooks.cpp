#include "game/interaction/MissionHooks.h"

#include <algorithm>

#include "engine/render/WaypointMarker.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/GameplayManager.h"

namespace game {

namespace {

// The boarding mission (saved stage 0) and the gameplay manager's doors. Its
// rows that do not depend on the stage apply in every mission, so it is
// always active and tests the stage itself where the table does.
class BoardingMissionHooks final : public MissionHooks {
public:
    bool IsActive() const override { return true; }

    std::optional<bool> CloseTarget(PickableObject& t) override {
        if (!t.isClosable) return std::nullopt;
        // Without a gameplay manager no ordinary door can be closed.
        auto& gm = GameplayManager::instance;
        return gm && gm->CanCloseObject(&t) && !t.isClosed;
    }

    std::optional<bool> RestingOutline(PickableObject& t) override {
        if (t.isMissionObject) return false;
        return std::nullopt;
    }

    std::optional<bool> KeepCollidersWhenHeld(PickableObject& t) override {
        if (PickableObject::IsBoardingMission() && t.isMissionObject) return true;
        return std::nullopt;
    }

    PickOutcome OnPicked(PickableObject& t) override {
        if (!PickableObject::IsBoardingMission() || !t.isMissionObject) return PickOutcome::Held;
        // The bag is in hand: point the player at its compartment instead.
        t.SetOutline(false);
        if (auto& comp = t.respectiveCompartment) {
            comp->SetOutline(true);
            if (auto* marker = comp->gameObject().GetComponentInChildren<engine::WaypointMarker>(true))
                marker->SetEnabled(true);
        }
        return PickOutcome::Held;
    }
};

struct Entry {
    int order;
    std::unique_ptr<MissionHooks> hooks;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries = [] {
        std::vector<Entry> e;
        e.push_back({int(MissionHookOrder::Boarding), std::make_unique<BoardingMissionHooks>()});
        return e;
    }();
    return entries;
}

}  // namespace

MissionHookRegistry::Registration& MissionHookRegistry::Registration::operator=(Registration&& o) noexcept {
    if (this != &o) {
        Reset();
        hooks_ = o.hooks_;
        o.hooks_ = nullptr;
    }
    return *this;
}

void MissionHookRegistry::Registration::Reset() {
    if (!hooks_) return;
    auto& entries = Entries();
    std::erase_if(entries, [&](const Entry& e) { return e.hooks.get() == hooks_; });
    hooks_ = nullptr;
}

MissionHookRegistry::Registration MissionHookRegistry::Add(MissionHookOrder order,
                                                           std::unique_ptr<MissionHooks> hooks) {
    if (!hooks) return Registration();
    const MissionHooks* raw = hooks.get();
    auto& entries = Entries();
    // After every entry of the same order, so registration order breaks ties.
    auto at = std::upper_bound(entries.begin(), entries.end(), int(order),
                               [](int o, const Entry& e) { return o < e.order; });
    entries.insert(at, Entry{int(order), std::move(hooks)});
    return Registration(raw);
}

std::vector<MissionHooks*> MissionHookRegistry::Active() {
    std::vector<MissionHooks*> out;
    for (auto& e : Entries())
        if (e.hooks->IsActive()) out.push_back(e.hooks.get());
    return out;
}

namespace {
// Rows 3 to 7 of the targeting table.
TargetAnswer PickRows(PickableObject& t, const std::vector<MissionHooks*>& hooks) {
    for (auto* h : hooks)
        if (!h->AllowsTarget(t)) return TargetAnswer::Cleared;
    for (auto* h : hooks)
        if (auto answer = h->PickTarget(t)) return *answer ? TargetAnswer::PickTarget : TargetAnswer::Cleared;
    return t.CanBePicked() ? TargetAnswer::PickTarget : TargetAnswer::NotPickable;
}
}  // namespace

bool MissionHookRegistry::CanPickObject(PickableObject& t) {
    return PickRows(t, Active()) == TargetAnswer::PickTarget;
}

TargetAnswer MissionHookRegistry::Targeting(PickableObject& t) {
    const auto hooks = Active();
    for (auto* h : hooks)
        if (auto answer = h->CloseTarget(t))
            return *answer ? TargetAnswer::CloseTarget : TargetAnswer::Cleared;
    return PickRows(t, hooks);
}

bool MissionHookRegistry::RestingOutline(PickableObject& t) {
    for (auto* h : Active())
        if (auto answer = h->RestingOutline(t)) return *answer;
    return false;
}

bool MissionHookRegistry::KeepCollidersWhenHeld(PickableObject& t) {
    bool keep = false;
    for (auto* h : Active()) {
        if (auto answer = h->KeepCollidersWhenHeld(t)) {
            if (!*answer) return false;
            keep = true;
        }
    }
    return keep;
}

}  // namespace game
