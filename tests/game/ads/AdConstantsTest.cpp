/*
 * Checks the static helpers behind the ads: region and session rules, saved on/off flags,
 * reachability, log colouring and the identifiers read from settings. Most tests write a
 * preference, setting or static field and then ask the helper for its answer. The tests on
 * removing ads also relaunch, to tell what was saved from what was merely held in memory, and one
 * runs a real controller to see its banner go.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "support/AdsSupport.h"
#include "engine/core/Settings.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdsIds.h"

namespace {

using adstest::AdsFixture;
using adstest::journal;
using engine::Prefs;
using game::AdConstants;
using testing::ElementsAre;
using testing::IsEmpty;

using AdConstantsTest = AdsFixture;

// The whole code is compared, so "RUS" is not taken for "RU". The display form keeps the case it
// was given and replaces an empty code with "Unknown".
TEST_F(AdConstantsTest, RestrictedRegionIgnoresCaseAndNeedsAKnownCountry) {
    struct Case {
        const char* country;
        bool restricted;
        const char* display;
    };
    for (Case c : {Case{"ru", true, "ru"}, Case{"RU", true, "RU"}, Case{"by", true, "by"},
                   Case{"BY", true, "BY"}, Case{"Ru", true, "Ru"}, Case{"", false, "Unknown"},
                   Case{"US", false, "US"}, Case{"RUS", false, "RUS"}}) {
        AdConstants::PlayerCountryCode = c.country;
        EXPECT_EQ(AdConstants::IsRestrictedRegion(), c.restricted) << '"' << c.country << '"';
        EXPECT_EQ(AdConstants::PlayerCountryCodeDisplay(), c.display);
    }
}

// The ad may show when the session number divides evenly: 4 by 2 does, 4 by 3 leaves 1 and does
// not. Session 0 passes, and a divisor of 0 answers no instead of dividing.
TEST_F(AdConstantsTest, FirstAppOpenOnEveryMultipleOfTheSessionDivisor) {
    struct Case {
        int session;
        int divisor;
        bool canShow;
    };
    for (Case c : {Case{0, 2, true}, Case{1, 2, false}, Case{2, 2, true}, Case{3, 2, false}, Case{4, 2, true},
                   Case{3, 3, true}, Case{4, 3, false}, Case{5, 0, false}}) {
        Prefs::SetInt("GameSession", c.session);
        AdConstants::firstAppOpenSession = c.divisor;
        EXPECT_EQ(AdConstants::CanShowFirstAppOpen(), c.canShow) << c.session << " % " << c.divisor;
    }
}

// With nothing stored the session reads as 0, which is a multiple of the divisor, so the very
// first run may show the ad.
TEST_F(AdConstantsTest, GameSessionCountsFromZero) {
    EXPECT_EQ(AdConstants::getGameSession(), 0);
    EXPECT_TRUE(AdConstants::CanShowFirstAppOpen());
    AdConstants::CountGameSession();
    AdConstants::CountGameSession();
    EXPECT_EQ(Prefs::GetInt("GameSession"), 2);
}

// A missing key means on, yet a stored 2 means off, so the test is for equality with 1 and not for
// being non-zero.
TEST_F(AdConstantsTest, FlagsAreOnByDefaultAndOnlyExactlyOneCountsAsOn) {
    struct Flag {
        const char* key;
        // Plain function pointers let one loop run the same checks on three separate helpers.
        bool (*read)();
    };
    for (Flag f : {Flag{"ADS_KEY", AdConstants::shouldDisplayAds},
                   Flag{"RATE_KEY", AdConstants::shouldDisplayRateMenu},
                   Flag{"CP_Menu", AdConstants::shouldDisplayCPMenu}}) {
        EXPECT_TRUE(f.read()) << f.key;
        Prefs::SetInt(f.key, 0);
        EXPECT_FALSE(f.read()) << f.key;
        Prefs::SetInt(f.key, 2);
        EXPECT_FALSE(f.read()) << f.key;
        Prefs::SetInt(f.key, 1);
        EXPECT_TRUE(f.read()) << f.key;
    }
}

TEST_F(AdConstantsTest, RemovingAdsIsSavedAndDropsTheControllersBanner) {
    testsupport::ScopedAdSettings ads;
    // Forcing MAX puts the banner in the mediation SDK, where its visibility can be asked for by
    // unit name.
    auto& controller = testsupport::StartAdController([](game::AdController& a) { a.forceMaxAds = true; });
    controller.ShowBannerAd(game::BannerAdTypes::BANNER, "Game");
    RunFor(1);
    // Without a visible banner here, finding it hidden after the removal would prove nothing.
    ASSERT_TRUE(engine::sdk::MaxSdk::IsAdViewVisible("banner"));
    AdConstants::disableAds();
    EXPECT_FALSE(engine::sdk::MaxSdk::IsAdViewVisible("banner"));
    // The change is written out at once, so it does not depend on a later save.
    EXPECT_FALSE(Prefs::HasPendingChanges());

    Relaunch();
    EXPECT_FALSE(AdConstants::shouldDisplayAds());

    AdConstants::EnableAds();
    Relaunch();
    EXPECT_TRUE(AdConstants::shouldDisplayAds());
    // The flag reads as on even with no key, so the default of -1 is what tells a stored 1 from a
    // missing value.
    EXPECT_EQ(Prefs::GetInt("ADS_KEY", -1), 1);

    AdConstants::userHasRatedApp();
    Relaunch();
    EXPECT_FALSE(AdConstants::shouldDisplayRateMenu());
    RunFor(1);
    EXPECT_FALSE(engine::sdk::MaxSdk::IsAdViewVisible("banner"));  // enabling and rating leave it hidden
}

// With no controller there is no banner to hide, and the choice must be stored all the same. The
// -1 default again shows that the 0 was really written.
TEST_F(AdConstantsTest, RemovingAdsWithoutControllerStillSaves) {
    AdConstants::disableAds();
    Relaunch();
    EXPECT_EQ(Prefs::GetInt("ADS_KEY", -1), 0);
}

TEST_F(AdConstantsTest, InternetReachableThroughCarrierOrLocalNetwork) {
    using R = engine::NetworkReachability;
    for (auto [r, reachable] :
         {std::pair{R::NotReachable, false}, std::pair{R::ReachableViaCarrierDataNetwork, true},
          std::pair{R::ReachableViaLocalAreaNetwork, true}}) {
        engine::Application::OverrideReachability(r);
        EXPECT_EQ(AdConstants::isInternetReachable(), reachable) << engine::NetworkReachabilityName(r);
        EXPECT_EQ(AdConstants::GetInternetStatus(), reachable);
    }
}

// The colour name is passed through as written, "green" or "Green". Bold tags go inside the colour
// tags, and empty text still gets the full wrapping.
TEST_F(AdConstantsTest, ColorizeWrapsTextInColourAndOptionalBold) {
    EXPECT_EQ(AdConstants::Colorize("Rate Us operation successfull", "green", false),
              "<color=green>Rate Us operation successfull</color>");
    EXPECT_EQ(AdConstants::Colorize("Custom Firebase Fetched", "Green", true),
              "<color=Green><b>Custom Firebase Fetched</b></color>");
    EXPECT_EQ(AdConstants::Colorize("", "Red", true), "<color=Red><b></b></color>");
}

// The ids and the package name are settings, read when asked.
TEST_F(AdConstantsTest, IdentifiersComeFromTheSettings) {
    // The settings are shared beyond this test, so the whole "ads" branch is kept and put back at
    // the end. The checks in between are EXPECTs, which let a failing run carry on to that
    // restore.
    const auto saved = engine::Settings::GetJson("ads");
    struct Id {
        const char* name;
        std::string (*read)();
    };
    const Id ids[] = {{"SDKKey", game::AdsIds::SDKKey},
                      {"InterstitialAdUnitId", game::AdsIds::InterstitialAdUnitId},
                      {"RewardedAdUnitId", game::AdsIds::RewardedAdUnitId},
                      {"BannerAdUnitId", game::AdsIds::BannerAdUnitId},
                      {"MRECBannerAdUnitId", game::AdsIds::MRECBannerAdUnitId},
                      {"AppOpenAdUnitId_MAX", game::AdsIds::AppOpenAdUnitId_MAX},
                      {"AdmobAppOpenAdUnitId", game::AdsIds::AdmobAppOpenAdUnitId},
                      {"AdmobBannerAdUnitId", game::AdsIds::AdmobBannerAdUnitId},
                      {"AdmobAppId", game::AdsIds::AdmobAppId},
                      {"TenjinKey", game::AdsIds::TenjinKey}};
    engine::Settings::SetJson("ads", nlohmann::json::object());
    for (const Id& id : ids) EXPECT_EQ(id.read(), "") << id.name << " with no setting";
    EXPECT_EQ(AdConstants::packageName(), "");
    // Every id gets a value made from its own name, such as "v-TenjinKey", so a reader that looks
    // up the wrong key is caught.
    for (const Id& id : ids)
        engine::Settings::SetJson(std::string("ads.ids.") + id.name, std::string("v-") + id.name);
    engine::Settings::SetJson("ads.packageName", "com.example.test");
    for (const Id& id : ids) EXPECT_EQ(id.read(), std::string("v-") + id.name);
    EXPECT_EQ(AdConstants::packageName(), "com.example.test");

    if (saved)
        engine::Settings::SetJson("ads", *saved);
    else
        engine::Settings::SetJson("ads", nlohmann::json::object());
}

}  // namespace
