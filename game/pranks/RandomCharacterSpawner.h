#pragma once
// RandomCharacterSpawner: shows one character of its list at a time. The
// character walks in along its waypoints, stands for 10 to 15 s, walks out,
// and the next entry follows 1.1 s after it reached the exit. Which entry was
// last shown survives restarts under "LastCharacterIndex". Walk routines
// belong to the spawner: hiding a character does not stop its routine.
#include <deque>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/pranks/CharacterData.h"

namespace game {

class RandomCharacterSpawner : public engine::Behaviour {
public:
    static constexpr const char* LastCharacterIndexKey = "LastCharacterIndex";

    std::vector<CharacterData> characters;

    void Start() override;
    void ActivateCharacter(int index, bool saveIndex);
    int currentIndex() const { return currentIndex_; }

private:
    engine::Routine WalkRoutine(int index);

    int currentIndex_ = 0;
    // Each character's walk reads a copy of its entry, kept here so a walk
    // reuses the storage of the last one.
    std::deque<CharacterData> walking_;  // grows at the end only: earlier entries stay put
};

}  // namespace game
