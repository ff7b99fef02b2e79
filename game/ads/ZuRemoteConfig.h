#pragma once
// ZuRemoteConfig: the table of remote switches that decides which ad shows
// where. Each field's remote key is its own name; the compiled-in values
// below hold until a fetch completes and whenever a key is missing remotely.
// Only FetchRemoteVariables changes the table (tests aside). Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/RemoteValueSource.h"

namespace game {

class ZuRemoteConfig {
public:
    ZuRemoteConfig() = delete;

    // Device ids for which informational logging is switched on.
    static std::vector<std::string> deviceIds;
    static bool ShowAppOpenAfterInterstitial;
    static bool Use_AppOpen_Ad;
    static std::int32_t Rate_us_popup;    // seconds of play before the rate-us popup shows again
    static std::int32_t adDelayTime_sdk;  // seconds of capping after a full-screen ad closed
    static bool use_admob_appOpen;
    static std::string AdmobAppOpenAdUnitId;  // when not empty, replaces the setting
    static bool use_admob_banner;             // banners go to the direct network
    static std::int32_t Inter_timer_ad;       // timed interstitial period; 0 or less: off
    static bool ApOpn_first_time;
    static std::int32_t Intr_timer_ad;
    static bool Intr_obj_pnlbck;
    static bool Intr_obj_strt;
    static bool Intr_objctiv_rsumbtn;
    static bool immersive_Ads;
    static bool Intr_avatar_selection;
    static bool Intr_flag_selection;
    static bool Intr_mode_selection;
    static bool Intr_play_btn;
    static bool Intr_playerInfo_selection;
    static bool Intr_chapter_selection;
    static bool Intr_character_selection;
    static bool Intr_airline_selection;
    static bool Intr_plane_selection;
    static bool Intr_gadget_selection;
    static bool Intr_setting_saveBtn_selection;
    static bool Intr_exit_noBtn_selection;
    static bool Intr_weather_selection;
    static bool rewrd_avatar_selection;
    static bool rewrd_flag_selection;

    // Reads every switch from the value source, "deviceIds" first (then the
    // log level follows it), each with its current value as the default.
    // Run once per completed and activated fetch.
    static void FetchRemoteVariables();
    // Informational logging on when this device's id is listed, else off.
    static void SetLogStatus();

    // Where FetchRemoteVariables reads; the local settings values until a
    // fetch installs its own. nullptr goes back to the local values.
    static void SetValueSource(std::unique_ptr<RemoteValueSource> source);
    static const RemoteValueSource& valueSource();

    // Tests only: the compiled-in values and the local value source again,
    // since static state otherwise leaks from one test into the next.
    static void ResetForTests();
};

}  // namespace game
