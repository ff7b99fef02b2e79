/*
 * Runs the bar as two chained coroutines over the objectives list, with currentObjective as the
 * cursor and isAnimating as the lock. Start records where the entries rest and calls
 * SetupObjectives, which shows entry 0. CompleteCurrentObjective starts CompleteRoutine, which
 * takes the lock, sends the current entry out and then awaits MoveToNextObjective. That second
 * routine advances the cursor, brings in the next entry and releases the lock on every way out.
 * Once currentObjective equals the number of entries, further completions are ignored.
 */
#include "game/missions/ObjectiveBarController.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace game {

SKYMONKEY_FIELDS(ObjectiveBarController, .Field("currentObjective", &ObjectiveBarController::currentObjective)
                                             .Field("isAnimating", &ObjectiveBarController::isAnimating))

namespace {

float SmoothStep01(float elapsed, float duration) {
    float t = duration > 0.f ? std::clamp(elapsed / duration, 0.f, 1.f) : 1.f;
    return t * t * (3.f - 2.f * t);
}

engine::GameObject* FindTick(engine::Transform& parent) {
    for (engine::Transform* child : parent.children()) {
        if (child->gameObject().name == "Tick") return &child->gameObject();
        if (engine::GameObject* deeper = FindTick(*child)) return deeper;
    }
    return nullptr;
}

}  // namespace

void ObjectiveBarController::Awake() {
    instance.Claim(*this);
}

void ObjectiveBarController::Start() {
    if (!instance.Is(*this)) return;  // a duplicate on its way out leaves the entries alone
    // Sized to match objectives so both lists share an index; an empty slot or an entry without a
    // RectTransform keeps (0, 0).
    originalPositions.assign(objectives.size(), glm::vec2(0.f));
    for (size_t i = 0; i < objectives.size(); ++i) {
        if (!objectives[i]) continue;
        if (auto* rect = objectives[i]->GetComponent<engine::RectTransform>())
            originalPositions[i] = rect->anchoredPosition;
    }
    // Must be set before SetupObjectives, whose restoring pass is skipped until positions have
    // been recorded.
    positionsRecorded_ = true;
    SetupObjectives();
}

// Null stands both for an index out of range and for an empty slot, so callers need a single check
// for the two.
engine::GameObject* ObjectiveBarController::Entry(int index) const {
    if (index < 0 || index >= int(objectives.size())) return nullptr;
    return objectives[size_t(index)].get();
}

engine::CanvasGroup& ObjectiveBarController::FadeGroup(engine::GameObject& entry) {
    // Adds the CanvasGroup on first use, which is why the fades can write alpha without a null
    // check.
    return entry.GetOrAddComponent<engine::CanvasGroup>();
}

void ObjectiveBarController::SetTick(engine::GameObject& entry, bool state) {
    if (engine::GameObject* tick = FindTick(entry.transform())) tick->SetActive(state);
}

void ObjectiveBarController::SetupObjectives() {
    currentObjective = 0;
    isAnimating = false;
    if (objectives.empty()) return;

    // Finished entries were left exitRightDistance away from their place, so a restart has to put
    // them back first. The size check covers entries added to the list after Start.
    if (positionsRecorded_) {
        for (size_t i = 0; i < objectives.size(); ++i) {
            engine::GameObject* entry = objectives[i].get();
            if (!entry) continue;
            if (auto* rect = entry->GetComponent<engine::RectTransform>();
                rect && i < originalPositions.size())
                rect->anchoredPosition = originalPositions[i];
            FadeGroup(*entry).alpha = 0.f;
            SetTick(*entry, false);
            entry->SetActive(false);
        }
    }
    for (size_t i = 0; i < objectives.size(); ++i) {
        engine::GameObject* entry = objectives[i].get();
        if (!entry) continue;
        entry->SetActive(i == 0);
        FadeGroup(*entry).alpha = i == 0 ? 1.f : 0.f;
        SetTick(*entry, false);
    }
}

void ObjectiveBarController::CompleteCurrentObjective() {
    if (isAnimating || objectives.empty() || currentObjective >= int(objectives.size())) return;
    StartRoutine(CompleteRoutine());
}

void ObjectiveBarController::CompleteObjective(int objectiveIndex) {
    // A request for any objective but the current one is ignored: with currentObjective at 1,
    // asking for 0 or 2 does nothing.
    if (objectiveIndex == currentObjective) CompleteCurrentObjective();
}

engine::Routine ObjectiveBarController::CompleteRoutine() {
    // Taken before the first wait so that a second completion cannot start; each path below awaits
    // MoveToNextObjective, which releases it.
    isAnimating = true;
    engine::GameObject* entry = Entry(currentObjective);
    if (!entry) {
        co_await MoveToNextObjective();
        co_return;
    }
    // The entry may be gone once the delay is over, so the Ref is tested after the wait instead of
    // reusing the raw pointer.
    engine::Ref<engine::GameObject> entryRef(entry);
    SetTick(*entry, true);
    if (audioSource && objectiveCompleteSound) audioSource->PlayOneShot(objectiveCompleteSound);

    if (completeDelay > 0.f) co_await engine::Seconds(completeDelay);
    if (!entryRef) {
        co_await MoveToNextObjective();
        co_return;
    }

    auto* rect = entryRef->GetComponent<engine::RectTransform>();
    // Without a RectTransform there is nothing to slide, so the entry is hidden at once and the
    // bar moves on.
    if (!rect) {
        entryRef->SetActive(false);
        co_await MoveToNextObjective();
        co_return;
    }
    engine::Ref<engine::CanvasGroup> group(&FadeGroup(*entryRef));
    engine::Ref<engine::RectTransform> rectRef(rect);
    const glm::vec2 start = rect->anchoredPosition;
    // With the default distance of 500 and an entry resting at x = 0, the halfway point (s = 0.5)
    // puts it at x = 250 with alpha 0.5.
    const glm::vec2 exit = start + glm::vec2(exitRightDistance, 0.f);
    float elapsed = 0.f;
    while (elapsed < animationDuration) {
        elapsed += engine::Time::deltaTime();
        float s = SmoothStep01(elapsed, animationDuration);
        if (rectRef) rectRef->anchoredPosition = start + s * (exit - start);
        if (group) group->alpha = 1.f - s;
        co_await engine::NextFrame();
    }
    // Sets the end state outright, because an animationDuration of zero skips the loop altogether.
    if (rectRef) rectRef->anchoredPosition = exit;
    if (group) group->alpha = 0.f;
    if (entryRef) entryRef->SetActive(false);
    co_await MoveToNextObjective();
}

engine::Routine ObjectiveBarController::MoveToNextObjective() {
    ++currentObjective;
    if (currentObjective >= int(objectives.size())) {
        isAnimating = false;
        engine::Log::Info("ALL OBJECTIVES COMPLETED.");
        co_return;
    }
    engine::GameObject* entry = Entry(currentObjective);
    // An empty slot stays current with nothing on show; the next completion passes over it through
    // the null branch of CompleteRoutine.
    if (!entry) {
        isAnimating = false;
        co_return;
    }
    auto* rect = entry->GetComponent<engine::RectTransform>();
    if (!rect) {
        entry->SetActive(true);
        FadeGroup(*entry).alpha = 1.f;
        isAnimating = false;
        co_return;
    }
    engine::Ref<engine::RectTransform> rectRef(rect);
    // The entry has not been moved since setup, so its present position is the resting place to
    // end on. It starts enterDownDistance below: resting at y = 0 with distance 100, it rises from
    // -100 and is at -50 when s = 0.5.
    const glm::vec2 final = rect->anchoredPosition;
    entry->SetActive(true);
    SetTick(*entry, false);
    const glm::vec2 start = final - glm::vec2(0.f, enterDownDistance);
    engine::Ref<engine::CanvasGroup> group(&FadeGroup(*entry));
    // Position and alpha are set with no wait since the activation, so the entry is not drawn at
    // its resting place before it rises.
    rect->anchoredPosition = start;
    group->alpha = 0.f;
    float elapsed = 0.f;
    while (elapsed < animationDuration) {
        elapsed += engine::Time::deltaTime();
        float s = SmoothStep01(elapsed, animationDuration);
        if (rectRef) rectRef->anchoredPosition = start + s * (final - start);
        if (group) group->alpha = s;
        co_await engine::NextFrame();
    }
    if (rectRef) rectRef->anchoredPosition = final;
    if (group) group->alpha = 1.f;
    isAnimating = false;
}

}  // namespace game
