#pragma once
// PreferenceManager: named accessors for the saved progress shared by the shell,
// menus, tasks and pranks. No state of its own; everything lives in
// engine::Prefs. Setters marked "saves" end with Prefs::Save(); the others
// leave the write pending until some later save or the orderly quit.
// Flags are ints read as true only when the stored value is exactly 1.
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class PreferenceManager {
public:
    PreferenceManager() = delete;

    // Audio settings. Volumes are 0..1, default 1.
    static void InitializePreferences();  // writes 1.0 under each missing volume key
    static float GetMusicPref();
    static float GetSoundPref();
    static void SetMusicPref(float value);
    static void SetSoundPref(float value);

    // First install, money and levels.
    static bool IsFirstInstall();                                   // true while the key is absent
    static void MarkFirstInstallDone();                             // saves
    static int GetCurrentMoney();                                   // default 500
    static void SetCurrentMoney(int amount);                        // saves
    static void SetLevelUnlocked(int levelIndex, bool isUnlocked);  // saves
    static bool IsLevelUnlocked(int levelIndex);
    static void SetLevelCompleted(int levelIndex);  // saves
    static bool IsLevelCompleted(int levelIndex);
    static int GetUnlockedLevelsCount();
    static void InitializeLevels();                // saves
    static void SetSelectedLevel(int levelIndex);  // saves
    static int GetSelectedLevel();
    static void SetSelectedPlayer(int playerIndex);
    static int GetSelectedPlayer();
    static void SetParkOpenState(bool isOpen);  // saves
    static bool GetParkOpenState();

    // Guide arrows, task text and eatables.
    static void SetEleArrowState(bool isEnabled);     // saves
    static bool GetEleArrowState();                   // default on
    static void SetMonkeyArrowState(bool isEnabled);  // saves
    static bool GetMonkeyArrowState();                // default off
    static void ResetArrowPrefs();
    static void SetTaskTextIndex(int index);  // saves
    static int GetTaskTextIndex();
    static void SetElsaTaskText(std::string_view text);  // saves
    static std::string GetElsaTaskText();
    static void SetActiveEatableIndex(int index);  // saves
    static int GetActiveEatableIndex();
    static void ResetActiveEatableIndex();

    // Banana hits.
    static int GetHitBananaCount();
    static void SetHitBananaCount(int count);  // saves
    static void IncrementHitBananaCount();     // saves, logs the new count
    static void ResetHitBananaCount();         // saves, logs

    // Monkey and mode selection.
    static void SetSelectedMonkey(int index);
    static int GetSelectedMonkey();
    static bool IsMonkeyUnlocked(int index);  // monkey 0 is always unlocked
    static void UnlockMonkey(int index);
    static void SetSelectedMode(int index);  // saves
    static int GetSelectedMode();
    static void SetUnlockedMode(int index);  // saves
    static int GetUnlockedMode();
    static void SetLastSelectedMode(std::string_view mode);  // saves
    static std::string GetLastSelectedMode();

    // Task unlocks and claims.
    static void SetUnlockState(int index, bool state);
    static bool GetUnlockState(int index);
    static void SetClaimState(int index, bool state);
    static bool GetClaimState(int index);
    static void DeleteClaimState(int number);
    static void ClearAllClaims(int totalCount);  // saves

    // Generic access.
    static int GetInt(std::string_view key, int defaultValue);
    static void SetInt(std::string_view key, int value);  // saves
    static void Save();
    static void ResetPreferences();  // deletes every key of the store

private:
    static constexpr const char* SelectedPlayerKey = "SelectedPlayer";
    static constexpr const char* SelectedLevelKey = "SelectedLevel";
    static constexpr const char* UnlockedLevelsKey = "UnlockedLevels";
    static constexpr int TotalLevels = 5;
    static constexpr const char* FirstInstallKey = "IsFirstInstall";
    static constexpr const char* MoneyKey = "GameMoney";
    static constexpr const char* ParkStateKey = "IsParkOpen";
    static constexpr const char* TaskTextIndexKey = "SavedTaskTextIndex";
    static constexpr const char* ActiveEatableIndexKey = "ActiveEatableIndex";
    static constexpr const char* EleArrowKey = "EleArrowEnabled";
    static constexpr const char* MonkeyArrowKey = "MonkeyArrowEnabled";
    static constexpr const char* HitBananaCountKey = "HitBananaCount";
    static constexpr const char* SelectedMonkeyKey = "SelectedMonkey";
    static constexpr const char* UnlockKey = "MonkeyUnlocked_";
    static constexpr const char* SelectedModeKey = "SelectedMode";
    static constexpr const char* UnlockedModeKey = "UnlockedMode";
    static constexpr const char* LastSelectedModeKey = "LastSelectedMode";
    static constexpr const char* ElsaTaskTextKey = "ElsaTaskText";
    static constexpr const char* MusicKey = "MusicVolume";
    static constexpr const char* SoundKey = "SoundVolume";

    static constexpr int DefaultMoney = 500;
    static constexpr float DefaultVolume = 1.0f;

    static bool GetFlag(std::string_view key, bool defaultValue);
    static void SetFlag(std::string_view key, bool value);
    static std::string IndexedKey(std::string_view prefix, int index);
};

}  // namespace game
