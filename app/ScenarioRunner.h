#pragma once
// ScenarioRunner: drives the real game from a text file, one command per line,
// on the virtual clock. `#` starts a comment; arguments are separated by
// spaces; an argument with spaces is written in double quotes. A failing
// command reports "scenario: line N: reason" and the run ends with exit code 1.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/ScopedConnection.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace app {

// Whole-argument number parsing for commands; false for trailing junk,
// out-of-range or non-finite values.
bool ParseScenarioFloat(const std::string& s, float& out);
bool ParseScenarioInt(const std::string& s, int& out);

// Splits one scenario line into arguments; false when a quote is not closed.
bool TokenizeScenarioLine(const std::string& line, std::vector<std::string>& out);

class ScenarioRunner {
public:
    // Each command gets its arguments (without the command word) and returns an
    // empty string on success or the reason it failed.
    using Command = std::function<std::string(const std::vector<std::string>&)>;

    ScenarioRunner(engine::Runtime& runtime, float frameDt, std::function<void()> stepFrame);

    void Register(const std::string& name, Command command);

    // Runs a file; returns the process exit code (0 passed, 1 failed).
    // Lines before `firstLine` are skipped (a run resumed after `restart`).
    int RunFile(const std::string& path, int firstLine = 1);
    int RunText(const std::string& text, int firstLine = 1);

    // How `restart` and `no-qa-device` start the game again: handed the line
    // to go on from and whether the new run is a QA device. Returns only on
    // failure, with the reason. Without a handler both commands fail.
    using RestartHandler = std::function<std::string(int nextLine, bool qaDevice)>;
    void SetRestartHandler(RestartHandler handler) { restart_ = std::move(handler); }

    // Helpers shared with commands registered from outside.
    void StepFrame();
    // Steps frames until `seconds` of game time have passed (what `wait`,
    // `key` and `move` hold on). Game time stands still under a full-screen
    // ad, so the steps go on while it is up, but only as long as an ad that
    // closes by itself would stay (in real time). Returns why the time could
    // not pass, empty when it did; with `endWhenPaused` a time scale of 0
    // ends the steps early instead of failing.
    std::string StepGameSeconds(double seconds, bool endWhenPaused = false);
    engine::GameObject* FindObject(const std::string& path) const;
    bool quitRequested() const { return quit_; }

private:
    void RegisterCoreCommands();
    void RegisterAudioCommands();
    void RegisterRestartCommands();
    bool LogSinceMark(const std::string& text) const;

    // Every clip started or stopped since the run began.
    struct Cue {
        std::string clip;    // "" for a stop of one-shots only
        std::string source;  // the source's object name
        bool stop = false;
    };

    engine::Runtime& rt_;
    float frameDt_;
    std::function<void()> stepFrame_;
    std::map<std::string, Command> commands_;
    std::vector<std::string> lines_;
    std::vector<engine::LogLevel> levels_;
    size_t mark_ = 0;
    std::vector<Cue> cues_;
    size_t cueMark_ = 0;
    engine::ScopedConnection logConnection_;
    engine::ScopedConnection cueConnection_;
    RestartHandler restart_;
    int line_ = 0;
    bool quit_ = false;
};

}  // namespace app
