/*
 * Checks PreferenceManager against the raw Prefs store: key names, value types, defaults, bit
 * layout and which operations save. Tests often write through one side and read through the other,
 * so a setter and getter that share the same wrong key would still fail. The store is static
 * state, so table-driven tests wipe it before each row. Relaunch stands for a restart of the game
 * and exposes unsaved writes by their loss. TakeSnapshot flattens the whole store into one
 * comparable map, which the save test takes before and after each operation.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/prefs/Prefs.h"
#include "game/state/PreferenceManager.h"
#include "support/LogCapture.h"
#include "support/PrefsFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;
using game::PreferenceManager;

// Every key with its type and exact value, floats by bit pattern.
using Snapshot = std::map<std::string, std::string>;

// The type name goes in front of the value, so an int 1 and a string "1" do not compare equal.
// Floats are written as their raw 32 bits, so 0.25f becomes "float 1048576000"; plain
// std::to_string would round to six decimals and hide small differences.
Snapshot TakeSnapshot() {
    Snapshot s;
    for (const auto& key : Prefs::Keys()) {
        // Dereferencing is fine here because the key comes from Prefs::Keys(), so it is present
        // and has a type.
        switch (*Prefs::TypeOf(key)) {
            case engine::PrefType::Int:
                s[key] = "int " + std::to_string(Prefs::GetInt(key));
                break;
            case engine::PrefType::Float:
                s[key] = "float " + std::to_string(std::bit_cast<std::uint32_t>(Prefs::GetFloat(key)));
                break;
            case engine::PrefType::String:
                s[key] = "string " + Prefs::GetString(key);
                break;
        }
    }
    return s;
}

class PreferenceManagerTest : public testsupport::PrefsFixture {};

TEST_F(PreferenceManagerTest, EmptyStoreGivesTheDefaults) {
    EXPECT_TRUE(PreferenceManager::IsFirstInstall());
    EXPECT_EQ(PreferenceManager::GetCurrentMoney(), 500);
    EXPECT_EQ(PreferenceManager::GetMusicPref(), 1.0f);
    EXPECT_EQ(PreferenceManager::GetSoundPref(), 1.0f);
    // The two arrows have opposite defaults: a missing key means shown for this one and hidden for
    // the monkey arrow.
    EXPECT_TRUE(PreferenceManager::GetEleArrowState());
    EXPECT_FALSE(PreferenceManager::GetMonkeyArrowState());
    EXPECT_EQ(PreferenceManager::GetLastSelectedMode(), "");
    EXPECT_EQ(PreferenceManager::GetElsaTaskText(), "");
    EXPECT_EQ(PreferenceManager::GetSelectedLevel(), 0);
    EXPECT_EQ(PreferenceManager::GetSelectedPlayer(), 0);
    // Index 0 counts as unlocked with no key stored, while other indices need one.
    EXPECT_TRUE(PreferenceManager::IsMonkeyUnlocked(0));
    EXPECT_FALSE(PreferenceManager::IsMonkeyUnlocked(1));
    EXPECT_FALSE(PreferenceManager::GetParkOpenState());
    EXPECT_EQ(PreferenceManager::GetUnlockedLevelsCount(), 0);
    EXPECT_EQ(PreferenceManager::GetInt("Mission", -1), -1);
    // Stays last so that it covers each getter called above: falling back to a default must not
    // store that default.
    EXPECT_TRUE(Prefs::Keys().empty()) << "reads must not write";
}

// Each row is checked in four steps: default on an empty store, setter seen through raw Prefs, raw
// write seen through the getter, and a value of the wrong type. Both directions are needed to
// prove that setter and getter agree on the literal key.
TEST_F(PreferenceManagerTest, IntAccessorsUseTheirKeyAndDefault) {
    struct Case {
        const char* key;
        int defaultValue;
        std::function<void(int)> set;
        std::function<int()> get;
    };
    using PM = PreferenceManager;
    // GameMoney is the one row with a default other than 0.
    const Case cases[] = {
        {"GameMoney", 500, PM::SetCurrentMoney, PM::GetCurrentMoney},
        {"SelectedLevel", 0, PM::SetSelectedLevel, PM::GetSelectedLevel},
        {"SelectedPlayer", 0, PM::SetSelectedPlayer, PM::GetSelectedPlayer},
        {"SavedTaskTextIndex", 0, PM::SetTaskTextIndex, PM::GetTaskTextIndex},
        {"ActiveEatableIndex", 0, PM::SetActiveEatableIndex, PM::GetActiveEatableIndex},
        {"HitBananaCount", 0, PM::SetHitBananaCount, PM::GetHitBananaCount},
        {"SelectedMonkey", 0, PM::SetSelectedMonkey, PM::GetSelectedMonkey},
        {"SelectedMode", 0, PM::SetSelectedMode, PM::GetSelectedMode},
        {"UnlockedMode", 0, PM::SetUnlockedMode, PM::GetUnlockedMode},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Starts each row with an empty store, so the later Keys() check can demand exactly one
        // key.
        Prefs::DeleteAll();
        EXPECT_EQ(c.get(), c.defaultValue);
        c.set(-7);
        EXPECT_EQ(Prefs::Keys(), std::vector<std::string>{c.key});
        // The fallback 99 differs from the value written, so a missing key cannot pass as -7.
        EXPECT_EQ(Prefs::GetInt(c.key, 99), -7);
        Prefs::SetInt(c.key, 123456);
        EXPECT_EQ(c.get(), 123456);
        // Writing a float under the same key replaces the int and its type. The getter must then
        // give its default, for example 500 for GameMoney, rather than converting to 3.
        Prefs::SetFloat(c.key, 3.f);
        EXPECT_EQ(c.get(), c.defaultValue) << "a value of another type reads as the default";
    }
}

TEST_F(PreferenceManagerTest, VolumeAndTextAccessorsUseTheirKeyAndDefault) {
    PreferenceManager::SetMusicPref(0.3f);
    PreferenceManager::SetSoundPref(0.7f);
    PreferenceManager::SetElsaTaskText("Feed the elephant 🐘");
    PreferenceManager::SetLastSelectedMode("Night");
    // Exact comparison is right here, because the same float literal goes in and comes out with no
    // arithmetic between.
    EXPECT_EQ(Prefs::GetFloat("MusicVolume"), 0.3f);
    EXPECT_EQ(Prefs::GetFloat("SoundVolume"), 0.7f);
    EXPECT_EQ(Prefs::GetString("ElsaTaskText"), "Feed the elephant 🐘");
    EXPECT_EQ(Prefs::GetString("LastSelectedMode"), "Night");
    // Four setters must leave four keys, so none of them writes a helper key on the side.
    EXPECT_EQ(Prefs::Keys().size(), 4u);

    // The opposite direction: raw writes must be visible through the getters.
    Prefs::SetFloat("MusicVolume", 0.125f);
    Prefs::SetString("LastSelectedMode", "Day");
    EXPECT_EQ(PreferenceManager::GetMusicPref(), 0.125f);
    EXPECT_EQ(PreferenceManager::GetLastSelectedMode(), "Day");
}

// Flags are stored as ints and compared with exactly 1, not tested for non-zero. A stored 2 or -1
// therefore reads false, even for EleArrowEnabled, whose default is true when the key is missing.
TEST_F(PreferenceManagerTest, FlagsAreTrueOnlyForAStoredOne) {
    struct Case {
        const char* key;
        bool defaultValue;
        std::function<void(bool)> set;  // empty where the flag is only ever set to true
        std::function<bool()> get;
    };
    using PM = PreferenceManager;
    // Negative indices go into the key with their sign, as in "MonkeyUnlocked_-2". The monkey rows
    // pass nullptr, which leaves an empty std::function.
    const Case cases[] = {
        {"IsParkOpen", false, PM::SetParkOpenState, PM::GetParkOpenState},
        {"EleArrowEnabled", true, PM::SetEleArrowState, PM::GetEleArrowState},
        {"MonkeyArrowEnabled", false, PM::SetMonkeyArrowState, PM::GetMonkeyArrowState},
        {"MonkeyUnlocked_3", false, nullptr, [] { return PM::IsMonkeyUnlocked(3); }},
        {"MonkeyUnlocked_-2", false, nullptr, [] { return PM::IsMonkeyUnlocked(-2); }},
        {"UnlockState_4", false, [](bool v) { PM::SetUnlockState(4, v); },
         [] { return PM::GetUnlockState(4); }},
        {"UnlockState_-1", false, [](bool v) { PM::SetUnlockState(-1, v); },
         [] { return PM::GetUnlockState(-1); }},
        {"ClaimState_10", false, [](bool v) { PM::SetClaimState(10, v); },
         [] { return PM::GetClaimState(10); }},
    };
    // Covers zero, a larger positive value, a negative one and the lowest int32, all of which must
    // read as false.
    const std::int32_t storedNotOne[] = {0, 2, -1, std::numeric_limits<std::int32_t>::min()};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Prefs::DeleteAll();
        EXPECT_EQ(c.get(), c.defaultValue);
        Prefs::SetInt(c.key, 1);
        EXPECT_TRUE(c.get());
        for (auto v : storedNotOne) {
            Prefs::SetInt(c.key, v);
            EXPECT_FALSE(c.get()) << "stored " << v;
        }
        // Calling an empty std::function throws std::bad_function_call, so rows without a setter
        // stop here.
        if (c.set) {
            c.set(true);
            EXPECT_EQ(Prefs::GetInt(c.key, 99), 1);
            c.set(false);
            // False is stored as 0 and the key is kept. Deleting it instead would turn
            // EleArrowEnabled back on through its default.
            EXPECT_EQ(Prefs::GetInt(c.key, 99), 0);
            EXPECT_EQ(Prefs::Keys(), std::vector<std::string>{c.key});
        }
    }
}

// The index is appended without padding, so 12 gives "MonkeyUnlocked_12". Index 0 still writes its
// key, although reading it does not depend on the store.
TEST_F(PreferenceManagerTest, MonkeyKeysAppendThePlainDecimalIndex) {
    const std::pair<int, const char*> cases[] = {{1, "MonkeyUnlocked_1"},
                                                 {12, "MonkeyUnlocked_12"},
                                                 {-3, "MonkeyUnlocked_-3"},
                                                 {0, "MonkeyUnlocked_0"}};
    for (const auto& [index, key] : cases) {
        SCOPED_TRACE(key);
        Prefs::DeleteAll();
        PreferenceManager::UnlockMonkey(index);
        EXPECT_EQ(Prefs::Keys(), std::vector<std::string>{key});
        EXPECT_EQ(Prefs::GetInt(key), 1);
        EXPECT_TRUE(PreferenceManager::IsMonkeyUnlocked(index));
    }
}

// For index 0 even an explicit stored 0 is ignored; for other indices the same value means locked.
TEST_F(PreferenceManagerTest, MonkeyZeroIsUnlockedWhateverTheStoreSays) {
    Prefs::SetInt("MonkeyUnlocked_0", 0);
    EXPECT_TRUE(PreferenceManager::IsMonkeyUnlocked(0));
}

TEST_F(PreferenceManagerTest, InitializePreferencesWritesOnlyMissingVolumes) {
    Prefs::SetFloat("MusicVolume", 0.3f);
    PreferenceManager::InitializePreferences();
    EXPECT_EQ(Prefs::GetFloat("MusicVolume"), 0.3f);
    // Checking the type shows that the missing key was really written, which a default returned by
    // a getter would not prove.
    EXPECT_EQ(Prefs::TypeOf("SoundVolume"), engine::PrefType::Float);
    EXPECT_EQ(Prefs::GetFloat("SoundVolume"), 1.0f);

    // A present key is left alone even when it holds another type.
    Prefs::DeleteAll();
    // An int under a volume key counts as present. Overwriting it would change its type to Float,
    // which the check after the call rules out.
    Prefs::SetInt("SoundVolume", 0);
    PreferenceManager::InitializePreferences();
    EXPECT_EQ(Prefs::TypeOf("SoundVolume"), engine::PrefType::Int);
    EXPECT_EQ(Prefs::GetFloat("MusicVolume"), 1.0f);
}

// All levels share one int, with bit n standing for level n. Levels 2 and 6 give 4 + 64 = 68, and
// clearing level 2 leaves 64.
TEST_F(PreferenceManagerTest, LevelMaskSetsAndClearsSingleBits) {
    PreferenceManager::SetLevelUnlocked(2, true);
    PreferenceManager::SetLevelUnlocked(6, true);
    EXPECT_EQ(Prefs::GetInt("UnlockedLevels"), 68);
    EXPECT_EQ(PreferenceManager::GetUnlockedLevelsCount(), 1) << "bit 6 is beyond the five levels";
    EXPECT_TRUE(PreferenceManager::IsLevelUnlocked(2));
    // Set through SetLevelUnlocked but read through IsLevelCompleted: both names work on the same
    // mask, so unlocked and completed are not separate states.
    EXPECT_TRUE(PreferenceManager::IsLevelCompleted(6));
    EXPECT_FALSE(PreferenceManager::IsLevelUnlocked(3));

    PreferenceManager::SetLevelUnlocked(2, false);
    EXPECT_EQ(Prefs::GetInt("UnlockedLevels"), 64);
    // A second clear tells clearing from toggling: flipping the bit would bring the mask back to
    // 68.
    PreferenceManager::SetLevelUnlocked(2, false);
    EXPECT_EQ(Prefs::GetInt("UnlockedLevels"), 64) << "clearing a clear bit changes nothing";
}

// Shifting a 32-bit value by 32 or more, or by a negative amount, is undefined in C++, so the
// index has to be brought into 0..31 first. 33 becomes bit 1 (mask 2), and -1 becomes bit 31,
// whose mask is the lowest int32.
TEST_F(PreferenceManagerTest, LevelIndexIsTakenModulo32) {
    struct Case {
        int levelIndex;
        std::int32_t mask;
    };
    const Case cases[] = {{32, 1},  {33, 2},
                          {64, 1},  {-1, std::numeric_limits<std::int32_t>::min()},
                          {-32, 1}, {31, std::numeric_limits<std::int32_t>::min()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelIndex);
        Prefs::DeleteAll();
        PreferenceManager::SetLevelCompleted(c.levelIndex);
        EXPECT_EQ(Prefs::GetInt("UnlockedLevels"), c.mask);
        EXPECT_TRUE(PreferenceManager::IsLevelUnlocked(c.levelIndex));
        PreferenceManager::SetLevelUnlocked(c.levelIndex, false);
        // The fallback -1 separates a stored 0 from a deleted key: clearing the last bit keeps the
        // key.
        EXPECT_EQ(Prefs::GetInt("UnlockedLevels", -1), 0);
    }
}

TEST_F(PreferenceManagerTest, UnlockedCountSeesOnlyTheFirstFiveBits) {
    // -1 has all 32 bits set yet counts as 5, and 0b1100000 has only bits 5 and 6 set and counts
    // as 0. 68 is bits 2 and 6, of which only bit 2 counts.
    const std::pair<std::int32_t, int> cases[] = {{0, 0},  {1, 1},         {0b11111, 5}, {0b10101, 3},
                                                  {-1, 5}, {0b1100000, 0}, {68, 1}};
    for (const auto& [mask, count] : cases) {
        Prefs::SetInt("UnlockedLevels", mask);
        EXPECT_EQ(PreferenceManager::GetUnlockedLevelsCount(), count) << "mask " << mask;
    }
}

// Level 0 is added to the existing mask rather than replacing it: 0b10100 becomes 0b10101. Running
// it again changes nothing, so it can be called at each start.
TEST_F(PreferenceManagerTest, InitializeLevelsUnlocksLevelZeroAndKeepsTheRest) {
    PreferenceManager::InitializeLevels();
    EXPECT_EQ(Prefs::GetInt("UnlockedLevels"), 1);
    Prefs::SetInt("UnlockedLevels", 0b10100);
    PreferenceManager::InitializeLevels();
    EXPECT_EQ(Prefs::GetInt("UnlockedLevels"), 0b10101);
    PreferenceManager::InitializeLevels();
    EXPECT_EQ(Prefs::GetInt("UnlockedLevels"), 0b10101);
}

TEST_F(PreferenceManagerTest, FirstInstallDependsOnPresenceNotValue) {
    EXPECT_TRUE(PreferenceManager::IsFirstInstall());
    PreferenceManager::MarkFirstInstallDone();
    EXPECT_EQ(Prefs::GetInt("IsFirstInstall"), 1);
    EXPECT_FALSE(PreferenceManager::IsFirstInstall());
    // Even a stored 0 means the first install is over, because only the presence of the key is
    // tested.
    Prefs::SetInt("IsFirstInstall", 0);
    EXPECT_FALSE(PreferenceManager::IsFirstInstall());
    // The raw write of 0 was never saved, so the key can survive the relaunch only through the
    // save made by MarkFirstInstallDone.
    Relaunch();
    EXPECT_FALSE(PreferenceManager::IsFirstInstall()) << "MarkFirstInstallDone saves";
}

// "Claim_n" and "ClaimState_n" are two separate key families. ClearAllClaims(3) removes Claim_0 to
// Claim_2 and leaves Claim_3, the negative index and the whole ClaimState family.
TEST_F(PreferenceManagerTest, ClearAllClaimsDeletesOnlyClaimKeys) {
    for (int n = 0; n < 4; ++n) {
        Prefs::SetInt("Claim_" + std::to_string(n), 1);
        PreferenceManager::SetClaimState(n, true);
    }
    Prefs::SetInt("Claim_-1", 1);
    PreferenceManager::ClearAllClaims(3);
    // The expected list is in byte order: 'S' comes before '_', so the ClaimState keys precede the
    // Claim keys.
    EXPECT_EQ(Prefs::Keys(), (std::vector<std::string>{"ClaimState_0", "ClaimState_1", "ClaimState_2",
                                                       "ClaimState_3", "Claim_-1", "Claim_3"}));
    // A count of zero or below deletes nothing, so the six keys remain.
    PreferenceManager::ClearAllClaims(0);
    PreferenceManager::ClearAllClaims(-5);
    EXPECT_EQ(Prefs::Keys().size(), 6u);
}

// The key removed is "Claim_n", not the "ClaimState_n" that SetClaimState and GetClaimState use.
// Callers who want the latter gone cannot rely on this method.
TEST_F(PreferenceManagerTest, DeleteClaimStateUsesTheClaimPrefix) {
    const std::pair<int, const char*> cases[] = {{7, "Claim_7"}, {-2, "Claim_-2"}, {0, "Claim_0"}};
    for (const auto& [number, key] : cases) {
        SCOPED_TRACE(key);
        Prefs::DeleteAll();
        // A string value shows that deletion goes by key alone, whatever type is stored.
        Prefs::SetString(key, "any type");
        Prefs::SetInt("ClaimState_" + std::to_string(number), 1);
        PreferenceManager::DeleteClaimState(number);
        EXPECT_FALSE(Prefs::HasKey(key));
        EXPECT_TRUE(Prefs::HasKey("ClaimState_" + std::to_string(number)));
        PreferenceManager::DeleteClaimState(number);  // absent: nothing to do
    }
}

TEST_F(PreferenceManagerTest, ResetsDeleteTheirKeys) {
    Prefs::SetInt("EleArrowEnabled", 0);
    Prefs::SetInt("MonkeyArrowEnabled", 1);
    Prefs::SetInt("ActiveEatableIndex", 4);
    Prefs::SetInt("Mission", 2);
    PreferenceManager::ResetArrowPrefs();
    PreferenceManager::ResetActiveEatableIndex();
    EXPECT_EQ(Prefs::Keys(), std::vector<std::string>{"Mission"});
    // The stored 0 was deleted rather than overwritten, so the getter falls back to true.
    EXPECT_TRUE(PreferenceManager::GetEleArrowState()) << "back to its default";

    PreferenceManager::SetCurrentMoney(3);
    // Unlike the two targeted resets above, this wipes the whole store, including Mission.
    PreferenceManager::ResetPreferences();
    EXPECT_TRUE(Prefs::Keys().empty()) << "keys of other owners go too";
    EXPECT_EQ(PreferenceManager::GetCurrentMoney(), 500);
}

TEST_F(PreferenceManagerTest, GenericAccessReadsAndWritesAnyKey) {
    PreferenceManager::SetInt("GameSession", -4);
    EXPECT_EQ(Prefs::GetInt("GameSession"), -4);
    EXPECT_EQ(PreferenceManager::GetInt("GameSession", 0), -4);
    // For an absent key the caller's own fallback comes back, since this getter has no default of
    // its own.
    EXPECT_EQ(PreferenceManager::GetInt("CurrentTaskIndex", -1), -1);
}

// Each operation runs after a pending write of a marker key; a relaunch then
// shows whether the operation ended with a save (marker kept) or not.
TEST_F(PreferenceManagerTest, OperationsSaveExactlyWhenTheyShould) {
    // The flag says whether the operation must flush the store itself. Moving a row between the
    // two groups changes what a player loses if the game ends right after the call.
    struct Case {
        const char* name;
        std::function<void()> op;
        bool saves;
    };
    using PM = PreferenceManager;
    const Case cases[] = {
        // Saving operations.
        {"MarkFirstInstallDone", PM::MarkFirstInstallDone, true},
        {"SetCurrentMoney", [] { PM::SetCurrentMoney(9); }, true},
        {"SetLevelUnlocked true", [] { PM::SetLevelUnlocked(3, true); }, true},
        {"SetLevelUnlocked false", [] { PM::SetLevelUnlocked(1, false); }, true},
        {"SetLevelCompleted", [] { PM::SetLevelCompleted(4); }, true},
        {"InitializeLevels, level 0 locked",
         [] {
             // The seeded mask is 0b11, so level 0 has to be locked here first. The row after this
             // one keeps the seed and expects a save although the mask does not change.
             Prefs::SetInt("UnlockedLevels", 0);
             PM::InitializeLevels();
         },
         true},
        {"InitializeLevels, level 0 already unlocked", PM::InitializeLevels, true},
        {"SetSelectedLevel", [] { PM::SetSelectedLevel(2); }, true},
        {"SetParkOpenState", [] { PM::SetParkOpenState(true); }, true},
        {"SetEleArrowState", [] { PM::SetEleArrowState(true); }, true},
        {"SetMonkeyArrowState", [] { PM::SetMonkeyArrowState(true); }, true},
        {"SetTaskTextIndex", [] { PM::SetTaskTextIndex(5); }, true},
        {"SetElsaTaskText", [] { PM::SetElsaTaskText("Open the park"); }, true},
        {"SetActiveEatableIndex", [] { PM::SetActiveEatableIndex(3); }, true},
        {"SetHitBananaCount", [] { PM::SetHitBananaCount(8); }, true},
        {"IncrementHitBananaCount", PM::IncrementHitBananaCount, true},
        {"ResetHitBananaCount", PM::ResetHitBananaCount, true},
        {"SetSelectedMode", [] { PM::SetSelectedMode(1); }, true},
        {"SetUnlockedMode", [] { PM::SetUnlockedMode(2); }, true},
        {"SetLastSelectedMode", [] { PM::SetLastSelectedMode("Day"); }, true},
        {"ClearAllClaims", [] { PM::ClearAllClaims(2); }, true},
        {"SetInt", [] { PM::SetInt("Mission", 3); }, true},
        {"Save", PM::Save, true},
        // Operations that leave their write pending.
        {"InitializePreferences", PM::InitializePreferences, false},
        {"SetMusicPref", [] { PM::SetMusicPref(0.5f); }, false},
        {"SetSoundPref", [] { PM::SetSoundPref(0.5f); }, false},
        {"SetSelectedPlayer", [] { PM::SetSelectedPlayer(2); }, false},
        {"ResetArrowPrefs", PM::ResetArrowPrefs, false},
        {"ResetActiveEatableIndex", PM::ResetActiveEatableIndex, false},
        {"SetSelectedMonkey", [] { PM::SetSelectedMonkey(2); }, false},
        {"UnlockMonkey", [] { PM::UnlockMonkey(2); }, false},
        {"SetUnlockState", [] { PM::SetUnlockState(1, true); }, false},
        {"SetClaimState", [] { PM::SetClaimState(1, true); }, false},
        {"DeleteClaimState", [] { PM::DeleteClaimState(0); }, false},
        {"ResetPreferences", PM::ResetPreferences, false},
    };
    // Lives for the whole loop, because several rows change the banana count.
    testsupport::LogCapture log;  // keeps the banana lines out of the way
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteAll();
        // The seeds give the operations something to change: Claim_0 for DeleteClaimState, the
        // arrow keys for ResetArrowPrefs, 0.25 against the 0.5 set later. SoundVolume is left out
        // on purpose, so InitializePreferences has a missing key to write.
        Prefs::SetInt("UnlockedLevels", 0b11);
        Prefs::SetInt("EleArrowEnabled", 0);
        Prefs::SetInt("MonkeyArrowEnabled", 0);
        Prefs::SetInt("ActiveEatableIndex", 1);
        Prefs::SetInt("HitBananaCount", 4);
        Prefs::SetInt("Claim_0", 1);
        Prefs::SetInt("Claim_1", 1);
        Prefs::SetFloat("MusicVolume", 0.25f);
        // The baseline must be on disk before the marker is written; otherwise a relaunch could
        // not tell lost writes from missing seeds.
        ASSERT_TRUE(Prefs::Save());
        const Snapshot saved = TakeSnapshot();

        // Some saving operations leave all values as they were, such as InitializeLevels with
        // level 0 already unlocked. For those, this unsaved key is the only evidence of a save.
        Prefs::SetInt("PendingMarker", 1);
        const Snapshot beforeOp = TakeSnapshot();
        c.op();
        const Snapshot afterOp = TakeSnapshot();
        Relaunch();
        const Snapshot relaunched = TakeSnapshot();

        if (c.saves) {
            // A save flushes the whole store, so the marker and the operation's own write both
            // survive.
            EXPECT_EQ(relaunched, afterOp);
        } else {
            // Without this check an operation that did nothing would pass as one that leaves its
            // write pending.
            EXPECT_NE(afterOp, beforeOp) << "the operation should have written something";
            EXPECT_EQ(relaunched, saved);
        }
    }
}

TEST_F(PreferenceManagerTest, BananaCountChangesAreLogged) {
    testsupport::LogCapture log;
    PreferenceManager::IncrementHitBananaCount();
    PreferenceManager::IncrementHitBananaCount();
    EXPECT_EQ(PreferenceManager::GetHitBananaCount(), 2);
    // ASSERT rather than EXPECT, because the lines below index into the list.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Info);
    EXPECT_EQ(log.lines[0].text, "[BananaPreferenceManager] 🍌 Incremented Hit Banana Count to 1");
    EXPECT_EQ(log.lines[1].text, "[BananaPreferenceManager] 🍌 Incremented Hit Banana Count to 2");

    // Clearing between steps makes each size check count only the lines logged since.
    log.Clear();
    PreferenceManager::ResetHitBananaCount();
    // The fallback -1 shows that the reset stores a 0 instead of deleting the key.
    EXPECT_EQ(Prefs::GetInt("HitBananaCount", -1), 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "[BananaPreferenceManager] 🍌 Hit Banana Count reset to 0"));

    log.Clear();
    // Negative counts are not clamped: -3 plus one is logged as -2.
    PreferenceManager::SetHitBananaCount(-3);
    PreferenceManager::IncrementHitBananaCount();
    EXPECT_TRUE(log.Has("[BananaPreferenceManager] 🍌 Incremented Hit Banana Count to -2"));
    EXPECT_EQ(log.lines.size(), 1u) << "SetHitBananaCount logs nothing";
}

}  // namespace
