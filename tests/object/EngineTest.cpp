#include "engine/object/Engine.hpp"
#include "engine/scene/SceneManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tp;

namespace {

std::vector<std::string> g_log;

// Records every life-cycle hook it hears, tagged with its object's name.
class Recorder : public Behaviour {
  public:
    void Awake() override { g_log.push_back(gameObject().name + ".Awake"); }
    void OnEnable() override { g_log.push_back(gameObject().name + ".OnEnable"); }
    void Start() override { g_log.push_back(gameObject().name + ".Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { g_log.push_back(gameObject().name + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(gameObject().name + ".OnDestroy"); }
    int updates = 0;
};

struct EngineTest : ::testing::Test {
    void SetUp() override { g_log.clear(); }
    Engine engine;
};

TEST_F(EngineTest, SceneObjectsAwakeInCreationOrderAfterTheBuildAndStartBeforeTheirFirstUpdate) {
    SceneManager::Register(90, "order", [](Scene& s) {
        s.Create("A").AddComponent<Recorder>();
        g_log.push_back("built A"); // Awake must not run inside the builder
        GameObject& b = s.Create("B");
        b.AddComponent<Recorder>();
        b.SetActive(false);
        s.Create("C").AddComponent<Recorder>();
    });
    engine.LoadSceneNow(90);
    EXPECT_EQ(g_log, (std::vector<std::string>{"built A", "A.Awake", "A.OnEnable", "C.Awake", "C.OnEnable"}));
    g_log.clear();
    engine.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Start", "C.Start"}));
    EXPECT_EQ(engine.Find("A")->GetComponent<Recorder>()->updates, 1);

    g_log.clear();
    engine.activeScene().objects()[1]->SetActive(true); // B wakes late and starts before its first Update
    EXPECT_EQ(g_log, (std::vector<std::string>{"B.Awake", "B.OnEnable"}));
    engine.Step();
    EXPECT_EQ(g_log.back(), "B.Start");
}

TEST_F(EngineTest, FindSeesActiveObjectsOnlyAndTagsAreExact) {
    Scene& s = engine.activeScene();
    GameObject& a = s.Create("Ball");
    a.tag = "Ball";
    GameObject& b = s.Create("Bubble");
    b.tag = "Bubble";
    GameObject& c = s.Create("Bubble");
    c.tag = "Bubble";
    c.SetActive(false);
    EXPECT_EQ(GameObject::Find("Ball"), &a);
    EXPECT_EQ(GameObject::FindWithTag("Bubble"), &b);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Bubble").size(), 1u);
    EXPECT_EQ(GameObject::FindWithTag("ball"), nullptr);
    a.SetActive(false);
    EXPECT_EQ(GameObject::Find("Ball"), nullptr);
}

// Components are found by their own class or any class they derive from; a final class is told apart by
// its type alone, so a class beside it or above it must never pass for it.
class Shape : public Behaviour {};
class Round : public Shape {};
class Marker final : public Behaviour {};
class OtherMarker final : public Behaviour {};

TEST_F(EngineTest, ComponentsAreFoundByTheirClassOrABaseOfIt) {
    Scene& s = engine.activeScene();
    GameObject& a = s.Create("A");
    Round& round = a.AddComponent<Round>();
    Marker& marker = a.AddComponent<Marker>();
    GameObject& b = s.Create("B");
    OtherMarker& other = b.AddComponent<OtherMarker>();
    b.AddComponent<Shape>();

    EXPECT_EQ(a.GetComponent<Shape>(), &round);
    EXPECT_EQ(a.GetComponent<Round>(), &round);
    EXPECT_EQ(a.GetComponent<Behaviour>(), &round);
    EXPECT_EQ(a.GetComponent<Marker>(), &marker);
    EXPECT_EQ(a.GetComponent<OtherMarker>(), nullptr);
    EXPECT_EQ(b.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(b.GetComponent<Round>(), nullptr);
    EXPECT_EQ(b.GetComponent<OtherMarker>(), &other);
    EXPECT_EQ(a.GetComponents<Behaviour>().size(), 2u);
    EXPECT_EQ(engine.FindObjectsOfType<Shape>().size(), 2u);
    EXPECT_EQ(engine.FindObjectsOfType<Marker>(), std::vector<Marker*>{&marker});

    const Component* c = &marker;
    EXPECT_EQ(ComponentAs<Marker>(c), &marker);
    EXPECT_EQ(ComponentAs<OtherMarker>(c), nullptr);
    EXPECT_EQ(ComponentAs<Marker>(static_cast<Component*>(nullptr)), nullptr);
}

TEST_F(EngineTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesReadEmptyAfterwards) {
    struct Killer : Behaviour {
        Ref<GameObject> victim;
        bool sawAliveAfterDestroy = false;
        void Update() override {
            if (auto* v = victim.Get()) {
                Destroy(*v);
                sawAliveAfterDestroy = victim.Get() != nullptr;
            }
        }
    };
    Scene& s = engine.activeScene();
    GameObject& victim = s.Create("victim");
    auto& rec = victim.AddComponent<Recorder>();
    GameObject& child = s.Create("child", &victim);
    child.AddComponent<Recorder>();
    auto& killer = s.Create("killer").AddComponent<Killer>();
    killer.victim = &victim;
    Ref<Recorder> recRef = &rec;
    Ref<GameObject> childRef = &child;
    g_log.clear();
    engine.Step();
    EXPECT_TRUE(killer.sawAliveAfterDestroy);
    EXPECT_FALSE(recRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(g_log, (std::vector<std::string>{"victim.Start", "child.Start", "victim.OnDisable",
                                               "victim.OnDestroy", "child.OnDisable", "child.OnDestroy"}));
}

TEST_F(EngineTest, TimedDestroyWaitsItsSeconds) {
    GameObject& o = engine.activeScene().Create("anchor");
    Ref<GameObject> ref = &o;
    engine.Step(); // frame 1
    Destroy(o, 5.0f);
    engine.Step(299);
    EXPECT_TRUE(ref);
    engine.Step(1);
    EXPECT_FALSE(ref);
}

TEST_F(EngineTest, TemplatesAwakeOnceTheWholeCopyIsBuiltAtItsPosition) {
    struct ReadsChild : Behaviour {
        bool childSeen = false;
        Vec3 posAtAwake;
        void Awake() override {
            childSeen = gameObject().childCount() == 1;
            posAtAwake = transform().position();
        }
    };
    Resources::Register("Prefab/test", [](Scene& s) -> GameObject& {
        GameObject& root = s.Create("root");
        root.AddComponent<ReadsChild>();
        s.Create("lock", &root);
        return root;
    });
    GameObject& copy = Instantiate(Resources::Load("Prefab/test"), {3, 4, 0});
    auto* r = copy.GetComponent<ReadsChild>();
    EXPECT_TRUE(r->childSeen);
    EXPECT_EQ(r->posAtAwake, Vec3(3, 4, 0));
    EXPECT_EQ(copy.GetChild(0)->transform().position(), Vec3(3, 4, 0));
    EXPECT_EQ(Resources::Load("Prefab/missing"), nullptr);
}

TEST_F(EngineTest, PersistentObjectsSurviveSceneChanges) {
    SceneManager::Register(91, "one", [](Scene& s) {
        GameObject& keep = s.Create("Store");
        keep.AddComponent<Recorder>();
        s.Create("Temp");
    });
    SceneManager::Register(92, "two", [](Scene& s) { s.Create("Other"); });
    engine.LoadSceneNow(91);
    DontDestroyOnLoad(*engine.Find("Store"));
    engine.Step();
    SceneManager::LoadScene(92);
    engine.Step();
    EXPECT_NE(engine.Find("Store"), nullptr);
    EXPECT_EQ(engine.Find("Temp"), nullptr);
    EXPECT_NE(engine.Find("Other"), nullptr);
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), 92);
}

TEST_F(EngineTest, WorldPositionComposesThroughParents) {
    Scene& s = engine.activeScene();
    GameObject& parent = s.Create("p");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    GameObject& child = s.Create("c", &parent);
    child.transform().SetLocalPosition({1, 0, 0});
    Vec3 w = child.transform().position();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 1, 1e-5);
    child.transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child.transform().localPosition().x, 0, 1e-4);
    EXPECT_NEAR(child.transform().localPosition().y, 10, 1e-4);
    // A shake adds and later subtracts an Euler offset: the angle comes back exactly.
    Vec3 e = parent.transform().localEulerAngles();
    parent.transform().SetLocalEulerAngles(e + Vec3(1.7f, -2.3f, 0.9f));
    parent.transform().SetLocalEulerAngles(parent.transform().localEulerAngles() - Vec3(1.7f, -2.3f, 0.9f));
    EXPECT_NEAR(parent.transform().localEulerAngles().z, 90, 1e-5);
}

} // namespace

namespace {

TEST_F(EngineTest, BackgroundLoadBuildsAheadAndSwapsOnlyWhenAllowed) {
    SceneManager::Register(93, "menu", [](Scene& s) { s.Create("Menu").AddComponent<Recorder>(); });
    SceneManager::Register(94, "play", [](Scene& s) { s.Create("Play").AddComponent<Recorder>(); });
    engine.LoadSceneNow(93);
    engine.Step();
    g_log.clear();
    std::shared_ptr<AsyncOperation> op;
    struct Loader : Behaviour {
        std::shared_ptr<AsyncOperation>* out;
        void Update() override {
            if (!*out) {
                *out = SceneManager::LoadSceneAsync(94);
                (*out)->allowSceneActivation = false;
            }
        }
    };
    engine.Find("Menu")->AddComponent<Loader>().out = &op;
    engine.Step(3);
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_TRUE(g_log.empty()) << "the preloaded scene must not awaken: " << g_log.front();
    EXPECT_NE(engine.Find("Menu"), nullptr);
    op->allowSceneActivation = true;
    engine.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(engine.Find("Menu"), nullptr);
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"Menu.OnDisable", "Menu.OnDestroy", "Play.Awake", "Play.OnEnable"}));
    engine.Step();
    EXPECT_EQ(g_log.back(), "Play.Start");
}

// Tools run a second engine inside the game's (a replay, a shared game's picture): while it runs the
// helpers read its clock, and the game's again once it has gone.
TEST_F(EngineTest, TimeReadsTheCurrentEnginesClockAndTheOuterOneAgainWhenAnInnerEnds) {
    engine.Step(2);
    {
        Engine inner({.fixedStepSeconds = 1.0 / 30.0});
        inner.Step(3);
        EXPECT_EQ(Time::frameCount(), 3u);
        EXPECT_DOUBLE_EQ(Time::time(), 0.1);
        EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 30.0f);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 1.0f / 30.0f);
    }
    EXPECT_EQ(Time::frameCount(), 2u);
    EXPECT_DOUBLE_EQ(Time::time(), 2.0 / 60.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 1.0f / 60.0f);
}

} // namespace
