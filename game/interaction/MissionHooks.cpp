#include "game/interaction/MissionHooks.h"

#include <algorithm>

#include "game/interaction/PickableObject.h"
#include "game/missions/GameplayManager.h"

namespace game {

namespace {

// Row 2 of the targeting table: a closable door asks the gameplay manager.
// The boarding doors count as doors even while they are not closable yet
// (bags still out, bins still open): a door is never a pick target, so
// until it may be closed the target is cleared and no button shows.
class DoorHooks final : public MissionHooks {
public:
    bool IsActive() const override { return true; }

    std::optional<bool> CloseTarget(PickableObject& t) override {
        auto& gm = GameplayManager::instance;
        if (!t.isClosable && !(gm && gm->IsBoardingDoor(t))) return std::nullopt;
        // Without a gameplay manager no ordinary door can be closed.
        return gm && gm->CanCloseObject(&t) && !t.isClosed;
    }
};

struct Entry {
    int order;
    MissionHooks* hooks;
    std::unique_ptr<MissionHooks> owned;  // none for rows of a mission manager
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries = [] {
        std::vector<Entry> e;
        auto built = std::make_unique<DoorHooks>();
        e.push_back({int(MissionHookOrder::Boarding), built.get(), std::move(built)});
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
    std::erase_if(entries, [&](const Entry& e) { return e.hooks == hooks_; });
    hooks_ = nullptr;
}

namespace {
MissionHooks* Insert(MissionHookOrder order, MissionHooks* hooks, std::unique_ptr<MissionHooks> owned) {
    auto& entries = Entries();
    // After every entry of the same order, so registration order breaks ties.
    auto at = std::upper_bound(entries.begin(), entries.end(), int(order),
                               [](int o, const Entry& e) { return o < e.order; });
    entries.insert(at, Entry{int(order), hooks, std::move(owned)});
    return hooks;
}
}  // namespace

MissionHookRegistry::Registration MissionHookRegistry::Add(MissionHookOrder order,
                                                           std::unique_ptr<MissionHooks> hooks) {
    if (!hooks) return Registration();
    MissionHooks* raw = hooks.get();
    return Registration(Insert(order, raw, std::move(hooks)));
}

MissionHookRegistry::Registration MissionHookRegistry::AddRows(MissionHookOrder order, MissionHooks& hooks) {
    return Registration(Insert(order, &hooks, nullptr));
}

std::vector<MissionHooks*> MissionHookRegistry::Active() {
    std::vector<MissionHooks*> out;
    for (auto& e : Entries())
        if (e.hooks->IsActive()) out.push_back(e.hooks);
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
