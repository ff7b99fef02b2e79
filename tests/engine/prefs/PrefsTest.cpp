/*
 * Checks that typed preference values survive a save and reload unchanged, that edits reach the
 * disk only through Save or Close, and that a damaged file or a failed save loses neither the old
 * bytes nor the values in memory. Prefs is one static store, so a test shapes it by opening,
 * closing or clearing it before looking at results. The usual path is set, Save, Relaunch, read:
 * Relaunch drops whatever was not saved and loads the file again, so reads after it show what is
 * on disk. Tests of bad files put raw bytes in place, start a LogCapture and only then call Open,
 * so the messages counted are those of loading.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/FinishesWithin.h"
#include "support/PrefsFixture.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/Prefs.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::Prefs;
using engine::PrefType;

// Reads in binary mode so that comparisons are byte for byte. A path that cannot be opened gives
// an empty string, just like an empty file, so tests that care about the difference check
// fs::exists as well.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The stream closes when the function returns, so the bytes are in the
// file before the caller's next Prefs::Open.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Finds the set-aside copies by their name prefix, whatever follows it. The order of directory
// entries is unspecified, so a caller that expects several copies has to sort before comparing.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with("prefs.json.corrupt-")) found.push_back(e.path());
    return found;
}

// Copies the texts out, so the result stays valid after the capture is cleared. Lines of other
// levels are left out and do not count against the exact numbers the tests expect.
std::vector<std::string> ErrorLines(const testsupport::LogCapture& log) {
    std::vector<std::string> errors;
    for (const auto& l : log.lines)
        if (l.level == LogLevel::Error) errors.push_back(l.text);
    return errors;
}

class PrefsTest : public testsupport::PrefsFixture {};

TEST_F(PrefsTest, IntsRoundTripThroughTheFile) {
    // The two limits are the ends of what an int entry can hold; 4294967296, past the upper one,
    // is among the corrupt files further down.
    const std::int32_t values[] = {0,
                                   1,
                                   -1,
                                   500,
                                   -500,
                                   std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max()};
    for (size_t i = 0; i < std::size(values); ++i) Prefs::SetInt("int" + std::to_string(i), values[i]);
    ASSERT_TRUE(Prefs::Save());
    Relaunch();
    for (size_t i = 0; i < std::size(values); ++i) {
        std::string key = "int" + std::to_string(i);
        EXPECT_EQ(Prefs::TypeOf(key), PrefType::Int) << key;
        // The default 12345 is not one of the values, so a key that got lost cannot pass for a
        // stored one.
        EXPECT_EQ(Prefs::GetInt(key, 12345), values[i]) << key;
    }
}

TEST_F(PrefsTest, FloatsComeBackWithTheSameBits) {
    // Exponent all ones with the top mantissa bit set makes a quiet NaN; the remaining 0x12345 is
    // the payload that must survive.
    const std::uint32_t quietNanWithPayload = 0x7fc12345u;
    // Sign bit set, exponent all ones and only the lowest mantissa bit set: a NaN whose quiet bit
    // is clear.
    const std::uint32_t signallingNan = 0xff800001u;
    // These are values that a decimal text or a plain comparison could blur: both zeros, a
    // subnormal, infinities, NaNs. The last literal is 2^24 + 1, which a float cannot hold, so the
    // stored value is already 16777216.
    const float values[] = {0.3f,
                            1.0f / 3.0f,
                            -0.0f,
                            0.0f,
                            1e-45f,  // smallest subnormal
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::bit_cast<float>(quietNanWithPayload),
                            std::bit_cast<float>(signallingNan),
                            16777217.0f};
    for (size_t i = 0; i < std::size(values); ++i) Prefs::SetFloat("f" + std::to_string(i), values[i]);
    ASSERT_TRUE(Prefs::Save());
    Relaunch();
    for (size_t i = 0; i < std::size(values); ++i) {
        std::string key = "f" + std::to_string(i);
        EXPECT_EQ(Prefs::TypeOf(key), PrefType::Float) << key;
        // Compared as bits because == would call -0.0f and 0.0f equal and would call a NaN
        // different from itself.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(Prefs::GetFloat(key, 9.f)),
                  std::bit_cast<std::uint32_t>(values[i]))
            << key;
    }
}

TEST_F(PrefsTest, StringsAndKeysRoundTripIncludingUnicode) {
    struct Case {
        std::string key;
        std::string value;
    };
    // The "nul" value passes its length, 6 + 1 + 5 = 12, since a plain literal would end at the
    // zero byte. The last value is the UTF-8 form of U+10FFFF, the highest code point there is.
    const Case cases[] = {
        {"empty", ""},
        {"ElsaTaskText", "Find the keeper"},
        {"emoji", "🍌🐒 go bananas 🎉"},
        {"🔑ключ", "значение"},
        {"cjk", "猴子在公园"},
        {"rtl", "مرحبا"},
        {"escapes", "quote \" backslash \\ newline \n tab \t slash /"},
        {"", "the empty key is a key too"},
        {"nul", std::string("before\0after", 12)},
        {"max code point", "\xf4\x8f\xbf\xbf"},
    };
    for (const auto& c : cases) Prefs::SetString(c.key, c.value);
    ASSERT_TRUE(Prefs::Save());
    Relaunch();
    for (const auto& c : cases) {
        EXPECT_EQ(Prefs::TypeOf(c.key), PrefType::String) << c.key;
        EXPECT_EQ(Prefs::GetString(c.key, "default"), c.value) << c.key;
    }
    // The count shows that no key was dropped, merged with another or added on the way, the empty
    // key included.
    EXPECT_EQ(Prefs::Keys().size(), std::size(cases));
}

TEST_F(PrefsTest, WritesArePendingUntilSaveOrClose) {
    struct Case {
        const char* name;
        std::function<void()> finish;
        bool persisted;
    };
    // The first case does nothing in finish, so the Relaunch that follows plays the part of the
    // process dying with its edits unsaved.
    const Case cases[] = {
        {"killed without saving", [] {}, false},
        {"saved", [] { Prefs::Save(); }, true},
        {"closed (orderly quit)", [] { Prefs::Close(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The emptied store is saved too; otherwise the values an earlier case left in the file
        // would come back on Relaunch and look persisted.
        Prefs::DeleteAll();
        Prefs::Save();
        Prefs::SetInt("GameMoney", 42);
        Prefs::SetFloat("MusicVolume", 0.25f);
        Prefs::SetString("LastSelectedMode", "Night");
        EXPECT_TRUE(Prefs::HasPendingChanges());
        c.finish();
        Relaunch();
        EXPECT_EQ(Prefs::HasKey("GameMoney"), c.persisted);
        EXPECT_EQ(Prefs::GetInt("GameMoney", -1), c.persisted ? 42 : -1);
        EXPECT_EQ(Prefs::GetFloat("MusicVolume", 1.f), c.persisted ? 0.25f : 1.f);
        EXPECT_EQ(Prefs::GetString("LastSelectedMode"), c.persisted ? "Night" : "");
    }
}

// Every key with its kind and value (floats by their bits), for comparing whole stores.
std::vector<std::string> Snapshot() {
    std::vector<std::string> out;
    for (const auto& k : Prefs::Keys()) {
        // The optional can be dereferenced because k comes from Keys(), so the store has a type
        // for it.
        switch (*Prefs::TypeOf(k)) {
            case PrefType::Int:
                out.push_back(k + " int " + std::to_string(Prefs::GetInt(k)));
                break;
            case PrefType::Float:
                // MusicVolume at 0.25f, for example, becomes "MusicVolume float 1048576000", which
                // is 0x3e800000 in decimal.
                out.push_back(k + " float " +
                              std::to_string(std::bit_cast<std::uint32_t>(Prefs::GetFloat(k))));
                break;
            case PrefType::String:
                out.push_back(k + " string " + Prefs::GetString(k));
                break;
        }
    }
    return out;
}

// Scenes write their state back at every load; only a real change may cost a write.
TEST_F(PrefsTest, SaveWritesOnlyWhenAValueChanged) {
    // A NaN is unequal to itself, so a store that compared with == would see a change each time
    // this one is written again.
    const float nan = std::bit_cast<float>(0x7fc12345u);
    struct Case {
        const char* name;
        std::function<void()> write;
        bool changes;
    };
    // The zero's sign case is the reverse trap of the NaN one: 0.f == -0.f holds, yet the stored
    // bits differ and a write is due. GameMoney going from int 42 to float 42 counts as a change
    // although the number is the same.
    const Case cases[] = {
        {"same int", [] { Prefs::SetInt("GameMoney", 42); }, false},
        {"same float", [] { Prefs::SetFloat("MusicVolume", 0.25f); }, false},
        {"same NaN bits", [&] { Prefs::SetFloat("Odd", nan); }, false},
        {"same string", [] { Prefs::SetString("LastSelectedMode", "Night"); }, false},
        {"deleting a missing key", [] { Prefs::DeleteKey("Nothing"); }, false},
        {"another int", [] { Prefs::SetInt("GameMoney", 43); }, true},
        {"another float", [] { Prefs::SetFloat("MusicVolume", 0.5f); }, true},
        {"zero's sign", [] { Prefs::SetFloat("Zero", -0.f); }, true},
        {"another NaN payload", [] { Prefs::SetFloat("Odd", std::bit_cast<float>(0x7fc00001u)); }, true},
        {"another string", [] { Prefs::SetString("LastSelectedMode", "Day"); }, true},
        {"the same number as another kind", [] { Prefs::SetFloat("GameMoney", 42.f); }, true},
        {"a new key", [] { Prefs::SetInt("Mission", 0); }, true},
        {"a delete", [] { Prefs::DeleteKey("Zero"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same saved values, so HasPendingChanges after c.write() speaks
        // for that one write alone.
        Prefs::DeleteAll();
        Prefs::SetInt("GameMoney", 42);
        Prefs::SetFloat("MusicVolume", 0.25f);
        Prefs::SetFloat("Zero", 0.f);
        Prefs::SetFloat("Odd", nan);
        Prefs::SetString("LastSelectedMode", "Night");
        ASSERT_TRUE(Prefs::Save());
        // Anything written to the file from here on replaces this marker.
        WriteBytes(file, "untouched");
        c.write();
        EXPECT_EQ(Prefs::HasPendingChanges(), c.changes);
        ASSERT_TRUE(Prefs::Save());
        EXPECT_EQ(ReadBytes(file) == "untouched", !c.changes);
        // The marker is still in the file here and is not JSON, so a relaunch would load it as a
        // corrupt file; only cases that rewrote the file go on.
        if (!c.changes) continue;
        const auto written = Snapshot();
        Relaunch();
        EXPECT_EQ(Snapshot(), written);
    }
}

// Reads do not convert between kinds: an int is not widened to a float, and the string "12" is not
// parsed as a number. The caller's default comes back instead.
TEST_F(PrefsTest, ReadingAsAnotherTypeGivesTheDefault) {
    Prefs::SetInt("i", 7);
    Prefs::SetFloat("f", 2.5f);
    Prefs::SetString("s", "12");
    // The save and relaunch at the end of the first pass make the second pass repeat the same
    // reads on values that came from the file.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reload");
        EXPECT_EQ(Prefs::GetFloat("i", -1.f), -1.f);
        EXPECT_EQ(Prefs::GetString("i", "d"), "d");
        EXPECT_EQ(Prefs::GetInt("f", -1), -1);
        EXPECT_EQ(Prefs::GetString("f", "d"), "d");
        EXPECT_EQ(Prefs::GetInt("s", -1), -1);
        EXPECT_EQ(Prefs::GetFloat("s", -1.f), -1.f);
        EXPECT_EQ(Prefs::GetInt("i", -1), 7);
        Prefs::Save();
        Relaunch();
    }
}

// A key holds one value of one kind, so the later string removes the int and does not sit beside
// it. The check comes after a reload, which shows that the file keeps just the string as well.
TEST_F(PrefsTest, WritingAnotherTypeReplacesTheValue) {
    Prefs::SetInt("k", 1);
    Prefs::SetString("k", "now a string");
    ASSERT_TRUE(Prefs::Save());
    Relaunch();
    EXPECT_EQ(Prefs::TypeOf("k"), PrefType::String);
    EXPECT_EQ(Prefs::GetInt("k", -1), -1);
    EXPECT_EQ(Prefs::TypeOf("absent"), std::nullopt);
}

TEST_F(PrefsTest, DeletesTakeEffectOnDiskOnlyWhenSaved) {
    // Saves at once, so each later step starts with a, b and c on disk and can tell an unsaved
    // delete from a saved one.
    auto seed = [] {
        Prefs::SetInt("a", 1);
        Prefs::SetFloat("b", 2.f);
        Prefs::SetString("c", "3");
        Prefs::Save();
    };
    seed();

    Prefs::DeleteKey("b");
    EXPECT_FALSE(Prefs::HasKey("b"));
    // Relaunching without Save throws the delete away and brings b back from the file.
    Relaunch();
    EXPECT_TRUE(Prefs::HasKey("b")) << "an unsaved delete must not reach the file";

    Prefs::DeleteKey("b");
    Prefs::Save();
    Relaunch();
    // The comparison also fixes the order in which Keys() lists the names, here a before c.
    EXPECT_EQ(Prefs::Keys(), (std::vector<std::string>{"a", "c"}));

    Prefs::DeleteAll();
    EXPECT_TRUE(Prefs::Keys().empty());
    Relaunch();
    EXPECT_EQ(Prefs::Keys().size(), 2u) << "an unsaved DeleteAll must not reach the file";

    Prefs::DeleteAll();
    Prefs::Save();
    Relaunch();
    EXPECT_TRUE(Prefs::Keys().empty());
    // Seeding after a saved DeleteAll shows that an emptied store and its file take new values as
    // before.
    seed();
    Relaunch();
    EXPECT_EQ(Prefs::Keys().size(), 3u);
}

TEST_F(PrefsTest, FileIsVersionedJsonWithTypedEntries) {
    Prefs::SetInt("i", -3);
    Prefs::SetFloat("f", 0.5f);
    Prefs::SetString("s", "🍌");
    ASSERT_TRUE(Prefs::Save());
    // Parsed with the JSON library and not read through Prefs, so a change of the layout fails
    // here even if the store could still read its own output.
    auto doc = nlohmann::json::parse(ReadBytes(file));
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["entries"]["i"]["type"], "int");
    EXPECT_EQ(doc["entries"]["i"]["value"], -3);
    EXPECT_EQ(doc["entries"]["f"]["type"], "float");
    // 0.5 has the same value as a float and as a double, so exact equality works; 0.3f would not
    // equal the double 0.3.
    EXPECT_EQ(doc["entries"]["f"]["value"], 0.5);
    EXPECT_EQ(doc["entries"]["s"]["type"], "string");
    EXPECT_EQ(doc["entries"]["s"]["value"], "🍌");
    // A finished save leaves no temporary file beside the real one.
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
}

TEST_F(PrefsTest, HandWrittenFloatWithoutBitsIsRead) {
    Prefs::Close();
    // The entry has a decimal value but no "bits" member. The double 0.3 narrowed to float is the
    // same number as the literal 0.3f, so the check below can be exact.
    WriteBytes(file, R"({"format":"skymonkey-prefs","version":1,
        "entries":{"MusicVolume":{"type":"float","value":0.3}}})");
    testsupport::LogCapture log;
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetFloat("MusicVolume"), 0.3f);
    EXPECT_TRUE(ErrorLines(log).empty());
}

TEST_F(PrefsTest, MissingFileIsAnEmptyStoreWithoutComplaint) {
    Prefs::Close();
    testsupport::LogCapture log;
    Prefs::Open(dir / "never-written.json");
    EXPECT_TRUE(Prefs::Keys().empty());
    // Looks at lines of all levels, not just errors: a first launch without a file is a normal
    // state and stays silent.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(AsideFiles(dir.path()).empty());
}

TEST_F(PrefsTest, CorruptFileIsMovedAsideReportedAndStoreStartsEmpty) {
    const std::string valid =
        R"({"format":"skymonkey-prefs","version":1,"entries":{"GameMoney":{"type":"int","value":900}}})";
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Cases run from bytes that are not JSON to well-formed documents with wrong content, and each
    // must make the whole file be refused. Some sit just past a limit: 4294967296 is 2^32, too big
    // for a 32-bit int; 1e300 fits a double but not a float, whose largest value is about 3.4e38;
    // 18446744073709551617 is 2^64 + 1.
    const Case cases[] = {
        {"binary garbage", std::string("\x00\xff\x13garbage\x7f", 11)},
        {"empty file", ""},
        {"truncated JSON", valid.substr(0, valid.size() / 2)},
        {"invalid UTF-8 in a string",
         R"({"format":"skymonkey-prefs","version":1,"entries":{"s":{"type":"string","value":")"
         "\xff\xfe"
         R"("}}})"},
        {"top level array", "[1, 2, 3]"},
        {"another program's JSON", R"({"volume": 3})"},
        {"newer version", R"({"format":"skymonkey-prefs","version":99,"entries":{}})"},
        {"entries not an object", R"({"format":"skymonkey-prefs","version":1,"entries":[]})"},
        {"unknown type",
         R"({"format":"skymonkey-prefs","version":1,"entries":{"k":{"type":"bool","value":true}}})"},
        {"int out of range",
         R"({"format":"skymonkey-prefs","version":1,"entries":{"k":{"type":"int","value":4294967296}}})"},
        {"int holding a fraction",
         R"({"format":"skymonkey-prefs","version":1,"entries":{"k":{"type":"int","value":1.5}}})"},
        {"string holding a number",
         R"({"format":"skymonkey-prefs","version":1,"entries":{"k":{"type":"string","value":5}}})"},
        {"float with bad bits",
         R"({"format":"skymonkey-prefs","version":1,"entries":{"k":{"type":"float","bits":"xyz"}}})"},
        {"float beyond float range",
         R"({"format":"skymonkey-prefs","version":1,"entries":{"k":{"type":"float","value":1e300}}})"},
        // The parser throws a range error, not a syntax error, for these.
        {"number beyond any double",
         R"({"format":"skymonkey-prefs","version":1,"entries":{"k":{"type":"float","value":1e309}}})"},
        {"negative number beyond any double",
         R"({"format":"skymonkey-prefs","version":1,"entries":{"k":{"type":"int","value":-1e400}}})"},
        {"value of the wrong kind deep inside",
         R"({"format":"skymonkey-prefs","version":1,"entries":{"k":{"type":"float","value":{"a":[1]}}}})"},
        {"version beyond 64 bits",
         R"({"format":"skymonkey-prefs","version":18446744073709551617,"entries":{}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case keeps the count of set-aside files at one; in a shared folder the
        // copies of earlier cases would add up.
        testsupport::ScopedTempDir caseDir;
        fs::path caseFile = caseDir / "prefs.json";
        WriteBytes(caseFile, c.bytes);

        testsupport::LogCapture log;
        Prefs::Open(caseFile);
        EXPECT_TRUE(Prefs::Keys().empty());

        auto aside = AsideFiles(caseDir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), c.bytes) << "the aside copy keeps the original bytes";
        // The bad file is moved and not copied, which leaves the path free for the next save.
        EXPECT_FALSE(fs::exists(caseFile));
        auto errors = ErrorLines(log);
        ASSERT_EQ(errors.size(), 1u);
        // The single error has to name both the file that was refused and the place it went, so
        // that a player can find the old data.
        EXPECT_NE(errors[0].find(caseFile.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];

        // The store is fully usable afterwards and the next launch is clean.
        Prefs::SetInt("GameMoney", 10);
        ASSERT_TRUE(Prefs::Save());
        // Forgets the error about the corrupt file, so the emptiness check below covers only the
        // second Open.
        log.Clear();
        Prefs::Open(caseFile);
        EXPECT_EQ(Prefs::GetInt("GameMoney"), 10);
        EXPECT_TRUE(log.lines.empty());
        // Closes before caseDir is destroyed at the end of the iteration, so the store does not
        // stay open on a path in a removed folder.
        Prefs::Close();
    }
}

TEST_F(PrefsTest, RepeatedCorruptionNeverOverwritesAnEarlierAsideCopy) {
    Prefs::Close();
    testsupport::LogCapture log;
    WriteBytes(file, "first bad");
    Prefs::Open(file);
    // The first Open has moved the earlier file away, so this creates a new one at the same path.
    // The second move follows within moments and still has to find a name of its own.
    WriteBytes(file, "second bad");
    Prefs::Open(file);
    auto aside = AsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents{ReadBytes(aside[0]), ReadBytes(aside[1])};
    // Directory order is unspecified, so either copy may come first.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first bad", "second bad"}));
}

TEST_F(PrefsTest, UnreadableFileIsMovedAsideToo) {
    Prefs::Close();
    fs::create_directory(file);  // reading a folder fails for every user, root included
    testsupport::LogCapture log;
    Prefs::Open(file);
    EXPECT_TRUE(Prefs::Keys().empty());
    auto aside = AsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    // The folder itself was moved, still a folder, which frees the path so that the Save below can
    // create a regular file there.
    EXPECT_TRUE(fs::is_directory(aside[0]));
    EXPECT_EQ(ErrorLines(log).size(), 1u);
    Prefs::SetInt("k", 1);
    EXPECT_TRUE(Prefs::Save());
}

TEST_F(PrefsTest, NonRegularFileIsSetAsideWithoutBlocking) {
    Prefs::Close();
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    // Opening a FIFO for reading waits for a writer: the store must not.
    EXPECT_TRUE(testsupport::FinishesWithin(std::chrono::seconds(5), [&] {
        testsupport::LogCapture log;
        Prefs::Open(file);
        EXPECT_TRUE(Prefs::Keys().empty());
        const auto errors = ErrorLines(log);
        // An ASSERT inside the lambda returns from the lambda only; the checks after
        // FinishesWithin still run.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("not a regular file"), std::string::npos) << errors[0];
        Prefs::SetInt("GameMoney", 5);
        EXPECT_TRUE(Prefs::Save());
    }));
    auto aside = AsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(fs::is_fifo(aside[0]));
    // Opening again reads from disk, which proves that the save replaced the FIFO's path with a
    // real file.
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetInt("GameMoney"), 5);
}

TEST_F(PrefsTest, SaveNeverWritesThroughWhatIsLeftAtTheTemporaryPath) {
    const fs::path tmp = dir / "prefs.json.tmp";
    const fs::path victim = dir / "victim.txt";
    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    // Each case leaves something different at the temporary path. Opening it for writing without
    // care would overwrite the victim through the first link, or create the file "nowhere" through
    // the second.
    const Case cases[] = {
        {"a link to another file", [&] { fs::create_symlink(victim, tmp); }},
        {"a dangling link", [&] { fs::create_symlink(dir / "nowhere", tmp); }},
        {"a stale half-written file", [&] { WriteBytes(tmp, R"({"format":"skymon)"); }},
    };
    int money = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(victim, "not the game's");
        c.plant();
        // The amount grows from case to case because Save skips the write when no value has
        // changed; a repeated number would leave the planted entry untested.
        Prefs::SetInt("GameMoney", ++money);
        ASSERT_TRUE(Prefs::Save());
        EXPECT_EQ(ReadBytes(victim), "not the game's");
        EXPECT_FALSE(fs::exists(dir / "nowhere"));
        // symlink_status looks at the entry itself. Had the planted link been renamed into place,
        // a plain status call would follow it and could report a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        // A plain fs::exists(tmp) follows links and would say false for a dangling link that is
        // still there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
        Relaunch();
        EXPECT_EQ(Prefs::GetInt("GameMoney"), money);
    }
}

TEST_F(PrefsTest, SavedFileIsReadableByThePlayerOnly) {
    // With mask 022 a file created with the usual mode 0666 would end up as 0644, so the 0600
    // expected below has to come from Save and not from the environment.
    const mode_t old = umask(022);
    Prefs::SetInt("GameMoney", 1);
    ASSERT_TRUE(Prefs::Save());
    umask(old);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(PrefsTest, FailedSaveKeepsOldFileAndPendingValues) {
    struct Case {
        const char* name;
        fs::path file;
        bool hasOldFile;
        std::function<void()> block;
        std::function<void()> unblock;
    };
    // Set-ups that defeat the write for any user, root included.
    fs::path tmpBlocker = dir / "prefs.json.tmp";
    fs::path parentIsFile = dir / "plain-file";
    // A folder cannot be opened for writing as a file, and nothing can be created below a path
    // that is a regular file. In the second case the parent is absent once unblocked, so the later
    // Save succeeds only if it creates that folder.
    const Case cases[] = {
        {"temporary path is a folder", file, true, [&] { fs::create_directory(tmpBlocker); },
         [&] { fs::remove(tmpBlocker); }},
        {"parent is a regular file", parentIsFile / "prefs.json", false,
         [&] { WriteBytes(parentIsFile, "x"); }, [&] { fs::remove(parentIsFile); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened before block() runs, so the obstacle meets the save and not the loading.
        Prefs::Open(c.file);
        std::string before;
        if (c.hasOldFile) {
            Prefs::SetInt("GameMoney", 1);
            ASSERT_TRUE(Prefs::Save());
            before = ReadBytes(c.file);
        }
        c.block();

        Prefs::SetInt("GameMoney", 2);
        testsupport::LogCapture log;
        EXPECT_FALSE(Prefs::Save());
        auto errors = ErrorLines(log);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.file.string()), std::string::npos) << errors[0];
        if (c.hasOldFile) {
            EXPECT_EQ(ReadBytes(c.file), before) << "old file must stay intact";
        }
        // A failed save must not mark the values as written, or the retry after unblock() would
        // find nothing to do and skip the file.
        EXPECT_TRUE(Prefs::HasPendingChanges());
        EXPECT_EQ(Prefs::GetInt("GameMoney"), 2);

        c.unblock();
        EXPECT_TRUE(Prefs::Save()) << "pending values are written once the disk allows it";
        // Reads the file again, so the 2 checked next comes from disk and not from the values kept
        // in memory.
        Prefs::Open(c.file);
        EXPECT_EQ(Prefs::GetInt("GameMoney"), 2);
        Prefs::Close();
    }
}

TEST_F(PrefsTest, InvalidUtf8IsRefusedAndLeavesStoreUnchanged) {
    const std::string invalid[] = {
        "\xff",              // never valid
        "\xc0\xaf",          // overlong '/'
        "\xe2\x82",          // truncated sequence
        "\xed\xa0\x80",      // UTF-16 surrogate
        "\xf4\x90\x80\x80",  // above U+10FFFF
        "ok\x80",            // stray continuation byte
    };
    Prefs::SetString("good", "kept");
    for (const auto& bytes : invalid) {
        testsupport::LogCapture log;
        Prefs::SetString("bad", bytes);
        Prefs::SetInt(bytes, 1);
        Prefs::SetFloat(bytes, 1.f);
        Prefs::SetString(bytes, "v");
        // One error for each refused call: the first for its value, the other three for their key,
        // with each of the three setters checking it.
        EXPECT_EQ(ErrorLines(log).size(), 4u);
    }
    // Neither the key "bad" nor one of the malformed keys was added, so the save below has only
    // valid text to write.
    EXPECT_EQ(Prefs::Keys(), std::vector<std::string>{"good"});
    EXPECT_TRUE(Prefs::Save());
    Relaunch();
    EXPECT_EQ(Prefs::GetString("good"), "kept");
}

TEST_F(PrefsTest, FirstUseWithoutOpenLoadsTheDefaultFileInTheDataDir) {
    Prefs::Close();
    // The override is shared by the whole process, so its earlier state, set or not set, is
    // remembered and put back at the end.
    auto previous = engine::DataDir::Override();
    engine::DataDir::SetOverride(dir / "data");
    // An ofstream does not create missing folders, so this has to come before the write.
    fs::create_directories(dir / "data");
    WriteBytes(
        dir / "data" / "prefs.json",
        R"({"format":"skymonkey-prefs","version":1,"entries":{"GameMoney":{"type":"int","value":77}}})");

    EXPECT_FALSE(Prefs::IsOpen());
    // This read is the first use: it has to open the store by itself, at prefs.json in the data
    // folder, before it can answer 77.
    EXPECT_EQ(Prefs::GetInt("GameMoney"), 77);
    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::FilePath(), dir / "data" / "prefs.json");
    // Closed while the override still points at the test's folder, so the store is not left open
    // on that file when the override changes.
    Prefs::Close();

    if (previous)
        engine::DataDir::SetOverride(*previous);
    else
        engine::DataDir::ClearOverride();
}

}  // namespace
