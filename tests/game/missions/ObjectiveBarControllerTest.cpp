// The animated objective bar: timings of the completion and entry slides,
// dropped completions, the last entry, tick lookup.
#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/missions/ObjectiveBarController.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using game::ObjectiveBarController;

// Builds a bar of any length and reads position and opacity from the entries themselves. The
// checks thus cover what the player would see as well as the controller's own state.
class ObjectiveBarTest : public testsupport::GameFixture {
protected:
    // n entries stacked 100 units apart, each with a "Tick" child (entry 2's
    // tick sits two levels down).
    void Build(int n, std::optional<float> completeDelay = std::nullopt) {
        auto& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& go = GameObject::Create("ObjectiveBar");
        bar = &go.AddComponent<ObjectiveBarController>();
        // Set before the first frame and only when asked for, so tests without an argument run
        // with the controller's default delay.
        if (completeDelay) bar->completeDelay = *completeDelay;
        for (int i = 0; i < n; ++i) {
            auto& entry = GameObject::Create("objectives" + std::to_string(i), &canvas.transform());
            // Entry i lies at y = -100 * i, so entry 2 is at -200. Distinct places let a test tell
            // a return to the recorded layout from a move to some common spot.
            entry.AddComponent<engine::RectTransform>().anchoredPosition = {0.f, -100.f * float(i)};
            engine::Transform* tickParent = &entry.transform();
            if (i == 2) tickParent = &GameObject::Create("Frame", tickParent).transform();
            // The label is created before the tick, so a lookup that simply took an entry's first
            // child would find the wrong object.
            GameObject::Create("Label", &entry.transform());
            ticks.push_back(&GameObject::Create("Tick", tickParent));
            entries.push_back(&entry);
            bar->objectives.emplace_back(&entry);
        }
        Frames(1);  // Start records the layout and shows entry 0
    }
    glm::vec2 Pos(int i) const {
        return entries[size_t(i)]->GetComponent<engine::RectTransform>()->anchoredPosition;
    }
    float Alpha(int i) const {
        auto* g = entries[size_t(i)]->GetComponent<engine::CanvasGroup>();
        // An entry without a canvas group has nothing to fade it, so it counts as fully opaque.
        return g ? g->alpha : 1.f;
    }

    ObjectiveBarController* bar = nullptr;
    std::vector<GameObject*> entries;
    std::vector<GameObject*> ticks;
};

TEST_F(ObjectiveBarTest, SetupShowsOnlyTheFirstEntryWithTicksHidden) {
    Build(3);
    EXPECT_EQ(ObjectiveBarController::instance.get(), bar);
    EXPECT_TRUE(entries[0]->activeSelf());
    EXPECT_FALSE(entries[1]->activeSelf());
    EXPECT_FALSE(entries[2]->activeSelf());
    for (auto* t : ticks) EXPECT_FALSE(t->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(0), 1.f);
    // The waiting entry is transparent as well as inactive, so switching it on does not make it
    // appear at full opacity at once.
    EXPECT_FLOAT_EQ(Alpha(1), 0.f);
}

TEST_F(ObjectiveBarTest, CompletionFollowsTickDelaySlideOutAndEntryTimings) {
    Build(3);
    bar->CompleteCurrentObjective();
    EXPECT_TRUE(ticks[0]->activeSelf());
    EXPECT_TRUE(bar->isAnimating);

    // Checkpoints in game seconds after the call: 0.3 s delay, 0.5 s slide
    // out (smooth step), 0.5 s entry from 100 units below.
    struct Checkpoint {
        float at;
        bool entry0Shown, entry1Shown;
        float x0Min, x0Max;  // entry 0's x
        float y1Min, y1Max;  // entry 1's y (laid out at -100)
        float alpha0Min, alpha0Max;
        bool animating;
    };
    // At 0.55 s the slide has run 0.25 of its 0.5 s. Smooth step gives 0.5 at the half-way mark,
    // so x is about 250 of 500 and alpha about 0.5; the bands leave room for frame steps. The end
    // at 1.3 s is 0.3 + 0.5 + 0.5.
    const Checkpoint table[] = {
        {0.20f, true, false, 0.f, 0.f, -100.f, -100.f, 1.f, 1.f, true},        // waiting after the tick
        {0.55f, true, false, 200.f, 300.f, -100.f, -100.f, 0.4f, 0.6f, true},  // half way out
        {0.90f, false, true, 500.f, 500.f, -200.f, -150.f, 0.f, 0.f, true},    // entry 1 rising
        {1.20f, false, true, 500.f, 500.f, -110.f, -100.f, 0.f, 0.f, true},    // nearly settled
        {1.40f, false, true, 500.f, 500.f, -100.f, -100.f, 0.f, 0.f, false},   // done at 1.3 s
    };
    float now = 0.f;
    for (const auto& c : table) {
        // The table holds times since the call while RunFor takes a duration, so only the
        // difference is run: from 0.20 to 0.55 that is 0.35 s.
        RunFor(c.at - now);
        now = c.at;
        SCOPED_TRACE(c.at);
        EXPECT_EQ(entries[0]->activeSelf(), c.entry0Shown);
        EXPECT_EQ(entries[1]->activeSelf(), c.entry1Shown);
        // Several ranges have equal ends, such as 500 to 500, so the 0.01 margin is what allows
        // for float rounding.
        EXPECT_GE(Pos(0).x, c.x0Min - 0.01f);
        EXPECT_LE(Pos(0).x, c.x0Max + 0.01f);
        // Entry 1's height matters only once it is visible; the -100 values in the first two rows
        // are not checked.
        if (c.entry1Shown) {
            EXPECT_GE(Pos(1).y, c.y1Min - 0.01f);
            EXPECT_LE(Pos(1).y, c.y1Max + 0.01f);
        }
        EXPECT_GE(Alpha(0), c.alpha0Min - 0.01f);
        EXPECT_LE(Alpha(0), c.alpha0Max + 0.01f);
        EXPECT_EQ(bar->isAnimating, c.animating);
    }
    EXPECT_EQ(bar->GetCurrentObjective(), 1);
    EXPECT_FLOAT_EQ(Alpha(1), 1.f);
    EXPECT_FALSE(ticks[1]->activeSelf());
}

TEST_F(ObjectiveBarTest, CompletionsWhileAnimatingAreDroppedNotQueued) {
    Build(3);
    auto& source = bar->gameObject().AddComponent<engine::AudioSource>();
    // With play on awake off, the voice count reflects only sounds that the bar itself starts.
    source.playOnAwake = false;
    bar->audioSource = &source;
    // Long enough to still play when the dropped calls come.
    bar->objectiveCompleteSound = engine::AudioClip::Create("done", 8000, std::vector<float>(8 * 8000, 0.f));
    bar->CompleteCurrentObjective();
    EXPECT_EQ(source.voiceCount(), 1) << "the sound comes with the tick";
    // After 0.5 s the bar is past the delay and in the middle of the slide out, well inside the
    // 1.3 s animation.
    RunFor(0.5f);
    bar->CompleteCurrentObjective();  // dropped
    bar->CompleteObjective(0);        // dropped too
    EXPECT_EQ(source.voiceCount(), 1) << "a dropped completion plays no sound";
    // Long enough for a queued second completion to have run most of its course too. Index 1 with
    // entry 1 unticked shows that the calls were thrown away, not postponed.
    RunFor(2.f);
    EXPECT_EQ(bar->GetCurrentObjective(), 1);
    EXPECT_TRUE(entries[1]->activeSelf());
    EXPECT_FALSE(ticks[1]->activeSelf());

    bar->CompleteCurrentObjective();  // idle again: accepted
    RunFor(1.5f);
    EXPECT_EQ(bar->GetCurrentObjective(), 2);
}

TEST_F(ObjectiveBarTest, CompleteObjectiveActsOnlyOnTheEntryOnShow) {
    Build(3);
    bar->CompleteCurrentObjective();
    RunFor(1.5f);
    ASSERT_EQ(bar->GetCurrentObjective(), 1);
    // Entry 1 is on show, so a request for entry 2 must start nothing and tick nothing. The
    // matching index right after it is accepted.
    bar->CompleteObjective(2);
    EXPECT_FALSE(bar->isAnimating);
    EXPECT_FALSE(ticks[1]->activeSelf());
    bar->CompleteObjective(1);
    EXPECT_TRUE(bar->isAnimating);
    EXPECT_TRUE(ticks[1]->activeSelf());
}

TEST_F(ObjectiveBarTest, LastEntryHidesLogsAndLaterCompletionsAreIgnored) {
    Build(3);
    for (int i = 0; i < 3; ++i) {
        bar->CompleteCurrentObjective();
        // Each pass outlasts the 1.3 s animation; a shorter wait would make the next completion
        // one of the dropped ones.
        RunFor(1.5f);
    }
    EXPECT_TRUE(ticks[2]->activeSelf()) << "the tick two levels down was found";
    EXPECT_EQ(logs.Count("ALL OBJECTIVES COMPLETED."), 1u);
    // An index equal to the number of entries marks the finished bar. Further completions leave it
    // at 3, so it never runs past the end.
    EXPECT_EQ(bar->GetCurrentObjective(), 3);
    for (auto* e : entries) EXPECT_FALSE(e->activeSelf());
    EXPECT_FALSE(bar->isAnimating);

    bar->CompleteCurrentObjective();
    RunFor(1.5f);
    EXPECT_EQ(bar->GetCurrentObjective(), 3);
    EXPECT_EQ(logs.Count("ALL OBJECTIVES COMPLETED."), 1u);
}

TEST_F(ObjectiveBarTest, WithoutDelayTheSlideStartsInTheFrameOfTheTick) {
    Build(2, 0.f);
    bar->CompleteCurrentObjective();
    EXPECT_TRUE(ticks[0]->activeSelf());
    // No frame passes between the call and this check, so the slide must have taken its first step
    // inside CompleteCurrentObjective.
    EXPECT_GT(Pos(0).x, 0.f) << "first slide step already taken";
    // Without the delay the animation lasts 0.5 + 0.5 = 1.0 s, so 1.1 s is enough here.
    RunFor(1.1f);
    EXPECT_EQ(bar->GetCurrentObjective(), 1);
    EXPECT_FALSE(bar->isAnimating);
}

TEST_F(ObjectiveBarTest, SetupReturnsToTheFirstEntryAtItsRecordedPlace) {
    Build(3);
    bar->CompleteCurrentObjective();
    RunFor(1.5f);
    bar->SetupObjectives();
    EXPECT_EQ(bar->GetCurrentObjective(), 0);
    EXPECT_TRUE(entries[0]->activeSelf());
    EXPECT_FALSE(entries[1]->activeSelf());
    // The completion had slid entry 0 out to x = 500 and faded it. Set-up has to restore the
    // recorded place and the opacity, not just activate the object.
    EXPECT_EQ(Pos(0), glm::vec2(0.f, 0.f));
    EXPECT_FALSE(ticks[0]->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(0), 1.f);
}

TEST_F(ObjectiveBarTest, EntriesWithoutLayoutAndMissingEntriesAreSkipped) {
    auto& go = GameObject::Create("ObjectiveBar");
    bar = &go.AddComponent<ObjectiveBarController>();
    // With no delay and nothing to slide, the whole completion finishes within the call, so the
    // checks can follow without running a frame.
    bar->completeDelay = 0.f;
    auto& plain = GameObject::Create("plain");
    GameObject::Create("Tick", &plain.transform());
    // The second reference is empty on purpose. The index still advances to 1 over it, and the bar
    // must not stay in its animating state.
    bar->objectives = {engine::Ref<GameObject>(&plain), engine::Ref<GameObject>()};
    Frames(1);
    bar->CompleteCurrentObjective();  // no layout: hidden at once, next entry missing
    EXPECT_FALSE(plain.activeSelf());
    EXPECT_EQ(bar->GetCurrentObjective(), 1);
    EXPECT_FALSE(bar->isAnimating);
}

TEST_F(ObjectiveBarTest, SecondControllerDestroysItsOwnObjectAndLeavesTheEntriesAlone) {
    Build(2);
    // Moves the bar on to entry 1 first. Had the duplicate run its set-up on the shared entries,
    // entry 0 would be back on show, which the last two checks would notice.
    bar->CompleteCurrentObjective();
    RunFor(1.5f);
    ASSERT_TRUE(entries[1]->activeSelf());
    auto& other = GameObject::Create("OtherBar");
    other.AddComponent<ObjectiveBarController>().objectives = bar->objectives;
    // The duplicate receives its entries before this frame, so it could reach them during
    // start-up; the same frame also removes its object.
    Frames(1);
    EXPECT_EQ(ObjectiveBarController::instance.get(), bar);
    EXPECT_EQ(engine::Runtime::Current().FindByPath("OtherBar"), nullptr);
    EXPECT_TRUE(entries[1]->activeSelf()) << "the duplicate did not set the bar up again";
    EXPECT_FALSE(entries[0]->activeSelf());
}

}  // namespace
