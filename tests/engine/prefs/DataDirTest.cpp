/*
 * Checks how DataDir chooses its folder from an override, XDG_DATA_HOME and HOME, and with which
 * permissions it creates that folder. These inputs belong to the whole process, so the fixture
 * saves them before each test and puts them back afterwards. Tests that look at real folders and
 * their permissions work under a temporary directory.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "support/ScopedTempDir.h"
#include "engine/prefs/DataDir.h"

namespace {

namespace fs = std::filesystem;
using engine::DataDir;

// Puts an environment variable back the way the test found it.
class EnvRestore {
public:
    explicit EnvRestore(const char* name) : name_(name) {
        // Copies the text, since a later setenv may invalidate the pointer from getenv. An unset
        // variable leaves saved_ empty, which the destructor tells apart from a variable set to an
        // empty string.
        if (const char* v = getenv(name)) saved_ = v;
    }
    ~EnvRestore() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvRestore(const EnvRestore&) = delete;
    EnvRestore& operator=(const EnvRestore&) = delete;

private:
    // Only the pointer is kept and the destructor still reads it, so the name must outlive this
    // object, as a string literal does.
    const char* name_;
    std::optional<std::string> saved_;
};

class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override { previousOverride = DataDir::Override(); }
    void TearDown() override {
        if (previousOverride)
            DataDir::SetOverride(*previousOverride);
        else
            DataDir::ClearOverride();
    }
    static void SetOrUnset(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    // As members these save the environment before SetUp and restore it after TearDown, even when
    // a test stops early on a failed assertion.
    EnvRestore xdgRestore{"XDG_DATA_HOME"};
    EnvRestore homeRestore{"HOME"};
    std::optional<fs::path> previousOverride;
    testsupport::ScopedTempDir tmp;
};

TEST_F(DataDirTest, ResolvesOverrideThenXdgThenHome) {
    struct Case {
        const char* name;
        std::optional<std::string> overrideDir;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    };
    // The rows follow the order of precedence. An override is used as it stands, while
    // XDG_DATA_HOME gets "skymonkey" appended and HOME gets ".local/share/skymonkey".
    const Case cases[] = {
        {"override wins over both", "/srv/override", "/xdg", "/home/u", "/srv/override"},
        {"XDG_DATA_HOME when no override", std::nullopt, "/xdg", "/home/u", "/xdg/skymonkey"},
        {"HOME when XDG_DATA_HOME is unset", std::nullopt, std::nullopt, "/home/u",
         "/home/u/.local/share/skymonkey"},
        {"empty XDG_DATA_HOME counts as unset", std::nullopt, "", "/home/u",
         "/home/u/.local/share/skymonkey"},
        {"relative XDG_DATA_HOME is ignored", std::nullopt, "relative/dir", "/home/u",
         "/home/u/.local/share/skymonkey"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row sets or clears all three inputs, so nothing is left over from the row before.
        if (c.overrideDir)
            DataDir::SetOverride(*c.overrideDir);
        else
            DataDir::ClearOverride();
        SetOrUnset("XDG_DATA_HOME", c.xdg);
        SetOrUnset("HOME", c.home);
        EXPECT_EQ(DataDir::Resolve(), fs::path(c.expected));
    }
}

TEST_F(DataDirTest, ClearingTheOverrideFallsBackToTheEnvironment) {
    setenv("XDG_DATA_HOME", "/xdg", 1);
    DataDir::SetOverride("/srv/override");
    DataDir::SetOverride("");
    EXPECT_EQ(DataDir::Resolve(), fs::path("/xdg/skymonkey"));
}

TEST_F(DataDirTest, RelativeOverrideIsPinnedToTheStartDirectory) {
    DataDir::SetOverride("saves");
    // Unlike a relative XDG_DATA_HOME, a relative override is kept and joined to the current
    // directory: started in /games, "saves" gives /games/saves.
    EXPECT_EQ(DataDir::Resolve(), fs::current_path() / "saves");
}

TEST_F(DataDirTest, PathCreatesTheFolderWithItsParentsPrivateToThePlayer) {
    DataDir::ClearOverride();
    setenv("XDG_DATA_HOME", (tmp / "a" / "b").c_str(), 1);
    const fs::path expected = tmp / "a" / "b" / "skymonkey";
    ASSERT_FALSE(fs::exists(expected));
    // Under this mask a folder created with mode 0777 would end up as 0755, so the owner-only
    // result below has to come from DataDir itself. The mask applies to the whole process and is
    // put back right after the call.
    const mode_t old = umask(022);
    EXPECT_EQ(DataDir::Path(), expected);
    umask(old);
    EXPECT_TRUE(fs::is_directory(expected));
    for (const fs::path& created : {tmp / "a", tmp / "a" / "b", expected})
        EXPECT_EQ(fs::status(created).permissions() & fs::perms::all, fs::perms::owner_all) << created;
    EXPECT_EQ(DataDir::File("LastScreenshot.png"), expected / "LastScreenshot.png");
}

TEST_F(DataDirTest, ExistingFoldersKeepTheirPermissions) {
    fs::create_directories(tmp / "shared");
    // 0750 differs from the 0700 that new folders get, so a Path() that changed an existing folder
    // would be noticed.
    fs::permissions(tmp / "shared", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    DataDir::SetOverride(tmp / "shared");
    EXPECT_EQ(DataDir::Path(), tmp / "shared");
    EXPECT_EQ(fs::status(tmp / "shared").permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

}  // namespace
