/*
 * Maps each piece of saved progress to a key in engine::Prefs and supplies the value to use when
 * the key is absent. Flags pass through GetFlag and SetFlag as ints, numbered entries get their
 * key from IndexedKey, and unlocked levels share one int as a bit mask. Nothing is cached here, so
 * a read after a write goes back to the store. Some setters save at once and others do not, so a
 * caller of the latter has to call Save when the change must be kept.
 */
#include "game/state/PreferenceManager.h"

#include <bit>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace game {

using engine::Log;
using engine::Prefs;

namespace {
// Level bits wrap every 32 indices, negative ones included (-1 is bit 31).
std::uint32_t LevelBit(int levelIndex) {
    // Index 5 gives 32, and so does 37, because 37 & 31 is 5. The mask also keeps the shift below
    // 32, beyond which C++ leaves the result undefined.
    return 1u << (static_cast<std::uint32_t>(levelIndex) & 31u);
}
}  // namespace

bool PreferenceManager::GetFlag(std::string_view key, bool defaultValue) {
    // The default goes through the same comparison as a stored value. A key that is present hides
    // it: a stored 2 reads as false even when the default is true.
    return Prefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PreferenceManager::SetFlag(std::string_view key, bool value) {
    Prefs::SetInt(key, value ? 1 : 0);
}

// Joins the two parts with nothing between them, so the prefix must bring its own separator:
// "MonkeyUnlocked_" and 3 give "MonkeyUnlocked_3".
std::string PreferenceManager::IndexedKey(std::string_view prefix, int index) {
    return std::string(prefix) + std::to_string(index);
}

// Audio settings.

void PreferenceManager::InitializePreferences() {
    // Only missing keys are written, so volumes the player has chosen survive repeated calls. The
    // writes stay pending.
    if (!Prefs::HasKey(MusicKey)) Prefs::SetFloat(MusicKey, DefaultVolume);
    if (!Prefs::HasKey(SoundKey)) Prefs::SetFloat(SoundKey, DefaultVolume);
}

float PreferenceManager::GetMusicPref() {
    return Prefs::GetFloat(MusicKey, DefaultVolume);
}
float PreferenceManager::GetSoundPref() {
    return Prefs::GetFloat(SoundKey, DefaultVolume);
}
// The value is passed on unchecked; keeping it within 0..1 is up to the caller.
void PreferenceManager::SetMusicPref(float value) {
    Prefs::SetFloat(MusicKey, value);
}
void PreferenceManager::SetSoundPref(float value) {
    Prefs::SetFloat(SoundKey, value);
}

// First install, money and levels.

bool PreferenceManager::IsFirstInstall() {
    // The presence of the key decides, not its value: MarkFirstInstallDone stores 1 under it, and
    // from then on this returns false.
    return !Prefs::HasKey(FirstInstallKey);
}

void PreferenceManager::MarkFirstInstallDone() {
    Prefs::SetInt(FirstInstallKey, 1);
    Prefs::Save();
}

int PreferenceManager::GetCurrentMoney() {
    return Prefs::GetInt(MoneyKey, DefaultMoney);
}

// Replaces the balance instead of adding to it. To spend 200 of the default 500, the caller reads
// 500 and passes 300.
void PreferenceManager::SetCurrentMoney(int amount) {
    Prefs::SetInt(MoneyKey, amount);
    Prefs::Save();
}

void PreferenceManager::SetLevelUnlocked(int levelIndex, bool isUnlocked) {
    auto mask = static_cast<std::uint32_t>(Prefs::GetInt(UnlockedLevelsKey, 0));
    const std::uint32_t bit = LevelBit(levelIndex);
    // The other levels keep their bits. With level 0 unlocked the mask is 1; unlocking level 2
    // makes it 1 | 4 = 5, and locking level 0 then leaves 4.
    mask = isUnlocked ? (mask | bit) : (mask & ~bit);
    Prefs::SetInt(UnlockedLevelsKey, static_cast<std::int32_t>(mask));
    Prefs::Save();
}

bool PreferenceManager::IsLevelUnlocked(int levelIndex) {
    return (static_cast<std::uint32_t>(Prefs::GetInt(UnlockedLevelsKey, 0)) & LevelBit(levelIndex)) != 0;
}

// Completing a level and unlocking it are the same bit.
void PreferenceManager::SetLevelCompleted(int levelIndex) {
    SetLevelUnlocked(levelIndex, true);
}
bool PreferenceManager::IsLevelCompleted(int levelIndex) {
    return IsLevelUnlocked(levelIndex);
}

int PreferenceManager::GetUnlockedLevelsCount() {
    // Five levels give 32 - 1 = 31, which covers bits 0 to 4. A stored mask of 35 has bits 0, 1
    // and 5 set and counts as 2.
    constexpr std::uint32_t countedBits = (1u << TotalLevels) - 1u;
    return std::popcount(static_cast<std::uint32_t>(Prefs::GetInt(UnlockedLevelsKey, 0)) & countedBits);
}

void PreferenceManager::InitializeLevels() {
    if (!IsLevelUnlocked(0)) SetLevelUnlocked(0, true);
    // Runs even when level 0 was already unlocked, so it also flushes writes left pending earlier,
    // such as those of InitializePreferences.
    Prefs::Save();
}

void PreferenceManager::SetSelectedLevel(int levelIndex) {
    Prefs::SetInt(SelectedLevelKey, levelIndex);
    Prefs::Save();
}

int PreferenceManager::GetSelectedLevel() {
    return Prefs::GetInt(SelectedLevelKey, 0);
}
void PreferenceManager::SetSelectedPlayer(int playerIndex) {
    Prefs::SetInt(SelectedPlayerKey, playerIndex);
}
int PreferenceManager::GetSelectedPlayer() {
    return Prefs::GetInt(SelectedPlayerKey, 0);
}

void PreferenceManager::SetParkOpenState(bool isOpen) {
    SetFlag(ParkStateKey, isOpen);
    Prefs::Save();
}

bool PreferenceManager::GetParkOpenState() {
    return GetFlag(ParkStateKey, false);
}

// Guide arrows, task text and eatables.

void PreferenceManager::SetEleArrowState(bool isEnabled) {
    SetFlag(EleArrowKey, isEnabled);
    Prefs::Save();
}

bool PreferenceManager::GetEleArrowState() {
    return GetFlag(EleArrowKey, true);
}

void PreferenceManager::SetMonkeyArrowState(bool isEnabled) {
    SetFlag(MonkeyArrowKey, isEnabled);
    Prefs::Save();
}

bool PreferenceManager::GetMonkeyArrowState() {
    return GetFlag(MonkeyArrowKey, false);
}

// Deleting the keys brings back the differing defaults: the first arrow reads as on, the second as
// off. The deletion is not saved here.
void PreferenceManager::ResetArrowPrefs() {
    Prefs::DeleteKey(EleArrowKey);
    Prefs::DeleteKey(MonkeyArrowKey);
}

void PreferenceManager::SetTaskTextIndex(int index) {
    Prefs::SetInt(TaskTextIndexKey, index);
    Prefs::Save();
}

int PreferenceManager::GetTaskTextIndex() {
    return Prefs::GetInt(TaskTextIndexKey, 0);
}

void PreferenceManager::SetElsaTaskText(std::string_view text) {
    Prefs::SetString(ElsaTaskTextKey, text);
    Prefs::Save();
}

std::string PreferenceManager::GetElsaTaskText() {
    return Prefs::GetString(ElsaTaskTextKey, "");
}

void PreferenceManager::SetActiveEatableIndex(int index) {
    Prefs::SetInt(ActiveEatableIndexKey, index);
    Prefs::Save();
}

int PreferenceManager::GetActiveEatableIndex() {
    return Prefs::GetInt(ActiveEatableIndexKey, 0);
}
void PreferenceManager::ResetActiveEatableIndex() {
    Prefs::DeleteKey(ActiveEatableIndexKey);
}

// Banana hits.

int PreferenceManager::GetHitBananaCount() {
    return Prefs::GetInt(HitBananaCountKey, 0);
}

void PreferenceManager::SetHitBananaCount(int count) {
    Prefs::SetInt(HitBananaCountKey, count);
    Prefs::Save();
}

void PreferenceManager::IncrementHitBananaCount() {
    // Wraps at the int limit instead of overflowing into undefined behaviour.
    const int count = static_cast<std::int32_t>(static_cast<std::uint32_t>(GetHitBananaCount()) + 1u);
    SetHitBananaCount(count);
    Log::Info("[BananaPreferenceManager] 🍌 Incremented Hit Banana Count to {0}", count);
}

void PreferenceManager::ResetHitBananaCount() {
    SetHitBananaCount(0);
    Log::Info("[BananaPreferenceManager] 🍌 Hit Banana Count reset to 0");
}

// Monkey and mode selection.

void PreferenceManager::SetSelectedMonkey(int index) {
    Prefs::SetInt(SelectedMonkeyKey, index);
}
int PreferenceManager::GetSelectedMonkey() {
    return Prefs::GetInt(SelectedMonkeyKey, 0);
}

bool PreferenceManager::IsMonkeyUnlocked(int index) {
    // The starting monkey cannot be locked, whatever the store says.
    if (index == 0) return true;
    return GetFlag(IndexedKey(UnlockKey, index), false);
}

// Does not save; several unlocks can be written and then flushed with one Save.
void PreferenceManager::UnlockMonkey(int index) {
    SetFlag(IndexedKey(UnlockKey, index), true);
}

void PreferenceManager::SetSelectedMode(int index) {
    Prefs::SetInt(SelectedModeKey, index);
    Prefs::Save();
}

int PreferenceManager::GetSelectedMode() {
    return Prefs::GetInt(SelectedModeKey, 0);
}

// Stores the index as given, so a lower one replaces a higher one.
void PreferenceManager::SetUnlockedMode(int index) {
    Prefs::SetInt(UnlockedModeKey, index);
    Prefs::Save();
}

int PreferenceManager::GetUnlockedMode() {
    return Prefs::GetInt(UnlockedModeKey, 0);
}

void PreferenceManager::SetLastSelectedMode(std::string_view mode) {
    Prefs::SetString(LastSelectedModeKey, mode);
    Prefs::Save();
}

std::string PreferenceManager::GetLastSelectedMode() {
    return Prefs::GetString(LastSelectedModeKey, "");
}

// Task unlocks and claims.

void PreferenceManager::SetUnlockState(int index, bool state) {
    SetFlag(IndexedKey("UnlockState_", index), state);
}
bool PreferenceManager::GetUnlockState(int index) {
    return GetFlag(IndexedKey("UnlockState_", index), false);
}
void PreferenceManager::SetClaimState(int index, bool state) {
    SetFlag(IndexedKey("ClaimState_", index), state);
}
bool PreferenceManager::GetClaimState(int index) {
    return GetFlag(IndexedKey("ClaimState_", index), false);
}

void PreferenceManager::DeleteClaimState(int number) {
    // "Claim_", not "ClaimState_": this clears a different family of keys.
    const std::string key = fmt::format("Claim_{0}", number);
    if (Prefs::HasKey(key)) Prefs::DeleteKey(key);
}

void PreferenceManager::ClearAllClaims(int totalCount) {
    // Covers 0 to totalCount - 1: a count of 3 clears "Claim_0" to "Claim_2". The deletions are
    // saved once after the loop, and a count of zero or less only saves.
    for (int n = 0; n < totalCount; ++n) DeleteClaimState(n);
    Prefs::Save();
}

// Generic access.

int PreferenceManager::GetInt(std::string_view key, int defaultValue) {
    return Prefs::GetInt(key, defaultValue);
}

// Saves on each call, unlike the named setters that leave their write pending.
void PreferenceManager::SetInt(std::string_view key, int value) {
    Prefs::SetInt(key, value);
    Prefs::Save();
}

void PreferenceManager::Save() {
    Prefs::Save();
}

void PreferenceManager::ResetPreferences() {
    // Also removes keys that other classes keep in the same store, such as the mission stage and
    // the sound switches. Afterwards IsFirstInstall returns true again.
    Prefs::DeleteAll();
}

}  // namespace game
