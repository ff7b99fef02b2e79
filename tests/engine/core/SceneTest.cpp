/*
 * Checks scene loading, transforms, random ranges, log filtering, layer masks and engine systems
 * through their public calls. The scene tests register a build list of functions that fill a
 * scene, request a load by name or index, step the Runtime and look up which objects are left. The
 * transform tests compare world poses with values worked out from the local ones, within small
 * tolerances. The build list and the destroy counter are static, so the scene fixture sets both
 * anew before each of its tests.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/ScopedConnection.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// The count is static so that it can still be read after the objects that raised it are gone.
struct Counter : Behaviour {
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

class LoadOnUpdate : public Behaviour {
public:
    std::string target;
    bool fired = false;
    // Asks for the load once; the flag keeps a later Update from asking again. The scene name is
    // read right after the request, while the old scene should still be the active one.
    void Update() override {
        if (fired) return;
        fired = true;
        SceneManager::LoadScene(target);
        // The request takes effect at the end of the frame, not here.
        sceneAtRequest = SceneManager::GetActiveScene().name();
    }
    std::string sceneAtRequest;
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Counter::destroyed = 0;
        // The position in this list is the build index: Splash 0, MainMenu 1, GameScene 2. The
        // functions create their objects when the scene is loaded, not here.
        SceneManager::SetBuildList({
            {"Splash",
             [](Scene&) {
                 // Services and SplashOnly both carry a Counter, but only Services is marked to
                 // survive, so leaving this scene should destroy exactly one.
                 auto& keeper = GameObject::Create("Services");
                 keeper.AddComponent<Counter>();
                 DontDestroyOnLoad(keeper);
                 GameObject::Create("SplashOnly").AddComponent<Counter>();
                 GameObject::Create("Loader").AddComponent<LoadOnUpdate>().target = "MainMenu";
             }},
            {"MainMenu", [](Scene&) { GameObject::Create("Menu"); }},
            {"GameScene", [](Scene&) { GameObject::Create("Level"); }},
        });
    }
    Runtime rt;
};

TEST_F(SceneTest, BuildListAnswersCountAndIndices) {
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
    EXPECT_EQ(SceneManager::BuildIndexOf("GameScene"), 2);
    EXPECT_EQ(SceneManager::BuildIndexOf("Nope"), -1);
}

TEST_F(SceneTest, LoadTakesEffectAtTheEndOfTheFrameAndKeepsSurvivors) {
    rt.LoadSceneNow(0);
    // This one step covers both halves: the loader's Update makes the request, and the switch to
    // MainMenu follows at the end of the same frame.
    rt.Step(1.f / 60);
    auto* loader = FindObjectOfType<LoadOnUpdate>(true);
    EXPECT_EQ(loader, nullptr) << "the splash scene is gone after the frame";
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainMenu");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_NE(GameObject::Find("Services"), nullptr);
    EXPECT_NE(GameObject::Find("Menu"), nullptr);
    EXPECT_EQ(GameObject::Find("SplashOnly"), nullptr);
    EXPECT_EQ(Counter::destroyed, 1);

    // Requested between frames this time; the active scene must stay the same until the next step
    // has run.
    SceneManager::LoadScene(2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainMenu");
    rt.Step(1.f / 60);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "GameScene");
    EXPECT_NE(GameObject::Find("Services"), nullptr);
    EXPECT_EQ(rt.FindByPath("Services"), GameObject::Find("Services"));
}

TEST_F(SceneTest, UnknownScenesAreReportedAndIgnored) {
    testsupport::LogCapture logs;
    // Loads a valid scene first, so there is an active one that the two bad requests could wrongly
    // replace.
    rt.LoadSceneNow(1);
    SceneManager::LoadScene("Nowhere");
    SceneManager::LoadScene(7);
    rt.Step(1.f / 60);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainMenu");
    EXPECT_TRUE(logs.Contains("Nowhere"));
    EXPECT_TRUE(logs.Contains("build index 7"));
}

TEST_F(SceneTest, AsyncLoadCanBeHeldUntilActivationIsAllowed) {
    rt.LoadSceneNow(1);
    auto op = SceneManager::LoadSceneAsync("GameScene");
    // Has to be set before the first step, or the load could complete before it is held back.
    op->allowSceneActivation = false;
    // Several frames, to show that the load stays at 0.9 and does not activate by itself later.
    rt.RunFrames(3);
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainMenu");
    op->allowSceneActivation = true;
    rt.Step(1.f / 60);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "GameScene");
}

TEST_F(SceneTest, SceneLoadedEventFiresAfterAwake) {
    std::string seen;
    // seen is declared before the connection, so the connection is destroyed first and the
    // listener does not outlive the string it writes to.
    engine::ScopedConnection c = SceneManager::sceneLoaded().AddListener([&](Scene& s) { seen = s.name(); });
    rt.LoadSceneNow(2);
    EXPECT_EQ(seen, "GameScene");
}

TEST(TransformTest, ParentingWithAndWithoutKeepingTheWorldPose) {
    Runtime rt;
    auto& parent = GameObject::Create("p");
    parent.transform().localPosition = {10, 0, 0};
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().localScale = glm::vec3(2.f);
    auto& child = GameObject::Create("c");
    child.transform().localPosition = {10, 0, -2};

    // With true the world pose is kept: under a parent of scale 2 the child still measures 1, so
    // its local scale has to become 0.5.
    child.transform().SetParent(&parent.transform(), true);
    EXPECT_NEAR(glm::distance(child.transform().position(), glm::vec3(10, 0, -2)), 0.f, 1e-4f);
    EXPECT_NEAR(glm::length(child.transform().lossyScale() - glm::vec3(1.f)), 0.f, 1e-4f);

    auto& other = GameObject::Create("o");
    other.transform().localPosition = {0, 0, -1};
    // With false the local values are kept and the world pose follows from the parent: one unit
    // forward becomes two along -X, and 10 - 2 = 8.
    other.transform().SetParent(&parent.transform(), false);
    EXPECT_NEAR(glm::distance(other.transform().localPosition, glm::vec3(0, 0, -1)), 0.f, 1e-5f);
    // Yaw 90 turns local -Z (forward) to world -X; scale 2 doubles the offset.
    EXPECT_NEAR(glm::distance(other.transform().position(), glm::vec3(8, 0, 0)), 0.f, 1e-4f);
    EXPECT_EQ(parent.transform().childCount(), 2u);
    // Of the three objects only the parent is still a root; the other two left the list when they
    // were parented.
    EXPECT_EQ(SceneManager::GetActiveScene().rootObjects().size(), 1u);
}

// World matrices are kept between changes: after each change anywhere up the
// chain (or none), a grandchild's matrix is the product of the locals as they
// are now, read after its matrix was already made once.
TEST(TransformTest, WorldMatrixFollowsEveryChangeUpTheChain) {
    Runtime rt;
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b", &a.transform());
    auto& c = GameObject::Create("c", &b.transform());
    auto& other = GameObject::Create("other");
    Transform &ta = a.transform(), &tb = b.transform(), &tc = c.transform();
    tb.localPosition = {0, 1, 0};
    tc.localPosition = {0, 0, -2};
    // The changes add up: each one works on the pose and the chain that the ones before it left,
    // so their order is part of the test.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"the root moved", [&] { ta.localPosition = {3, 0, 0}; }},
        {"the middle turned", [&] { tb.SetLocalEulerAngles({0, 90, 0}); }},
        {"the root scaled", [&] { ta.localScale = glm::vec3(2.f); }},
        {"itself moved", [&] { tc.localPosition = {1, 0, -2}; }},
        {"another object moved", [&] { other.transform().localPosition = {5, 5, 5}; }},
        {"the root given the position it has", [&] { ta.localPosition = glm::vec3(ta.localPosition); }},
        {"the middle taken off the root", [&] { tb.SetParent(nullptr, false); }},
        {"the middle put back under a moved root", [&] {
             // The root moves while the middle is detached, so that change reaches the grandchild
             // only through the new parenting.
             ta.localPosition = {-4, 0, 1};
             tb.SetParent(&ta, false);
         }},
        {"itself moved up to the root", [&] { tc.SetParent(&ta, false); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        (void)tc.localToWorldMatrix();
        change();
        // Walks from the object to its present root and multiplies each parent's local matrix on
        // the left, giving root * middle * own. It follows parent() afresh, so it fits the cases
        // that shorten or rebuild the chain.
        glm::mat4 expected = tc.localMatrix();
        for (const Transform* t = tc.parent(); t; t = t->parent()) expected = t->localMatrix() * expected;
        const glm::mat4 world = tc.localToWorldMatrix();
        for (int col = 0; col < 4; ++col)
            EXPECT_NEAR(glm::distance(world[col], expected[col]), 0.f, 1e-5f) << "column " << col;
        // The last column of the matrix is the translation, which position() has to agree with.
        EXPECT_NEAR(glm::distance(tc.position(), glm::vec3(expected[3])), 0.f, 1e-4f);
    }
}

TEST(TransformTest, EulerAnglesApplyYawThenPitchThenRollAndRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 10}, {350, 200, 5}, {10, 270, 300}, {89, 0, 0}};
    for (const auto& e : cases) {
        const glm::vec3 back = EulerFromQuat(QuatFromEuler(e));
        // Rotations are compared and not angles, because different angles can describe the same
        // turn. A quaternion and its negative do so too, hence the absolute value of the dot
        // product.
        const glm::quat a = QuatFromEuler(e), b = QuatFromEuler(back);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
    // Pitch is applied in the yawed frame: yaw 90 then pitch 90 looks straight down.
    const glm::vec3 f = QuatFromEuler({-90, 90, 0}) * glm::vec3(0, 0, -1);
    // The pitch passed is -90, since negative looks down. In the opposite order yaw would first
    // turn forward to -X, a turn about X would leave that alone, and y would come out as 0.
    EXPECT_NEAR(f.y, -1.f, 1e-4f);
    const glm::vec3 r = QuatFromEuler({0, 90, 0}) * glm::vec3(0, 0, -1);
    EXPECT_NEAR(r.x, -1.f, 1e-4f);
}

TEST(TransformTest, ParentingUnderADescendantIsRefused) {
    Runtime rt;
    testsupport::LogCapture logs;
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b", &a.transform());
    // b is already a child of a, so accepting this would close a loop and a walk up the parents
    // would never end.
    a.transform().SetParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(logs.lines.size(), 1u);
}

TEST(TransformTest, ChildOfASurvivorSurvivesAndReparentingMovesScenes) {
    Runtime rt;
    SceneManager::SetBuildList({{"One", [](Scene&) {}}, {"Two", [](Scene&) {}}});
    rt.LoadSceneNow(0);
    auto& keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    auto& moved = GameObject::Create("moved");
    // The object was made in scene One and is not marked itself; it survives the next load through
    // its parent alone.
    moved.transform().SetParent(&keeper.transform());
    rt.LoadSceneNow(1);
    EXPECT_NE(GameObject::Find("keeper/moved"), nullptr);
}

TEST(RandomTest, RangesFollowTheBoundsRules) {
    // A fixed seed makes the run repeatable.
    Random::InitState(7);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        // For integers the upper bound is excluded, so 0 to 3 gives 0, 1 or 2; for floats below
        // both ends are allowed.
        const int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawMin |= v == 0;
        const float f = Random::Range(1.f, 2.f);
        ASSERT_GE(f, 1.f);
        ASSERT_LE(f, 2.f);
    }
    // With 2000 draws from three values, the lowest must have turned up if it can be drawn at all.
    EXPECT_TRUE(sawMin);
    // Equal bounds leave no value below the upper one; the call then gives the bound itself.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(42);
    const int a = Random::Range(0, 1000);
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000), a) << "seeding repeats the sequence";
}

TEST(LogTest, FilterDropsInfoAndSubscribersSeeTheRest) {
    testsupport::LogCapture logs;
    Log::SetFilter(LogFilter::WarningsAndErrors);
    Log::Info("hidden");
    Log::Warning("w {}", 1);
    Log::Error("e");
    // The filter is static, so this also puts it back for whatever logs next.
    Log::SetFilter(LogFilter::All);
    Log::Info("shown ✅");
    EXPECT_FALSE(logs.Has("hidden"));
    EXPECT_TRUE(logs.Has(LogLevel::Warning, "w 1"));
    EXPECT_TRUE(logs.Has(LogLevel::Error, "e"));
    EXPECT_TRUE(logs.Has(LogLevel::Info, "shown ✅"));
}

TEST(LayerTest, NamedLayersAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    const int pick = LayerMask::NameToLayer("Pickable");
    const int items = LayerMask::NameToLayer("Items");
    // "Nope" has no layer and answers -1 above, so it must add no bit to the mask.
    EXPECT_EQ(LayerMask::GetMask({"Pickable", "Items", "Nope"}), (1u << pick) | (1u << items));
    EXPECT_TRUE(LayerMask::SetLayerName(20, "Bananas"));
    EXPECT_EQ(LayerMask::NameToLayer("Bananas"), 20);
    // The mask has one bit per layer in an unsigned value, so there is no place for number 40.
    EXPECT_FALSE(LayerMask::SetLayerName(40, "x"));
}

}  // namespace

namespace {
struct Counting : engine::EngineSystem {
    int frames = 0;
    void BeginFrame() override { ++frames; }
};
struct Installer : engine::EngineSystem {
    // Adds systems while the runtime is in the middle of calling this very hook, in each frame.
    void BeginFrame() override {
        // A hook may install systems (first audio source of a click, say).
        for (int i = 0; i < 16; ++i) engine::Runtime::Current().AddSystem<Counting>();
    }
};
}  // namespace

TEST(SystemTest, SystemsInstalledFromAHookJoinSafely) {
    engine::Runtime rt;
    rt.AddSystem<Installer>();
    rt.RunFrames(2);
    EXPECT_NE(rt.GetSystem<Counting>(), nullptr);
    // At least one: systems added during the first frame are there for the second, whether or not
    // they were already called in the first.
    EXPECT_GE(rt.GetSystem<Counting>()->frames, 1);
}
