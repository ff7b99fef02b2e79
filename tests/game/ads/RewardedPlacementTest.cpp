// A game placement on the real controller: unlocking a monkey through a
// rewarded ad, closed before and after its reward.
#include <gtest/gtest.h>

#include "AdControllerFixture.h"
#include "engine/ui/Button.h"
#include "game/menus/MonkeyCarouselSelector.h"
#include "game/state/PreferenceManager.h"

namespace {

using adstest::AdControllerFixture;
using game::MonkeyCarouselSelector;
using game::PreferenceManager;

using RewardedPlacementTest = AdControllerFixture;

TEST_F(RewardedPlacementTest, AMonkeyUnlocksOnlyWhenItsAdIsWatchedToTheReward) {
    Start();
    auto& menu = engine::GameObject::Create("monkeySelection").AddComponent<MonkeyCarouselSelector>();
    std::vector<engine::Button*> unlock;
    for (int i = 0; i < 2; ++i) {
        MonkeyCarouselSelector::Monkey m;
        m.parent = &engine::GameObject::Create("monkey" + std::to_string(i));
        auto& b = engine::GameObject::Create("unlock" + std::to_string(i), &m.parent->transform())
                      .AddComponent<engine::Button>();
        m.unlockButton = &b;
        unlock.push_back(&b);
        menu.monkeys.push_back(m);
    }
    Frames(1);
    // The carousel shows monkey 0; its arrow would bring 1 up, here its button is pressed directly.
    menu.monkeys[1].parent->SetActive(true);
    unlock[1]->gameObject().SetActive(true);
    unlock[1]->Click();
    Frames(2);
    ASSERT_EQ(ShowingFormat(), "REWARDED");
    CloseAd(false);
    EXPECT_FALSE(PreferenceManager::IsMonkeyUnlocked(1));
    EXPECT_FALSE(Has("Claim reward for index: 1"));

    RunFor(2.5f);
    unlock[1]->gameObject().SetActive(true);
    unlock[1]->Click();
    Frames(2);
    ASSERT_EQ(ShowingFormat(), "REWARDED");
    RunFor(2.2f);
    CloseAd(true);
    EXPECT_TRUE(PreferenceManager::IsMonkeyUnlocked(1));
    EXPECT_EQ(Count("Claim reward for index: 1"), 1);
}

}  // namespace
