/*
 * Reads scenario text line by line, splits each line into a command word and arguments, and calls
 * the handler stored under that word; the first handler to return a non-empty string ends the run
 * with exit code 1. The reading loop steps no frames itself, so a check sees the state that
 * earlier commands left behind. From construction on, two listeners append log lines and audio
 * cues to growing lists. A mark is a position in those lists, and the log and sound checks search
 * from there to the end.
 */
#include "app/ScenarioRunner.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/prefs/Prefs.h"

namespace app {

using engine::GameObject;
using engine::Prefs;
using engine::PrefType;

// Quotes and # are special only where an argument would begin: a#b stays one argument, and ab"c d"
// gives ab"c and d". A closing quote ends its argument even without a space after it, so "a"b
// gives a and b.
bool TokenizeScenarioLine(const std::string& line, std::vector<std::string>& out) {
    out.clear();
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= n || line[i] == '#') break;
        std::string arg;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    arg += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    arg += line[i++];
                }
            }
            if (!closed) return false;
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') arg += line[i++];
        }
        // Pushed even when empty, so a pair of quotes with nothing between them passes an empty
        // argument.
        out.push_back(std::move(arg));
    }
    return true;
}

// The output is written before the checks, so it can change even when the result is false: "1.5x"
// leaves 1.5 there but fails because only 3 of 4 characters were used. Text without a number makes
// stof throw, which also ends as false.
bool ParseScenarioFloat(const std::string& s, float& out) {
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool ParseScenarioInt(const std::string& s, int& out) {
    try {
        size_t used = 0;
        const long v = std::stol(s, &used);
        // A long is wider than an int on some platforms, so the range is checked before narrowing.
        // Unlike the float version, a failure leaves the output untouched.
        if (used != s.size() || v < INT32_MIN || v > INT32_MAX) return false;
        out = int(v);
        return true;
    } catch (...) {
        return false;
    }
}

ScenarioRunner::ScenarioRunner(engine::Runtime& runtime, float frameDt, std::function<void()> stepFrame)
    : rt_(runtime), frameDt_(frameDt), stepFrame_(std::move(stepFrame)) {
    // The text and its level are always pushed together, so one index serves both lists;
    // expect-no-errors depends on that. The listener holds this runner's address, so the runner
    // must stay where it is while subscribed.
    logConnection_ = engine::Log::Subscribe([this](engine::LogLevel level, const std::string& text) {
        lines_.push_back(text);
        levels_.push_back(level);
    });
    // Names are stored as text rather than as pointers, so a cue can still be checked after its
    // object is gone. A null clip is stored as an empty name.
    cueConnection_ = engine::AudioSource::cues().AddListener([this](const engine::AudioSource& source,
                                                                    const engine::AudioClip* clip,
                                                                    engine::AudioSource::Cue cue) {
        cues_.push_back({clip ? clip->name() : std::string(), source.gameObject().name,
                         cue == engine::AudioSource::Cue::Stop});
    });
    RegisterCoreCommands();
    RegisterAudioCommands();
    RegisterRestartCommands();
}

// Registering a name again replaces the earlier command, including one of the built-in ones set up
// by the constructor.
void ScenarioRunner::Register(const std::string& name, Command command) {
    commands_[name] = std::move(command);
}

// A given callback replaces the plain runtime step entirely. It has to advance the runtime's clock
// itself, because the waiting loops end by watching that clock.
void ScenarioRunner::StepFrame() {
    if (stepFrame_)
        stepFrame_();
    else
        rt_.Step(frameDt_);
}

std::string ScenarioRunner::StepGameSeconds(double seconds, bool endWhenPaused) {
    // The small slack absorbs rounding in summed frame times: a one-second wait begun at 0 is over
    // at 0.999999, so a sum that falls a hair short does not cost an extra frame. A wait of 0
    // steps no frame at all.
    const double end = rt_.clock.time + seconds - 1e-6;
    // Longer than any ad that closes by itself stays up.
    constexpr double kLongestAd = 120;
    // Real seconds spent under an ad without a break, measured on the unscaled clock because game
    // time does not move then.
    double coveredFor = 0;
    while (rt_.clock.time < end) {
        // Everything that could keep game time from moving is tested before each step; without
        // these exits the loop would never reach its end time. A caller that passes endWhenPaused
        // takes a pause as a normal finish and gets an empty string.
        if (rt_.clock.timeScale <= 0.f) {
            if (endWhenPaused) return {};
            return "game time is frozen (time scale 0); use wait-real";
        }
        if (engine::AppLifecycle::inBackground())
            return "game time is frozen (the game is in the background); use wait-real";
        if (coveredFor > kLongestAd)
            return "game time is frozen under a full-screen ad that does not close; use ad-close or wait-real";
        if (quit_ || rt_.quitRequested()) return "the game quit while waiting";
        // Read before the step, so a frame counts as covered by the state it started in. One frame
        // that starts uncovered sets the sum back to 0: two ads of 70 s with a gap between them
        // never add up to 140 s and stay within the limit.
        const bool covered = engine::AppLifecycle::coveredByFullScreenAd();
        StepFrame();
        coveredFor = covered ? coveredFor + rt_.clock.unscaledDeltaTime : 0;
    }
    return {};
}

GameObject* ScenarioRunner::FindObject(const std::string& path) const {
    return rt_.FindByPath(path);
}

// Plain substring search from the mark onwards. The mark starts at 0, so without a mark command
// everything logged since the runner was built is searched.
bool ScenarioRunner::LogSinceMark(const std::string& text) const {
    for (size_t i = mark_; i < lines_.size(); ++i)
        if (lines_[i].find(text) != std::string::npos) return true;
    return false;
}

void ScenarioRunner::RegisterCoreCommands() {
    Register("load", [this](const std::vector<std::string>& a) -> std::string {
        if (a.size() != 1) return "usage: load NAME|INDEX";
        int index = 0;
        // A number is tried first, so a scene whose name is a whole number can only be reached
        // through its build index.
        if (ParseScenarioInt(a[0], index)) {
            if (index < 0 || index >= engine::SceneManager::sceneCountInBuildSettings())
                return fmt::format("no scene with build index {}", index);
            engine::SceneManager::LoadScene(index);
        } else {
            // Checked before the load is requested, so a misspelled name fails on this line rather
            // than in a later check.
            if (engine::SceneManager::BuildIndexOf(a[0]) < 0) return fmt::format("no scene named '{}'", a[0]);
            engine::SceneManager::LoadScene(a[0]);
        }
        // The load happens at the end of this frame; the next one is the new
        // scene's first (its Start and first Update).
        StepFrame();
        StepFrame();
        return {};
    });
    Register("wait", [this](const std::vector<std::string>& a) -> std::string {
        float s = 0;
        if (a.size() != 1 || !ParseScenarioFloat(a[0], s) || s < 0) return "usage: wait SECONDS";
        return StepGameSeconds(s);
    });
    Register("wait-real", [this](const std::vector<std::string>& a) -> std::string {
        float s = 0;
        if (a.size() != 1 || !ParseScenarioFloat(a[0], s) || s < 0) return "usage: wait-real SECONDS";
        // Measured on the unscaled clock, so this wait can go on where the game-time wait gives
        // up, as with a time scale of 0.
        const double end = rt_.clock.unscaledTime + s - 1e-6;
        while (rt_.clock.unscaledTime < end) {
            if (rt_.quitRequested()) return "the game quit while waiting";
            StepFrame();
        }
        return {};
    });
    Register("frames", [this](const std::vector<std::string>& a) -> std::string {
        int n = 0;
        if (a.size() != 1 || !ParseScenarioInt(a[0], n) || n < 0) return "usage: frames N";
        // Counts steps, not time, so it comes to an end even if the clocks stand still.
        for (int i = 0; i < n; ++i) StepFrame();
        return {};
    });
    Register("pref-set", [](const std::vector<std::string>& a) -> std::string {
        if (a.size() != 3) return "usage: pref-set int|float|string KEY VALUE";
        if (a[0] == "int") {
            int v = 0;
            if (!ParseScenarioInt(a[2], v)) return fmt::format("'{}' is not an int", a[2]);
            Prefs::SetInt(a[1], v);
        } else if (a[0] == "float") {
            float v = 0;
            if (!ParseScenarioFloat(a[2], v)) return fmt::format("'{}' is not a float", a[2]);
            Prefs::SetFloat(a[1], v);
        } else if (a[0] == "string") {
            Prefs::SetString(a[1], a[2]);
        } else {
            return fmt::format("unknown type '{}' (int, float or string)", a[0]);
        }
        return {};
    });
    Register("pref-delete", [](const std::vector<std::string>& a) -> std::string {
        if (a.size() != 1) return "usage: pref-delete KEY";
        Prefs::DeleteKey(a[0]);
        return {};
    });
    Register("pref-clear", [](const std::vector<std::string>& a) -> std::string {
        if (!a.empty()) return "usage: pref-clear";
        Prefs::DeleteAll();
        return {};
    });
    Register("pref-save", [](const std::vector<std::string>& a) -> std::string {
        if (!a.empty()) return "usage: pref-save";
        return Prefs::Save() ? std::string() : "the preference store could not be saved";
    });
    Register("expect-pref", [](const std::vector<std::string>& a) -> std::string {
        if (a.size() != 2) return "usage: expect-pref KEY VALUE|<absent>";
        const auto& key = a[0];
        const auto type = Prefs::TypeOf(key);
        // Tested before the stored type is looked at, so a string preference that really holds
        // this text cannot be expected by its value.
        if (a[1] == "<absent>") {
            if (!type) return {};
            return fmt::format("expected '{}' to be absent", key);
        }
        if (!type) return fmt::format("expected '{}' = {}, but the key is absent", key, a[1]);
        // The stored type decides how the expected text is read. Text that does not parse as that
        // type is a failure of its own, so "1.0" does not match an int 1.
        switch (*type) {
            case PrefType::Int: {
                int want = 0;
                const int got = Prefs::GetInt(key);
                if (!ParseScenarioInt(a[1], want))
                    return fmt::format("'{}' holds an int ({}), not '{}'", key, got, a[1]);
                if (got != want) return fmt::format("expected '{}' = {}, got {}", key, want, got);
                return {};
            }
            case PrefType::Float: {
                float want = 0;
                const float got = Prefs::GetFloat(key);
                if (!ParseScenarioFloat(a[1], want))
                    return fmt::format("'{}' holds a float ({}), not '{}'", key, got, a[1]);
                // The tolerance is relative above 1 and fixed below it: expecting 1000 allows a
                // difference of 0.01, expecting 0.5 allows 0.00001. Without the lower bound of 1,
                // an expected 0 would need an exact match.
                if (std::abs(got - want) > 1e-5f * std::max(1.f, std::abs(want)))
                    return fmt::format("expected '{}' = {}, got {}", key, want, got);
                return {};
            }
            case PrefType::String: {
                const std::string got = Prefs::GetString(key);
                if (got != a[1]) return fmt::format("expected '{}' = \"{}\", got \"{}\"", key, a[1], got);
                return {};
            }
        }
        return {};
    });
    Register("expect-scene", [](const std::vector<std::string>& a) -> std::string {
        if (a.size() != 1) return "usage: expect-scene NAME";
        const auto& got = engine::SceneManager::GetActiveScene().name();
        return got == a[0] ? std::string() : fmt::format("expected scene '{}', got '{}'", a[0], got);
    });
    Register("expect-active", [this](const std::vector<std::string>& a) -> std::string {
        if (a.size() != 2 || (a[1] != "true" && a[1] != "false"))
            return "usage: expect-active PATH true|false";
        GameObject* go = FindObject(a[0]);
        // A missing object fails for false as well as for true, so expecting an object to be
        // inactive also requires that the path finds it.
        if (!go) return fmt::format("no object at '{}'", a[0]);
        const bool want = a[1] == "true";
        if (go->activeInHierarchy() != want)
            return fmt::format("expected '{}' to be {}", a[0], want ? "active" : "inactive");
        return {};
    });
    // Nothing is erased; both positions move to the current ends of their lists, so later log and
    // sound checks ignore what came before.
    Register("mark", [this](const std::vector<std::string>& a) -> std::string {
        if (!a.empty()) return "usage: mark";
        mark_ = lines_.size();
        cueMark_ = cues_.size();
        return {};
    });
    Register("expect-log", [this](const std::vector<std::string>& a) -> std::string {
        if (a.size() != 1) return "usage: expect-log \"TEXT\"";
        return LogSinceMark(a[0]) ? std::string() : fmt::format("no log line containing \"{}\"", a[0]);
    });
    // Looks only at what has been logged up to now and steps no frames, so a scenario has to let
    // time pass first for the check to mean anything.
    Register("expect-no-log", [this](const std::vector<std::string>& a) -> std::string {
        if (a.size() != 1) return "usage: expect-no-log \"TEXT\"";
        return LogSinceMark(a[0]) ? fmt::format("unexpected log line containing \"{}\"", a[0])
                                  : std::string();
    });
    Register("expect-no-errors", [this](const std::vector<std::string>& a) -> std::string {
        if (!a.empty()) return "usage: expect-no-errors";
        for (size_t i = mark_; i < lines_.size(); ++i)
            if (levels_[i] == engine::LogLevel::Error) return fmt::format("error logged: {}", lines_[i]);
        return {};
    });
    Register("wait-log", [this](const std::vector<std::string>& a) -> std::string {
        float s = 0;
        if (a.size() != 2 || !ParseScenarioFloat(a[1], s) || s < 0) return "usage: wait-log \"TEXT\" SECONDS";
        const double end = rt_.clock.unscaledTime + s;
        // The log is searched before the deadline is tested, so a line written by the very last
        // frame still counts. A line already present since the mark succeeds without a step, and a
        // limit of 0 seconds is a check of the present log.
        while (!LogSinceMark(a[0])) {
            if (rt_.clock.unscaledTime >= end - 1e-6)
                return fmt::format("no log line containing \"{}\" within {} s", a[0], s);
            if (rt_.quitRequested()) return "the game quit while waiting";
            StepFrame();
        }
        return {};
    });
    // Only sets the flag. RunText sees it once this handler has returned, skips the remaining
    // lines and reports a pass.
    Register("quit", [this](const std::vector<std::string>& a) -> std::string {
        if (!a.empty()) return "usage: quit";
        quit_ = true;
        return {};
    });
}

// One search over the cues since the mark serves all three commands; a flag selects whether starts
// or stops are wanted.
void ScenarioRunner::RegisterAudioCommands() {
    // CLIP is a clip name ("click", "music_game"); SOURCE the name of the
    // object whose audio source played it.
    auto played = [this](const std::vector<std::string>& a, bool stop) {
        for (size_t i = cueMark_; i < cues_.size(); ++i) {
            const Cue& c = cues_[i];
            if (c.stop != stop) continue;
            // The meaning of the first argument depends on the flag: for a start it is the clip,
            // with the source as an optional second argument; for a stop it is the source, and the
            // clip is not compared.
            if (!stop && c.clip != a[0]) continue;
            const std::string& source = stop ? a[0] : (a.size() > 1 ? a[1] : std::string());
            if (!source.empty() && c.source != source) continue;
            return true;
        }
        return false;
    };
    // The search is captured by value because the local variable is gone by the time a scenario
    // runs the command. The copy holds only the runner's address.
    Register("expect-sound", [played](const std::vector<std::string>& a) -> std::string {
        if (a.empty() || a.size() > 2) return "usage: expect-sound CLIP [SOURCE]";
        if (played(a, false)) return {};
        return a.size() > 1 ? fmt::format("'{}' did not play on '{}' since the mark", a[0], a[1])
                            : fmt::format("'{}' did not play since the mark", a[0]);
    });
    Register("expect-no-sound", [played](const std::vector<std::string>& a) -> std::string {
        if (a.empty() || a.size() > 2) return "usage: expect-no-sound CLIP [SOURCE]";
        return played(a, false) ? fmt::format("'{}' played since the mark", a[0]) : std::string();
    });
    Register("expect-sound-stopped", [played](const std::vector<std::string>& a) -> std::string {
        if (a.size() != 1) return "usage: expect-sound-stopped SOURCE";
        return played(a, true) ? std::string()
                               : fmt::format("nothing on '{}' was stopped since the mark", a[0]);
    });
}

void ScenarioRunner::RegisterRestartCommands() {
    // Both end this process as a kill would: what the game did not save is
    // lost. The run goes on from the next line in a new process.
    auto restart = [this](bool qaDevice) -> std::string {
        if (!restart_) return "this run cannot restart";
        return restart_(line_ + 1, qaDevice);
    };
    Register("restart", [restart](const std::vector<std::string>& a) -> std::string {
        if (!a.empty()) return "usage: restart";
        return restart(true);
    });
    Register("no-qa-device", [restart](const std::vector<std::string>& a) -> std::string {
        if (!a.empty()) return "usage: no-qa-device";
        // A normal player's device: its id is not in the remote list.
        return restart(false);
    });
}

int ScenarioRunner::RunFile(const std::string& path, int firstLine) {
    // Binary mode leaves line endings as they are; the carriage return of a Windows file is then
    // skipped by the tokenizer as white space.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const std::string msg = fmt::format("scenario: cannot open '{}'", path);
        std::fprintf(stderr, "%s\n", msg.c_str());
        std::printf("%s\n", msg.c_str());
        return 1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return RunText(ss.str(), firstLine);
}

int ScenarioRunner::RunText(const std::string& text, int firstLine) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // The reason goes to both output streams. Flushing stdout first keeps what was printed earlier
    // ahead of the message.
    auto fail = [&](const std::string& why) {
        const std::string msg = fmt::format("scenario: line {}: {}", lineNo, why);
        std::fflush(stdout);
        std::printf("%s\n", msg.c_str());
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", msg.c_str());
        return 1;
    };
    std::vector<std::string> args;
    while (std::getline(in, line)) {
        ++lineNo;
        // Skipped lines are still counted, so a resumed run reports the same line numbers as the
        // file. They are not tokenized either, so a bad quote in them goes unnoticed.
        if (lineNo < firstLine) continue;
        line_ = lineNo;
        if (!TokenizeScenarioLine(line, args)) return fail("unclosed quote");
        if (args.empty()) continue;
        // Copied, not referenced, because the erase below shifts the arguments into its place and
        // the name is needed later for the error message.
        const std::string name = args.front();
        args.erase(args.begin());
        auto it = commands_.find(name);
        if (it == commands_.end()) return fail(fmt::format("unknown command '{}'", name));
        const std::string err = it->second(args);
        if (!err.empty()) return fail(fmt::format("{}: {}", name, err));
        if (quit_) break;
    }
    return 0;
}

}  // namespace app
