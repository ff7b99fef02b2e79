#pragma once
// GameplayObjectives: the objective texts of one mission stage, as the scene
// lays them out. Entry k of GameplayManager::GameplayObjectivesArray belongs
// to stage k - 1 (entry 0 to the time before any mission).
#include <string>
#include <vector>

namespace game {

struct GameplayObjectives {
    int MissionNumber = 0;
    std::vector<std::string> MissionObjectivesText;
    // What the level-complete panel says when this stage's mission is done.
    std::string CompleteText;
    // And the level-failed panel, when this stage's mission can fail.
    std::string FailText;
};

}  // namespace game
