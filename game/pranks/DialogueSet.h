#pragma once
// DialogueSet: one named run of the guide's lines, with its own start and
// end events.
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace game {

struct DialogueSet {
    std::string dialogueName;
    std::vector<std::string> dialogues;
    engine::Event<> onDialogueStart;
    engine::Event<> onDialogueEnd;
};

}  // namespace game
