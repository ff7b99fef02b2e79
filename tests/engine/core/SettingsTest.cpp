/*
 * Exercises the static Settings store: defaults from JSON text, a file laid over them, values set
 * one at a time, and typed reads with a fallback. Keys are dotted paths into nested objects, so
 * "ads.ids.Banner" reads "abc" from the defaults. Each test starts from the same defaults and
 * clears the store afterwards, as it would otherwise carry over to the next test. Much of the
 * input is malformed on purpose; those tests check what the store holds afterwards and how many
 * log lines the input caused.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/ScopedConnection.h"
#include "engine/core/Settings.h"
#include "support/FinishesWithin.h"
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
    // The stream is a temporary, so the text is flushed and the file closed before the next
    // statement reads it. Earlier content is replaced.
    void Write(const std::string& text) { std::ofstream(file) << text; }
    // Tests run as parallel processes: each gets its own file.
    testsupport::ScopedTempDir dir;
    // Built from dir, which therefore has to be declared before it.
    std::filesystem::path file = dir / "settings.json";
};

TEST_F(SettingsTest, FileOverridesOnlyWhatItNames) {
    // Names Banner but not its neighbour "enabled": the merge has to go key by key, since
    // replacing the whole "ads" object would lose that value.
    Write(R"({"ads":{"ids":{"Banner":"xyz"}},"extra":1.5})");
    EXPECT_TRUE(Settings::LoadFile(file));
    EXPECT_EQ(Settings::GetString("ads.ids.Banner"), "xyz");
    EXPECT_TRUE(Settings::GetBool("ads.enabled"));
    EXPECT_EQ(Settings::GetInt("n"), 3);
    EXPECT_FLOAT_EQ(Settings::GetFloat("extra"), 1.5f);
    EXPECT_EQ(Settings::GetString("missing.key", "dflt"), "dflt");
}

TEST_F(SettingsTest, MalformedFileIsReportedInOneLineAndChangesNothing) {
    // The first is not JSON at all; the other two are valid JSON whose top level is not an object.
    // All three are refused alike.
    for (const char* bad : {"{ not json", "[1,2,3]", "\"text\""}) {
        testsupport::LogCapture logs;
        Write(bad);
        EXPECT_FALSE(Settings::LoadFile(file));
        EXPECT_EQ(logs.lines.size(), 1u) << bad;
        EXPECT_EQ(Settings::GetString("ads.ids.Banner"), "abc");
    }
    testsupport::LogCapture logs;
    // A missing file counts as success when it is optional, and leaves no log line.
    EXPECT_TRUE(Settings::LoadFile("/nonexistent/settings.json", /*optional=*/true));
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(SettingsTest, SetParsesJsonValuesAndNotifies) {
    std::string changedKey;
    engine::ScopedConnection c = Settings::changed().AddListener([&](const std::string& k) { changedKey = k; });
    // Values come as text and are read as JSON where possible: 0.25 becomes a number and false a
    // boolean, while RU is no JSON and stays a string.
    Settings::Set("sdk.max.fillRate", "0.25");
    Settings::Set("sdk.max.country", "RU");
    Settings::Set("sdk.max.enabled", "false");
    EXPECT_FLOAT_EQ(Settings::GetFloat("sdk.max.fillRate"), 0.25f);
    EXPECT_EQ(Settings::GetString("sdk.max.country"), "RU");
    // The fallback is true, so false can come only from the stored value.
    EXPECT_FALSE(Settings::GetBool("sdk.max.enabled", true));
    EXPECT_EQ(changedKey, "sdk.max.enabled");
}

TEST_F(SettingsTest, TextThatIsNotUtf8IsRepairedWhereItComesInWithOneWarning) {
    struct Case {
        const char* name;
        std::string key, text;
        std::string readKey, expected;
    };
    // Each bad byte becomes one replacement character, U+FFFD, which is EF BF BD in UTF-8: the
    // single FF gives one, the pair C0 AF gives two.
    const Case cases[] = {
        {"bare bytes", "sdk.max.country", "R\xffU", "sdk.max.country", "R\xEF\xBF\xBDU"},
        {"inside a quoted string", "sdk.max.country", "\"\xc0\xaf\"", "sdk.max.country",
         "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"in the key", "sdk.\xfe", "x", "sdk.\xEF\xBF\xBD", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture logs;
        Settings::Set(c.key, c.text);
        // One warning per call, even where two bytes were replaced.
        ASSERT_EQ(logs.lines.size(), 1u);
        EXPECT_EQ(logs.lines[0].level, engine::LogLevel::Warning);
        EXPECT_EQ(Settings::GetString(c.readKey), c.expected);
        // Reading the whole branch back as text is what used to throw.
        EXPECT_NO_THROW(Settings::GetString("sdk"));
        EXPECT_NO_THROW(Settings::GetJson("sdk")->dump());
    }
    testsupport::LogCapture logs;
    // Strings inside a JSON value are repaired as well. Reading the array as a string gives its
    // JSON text.
    Settings::SetJson("sdk.list", nlohmann::json::array({"ok", std::string("\x80")}));
    EXPECT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(Settings::GetString("sdk.list"), "[\"ok\",\"\xEF\xBF\xBD\"]");
}

TEST_F(SettingsTest, NumbersOutsideTheTypesRangeGiveTheFallback) {
    ASSERT_TRUE(Settings::LoadDefaults(
        R"({"big":1e20,"small":-1e20,"wide":4294967296,"max":2147483647,"min":-2147483648,)"
        R"("frac":2.9,"negfrac":-2.9,"huge":1e300,"tiny":-1e300,"half":0.5})"));
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        bool warns;
    };
    // -7 is the fallback and marks a value that does not fit. "wide" is 2^32: too big for an int
    // but fine as a float. "huge" fits neither. Fractions are cut towards zero, so 2.9 gives 2 and
    // -2.9 gives -2. The lowest int is written as a difference because 2147483648 is not an int
    // literal.
    const Case cases[] = {
        {"big", -7, 1e20f, true},          {"small", -7, -1e20f, true},
        {"wide", -7, 4294967296.f, true},  {"max", 2147483647, 2147483647.f, false},
        {"min", -2147483647 - 1, -2147483648.f, false},
        {"frac", 2, 2.9f, false},          {"negfrac", -2, -2.9f, false},
        {"huge", -7, -7.f, true},          {"tiny", -7, -7.f, true},
        {"half", 0, 0.5f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        testsupport::LogCapture logs;
        EXPECT_EQ(Settings::GetInt(c.key, -7), c.asInt);
        EXPECT_EQ(Settings::GetFloat(c.key, -7.f), c.asFloat);
        const bool floatWarns = c.asFloat == -7.f;
        // The warns column covers the int read, and the float read adds its own line when it falls
        // back: "huge" expects two lines, "big" one and "frac" none.
        EXPECT_EQ(logs.lines.size(), (c.warns ? 1u : 0u) + (floatWarns ? 1u : 0u));
    }
}

TEST_F(SettingsTest, OddFilesAndDeepNestingAreRefusedWithoutHangingOrCrashing) {
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    // The time limit turns an endless wait into a failure. The ASSERT inside leaves just the
    // lambda, so the rest of the test still runs.
    EXPECT_TRUE(testsupport::FinishesWithin(std::chrono::seconds(5), [&] {
        testsupport::LogCapture logs;
        EXPECT_FALSE(Settings::LoadFile(file));  // a FIFO used to wait for a writer for ever
        ASSERT_EQ(logs.lines.size(), 1u);
        EXPECT_NE(logs.lines[0].text.find("not a regular file"), std::string::npos) << logs.lines[0].text;
    }));
    // The FIFO has to go before the next Write, because opening it for writing would wait for a
    // reader.
    std::filesystem::remove(file);
    // Copying or printing a value recurses once per level: this deep, that
    // would overflow the stack.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    Write(R"({"deep":)" + deep + "}");
    {
        testsupport::LogCapture logs;
        EXPECT_FALSE(Settings::LoadFile(file));
        EXPECT_EQ(logs.lines.size(), 1u);
    }
    // The same text through Set is not refused but stored as a flat string, so reading the branch
    // around it stays shallow.
    Settings::Set("sdk.deep", deep);
    EXPECT_EQ(Settings::GetString("sdk.deep"), deep) << "kept as plain text";
    EXPECT_TRUE(Settings::GetJson("sdk").has_value());
    EXPECT_EQ(Settings::GetString("ads.ids.Banner"), "abc");
}

}  // namespace
