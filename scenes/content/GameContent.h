#pragma once
// Typed readers of the content files the scene builders use.
#include <string>
#include <vector>

#include "game/missions/GameplayObjectives.h"

namespace scenes::content {

// objectives.json: GameplayManager's texts, entry k for stage k - 1.
std::vector<game::GameplayObjectives> ObjectiveTexts();

// shell_text.json: the sandbox task line and the guide's lines.
struct ShellText {
    std::vector<std::string> tasks;
    std::vector<std::string> guide;
};
ShellText ShellTexts();

// sounds.json: the music and the sound effects by index (sound bank names).
struct SoundList {
    std::string menuMusic;
    std::string gameplayMusic;
    std::vector<std::string> effects;
};
SoundList Sounds();

}  // namespace scenes::content
