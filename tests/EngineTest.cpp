/*
 * Pins down the engine behaviour that game code relies on: the order of lifecycle calls, delayed
 * destruction, timers, fixed steps, scene loading and key presses across a clock reset. Many tests
 * attach a Recorder, whose callbacks append to the list behind gEvents. The fixture points that at
 * its own vector, and Take empties it so that the next check sees only newer calls. Game time
 * moves only when a test calls Engine::Frame, which is why exact frame counts can be expected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/data/Fields.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "ui/BackKeyButton.h"

namespace {
// Borrowed from the running fixture and null between tests, when Log drops what it is given. It
// must be cleared before the fixture goes, or a late callback would write into a dead vector.
std::vector<std::string>* gEvents = nullptr;

// Records every engine moment it receives as "<name>.<moment>".
struct Recorder : ComponentT<Recorder> {
    // Awake and OnEnable run inside AddComponent on a live object, before the caller can set a
    // label, so those two are logged under this default.
    std::string label = "r";
    void Log(const char* what) {
        if (gEvents) gEvents->push_back(label + "." + what);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

struct EngineTest : ::testing::Test {
    std::vector<std::string> events;
    void SetUp() override {
        Engine::Reset();
        gEvents = &events;
        SceneManager::Register("Empty", [](Scene&) {});
        // Components wake at once only in a live scene, so an empty one is loaded before any test
        // spawns something.
        SceneManager::LoadSceneNow("Empty");
    }
    void TearDown() override {
        // Reset comes before the pointer is cleared, so callbacks raised while objects are torn
        // down still have a valid list to write to.
        Engine::Reset();
        gEvents = nullptr;
    }
    static Recorder* Spawn(const std::string& label, GameObject* parent = nullptr) {
        auto* g = GameObject::Create(label, parent);
        auto* r = g->AddComponent<Recorder>();
        r->label = label;
        return r;
    }
    // Hands over the events so far and leaves the list empty. Calling it and ignoring the result
    // discards the noise of the setup.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};
}  // namespace

TEST_F(EngineTest, LifecycleOrderAcrossAFrame) {
    Recorder* a = Spawn("a");
    // Woken at once when added to a live scene, fields set after AddComponent notwithstanding.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    a->label = "a";
    Engine::Frame(0.02f);  // one physics step per 0.02 s
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    // Both switches report at once, without waiting for a frame. The frame run in between adds
    // nothing, so a disabled component gets no updates.
    a->SetEnabled(false);
    Engine::Frame(0.02f);
    a->SetEnabled(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));

    GameObject::Destroy(a->gameObject());
    EXPECT_TRUE(Take().empty()) << "destroy waits for the end of the frame";
    Engine::Frame(0.02f);
    // A pending destroy stops updates at once; OnDisable and OnDestroy run at the flush.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(EngineTest, DestroyDuringUpdateKeepsObjectUntilFrameEnd) {
    struct Killer : ComponentT<Killer> {
        Handle<GameObject> victim;
        bool sawVictimAfterDestroy = false;
        void Update() override {
            if (auto* v = victim.Get()) {
                GameObject::Destroy(v);
                // The handle is resolved again after Destroy, within the same Update, to show that
                // the object stays reachable until the frame ends.
                sawVictimAfterDestroy = victim.Get() != nullptr;
            }
        }
    };
    Recorder* victim = Spawn("victim");
    auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
    killer->victim = victim->gameObject();
    Handle<GameObject> h(victim->gameObject());
    Engine::Frame(0.02f);
    EXPECT_TRUE(killer->sawVictimAfterDestroy);
    EXPECT_FALSE(h) << "handle reads null after the flush";
}

TEST_F(EngineTest, HidingAParentDisablesChildrenAndEndsTheirRoutines) {
    Recorder* parent = Spawn("p");
    parent->label = "p";
    Recorder* child = Spawn("c", parent->gameObject());
    child->label = "c";
    int fired = 0;
    // Hidden and shown again before any frame runs. The later 20 frames cover 0.4 s, four times
    // the wait, so a timer that was merely paused would have fired.
    child->DelayAction(0.1f, [&] { ++fired; });
    Take();
    parent->gameObject()->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    // The child's own switches were not touched; it counts as inactive because its parent is
    // hidden.
    EXPECT_FALSE(child->isActiveAndEnabled());
    parent->gameObject()->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
    for (int i = 0; i < 20; ++i) Engine::Frame(0.02f);
    EXPECT_EQ(fired, 0);
}

TEST_F(EngineTest, ObjectCreatedHiddenWakesWhenShown) {
    auto* g = GameObject::Create("hidden");
    g->SetActive(false);
    auto* r = g->AddComponent<Recorder>();
    r->label = "h";
    // Adding to a hidden object holds back Awake, so the label is set in time and both events
    // below carry "h" instead of the default.
    EXPECT_TRUE(Take().empty());
    g->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
}

TEST_F(EngineTest, InstantiateCopiesFieldsAndRemapsReferences) {
    struct Pointer : ComponentT<Pointer> {
        Handle<GameObject> target;
        int value = 0;
        // Without this the copy's handle would still point at the child of the template. The map
        // swaps it for the matching child of the copy.
        void RemapReferences(const ReferenceMap& m) override { m.Remap(target); }
    };
    auto* tmpl = GameObject::Create("tmpl");
    auto* child = GameObject::Create("child", tmpl);
    child->transform().SetLocalPosition({1, 2, 0});
    auto* p = tmpl->AddComponent<Pointer>();
    p->target = child;
    p->value = 7;
    auto* copy = GameObject::Instantiate(tmpl, Vector3{10, 0, 0});
    auto* cp = copy->GetComponent<Pointer>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->value, 7);
    ASSERT_NE(cp->target.Get(), nullptr);
    EXPECT_EQ(cp->target.Get(), copy->FindChild("child"));
    EXPECT_NE(cp->target.Get(), child);
    // The copy stands at x = 10 and its child keeps the local offset of 1, which gives 11.
    EXPECT_FLOAT_EQ(cp->target->transform().position().x, 11);
}

TEST_F(EngineTest, WorldTransformFollowsParentRotationAndScale) {
    auto* parent = GameObject::Create("parent");
    parent->transform().SetLocalPosition({5, 0, 0});
    parent->transform().SetLocalRotation(90);
    parent->transform().SetLocalScale(2);
    auto* child = GameObject::Create("child", parent);
    child->transform().SetLocalPosition({1, 0, 0});
    // The local (1, 0) is doubled to (2, 0), turned by 90 degrees to (0, 2) and moved by the
    // parent to (5, 2).
    Vector3 p = child->transform().position();
    EXPECT_NEAR(p.x, 5, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    child->transform().SetPosition(Vector3{0, 0, 0});
    // The inverse path: the world origin lies at (-5, 0) from the parent, turns back to (0, 5) and
    // is halved to (0, 2.5).
    EXPECT_NEAR(child->transform().localPosition().y, 2.5f, 1e-5);
    child->SetParent(nullptr);
    EXPECT_NEAR(child->transform().position().x, 0, 1e-5);
}

TEST_F(EngineTest, TimeScaleZeroFreezesGameTimeRoutinesNotRealTime) {
    auto* owner = GameObject::Create("o")->AddComponent<Recorder>();
    int game = 0, real = 0, zero = 0;
    owner->DelayAction(0.5f, [&] { ++game; });
    owner->DelayAction(0.5f, [&] { ++real; }, TimeKind::Real);
    // Set after both waits have begun, so it also stops a wait already under way. The 60 frames
    // are one real second, enough for the real wait of 0.5 s.
    Time::timeScale = 0;
    Take();
    for (int i = 0; i < 60; ++i) Engine::Frame(1.0f / 60);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    auto frozen = Take();
    EXPECT_EQ(std::count(frozen.begin(), frozen.end(), "r.Update"), 60) << "Update runs with a zero delta";
    EXPECT_EQ(std::count(frozen.begin(), frozen.end(), "r.FixedUpdate"), 0) << "physics stands still";
    Time::timeScale = 1;
    // Half a second is 30 frames; one more allows for rounding. The game wait needs its full time
    // now, because none passed while frozen.
    for (int i = 0; i < 31; ++i) Engine::Frame(1.0f / 60);
    EXPECT_EQ(game, 1);

    owner->DelayAction(0, [&] { ++zero; });
    EXPECT_EQ(zero, 0);
    Engine::Frame(1.0f / 60);
    EXPECT_EQ(zero, 1) << "a wait of 0 runs on the next frame";
}

// Frame times are floats: 1/60 s summed six times must end a 0.1 s wait on the sixth frame.
TEST_F(EngineTest, WaitsEndOnTheFrameTheirTimeIsUpAtSixtyFrames) {
    struct Case {
        float wait;
        TimeKind kind;
        // The first frame on which the wait is over: 0.03 s is 1.8 frames and so ends on frame 2,
        // while 0.1 s is exactly 6.
        int frames;
    };
    const Case cases[] = {{0.1f, TimeKind::Game, 6}, {0.5f, TimeKind::Game, 30}, {1, TimeKind::Real, 60},
                          {15, TimeKind::Real, 900}, {0.03f, TimeKind::Real, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        auto* owner = GameObject::Create("o")->AddComponent<Recorder>();
        int firedOn = 0;
        for (int frame = 1; frame <= c.frames + 2 && !firedOn; ++frame) {
            // Begun before the first frame runs, so that frame counts towards the wait. The
            // callback leaves -1 as a mark, and the loop turns it into the frame number. Two spare
            // frames let a late timer show how late it was.
            if (frame == 1) owner->DelayAction(c.wait, [&] { firedOn = -1; }, c.kind);
            Engine::Frame(1.0f / 60);
            if (firedOn == -1) firedOn = frame;
        }
        EXPECT_EQ(firedOn, c.frames);
    }
    // A repeating 0.1 s step keeps its pace: ten steps in one second.
    auto* owner = GameObject::Create("o")->AddComponent<Recorder>();
    int steps = 0;
    owner->RepeatAction(0.1f, 0.1f, 100, [&] { ++steps; });
    // 61 frames come to just over one second: the tenth step is due at 1.0 s and the eleventh not
    // before 1.1 s. The limit of 100 is not reached.
    for (int i = 0; i < 61; ++i) Engine::Frame(1.0f / 60);
    EXPECT_EQ(steps, 10);
}

TEST_F(EngineTest, CancelledAndReplacedRoutinesNeverFire) {
    auto* owner = GameObject::Create("o")->AddComponent<Recorder>();
    int a = 0, b = 0, repeats = 0;
    TimerHandle h = owner->DelayAction(0.1f, [&] { ++a; });
    h.Cancel();
    TimerHandle pending = owner->DelayAction(0.1f, [&] { ++a; });
    // Replacing a pending action: cancel the old handle, then start anew.
    pending.Cancel();
    pending = owner->DelayAction(0.2f, [&] { ++b; });
    owner->RepeatAction(0.1f, 0.1f, 3, [&] { ++repeats; });
    // Both repeats add to the same counter, so a total of 3 shows that a count of 0 means no run
    // at all, not an endless one.
    owner->RepeatAction(0.1f, 0.1f, 0, [&] { ++repeats; });
    for (int i = 0; i < 60; ++i) Engine::Frame(1.0f / 60);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(repeats, 3);
    EXPECT_FALSE(pending.IsPending());
    pending.Cancel();  // harmless once ended

    // The handle outlives its owner and must then read as ended, not as still waiting.
    TimerHandle orphan = owner->DelayAction(0.1f, [&] { ++a; });
    GameObject::Destroy(owner->gameObject());
    for (int i = 0; i < 30; ++i) Engine::Frame(1.0f / 60);
    EXPECT_EQ(a, 0) << "routines end with their component";
    EXPECT_FALSE(orphan.IsPending());
}

TEST_F(EngineTest, FixedStepsComeFromAnAccumulatorWithACap) {
    Recorder* r = Spawn("f");
    r->label = "f";
    Take();
    // Counts through Take, so each call covers only the frames since the previous one.
    auto fixedSteps = [&] {
        int n = 0;
        for (auto& e : Take()) n += e == "f.FixedUpdate";
        return n;
    };
    Engine::Frame(0.01f);
    Engine::Frame(0.01f);
    EXPECT_EQ(fixedSteps(), 1);
    // With steps of 0.02 s, 0.05 s gives two and leaves 0.01 s over. The two frames of 0.01 s
    // before it added up to one step.
    Engine::Frame(0.05f);
    EXPECT_EQ(fixedSteps(), 2);
    Engine::Frame(5.0f);  // a long stall counts as maximumDeltaTime, and at most the cap
    EXPECT_LE(fixedSteps(), Time::maxFixedStepsPerFrame);
}

TEST_F(EngineTest, SceneLoadsKeepPersistentObjects) {
    SceneManager::Register("A", [](Scene&) { GameObject::Create("inA"); });
    SceneManager::Register("B", [](Scene&) { GameObject::Create("inB"); });
    SceneManager::LoadSceneNow("A");
    auto* keeper = GameObject::Create("keeper");
    auto* kr = keeper->AddComponent<Recorder>();
    kr->label = "k";
    SceneManager::DontDestroyOnLoad(keeper);
    SceneManager::LoadScene("B");
    EXPECT_NE(GameObject::Find("inA"), nullptr) << "a load happens at the end of the frame";
    Engine::Frame(0.02f);
    EXPECT_EQ(GameObject::Find("inA"), nullptr);
    EXPECT_NE(GameObject::Find("inB"), nullptr);
    // Compares the pointer, so the object itself must survive the load and not a copy with the
    // same name.
    EXPECT_EQ(GameObject::Find("keeper"), keeper);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");

    // An additive load puts A beside B without replacing it, and taking A away again leaves B as
    // the active scene.
    SceneManager::LoadScene("A", LoadSceneMode::Additive);
    Engine::Frame(0.02f);
    EXPECT_NE(GameObject::Find("inA"), nullptr);
    EXPECT_NE(GameObject::Find("inB"), nullptr);
    SceneManager::UnloadScene("A");
    Engine::Frame(0.02f);
    EXPECT_EQ(GameObject::Find("inA"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
}

TEST_F(EngineTest, BackgroundLoadWaitsForActivation) {
    SceneManager::Register("Play", [](Scene&) {
        auto* g = GameObject::Create("hero");
        g->AddComponent<Recorder>()->label = "hero";
    });
    auto op = SceneManager::LoadSceneAsync("Play");
    // Must be set before a frame runs, while the load can still be held back.
    op->allowSceneActivation = false;
    Take();
    for (int i = 0; i < 5; ++i) Engine::Frame(0.02f);
    // A held load stops at 0.9; the rest belongs to activation, which takes one frame once it is
    // allowed.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(GameObject::Find("hero"), nullptr);
    for (auto& e : Take()) EXPECT_EQ(e.rfind("hero.", 0), std::string::npos) << "nothing of the held scene wakes";
    op->allowSceneActivation = true;
    Engine::Frame(0.02f);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(GameObject::Find("hero"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Play");
}

namespace {
// The defaults differ from the data, so the test can tell a field that was read from one whose key
// was absent.
struct DataThing : ComponentT<DataThing> {
    int count = 1;
    float speed = 2;
    bool childSeenInAwake = false;
    void ReadFields(const nlohmann::json& j) override {
        Fields::Read(j, "count", count);
        Fields::Read(j, "speed", speed);
    }
    // Records whether the children were already in place when the parent woke.
    void Awake() override { childSeenInAwake = gameObject()->FindChild("kid") != nullptr; }
};
REGISTER_COMPONENT(DataThing);
}  // namespace

TEST_F(EngineTest, ScenesBuiltFromData) {
    auto data = nlohmann::json::parse(R"({"objects": [
        {"name": "thing", "tag": "Item", "position": [1, 2], "components": [{"type": "DataThing", "count": 5}],
         "children": [{"name": "kid", "active": false}]},
        {"name": "broken", "components": [{"type": "NoSuchComponent"}]}
    ]})");
    // One unknown component type makes the result false, but the build carries on: "thing" is
    // complete, and "broken" exists without its component.
    EXPECT_FALSE(SceneManager::BuildFromData(data["objects"], nullptr, "test.json"));
    auto* thing = GameObject::Find("thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->tag, "Item");
    auto* dt = thing->GetComponent<DataThing>();
    ASSERT_NE(dt, nullptr);
    EXPECT_EQ(dt->count, 5);
    EXPECT_FLOAT_EQ(dt->speed, 2);
    EXPECT_TRUE(dt->childSeenInAwake);
    EXPECT_FALSE(thing->FindChild("kid")->activeSelf());
    EXPECT_NE(GameObject::Find("broken"), nullptr);
}

// A back press noted for the next frame must not fire on that frame number of a clock
// started over (a fresh run, the next test).
TEST_F(EngineTest, ABackPressDoesNotOutliveAResetOfTheClock) {
    for (int i = 0; i < 5; ++i) Engine::Frame(0.02f);
    KeyEvent back;
    back.isBack = true;
    Input::SendKey(back);
    Engine::Reset();
    bool seen = false;
    // The press was noted for the sixth frame. Eight frames take the restarted clock past that
    // number, so a leftover press would be seen.
    for (int i = 0; i < 8; ++i) {
        Engine::Frame(0.02f);
        seen = seen || Input::BackKeyDown();
    }
    EXPECT_FALSE(seen);
}

// Likewise a press a screen took must not swallow the press of the same frame number after the
// clock starts over: a shuffled suite paused no run on the back key when an earlier test had
// taken one on that frame.
TEST_F(EngineTest, ATakenBackPressDoesNotSwallowOneAfterAResetOfTheClock) {
    KeyEvent back;
    back.isBack = true;
    // Three frames pass before the key is sent, so the fourth one reports it. Used on both sides
    // of the reset to put the two presses on the same frame number.
    auto pressDuringFrame4 = [&] {
        for (int i = 0; i < 3; ++i) Engine::Frame(0.02f);
        Input::SendKey(back);
        Engine::Frame(0.02f);
        ASSERT_TRUE(Input::BackKeyDown());
    };
    pressDuringFrame4();
    BackKeyButton::Take();
    EXPECT_TRUE(BackKeyButton::TakesKey());
    Engine::Reset();
    pressDuringFrame4();
    // If the mark left by Take survived the reset, its frame number would match this press and the
    // key would wrongly count as taken.
    EXPECT_FALSE(BackKeyButton::TakesKey()) << "a new press that no one took";
}
