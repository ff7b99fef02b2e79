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

TEST(ContentTest, BuiltInFilesGiveEveryStageAndTheSoundIndicesTheCodeUses) {
    testsupport::ScopedTempDir empty;
    engine::DataDir::SetOverride(empty.path());
    testsupport::LogCapture logs;
    const auto objectives = content::ObjectiveTexts();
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
        EXPECT_EQ(objectives[k].FailText.empty(), !canFail) << "stage " << int(k) - 1;
    }
    const auto sounds = content::Sounds();
    ASSERT_GE(sounds.effects.size(), 8u);
    EXPECT_EQ(sounds.effects[0], "click");
    EXPECT_EQ(sounds.effects[6], "pick");
    EXPECT_EQ(sounds.effects[7], "drop");
    const auto shell = content::ShellTexts();
    EXPECT_FALSE(shell.tasks.empty());
    EXPECT_FALSE(shell.guide.empty());
    EXPECT_FALSE(logs.Contains("Content:")) << "the built-in files load without complaint";
    engine::DataDir::ClearOverride();
}

TEST(ContentTest, ADataDirCopyReplacesTheBuiltInUnlessItIsMalformed) {
    testsupport::ScopedTempDir dir;
    engine::DataDir::SetOverride(dir.path());
    std::filesystem::create_directories(dir / "content");
    auto write = [&](const std::string& text) { std::ofstream(dir / "content" / "shell_text.json") << text; };
    struct Case {
        const char* name;
        std::string file;
        std::string firstTask;
        std::string error;  // part of the error line, empty for none
    };
    const std::string builtIn = [] {
        testsupport::ScopedTempDir none;
        engine::DataDir::SetOverride(none.path());
        return content::ShellTexts().tasks.at(0);
    }();
    engine::DataDir::SetOverride(dir.path());
    const Case cases[] = {
        {"a good copy", R"({"tasks": ["Try the new task."], "guide": ["Hello."]})", "Try the new task.", ""},
        {"not JSON", R"({"tasks": ["cut off")", builtIn, "is not valid JSON"},
        {"the wrong shape", R"({"tasks": "one", "guide": []})", builtIn,
         "is unusable: \"tasks\" is not a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.file);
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

}  // namespace
