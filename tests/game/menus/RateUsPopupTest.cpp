/*
 * Steps the clock around RateUsPopup to check when it opens, what a tap on a star does and when it
 * stops coming back. The popup opens after a wait, and a tap either leads to a thank-you panel and
 * a new wait or, from four stars up, stores the rating and removes the popup. Prefs carry the
 * first-showing and rated flags between popups, while the journal shows which analytics event was
 * sent. Most checks sit just before and just after a deadline, so the RunFor values add up from
 * one line to the next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MenusTestSupport.h"
#include "engine/platform/StoreReview.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/InappReviewManager.h"
#include "game/menus/RateUsPopup.h"

namespace {

using adstest::FakeAdController;
using adstest::FakeAnalytics;
using engine::GameObject;
using engine::Prefs;
using engine::Ref;
using game::RateUsPopup;
using game::ZuRemoteConfig;
using menustest::journal;
using testing::ElementsAre;
using testing::IsEmpty;

class RateUsPopupTest : public menustest::MenusFixture {
protected:
    // All children start inactive and the fields are filled before a frame runs, so the component
    // finds its references in place when it starts.
    RateUsPopup& Build() {
        auto& root = GameObject::Create("RateUsPopup");
        auto child = [&](const std::string& name) {
            auto& go = GameObject::Create(name, &root.transform());
            go.SetActive(false);
            return Ref<GameObject>(&go);
        };
        auto bg = child("rateUsBG"), panel = child("rateUsPanel"), thanks = child("thankYouPanel");
        std::vector<Ref<GameObject>> stars;
        for (int i = 0; i < 5; ++i) stars.push_back(child("stars" + std::to_string(i)));
        auto& p = root.AddComponent<RateUsPopup>();
        p.rateUsBG = bg;
        p.rateUsPanel = panel;
        p.thankYouPanel = thanks;
        p.stars = stars;
        return p;
    }
    static bool Up(RateUsPopup& p) { return p.rateUsBG->activeSelf() && p.rateUsPanel->activeSelf(); }
    // What the scene's close buttons do.
    static void CloseAll(RateUsPopup& p) {
        p.rateUsBG->SetActive(false);
        p.rateUsPanel->SetActive(false);
        p.thankYouPanel->SetActive(false);
    }
};

TEST_F(RateUsPopupTest, FirstShowingAfterSixtySecondsThenEveryIntervalAfterALowRating) {
    Add<FakeAnalytics>("ZuAnalysisManager");
    // Longer than the first wait, so opening at 60 s proves that the first showing does not use
    // this interval.
    ZuRemoteConfig::Rate_us_popup = 120;
    auto& p = Build();
    RunFor(59.9f);
    EXPECT_FALSE(Up(p));
    RunFor(0.2f);
    ASSERT_TRUE(Up(p));
    EXPECT_EQ(Prefs::GetInt("IsFirstTimeRateUsDisplayed", 0), 1);
    // Well beyond the 120 s interval.
    RunFor(200.f);
    EXPECT_FALSE(p.thankYouPanel->activeSelf()) << "no counting while it shows";

    // Stars count from zero: index 1 is a two-star rating and lights stars 0 and 1.
    p.StarClick(1);
    std::vector<bool> lit;
    for (auto& s : p.stars) lit.push_back(s->activeSelf());
    EXPECT_THAT(lit, ElementsAre(true, true, false, false, false));
    // The change to the thank-you panel falls between 0.45 s and 0.55 s after the tap, and the
    // event is sent by then.
    RunFor(0.45f);
    EXPECT_TRUE(p.rateUsPanel->activeSelf());
    RunFor(0.1f);
    EXPECT_FALSE(p.rateUsPanel->activeSelf());
    EXPECT_TRUE(p.thankYouPanel->activeSelf());
    EXPECT_THAT(journal, ElementsAre("CustomEvent(Rate_US_Less_Then_4)"));
    EXPECT_EQ(Prefs::GetInt("RateUsPopup_IsRated", 0), 0);

    RunFor(30.f);  // the thank-you panel holds the timer too
    CloseAll(p);
    // The wait starts over once everything is closed: nothing at 119.8 s, open by 120.1 s. The 30
    // s before closing do not count.
    RunFor(119.8f);
    EXPECT_FALSE(Up(p));
    RunFor(0.3f);
    EXPECT_TRUE(Up(p));
    for (auto& s : p.stars) EXPECT_FALSE(s->activeSelf()) << "a new showing starts unlit";
}

TEST_F(RateUsPopupTest, FourStarsStoreTheRatingRunTheStoreReviewAndRemoveThePopupForGood) {
    // The launch count is kept outside the scene, so it is cleared before this test expects
    // exactly one.
    engine::StoreReview::Reset();
    auto& ads = Add<FakeAdController>("AdController");
    ads.iapInstance = &ads.gameObject().AddComponent<game::InappReviewManager>();
    Add<FakeAnalytics>("ZuAnalysisManager");
    // Held as a Ref because the popup destroys itself. The Ref then tests false, where a plain
    // reference would dangle.
    Ref<RateUsPopup> p(&Build());
    RunFor(60.1f);
    // Index 3 is four stars, the lowest rating that counts as high. Its event and the stored flag
    // come at once, without the delay of a low rating.
    p->StarClick(3);
    EXPECT_THAT(journal, ElementsAre("CustomEvent(Rate_US_4_Star)"));
    EXPECT_EQ(Prefs::GetInt("RateUsPopup_IsRated", 0), 1);
    RunFor(0.95f);
    EXPECT_TRUE(p);
    EXPECT_EQ(engine::StoreReview::launchCount(), 1) << "the store's review flow ran";
    RunFor(0.1f);
    EXPECT_FALSE(p) << "gone a second later";

    Ref<RateUsPopup> next(&Build());
    Frames(1);
    EXPECT_FALSE(next) << "a rated player never sees it again";
}

TEST_F(RateUsPopupTest, TwoQuickTapsRunBothRatings) {
    Add<FakeAnalytics>("ZuAnalysisManager");
    Ref<RateUsPopup> p(&Build());
    RunFor(60.1f);
    p->StarClick(1);
    RunFor(0.1f);
    p->StarClick(4);
    // Only the second tap shows up yet, because a high rating reports at once while the two-star
    // one reports after about half a second.
    EXPECT_THAT(journal, ElementsAre("CustomEvent(Rate_US_5_Star)"));
    RunFor(0.45f);
    EXPECT_THAT(journal, ElementsAre("CustomEvent(Rate_US_5_Star)", "CustomEvent(Rate_US_Less_Then_4)"));
    EXPECT_TRUE(p->thankYouPanel->activeSelf());
    RunFor(0.6f);  // a second after the second tap
    EXPECT_FALSE(p);
}

TEST_F(RateUsPopupTest, AnIntervalOfZeroDoesNotReopenEveryFrameAndABadStarIsIgnored) {
    ZuRemoteConfig::Rate_us_popup = 0;
    // Skips the fixed first wait, so the configured interval of 0 is what the popup has to deal
    // with.
    Prefs::SetInt("IsFirstTimeRateUsDisplayed", 1);
    auto& p = Build();
    Frames(2);
    EXPECT_FALSE(Up(p));
    RunFor(60.1f);
    ASSERT_TRUE(Up(p));
    // One warning over some 60 s of frames: the fallback is not reported again each frame.
    EXPECT_EQ(logs.Count("RateUsPopup: interval 0 s is not usable; asking every 60 s."), 1u);

    p.StarClick(5);
    p.StarClick(-1);
    RunFor(2.f);
    EXPECT_TRUE(Up(p));
    EXPECT_TRUE(logs.Has("RateUsPopup: there is no star 5."));

    // A short interval still works: with 10 s the first-time flag stays unset.
    Prefs::DeleteKey("IsFirstTimeRateUsDisplayed");
    ZuRemoteConfig::Rate_us_popup = 10;
    CloseAll(p);
    RunFor(10.1f);
    EXPECT_TRUE(Up(p));
    EXPECT_FALSE(Prefs::HasKey("IsFirstTimeRateUsDisplayed"));
}

}  // namespace
