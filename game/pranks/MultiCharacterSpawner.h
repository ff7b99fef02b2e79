#pragma once
// MultiCharacterSpawner: sends its characters in groups (two by default).
// Each member appears at waypoint 0, walks in, stands 10 to 15 s, walks out
// and hides; the next group starts one frame after the whole group is gone.
#include <deque>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/pranks/CharacterData.h"

namespace game {

class MultiCharacterSpawner : public engine::Behaviour {
public:
    std::vector<CharacterData> characters;
    int activeCharacters = 2;

    void Start() override;
    int groupStartIndex() const { return groupStartIndex_; }

private:
    engine::Routine GroupRoutine();
    engine::Routine WalkRoutine(size_t slot);

    int groupStartIndex_ = 0;
    // Per member of the walking group: a copy of its entry (the list may change
    // while it walks) and whether it is gone; kept from group to group, so a
    // new group reuses their storage.
    std::deque<CharacterData> walking_;
    std::vector<char> gone_;
};

}  // namespace game
