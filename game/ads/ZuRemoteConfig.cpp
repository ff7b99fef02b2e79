/*
 * Holds the process-wide switch values and refreshes them from a value source that can be swapped
 * at run time. A fetch reads the device id list, sets the log filter from it, then walks a table
 * that pairs a key with a pointer to a field and writes the answer through that pointer. The
 * field's type picks the kind of read, so a new switch takes a definition, a reset line and a
 * table row but no new fetch code. The fields are plain statics without a lock.
 */
#include "game/ads/ZuRemoteConfig.h"

#include <algorithm>
#include <variant>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace game {

// Keep these and ResetForTests in step.
std::vector<std::string> ZuRemoteConfig::deviceIds;
bool ZuRemoteConfig::ShowAppOpenAfterInterstitial = true;
bool ZuRemoteConfig::Use_AppOpen_Ad = true;
std::int32_t ZuRemoteConfig::Rate_us_popup = 60;
std::int32_t ZuRemoteConfig::adDelayTime_sdk = 10;
bool ZuRemoteConfig::use_admob_appOpen = false;
std::string ZuRemoteConfig::AdmobAppOpenAdUnitId;
bool ZuRemoteConfig::use_admob_banner = false;
std::int32_t ZuRemoteConfig::Inter_timer_ad = 120;
bool ZuRemoteConfig::ApOpn_first_time = true;
std::int32_t ZuRemoteConfig::Intr_timer_ad = 10;
bool ZuRemoteConfig::Intr_obj_pnlbck = true;
bool ZuRemoteConfig::Intr_obj_strt = true;
bool ZuRemoteConfig::Intr_objctiv_rsumbtn = true;
bool ZuRemoteConfig::immersive_Ads = true;
bool ZuRemoteConfig::Intr_avatar_selection = true;
bool ZuRemoteConfig::Intr_flag_selection = true;
bool ZuRemoteConfig::Intr_mode_selection = true;
bool ZuRemoteConfig::Intr_play_btn = true;
bool ZuRemoteConfig::Intr_playerInfo_selection = true;
bool ZuRemoteConfig::Intr_chapter_selection = true;
bool ZuRemoteConfig::Intr_character_selection = true;
bool ZuRemoteConfig::Intr_airline_selection = true;
bool ZuRemoteConfig::Intr_plane_selection = true;
bool ZuRemoteConfig::Intr_gadget_selection = true;
bool ZuRemoteConfig::Intr_setting_saveBtn_selection = true;
bool ZuRemoteConfig::Intr_exit_noBtn_selection = true;
bool ZuRemoteConfig::Intr_weather_selection = true;
bool ZuRemoteConfig::rewrd_avatar_selection = true;
bool ZuRemoteConfig::rewrd_flag_selection = true;

void ZuRemoteConfig::ResetForTests() {
    deviceIds.clear();
    ShowAppOpenAfterInterstitial = true;
    Use_AppOpen_Ad = true;
    Rate_us_popup = 60;
    adDelayTime_sdk = 10;
    use_admob_appOpen = false;
    AdmobAppOpenAdUnitId.clear();
    use_admob_banner = false;
    Inter_timer_ad = 120;
    ApOpn_first_time = true;
    Intr_timer_ad = 10;
    Intr_obj_pnlbck = true;
    Intr_obj_strt = true;
    Intr_objctiv_rsumbtn = true;
    immersive_Ads = true;
    Intr_avatar_selection = true;
    Intr_flag_selection = true;
    Intr_mode_selection = true;
    Intr_play_btn = true;
    Intr_playerInfo_selection = true;
    Intr_chapter_selection = true;
    Intr_character_selection = true;
    Intr_airline_selection = true;
    Intr_plane_selection = true;
    Intr_gadget_selection = true;
    Intr_setting_saveBtn_selection = true;
    Intr_exit_noBtn_selection = true;
    Intr_weather_selection = true;
    rewrd_avatar_selection = true;
    rewrd_flag_selection = true;
    SetValueSource(nullptr);
}

namespace {

// Built on first use, so code that runs during static initialisation can call it without depending
// on the order of files. It hands out the owning pointer itself, which lets SetValueSource replace
// the source in place.
std::unique_ptr<RemoteValueSource>& Source() {
    static std::unique_ptr<RemoteValueSource> source = std::make_unique<LocalRemoteValues>();
    return source;
}

using Field = std::variant<bool*, std::int32_t*, std::string*>;
// The key is a borrowed pointer and must outlive the table, as a string literal does. The field
// points at a static member, so writing through it changes the live switch even though the table
// is const.
struct Switch {
    const char* key;
    Field field;
};

// Every switch after "deviceIds", in the order a fetch reads them.
const std::vector<Switch>& Switches() {
    using C = ZuRemoteConfig;
    // A switch left out of this table is not touched by a fetch. Taking the address of a static
    // member gives a plain pointer, so &C::Rate_us_popup arrives as std::int32_t* and selects that
    // alternative of Field.
    static const std::vector<Switch> table = {
        {"ShowAppOpenAfterInterstitial", &C::ShowAppOpenAfterInterstitial},
        {"Use_AppOpen_Ad", &C::Use_AppOpen_Ad},
        {"Rate_us_popup", &C::Rate_us_popup},
        {"adDelayTime_sdk", &C::adDelayTime_sdk},
        {"use_admob_appOpen", &C::use_admob_appOpen},
        {"AdmobAppOpenAdUnitId", &C::AdmobAppOpenAdUnitId},
        {"use_admob_banner", &C::use_admob_banner},
        {"Inter_timer_ad", &C::Inter_timer_ad},
        {"ApOpn_first_time", &C::ApOpn_first_time},
        {"Intr_timer_ad", &C::Intr_timer_ad},
        {"Intr_obj_pnlbck", &C::Intr_obj_pnlbck},
        {"Intr_obj_strt", &C::Intr_obj_strt},
        {"Intr_objctiv_rsumbtn", &C::Intr_objctiv_rsumbtn},
        {"immersive_Ads", &C::immersive_Ads},
        {"Intr_avatar_selection", &C::Intr_avatar_selection},
        {"Intr_flag_selection", &C::Intr_flag_selection},
        {"Intr_mode_selection", &C::Intr_mode_selection},
        {"Intr_play_btn", &C::Intr_play_btn},
        {"Intr_playerInfo_selection", &C::Intr_playerInfo_selection},
        {"Intr_chapter_selection", &C::Intr_chapter_selection},
        {"Intr_character_selection", &C::Intr_character_selection},
        {"Intr_airline_selection", &C::Intr_airline_selection},
        {"Intr_plane_selection", &C::Intr_plane_selection},
        {"Intr_gadget_selection", &C::Intr_gadget_selection},
        {"Intr_setting_saveBtn_selection", &C::Intr_setting_saveBtn_selection},
        {"Intr_exit_noBtn_selection", &C::Intr_exit_noBtn_selection},
        {"Intr_weather_selection", &C::Intr_weather_selection},
        {"rewrd_avatar_selection", &C::rewrd_avatar_selection},
        {"rewrd_flag_selection", &C::rewrd_flag_selection},
    };
    return table;
}

struct ReadInto {
    const RemoteValueSource& source;
    const char* key;
    void operator()(bool* f) const { *f = source.FetchBool(key, *f); }
    // The default is the present value, not the compiled-in one: if an earlier fetch set
    // Rate_us_popup to 90, the next read offers 90, not 60.
    void operator()(std::int32_t* f) const { *f = source.FetchInt(key, *f); }
    void operator()(std::string* f) const { *f = source.FetchString(key, *f); }
};

}  // namespace

// Destroys the previous source, so a reference obtained from valueSource must not be kept across
// this call. Replacing null with the local values keeps the pointer valid for valueSource, which
// dereferences it unchecked.
void ZuRemoteConfig::SetValueSource(std::unique_ptr<RemoteValueSource> source) {
    Source() = source ? std::move(source) : std::make_unique<LocalRemoteValues>();
}

const RemoteValueSource& ZuRemoteConfig::valueSource() {
    return *Source();
}

void ZuRemoteConfig::FetchRemoteVariables() {
    const RemoteValueSource& source = valueSource();
    deviceIds = source.FetchStringList("deviceIds", deviceIds);
    // Needs the list just read, and comes ahead of the other switches so that anything logged
    // while they are read obeys the new filter.
    SetLogStatus();
    for (const Switch& s : Switches()) std::visit(ReadInto{source, s.key}, s.field);
}

void ZuRemoteConfig::SetLogStatus() {
    const std::string id = engine::Application::deviceUniqueIdentifier();
    if (std::find(deviceIds.begin(), deviceIds.end(), id) != deviceIds.end()) {
        engine::Log::SetFilter(engine::LogFilter::All);
        engine::Log::Info("Id Found Enabling All logs.");
    } else {
        // Logged before the filter tightens, since afterwards an informational line would be held
        // back; the branch above opens the filter first for the same reason.
        engine::Log::Info("Id not Found Disable All logs.");
        engine::Log::SetFilter(engine::LogFilter::WarningsAndErrors);
    }
}

}  // namespace game
