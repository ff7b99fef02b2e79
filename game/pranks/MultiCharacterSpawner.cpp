/*
 * Cycles through a list of characters in groups, with one coroutine per walking member.
 * GroupRoutine fills the slots, starts a WalkRoutine for each and waits until every flag in gone_
 * is set before it moves groupStartIndex_ on. The two routines share walking_ and gone_ by slot
 * number, so a slot may be refilled only after its walk has ended.
 */
#include "game/pranks/MultiCharacterSpawner.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "game/pranks/CollisionHandler.h"

namespace game {

void MultiCharacterSpawner::Start() {
    for (auto& c : characters) {
        spawning::BindSets(c);
        if (c.characterObject) c.characterObject->SetActive(false);
    }
    StartRoutine(GroupRoutine());
}

engine::Routine MultiCharacterSpawner::GroupRoutine() {
    for (;;) {
        if (characters.empty()) co_return;
        const size_t size = size_t(std::max(activeCharacters, 0));
        if (walking_.size() < size) walking_.resize(size);
        // Slots start as gone, so one whose entry has no character object does not hold up the
        // group.
        gone_.assign(size, 1);
        for (size_t i = 0; i < size; ++i) {
            // The index wraps: with five characters and a start of 4, a group of two takes entries
            // 4 and 0.
            const CharacterData& entry = characters[(i + size_t(groupStartIndex_)) % characters.size()];
            if (!entry.characterObject) continue;
            entry.characterObject->SetActive(true);
            if (!entry.waypoints.empty() && entry.waypoints[0])
                entry.characterObject->transform().SetPosition(entry.waypoints[0]->position());
            if (!entry.controller.empty())
                spawning::GiveSet(entry, 0);
            else
                engine::Log::Warning("Character {} has no controllers!", entry.name);
            walking_[i] = entry;
            // The copy and the cleared flag must be in place before the routine starts, because
            // WalkRoutine reads its slot and may set the flag back to 1 without waiting.
            gone_[i] = 0;
            StartRoutine(WalkRoutine(i));
        }
        // A named awaiter: g++ 12 mishandles a capturing temporary in co_await.
        const engine::Until groupGone{[this] { return std::all_of(gone_.begin(), gone_.end(), [](char g) { return g != 0; }); }};
        co_await groupGone;
        groupStartIndex_ += activeCharacters;
        // With five characters in groups of two the starts run 0, 2, 4, then 6 is past the end and
        // becomes 0.
        if (groupStartIndex_ >= int(characters.size())) groupStartIndex_ = 0;
        co_await engine::NextFrame();
    }
}

engine::Routine MultiCharacterSpawner::WalkRoutine(size_t slot) {
    const CharacterData& entry = walking_[slot];
    auto character = entry.characterObject;
    if (entry.waypoints.size() < 3) {
        engine::Log::Warning("Character {} needs at least 3 waypoints, has {}", entry.name, entry.waypoints.size());
        gone_[slot] = 1;
        co_return;
    }
    if (entry.collisionHandler) entry.collisionHandler->PlayWalk();
    for (size_t w : {size_t(1), size_t(2)}) {
        // Undoes an earlier Freeze before the leg begins; the character is frozen again whenever
        // it stands.
        if (character) spawning::Release(*character);
        co_await spawning::WalkTo(character, entry.waypoints[w], entry.moveSpeed, entry.rotateSpeed);
    }
    if (entry.collisionHandler) entry.collisionHandler->PlayIdle();
    if (character) spawning::Freeze(*character);
    co_await engine::Seconds(engine::Random::Range(10.f, 15.f));
    if (character) spawning::Release(*character);
    // The second controller, if there is one, is the set for leaving. With only three waypoints
    // there is no way out to walk, and the character hides where it stands.
    if (entry.controller.size() >= 2) spawning::GiveSet(entry, 1);
    // The leaving set walks by itself: it starts in its walk.
    if (entry.waypoints.size() >= 4)
        co_await spawning::WalkTo(character, entry.waypoints[3], entry.moveSpeed, entry.rotateSpeed);
    if (entry.collisionHandler) entry.collisionHandler->PlayIdle();
    if (character) spawning::Freeze(*character);
    co_await engine::Seconds(0.3f);
    if (character) character->SetActive(false);
    gone_[slot] = 1;
}

}  // namespace game
