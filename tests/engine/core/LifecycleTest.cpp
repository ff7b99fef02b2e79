/*
 * Builds small object trees in a Runtime, changes them, and compares what follows with exact
 * expected results. Recorder components write each hook they receive to the journal that gJournal
 * points to, and the fixture supplies that journal for the length of a test. Take empties it, so
 * every expectation covers only the hooks since the Take before it. The remaining tests check
 * activity in the hierarchy, references after a destroy, and lookups by component, name, path and
 * tag.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Records every hook it receives into a shared journal as "name:Hook".
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& who, const char* what) { lines.push_back(who + ":" + what); }
    // The exchange hands the lines out and leaves the journal empty; tests also call it bare to
    // throw away the hooks of their setup.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};
// Not owned. Recorder and FreedNote write through it without a null check, so they need a test
// built on LifecycleTest, whose SetUp points it at the fixture's journal.
Journal* gJournal = nullptr;

class Recorder : public Behaviour {
public:
    std::string id = "r";
    // Off by default, so that the three per-frame hooks do not fill the journal of tests that look
    // only at enabling, starting and destruction.
    bool recordFrames = false;
    void Awake() override { gJournal->Add(id, "Awake"); }
    void OnEnable() override { gJournal->Add(id, "OnEnable"); }
    void Start() override { gJournal->Add(id, "Start"); }
    void Update() override {
        if (recordFrames) gJournal->Add(id, "Update");
    }
    void FixedUpdate() override {
        if (recordFrames) gJournal->Add(id, "FixedUpdate");
    }
    void LateUpdate() override {
        if (recordFrames) gJournal->Add(id, "LateUpdate");
    }
    void OnDisable() override { gJournal->Add(id, "OnDisable"); }
    void OnDestroy() override { gJournal->Add(id, "OnDestroy"); }
};

// A derived class overriding only some hooks still gets the others from its base.
class DerivedRecorder : public Recorder {
public:
    // The different text shows that this override ran and the base's Start did not.
    void Start() override { gJournal->Add(id, "DerivedStart"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { gJournal = &journal; }
    Recorder& Make(GameObject& go, const std::string& id) {
        auto& r = go.AddComponent<Recorder>();
        // The id is set only once AddComponent has returned, so a hook that ran inside that call
        // would be logged under the default "r". The tests that check Awake on an active object
        // made here use that same id.
        r.id = id;
        return r;
    }
    Journal journal;  // declared first: the runtime's teardown hooks still write to it
    Runtime rt;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, SceneLoadRunsAwakeAndEnableInCreationOrderThenStartBeforeFirstUpdate) {
    SceneManager::SetBuildList({{"Level", [](Scene&) {
                                     auto& a = GameObject::Create("a");
                                     auto& hidden = GameObject::Create("hidden");
                                     // Switched off while the scene is still being built, so its
                                     // Recorder gets no hook at all and "hidden" is missing from
                                     // both expected lists.
                                     hidden.SetActive(false);
                                     auto& b = GameObject::Create("b");
                                     // Fields are set after AddComponent: Awake must not see defaults.
                                     a.AddComponent<Recorder>().id = "a";
                                     hidden.AddComponent<Recorder>().id = "hidden";
                                     auto& rb = b.AddComponent<DerivedRecorder>();
                                     rb.id = "b";
                                     rb.recordFrames = true;
                                 }}});
    rt.LoadSceneNow(0);
    EXPECT_EQ(journal.Take(), (Lines{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
    // 1/60 s, about 0.0167, brings no fixed update here, so b logs Update and LateUpdate alone.
    // The 0.02 s steps of the other tests do bring one. Object a logs only its Start because its
    // recordFrames is off.
    rt.Step(1.f / 60.f);
    EXPECT_EQ(journal.Take(), (Lines{"a:Start", "b:DerivedStart", "b:Update", "b:LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    auto& go = GameObject::Create("go");
    auto& r = Make(go, "r");
    r.recordFrames = true;
    EXPECT_EQ(journal.Take(), (Lines{"r:Awake", "r:OnEnable"}));
    rt.Step(0.02f);
    EXPECT_EQ(journal.Take(), (Lines{"r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWaitsForActivation) {
    auto& go = GameObject::Create("go");
    go.SetActive(false);
    Make(go, "r");
    rt.Step(0.02f);
    EXPECT_TRUE(journal.Take().empty());
    // Awake and OnEnable must come from this call itself, since the journal is read before another
    // step. Start still waits for the next step.
    go.SetActive(true);
    EXPECT_EQ(journal.Take(), (Lines{"r:Awake", "r:OnEnable"}));
    rt.Step(0.02f);
    EXPECT_EQ(journal.Take(), (Lines{"r:Start"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeAndReactivationEnablesOnlyActiveChildren) {
    auto& parent = GameObject::Create("p");
    auto& child = GameObject::Create("c", &parent.transform());
    auto& hiddenChild = GameObject::Create("h", &parent.transform());
    Make(parent, "p");
    Make(child, "c");
    // Switched off before its Recorder is added, so "h" has not been woken when the parent is
    // toggled below.
    hiddenChild.SetActive(false);
    Make(hiddenChild, "h");
    rt.Step(0.02f);
    journal.Take();

    parent.SetActive(false);
    EXPECT_EQ(journal.Take(), (Lines{"p:OnDisable", "c:OnDisable"}));
    // The parent's state changes only the answer for the hierarchy; the child's own flag stays on,
    // and that is what brings it back with the parent.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());

    // No second Awake for "p" and "c", and nothing for "h", whose own flag is still off.
    parent.SetActive(true);
    EXPECT_EQ(journal.Take(), (Lines{"p:OnEnable", "c:OnEnable"}));
    rt.Step(0.02f);
    EXPECT_TRUE(journal.Take().empty()) << "Start runs once only";

    // This is the first time "h" is active in the hierarchy, so Awake comes before OnEnable, where
    // "p" and "c" got OnEnable alone.
    hiddenChild.SetActive(true);
    EXPECT_EQ(journal.Take(), (Lines{"h:Awake", "h:OnEnable"}));
}

// Each step asks first (so an answer is kept), changes one thing, then asks again.
TEST_F(LifecycleTest, ActivityInTheHierarchyFollowsEveryActivationAndReparenting) {
    auto& root = GameObject::Create("root");
    auto& mid = GameObject::Create("mid", &root.transform());
    auto& leaf = GameObject::Create("leaf", &mid.transform());
    auto& off = GameObject::Create("off");
    off.SetActive(false);
    // A change, and the activity expected of leaf and mid after it. The rows build on one another,
    // so their order matters: mid is switched off in the third row and stays off for the next
    // three, which is why leaf can be active there while mid is not.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool leafActive, midActive;
    };
    const Step steps[] = {
        {"a grandparent goes inactive", [&] { root.SetActive(false); }, false, false},
        {"and active again", [&] { root.SetActive(true); }, true, true},
        {"the parent goes inactive", [&] { mid.SetActive(false); }, false, false},
        {"moved out to a root", [&] { leaf.transform().SetParent(nullptr); }, true, false},
        {"moved under an inactive root", [&] { leaf.transform().SetParent(&off.transform()); }, false, false},
        {"that root comes on", [&] { off.SetActive(true); }, true, false},
        {"the parent on, the leaf back under it", [&] {
             // Once leaf is back under mid, its activity depends on mid and root again and no
             // longer on the object named "off".
             mid.SetActive(true);
             leaf.transform().SetParent(&mid.transform());
         }, true, true},
        {"the leaf itself off", [&] { leaf.SetActive(false); }, false, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        (void)leaf.activeInHierarchy();
        (void)mid.activeInHierarchy();
        s.change();
        EXPECT_EQ(leaf.activeInHierarchy(), s.leafActive);
        EXPECT_EQ(mid.activeInHierarchy(), s.midActive);
    }
}

// A component that notes when it is freed.
struct FreedNote : Component {
    std::string id;
    // Written by the destructor, so it marks the moment the component itself goes, which is later
    // than the OnDestroy callbacks.
    ~FreedNote() override { gJournal->Add(id, "freed"); }
};

TEST_F(LifecycleTest, AnUnloadCallsBackFirstThenFreesObjectsInCreationOrder) {
    SceneManager::SetBuildList({{"Level", [](Scene&) {
                                     auto& a = GameObject::Create("a");
                                     // Creating b before a1 makes the two orders differ: creation
                                     // order is a, b, a1, while the hierarchy reads a, a1, b. The
                                     // expected "freed" lines can therefore only match creation
                                     // order.
                                     auto& b = GameObject::Create("b");
                                     auto& a1 = GameObject::Create("a1", &a.transform());
                                     a.AddComponent<Recorder>().id = "a";
                                     a1.AddComponent<Recorder>().id = "a1";
                                     a.AddComponent<FreedNote>().id = "a";
                                     b.AddComponent<FreedNote>().id = "b";
                                     a1.AddComponent<FreedNote>().id = "a1";
                                 }},
                                {"Empty", [](Scene&) {}}});
    rt.LoadSceneNow(0);
    rt.Step(0.02f);
    journal.Take();
    // Loading the empty scene unloads the first within this call. Every OnDisable comes before the
    // first OnDestroy, and every OnDestroy before the first free, so a callback never meets an
    // object already freed.
    rt.LoadSceneNow(1);
    EXPECT_EQ(journal.Take(), (Lines{"a:OnDisable", "a1:OnDisable", "a:OnDestroy", "a1:OnDestroy", "a:freed",
                                     "b:freed", "a1:freed"}));
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdateAndNoStartUntilEnabled) {
    auto& go = GameObject::Create("go");
    auto& r = Make(go, "r");
    r.recordFrames = true;
    // The component has already been woken, so disabling it logs OnDisable at once, but the Start
    // it is still owed is held back.
    r.SetEnabled(false);
    EXPECT_EQ(journal.Take(), (Lines{"r:Awake", "r:OnEnable", "r:OnDisable"}));
    rt.Step(0.02f);
    EXPECT_TRUE(journal.Take().empty());
    // OnEnable is logged a second time, and the Start held back so far runs in the next step,
    // ahead of the first FixedUpdate.
    r.SetEnabled(true);
    rt.Step(0.02f);
    EXPECT_EQ(journal.Take(), (Lines{"r:OnEnable", "r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameThenRefsReadAbsent) {
    auto& parent = GameObject::Create("p");
    auto& child = GameObject::Create("c", &parent.transform());
    Make(parent, "p");
    auto& cr = Make(child, "c");
    // A Ref does not keep its target alive; it reads as false once the target is gone. One refers
    // to the object and the other to a component on its child, to show that both kinds end.
    Ref<GameObject> parentRef(parent);
    Ref<Recorder> childRef(cr);
    rt.Step(0.02f);
    journal.Take();

    // This only marks the object: it can still be found, and so can its child, and no hook runs
    // until the step below.
    Destroy(parent);
    EXPECT_TRUE(parentRef) << "still answers in the current frame";
    EXPECT_TRUE(parentRef->isPendingDestroy());
    EXPECT_EQ(GameObject::Find("c"), &child);
    EXPECT_TRUE(journal.Take().empty());

    rt.Step(0.02f);
    // The child goes with its parent, and both are disabled before either gets OnDestroy.
    EXPECT_EQ(journal.Take(), (Lines{"p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(GameObject::Find("c"), nullptr);
}

TEST_F(LifecycleTest, ObjectDestroyedBeforeItsFirstFrameNeverStarts) {
    auto& go = GameObject::Create("go");
    auto& r = Make(go, "r");
    r.recordFrames = true;
    Destroy(go);
    // Drops the Awake and OnEnable from creation, so the next check shows the step alone: no Start
    // and no frame hook, although recordFrames is on.
    journal.Take();
    rt.Step(0.02f);
    EXPECT_EQ(journal.Take(), (Lines{"r:OnDisable", "r:OnDestroy"}));
}

TEST_F(LifecycleTest, RefStaysAbsentWhenTheSlotIsReused) {
    Ref<GameObject> old(GameObject::Create("old"));
    Destroy(old.get());
    rt.Step(0.02f);
    // Several objects are made so that one may take the freed storage; the old Ref must not come
    // to stand for it.
    for (int i = 0; i < 8; ++i) GameObject::Create("new" + std::to_string(i));
    EXPECT_FALSE(old);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    Ref<GameObject> go(GameObject::Create("go"));
    Destroy(go.get(), 0.5f);
    // The checks fall at about 0.4 s and 0.6 s, 0.1 s either side of the 0.5 s delay, so they do
    // not depend on exactly which frame ends the wait.
    rt.RunFor(0.4f);
    EXPECT_TRUE(go);
    rt.RunFor(0.2f);
    EXPECT_FALSE(go);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsTheObject) {
    auto& go = GameObject::Create("go");
    auto& r = Make(go, "r");
    Ref<Recorder> ref(r);
    rt.Step(0.02f);
    journal.Take();
    // Given a component, Destroy removes that component alone, with the same delay to the end of
    // the frame; the object can still be found by name afterwards.
    Destroy(&r);
    rt.Step(0.02f);
    EXPECT_EQ(journal.Take(), (Lines{"r:OnDisable", "r:OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_NE(GameObject::Find("go"), nullptr);
}

TEST_F(LifecycleTest, ComponentLookupInChildrenAndParentsRespectsInactive) {
    auto& root = GameObject::Create("root");
    auto& mid = GameObject::Create("mid", &root.transform());
    auto& leaf = GameObject::Create("leaf", &mid.transform());
    auto& leafRec = Make(leaf, "leaf");
    auto& rootRec = Make(root, "root");
    // This makes leaf inactive too, so only rootRec is on an active object. Searches start at the
    // object they are called on: root finds its own Recorder, and mid reaches the one on leaf only
    // when inactive objects are included.
    mid.SetActive(false);

    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &rootRec);
    EXPECT_EQ(mid.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(mid.GetComponentInChildren<Recorder>(true), &leafRec);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &rootRec) << "inactive levels are skipped";
    EXPECT_EQ(leaf.GetComponentInParent<Recorder>(true), &leafRec);
    Destroy(&leafRec);
    rt.Step(0.02f);
    // With leaf's own Recorder gone, the search passes mid, which has none, and ends at root.
    EXPECT_EQ(leaf.GetComponentInParent<Recorder>(true), &rootRec);
}

TEST_F(LifecycleTest, FindByNamePathAndTagSeeActiveObjectsOnly) {
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b", &a.transform());
    b.tag = "Player";
    auto& hidden = GameObject::Create("hidden");
    hidden.tag = "Player";
    hidden.SetActive(false);
    EXPECT_EQ(GameObject::Find("b"), &b);
    EXPECT_EQ(GameObject::Find("a/b"), &b);
    EXPECT_EQ(GameObject::Find("/a/b"), &b);
    // A path reads from parent to child, so the reversed one finds nothing.
    EXPECT_EQ(GameObject::Find("b/a"), nullptr);
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), &b);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(rt.FindByPath("**/hidden"), &hidden) << "runner paths include inactive objects";
}

// Tag lookups go by an index kept as tags change; they must answer as a walk
// of the loaded scenes would: active carriers only, in hierarchy order.
TEST(TagLookupTest, AnswersAsAWalkOfTheLoadedScenesAfterEachKindOfChange) {
    // A null parent makes a root object, and a null tag leaves the default, "Untagged". A Runtime
    // must be alive when this is called.
    auto make = [](const char* name, GameObject* parent = nullptr, const char* tag = "T") -> GameObject& {
        auto& go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
        if (tag) go.tag = tag;
        return go;
    };
    struct Case {
        const char* name;
        std::function<void(Runtime&)> build;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"tagged against the hierarchy's order",
         [&](Runtime&) {
             // The tags are given in the order r2, c2, c1, r1, yet the answer must be r1, c1, c2,
             // r2. An index that merely kept the order of tagging would fail here.
             auto& r1 = make("r1", nullptr, nullptr);
             auto& c1 = make("c1", &r1, nullptr);
             auto& c2 = make("c2", &r1, nullptr);
             auto& r2 = make("r2");
             c2.tag = "T";
             c1.tag = "T";
             r1.tag = "T";
             (void)r2;
         },
         {"r1", "c1", "c2", "r2"}},
        {"retagged, and given the same tag twice",
         [&](Runtime&) {
             // Changing the tag must take a out of the answers for "T", and giving b the tag it
             // already has must not list it twice.
             make("a").tag = "Other";
             auto& b = make("b");
             b.tag = "T";
         },
         {"b"}},
        {"under an inactive parent",
         [&](Runtime&) {
             // The child's own flag stays on; it is left out because its parent is off.
             auto& p = make("p", nullptr, nullptr);
             make("hidden", &p);
             p.SetActive(false);
             make("shown", &make("q", nullptr, nullptr));
         },
         {"shown"}},
        {"destroyed, still there for the rest of its frame",
         [&](Runtime&) {
             Destroy(make("a"));
             make("b");
         },
         {"a", "b"}},
        {"destroyed and freed, its storage taken by a new object",
         [&](Runtime& rt) {
             Destroy(make("a"));
             make("b");
             rt.Step(0.02f);
             // This object may take the storage that a left behind. It has no "T" tag, so a stale
             // index entry would show up as an extra name.
             make("new", nullptr, nullptr);
         },
         {"b"}},
        {"kept across loads: after the scene's own",
         [&](Runtime&) {
             // Made first but expected last, because objects kept across loads are listed after
             // those of the scene.
             DontDestroyOnLoad(make("kept"));
             make("own");
         },
         {"own", "kept"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new runtime for each case keeps the objects of one case out of the answers of the
        // next.
        Runtime rt;
        c.build(rt);
        std::vector<std::string> names;
        for (GameObject* g : GameObject::FindGameObjectsWithTag("T")) names.push_back(g->name);
        EXPECT_EQ(names, c.expected);
        // The single lookup must agree with the front of the list.
        GameObject* first = GameObject::FindWithTag("T");
        EXPECT_EQ(first ? first->name : "", c.expected.empty() ? "" : c.expected.front());
    }
    // Another runtime's objects are not in the loaded scenes.
    Runtime outer;
    make("outer");
    {
        // Lookups go to the inner runtime while it lives, and back to the outer one when this
        // block ends.
        Runtime inner;
        EXPECT_EQ(GameObject::FindWithTag("T"), nullptr);
        make("inner");
        ASSERT_EQ(GameObject::FindGameObjectsWithTag("T").size(), 1u);
        EXPECT_EQ(GameObject::FindWithTag("T")->name, "inner");
    }
    ASSERT_NE(GameObject::FindWithTag("T"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("T")->name, "outer");
    EXPECT_EQ(GameObject::FindWithTag("Untagged"), nullptr) << "every object here carries a tag";
    // The default tag can be searched like any other: it finds nothing until this object is made,
    // then exactly one.
    EXPECT_EQ(make("plain", nullptr, nullptr).tag, "Untagged");
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 1u);
}

}  // namespace
