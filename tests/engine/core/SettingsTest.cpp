#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Settings.h"
#include "support/LogCapture.h"
#include "support/ScopedTempDir.h"

using engine::Settings;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Settings::LoadDefaults(R"({"ads":{"ids":{"Banner":"abc"},"enabled":true},"n":3})"));
    }
    void TearDown() override { Settings::Clear(); }
    void Write(const std::string& text) { std::ofstream(file) << text; }
    // Tests run as parallel processes: each gets its own file.
    testsupport::ScopedTempDir dir;
    std::filesystem::path file = dir / "settings.json";
};

TEST_F(SettingsTest, FileOverridesOnlyWhatItNames) {
    Write(R"({"ads":{"ids":{"Banner":"xyz"}},"extra":1.5})");
    EXPECT_TRUE(Settings::LoadFile(file));
    EXPECT_EQ(Settings::GetString("ads.ids.Banner"), "xyz");
    EXPECT_TRUE(Settings::GetBool("ads.enabled"));
    EXPECT_EQ(Settings::GetInt("n"), 3);
    EXPECT_FLOAT_EQ(Settings::GetFloat("extra"), 1.5f);
    EXPECT_EQ(Settings::GetString("missing.key", "dflt"), "dflt");
}

TEST_F(SettingsTest, MalformedFileIsReportedInOneLineAndChangesNothing) {
    for (const char* bad : {"{ not json", "[1,2,3]", "\"text\""}) {
        testsupport::LogCapture logs;
        Write(bad);
        EXPECT_FALSE(Settings::LoadFile(file));
        EXPECT_EQ(logs.lines.size(), 1u) << bad;
        EXPECT_EQ(Settings::GetString("ads.ids.Banner"), "abc");
    }
    testsupport::LogCapture logs;
    EXPECT_TRUE(Settings::LoadFile("/nonexistent/settings.json", /*optional=*/true));
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(SettingsTest, SetParsesJsonValuesAndNotifies) {
    std::string changedKey;
    auto c = Settings::changed().AddListener([&](const std::string& k) { changedKey = k; });
    Settings::Set("sdk.max.fillRate", "0.25");
    Settings::Set("sdk.max.country", "RU");
    Settings::Set("sdk.max.enabled", "false");
    EXPECT_FLOAT_EQ(Settings::GetFloat("sdk.max.fillRate"), 0.25f);
    EXPECT_EQ(Settings::GetString("sdk.max.country"), "RU");
    EXPECT_FALSE(Settings::GetBool("sdk.max.enabled", true));
    EXPECT_EQ(changedKey, "sdk.max.enabled");
}

}  // namespace
