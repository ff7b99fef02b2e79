/*
 * Runs a relay of walking characters: ActivateCharacter hides the others, shows one and starts
 * WalkRoutine, whose last step calls ActivateCharacter for the next entry. A walk that leaves
 * early, for want of an object or waypoints, therefore ends the relay until ActivateCharacter is
 * called again. Both methods share currentIndex_, while each walk reads its own slot of walking_
 * across its waits.
 */
#include "game/pranks/RandomCharacterSpawner.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/physics/Rigidbody.h"
#include "game/pranks/CollisionHandler.h"

namespace game {

void RandomCharacterSpawner::Start() {
    currentIndex_ = engine::Prefs::GetInt(LastCharacterIndexKey, 0);
    for (auto& c : characters) {
        spawning::BindSets(c);
        if (c.characterObject) c.characterObject->SetActive(false);
    }
    // A stored index outside the list, or one without an object, shows nobody; false skips writing
    // back the value just read.
    if (currentIndex_ >= 0 && size_t(currentIndex_) < characters.size() && characters[size_t(currentIndex_)].characterObject)
        ActivateCharacter(currentIndex_, false);
}

void RandomCharacterSpawner::ActivateCharacter(int index, bool saveIndex) {
    if (index < 0 || size_t(index) >= characters.size() || !characters[size_t(index)].characterObject) return;
    for (size_t i = 0; i < characters.size(); ++i)
        if (int(i) != index && characters[i].characterObject) characters[i].characterObject->SetActive(false);
    characters[size_t(index)].characterObject->SetActive(true);
    currentIndex_ = index;
    if (saveIndex) engine::Prefs::SetInt(LastCharacterIndexKey, index);
    StartRoutine(WalkRoutine(index));
}

engine::Routine RandomCharacterSpawner::WalkRoutine(int index) {
    // A copy: the list may change while this character walks. All of them at the
    // first walk (at the scene's start), so later walks only reuse that storage.
    if (walking_.empty()) walking_.assign(characters.begin(), characters.end());
    // Covers a list that has grown since the first walk; growing a deque at its end keeps the
    // entry references of suspended walks valid.
    if (walking_.size() < characters.size()) walking_.resize(characters.size());
    walking_[size_t(index)] = characters[size_t(index)];
    const CharacterData& entry = walking_[size_t(index)];
    if (!entry.characterObject || entry.waypoints.empty()) co_return;
    // Waypoint 0 is the restart place, 1 and 2 are the way in, and 3, if given, is the way out.
    if (entry.waypoints.size() < 3) {
        engine::Log::Warning("Character {} needs at least 3 waypoints, has {}", entry.name, entry.waypoints.size());
        co_return;
    }
    auto character = entry.characterObject;
    if (entry.collisionHandler) entry.collisionHandler->PlayWalk();
    co_await spawning::WalkTo(character, entry.waypoints[1], entry.moveSpeed, entry.rotateSpeed);
    co_await spawning::WalkTo(character, entry.waypoints[2], entry.moveSpeed, entry.rotateSpeed);
    if (entry.collisionHandler) entry.collisionHandler->PlayIdle();
    if (character) spawning::Freeze(*character);
    co_await engine::Seconds(engine::Random::Range(10.f, 15.f));
    if (character && character->GetComponent<engine::Rigidbody>()) {
        spawning::Release(*character);
        co_await engine::NextFrame();
    }
    spawning::GiveSet(entry, 1);
    // The leaving set walks by itself: it starts in its walk.
    if (entry.waypoints.size() >= 4)
        co_await spawning::WalkTo(character, entry.waypoints[3], entry.moveSpeed, entry.rotateSpeed);
    if (character) spawning::Freeze(*character);
    co_await engine::Seconds(0.3f);
    if (character) character->SetActive(false);
    spawning::GiveSet(entry, 0);
    co_await engine::Seconds(0.3f);
    // Moved while hidden, so the jump back to the first waypoint is not seen.
    if (character && entry.waypoints[0]) character->transform().SetPosition(entry.waypoints[0]->position());
    // Counts from currentIndex_ as it is now, not from index: with 3 entries, 1 leads to 2 and 2
    // wraps to 0.
    const int next = currentIndex_ + 1 >= int(characters.size()) ? 0 : currentIndex_ + 1;
    co_await engine::Seconds(0.5f);
    ActivateCharacter(next, true);
}

}  // namespace game
