// The content files: every built-in copy is usable, and a copy in the data
// dir replaces it unless it is malformed (then one error line, built-in used).
#include <gtest/gtest.h>

#include <fstream>

#include "engine/prefs/DataDir.h"
#include "scenes/content/Content.h"
#include "scenes/content/GameContent.h"
#include "support/LogCapture.h"
#include "support/ScopedTempDir.h"

namespace {

namespace content = scenes::content;

// The override points at an empty directory, so no copy on the machine running the test can stand
// in for a built-in file.
TEST(ContentTest, BuiltInFilesGiveEveryStageAndTheSoundIndicesTheCodeUses) {
    testsupport::ScopedTempDir empty;
    engine::DataDir::SetOverride(empty.path());
    testsupport::LogCapture logs;
    const auto objectives = content::ObjectiveTexts();
    // The size check comes first because the loop ties each index to a stage: index 0 is stage -1
    // and index 5 is stage 4. Reordering the file's entries therefore fails here too.
    ASSERT_EQ(objectives.size(), 6u) << "stages -1 to 4";
    for (size_t k = 0; k < objectives.size(); ++k) {
        EXPECT_EQ(objectives[k].MissionNumber, int(k) - 1);
        EXPECT_EQ(objectives[k].MissionObjectivesText.size(), 3u) << "stage " << int(k) - 1;
        // Every mission that opens the level-complete panel says what was done.
        if (k > 0) {
            EXPECT_FALSE(objectives[k].CompleteText.empty()) << "stage " << int(k) - 1;
        }
        // And the three that can fail, what went wrong.
        const bool canFail = k >= 3;
        // Checked both ways: indices 3 to 5, stages 2 to 4, need a fail text, and the earlier
        // stages must have none.
        EXPECT_EQ(objectives[k].FailText.empty(), !canFail) << "stage " << int(k) - 1;
    }
    const auto sounds = content::Sounds();
    // Guards the fixed indices below, the highest of which is 7; more effects may follow without
    // failing the test.
    ASSERT_GE(sounds.effects.size(), 8u);
    EXPECT_EQ(sounds.effects[0], "click");
    EXPECT_EQ(sounds.effects[6], "pick");
    EXPECT_EQ(sounds.effects[7], "drop");
    const auto shell = content::ShellTexts();
    EXPECT_FALSE(shell.tasks.empty());
    EXPECT_FALSE(shell.guide.empty());
    // The capture began before the first load, so this covers the objectives, the sounds and the
    // shell texts together.
    EXPECT_FALSE(logs.Contains("Content:")) << "the built-in files load without complaint";
    engine::DataDir::ClearOverride();
}

TEST(ContentTest, ADataDirCopyReplacesTheBuiltInUnlessItIsMalformed) {
    testsupport::ScopedTempDir dir;
    engine::DataDir::SetOverride(dir.path());
    std::filesystem::create_directories(dir / "content");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next load reads it. Opening it also truncates the previous case's file.
    auto write = [&](const std::string& text) { std::ofstream(dir / "content" / "shell_text.json") << text; };
    struct Case {
        const char* name;
        std::string file;
        std::string firstTask;
        std::string error;  // part of the error line, empty for none
    };
    // Reads the expected fallback through an empty directory instead of spelling it out, so
    // editing the built-in text does not break the test.
    const std::string builtIn = [] {
        testsupport::ScopedTempDir none;
        engine::DataDir::SetOverride(none.path());
        return content::ShellTexts().tasks.at(0);
    }();
    // The lambda left the override on its own directory, whose scope has ended, so it has to be
    // set back before the cases run.
    engine::DataDir::SetOverride(dir.path());
    // The good copy goes first: the malformed ones after it must give the built-in task, not the
    // last copy that loaded.
    const Case cases[] = {
        {"a good copy", R"({"tasks": ["Try the new task."], "guide": ["Hello."]})", "Try the new task.", ""},
        {"not JSON", R"({"tasks": ["cut off")", builtIn, "is not valid JSON"},
        {"the wrong shape", R"({"tasks": "one", "guide": []})", builtIn,
         "is unusable: \"tasks\" is not a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.file);
        // A fresh capture for each case, so the count of one line below is not raised by earlier
        // errors.
        testsupport::LogCapture logs;
        EXPECT_EQ(content::ShellTexts().tasks.at(0), c.firstTask);
        if (c.error.empty()) {
            EXPECT_TRUE(logs.lines.empty());
        } else {
            EXPECT_TRUE(logs.Contains(c.error)) << (logs.lines.empty() ? "" : logs.lines[0].text);
            EXPECT_EQ(logs.lines.size(), 1u) << "one clear line";
        }
    }
    engine::DataDir::ClearOverride();
}

// A load asks for its files again; what a file gives is kept until the data
// dir's copy changes, and a bad copy is reported at every ask as before.
TEST(ContentTest, AFileIsParsedAgainOnlyWhenTheDataDirCopyChanges) {
    struct FirstTask {
        std::string text;
    };  // a type of its own, so nothing read by other tests is kept for it
    int parses = 0;
    // Each call is one ask for the file. The counter sits inside the parse callback, so an answer
    // given from what was kept leaves it unchanged.
    auto read = [&] {
        return content::Load<FirstTask>(
            "shell_text.json", [&](const nlohmann::json& j, std::string& why) -> std::optional<FirstTask> {
                ++parses;
                // A missing "tasks" key becomes a null value here, which is handed to Strings to
                // judge along with any other wrong type.
                auto tasks = content::Strings(j.value("tasks", nlohmann::json()), why, "\"tasks\"");
                if (!tasks) return std::nullopt;
                // Calling front() on an empty vector is undefined, so an empty list is refused
                // with a reason before it is reached.
                if (tasks->empty()) {
                    why = "it has no tasks";
                    return std::nullopt;
                }
                return FirstTask{tasks->front()};
            });
    };
    testsupport::ScopedTempDir dir, other;
    std::filesystem::create_directories(dir / "content");
    std::filesystem::create_directories(other / "content");
    std::ofstream(other / "content" / "shell_text.json") << R"({"tasks": ["Another dir."]})";
    engine::DataDir::SetOverride(dir.path());
    // This first ask parses the built-in file and fills what is kept, which is why the first step
    // below expects no parse.
    const std::string builtIn = read().text;
    enum class Do { Nothing, Write, Remove, OtherDir };
    struct Step {
        const char* name;
        Do what;
        std::string file;
        std::string firstTask;  // empty: the built-in one
        bool parsed;
        const char* error;  // part of the one error line, or none
    };
    // The steps run in order, each starting from the file the one before left. "new" and "old"
    // have the same length, so a check of file size alone would miss that change. The repeated bad
    // copy must be reported again without another parse, and removing it counts as a change.
    const Step steps[] = {
        {"no copy, asked again", Do::Nothing, "", "", false, nullptr},
        {"a good copy", Do::Write, R"({"tasks": ["Try the new task."]})", "Try the new task.", true, nullptr},
        {"the same copy", Do::Nothing, "", "Try the new task.", false, nullptr},
        {"changed, same length", Do::Write, R"({"tasks": ["Try the old task."]})", "Try the old task.", true, nullptr},
        {"not JSON", Do::Write, R"({"tasks": ["cut off)", "", true, "is not valid JSON"},
        {"still not JSON", Do::Nothing, "", "", false, "is not valid JSON"},
        {"the wrong shape", Do::Write, R"({"tasks": []})", "", true, "is unusable"},
        {"removed", Do::Remove, "", "", true, nullptr},
        {"another data dir", Do::OtherDir, "", "Another dir.", true, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.what == Do::Write) std::ofstream(dir / "content" / "shell_text.json") << s.file;
        if (s.what == Do::Remove) std::filesystem::remove(dir / "content" / "shell_text.json");
        if (s.what == Do::OtherDir) engine::DataDir::SetOverride(other.path());
        // Taken after the step's change and just before the single read, so the comparison below
        // covers that one ask. A second read in this loop body would log a bad copy's error twice.
        const int before = parses;
        testsupport::LogCapture logs;
        EXPECT_EQ(read().text, s.firstTask.empty() ? builtIn : s.firstTask);
        // Asks only whether the callback ran, not how often, so the number of parses behind one
        // change is left open.
        EXPECT_EQ(parses > before, s.parsed);
        if (s.error) {
            // Ends the test unless there is exactly one line, since the message below reads the
            // first entry.
            ASSERT_EQ(logs.lines.size(), 1u) << "one clear line";
            EXPECT_TRUE(logs.Contains(s.error)) << logs.lines[0].text;
        } else {
            EXPECT_TRUE(logs.lines.empty());
        }
    }
    engine::DataDir::ClearOverride();
}

}  // namespace
