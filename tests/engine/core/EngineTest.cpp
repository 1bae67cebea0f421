#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/host/headless/HeadlessHost.h"

namespace {

using engine::Component;
using engine::Handle;
using engine::SceneObject;

std::vector<std::string>* gLog = nullptr;

// Records every lifecycle step it receives as "<name>.<step>".
class Recorder : public Component {
public:
    explicit Recorder(std::string tag = "") : tag_(std::move(tag)) {}
    std::string tag_;
    int updates = 0;

protected:
    void Say(const char* step) {
        if (gLog) gLog->push_back((tag_.empty() ? Name() : tag_) + "." + step);
    }
    void OnCreate() override { Say("create"); }
    void OnEnable() override { Say("enable"); }
    void OnStart() override { Say("start"); }
    void OnUpdate() override {
        ++updates;
        Say("update");
    }
    void OnLateUpdate() override { Say("late"); }
    void OnDisable() override { Say("disable"); }
    void OnDestroy() override { Say("destroy"); }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    std::vector<std::string> log;
};

TEST_F(EngineTest, LifecycleRunsInOrderAndInCreationOrderWithinAPhase) {
    SceneObject& a = e.CreateObject("a");
    a.AddComponent<Recorder>();
    SceneObject& b = e.CreateObject("b");
    b.AddComponent<Recorder>();
    EXPECT_EQ(log, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable"}));
    log.clear();

    host.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update", "a.late",
                                             "b.late"}));
    log.clear();
    host.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "b.update", "a.late", "b.late"}));
}

TEST_F(EngineTest, InactiveObjectCreatesItsComponentsWhenFirstActivated) {
    SceneObject& o = e.CreateObject("o");
    o.SetActive(false);
    o.AddComponent<Recorder>();
    host.RunFrame();
    EXPECT_TRUE(log.empty());

    o.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"o.create", "o.enable"}));
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"o.create", "o.enable", "o.disable", "o.enable"}));
}

TEST_F(EngineTest, ActivationFollowsTheHierarchy) {
    SceneObject& parent = e.CreateObject("parent");
    SceneObject& child = e.CreateObject("child", &parent);
    child.AddComponent<Recorder>();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(log, (std::vector<std::string>{"child.create", "child.enable", "child.disable"}));
}

TEST_F(EngineTest, DestructionHappensAtTheEndOfTheFrame) {
    SceneObject& parent = e.CreateObject("parent");
    SceneObject& child = e.CreateObject("child", &parent);
    child.AddComponent<Recorder>();
    Handle<SceneObject> hParent(parent), hChild(child);
    host.RunFrame();
    log.clear();

    e.Destroy(parent);
    // Still present and counted for the rest of the frame.
    EXPECT_TRUE(hChild);
    EXPECT_EQ(parent.GetNode().ChildCount(), 1u);
    EXPECT_EQ(e.ObjectCount(), 2u);

    host.RunFrame();
    EXPECT_FALSE(hParent);
    EXPECT_FALSE(hChild);
    EXPECT_EQ(e.ObjectCount(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"child.update", "child.late", "child.disable",
                                             "child.destroy"}));
}

TEST_F(EngineTest, DestroyingAComponentLeavesTheObject) {
    SceneObject& o = e.CreateObject("o");
    Recorder& r = o.AddComponent<Recorder>();
    Handle<Recorder> h(r);
    e.Destroy(r);
    EXPECT_TRUE(h);
    host.RunFrame();
    EXPECT_FALSE(h);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(Handle<SceneObject>(o));
}

// A component that holds handles into its own hierarchy and to an outside object.
class Linker : public Component {
public:
    Handle<SceneObject> inside;
    Handle<SceneObject> outside;
    Handle<Recorder> insideComponent;
    std::vector<Handle<SceneObject>> list;
    engine::Event<> changed;
    int value = 0;
    void VisitHandles(engine::HandleVisitor& v) override {
        v(inside, outside, insideComponent, list);
    }
};

TEST_F(EngineTest, CopyRepointsHandlesInsideTheHierarchy) {
    SceneObject& outsider = e.CreateObject("outsider");
    SceneObject& root = e.CreateObject("root");
    SceneObject& arm = e.CreateObject("arm", &root);
    arm.GetNode().SetLocalPosition({1, 2, 3});
    Recorder& rec = arm.AddComponent<Recorder>("rec");
    Linker& link = root.AddComponent<Linker>();
    link.inside = &arm;
    link.outside = &outsider;
    link.insideComponent = &rec;
    link.list = {&arm, &outsider};
    link.value = 7;
    int calls = 0;
    link.changed += [&] { ++calls; };

    SceneObject& copy = e.Instantiate(root);
    Linker* cl = copy.GetComponent<Linker>();
    ASSERT_NE(cl, nullptr);
    SceneObject& copyArm = copy.GetNode().Child(0).Owner();
    EXPECT_NE(&copyArm, &arm);
    EXPECT_EQ(cl->inside.Get(), &copyArm);
    EXPECT_EQ(cl->outside.Get(), &outsider);
    EXPECT_EQ(cl->insideComponent.Get(), copyArm.GetComponent<Recorder>());
    EXPECT_EQ(cl->list[0].Get(), &copyArm);
    EXPECT_EQ(cl->list[1].Get(), &outsider);
    EXPECT_EQ(cl->value, 7);
    EXPECT_EQ(copyArm.GetNode().LocalPosition(), (engine::Vec3{1, 2, 3}));
    // Subscriptions stay with the original.
    cl->changed.Invoke();
    EXPECT_EQ(calls, 0);
}

TEST_F(EngineTest, CopyCanLeaveOutAComponentAndRunsCreationForTheRest) {
    SceneObject& root = e.CreateObject("key");
    root.AddComponent<Recorder>("controller");
    root.AddComponent<Linker>();
    log.clear();
    SceneObject& copy =
        e.Instantiate(root, {.parent = nullptr, .skipComponent = [](const Component& c) {
                                 return dynamic_cast<const Recorder*>(&c) != nullptr;
                             }});
    EXPECT_EQ(copy.GetComponent<Recorder>(), nullptr);
    EXPECT_NE(copy.GetComponent<Linker>(), nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(EngineTest, TemplatesAreBuiltOnceAndNeverActive) {
    int builds = 0;
    e.RegisterTemplate("Boxes/box1", [&](SceneObject& root) {
        ++builds;
        root.AddComponent<Recorder>("tpl");
        e.CreateObject("door", &root).GetNode().SetLocalPosition({0, 1, 0});
    });
    const SceneObject* t = e.LoadTemplate("Boxes/box1");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(e.LoadTemplate("Boxes/box1"), t);
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(t->ActiveInHierarchy());
    EXPECT_EQ(e.FindObjectOfType<Recorder>(true), nullptr);
    EXPECT_EQ(e.LoadTemplate("Boxes/none"), nullptr);
    EXPECT_EQ(e.TemplatePaths("Boxes/"), std::vector<std::string>{"Boxes/box1"});

    SceneObject& a = e.Instantiate(*t);
    EXPECT_TRUE(a.ActiveInHierarchy());
    EXPECT_EQ(a.Name(), "box1");
    EXPECT_EQ(log, (std::vector<std::string>{"tpl.create", "tpl.enable"}));
    ASSERT_NE(a.GetNode().Find("door"), nullptr);
    EXPECT_FLOAT_EQ(a.GetNode().Find("door")->Position().y, 1.0f);
}

TEST_F(EngineTest, ScenesReplaceEverythingButSurvivors) {
    int built = 0;
    e.RegisterScene("One", [&](engine::Engine& en) {
        ++built;
        en.CreateObject("fromOne");
    });
    e.RegisterScene("Two", [&](engine::Engine& en) { en.CreateObject("fromTwo"); });
    e.LoadSceneImmediate("One");
    SceneObject& keeper = e.CreateObject("keeper");
    keeper.DontDestroyOnLoad();
    e.LoadScene("Two");
    EXPECT_NE(e.Find("fromOne"), nullptr);  // replaced only at the end of the frame
    host.RunFrame();
    EXPECT_EQ(e.Find("fromOne"), nullptr);
    EXPECT_NE(e.Find("fromTwo"), nullptr);
    EXPECT_NE(e.Find("keeper"), nullptr);
    EXPECT_EQ(e.CurrentSceneName(), "Two");
    e.LoadScene("Missing");
    host.RunFrame();
    EXPECT_EQ(e.CurrentSceneName(), "Two");
    EXPECT_EQ(built, 1);
}

TEST_F(EngineTest, LookUpsSkipInactiveObjects) {
    SceneObject& canvas = e.CreateObject("Canvas");
    canvas.SetTag("RootCanvas");
    SceneObject& view = e.CreateObject("ViewArea", &canvas);
    view.SetActive(false);
    EXPECT_EQ(e.FindWithTag("RootCanvas"), &canvas);
    EXPECT_EQ(e.Find("Canvas/ViewArea"), nullptr);
    EXPECT_EQ(canvas.GetNode().Find("ViewArea"), &view.GetNode());  // node paths include inactive
    view.SetActive(true);
    EXPECT_EQ(e.Find("Canvas/ViewArea"), &view);
    EXPECT_EQ(e.FindWithTag("Nothing"), nullptr);
}

TEST_F(EngineTest, LayersByName) {
    EXPECT_EQ(e.NameToLayer("Default"), 0);
    EXPECT_EQ(e.NameToLayer("SideKey"), -1);
    e.SetLayerName(9, "SideKey");
    EXPECT_EQ(e.NameToLayer("SideKey"), 9);
    EXPECT_EQ(e.LayerToName(9), "SideKey");
}

TEST_F(EngineTest, FixedStepRunsAtFiftyHertz) {
    struct Counter : Component {
        int fixed = 0;
        void OnFixedUpdate() override { ++fixed; }
    };
    auto& c = e.CreateObject("c").AddComponent<Counter>();
    host.RunSeconds(1.0);
    EXPECT_EQ(c.fixed, 50);
    EXPECT_EQ(e.Time().frameCount, 60);
    EXPECT_NEAR(e.Time().time, 1.0, 1e-9);
}

TEST_F(EngineTest, TimeScaleScalesGameTimeOnly) {
    e.SetTimeScale(0.5f);
    host.RunSeconds(1.0);
    EXPECT_NEAR(e.Time().time, 0.5, 1e-6);
    EXPECT_NEAR(e.Time().unscaledTime, 1.0, 1e-6);
}

engine::Routine Ticker(int& count, float every) {
    for (;;) {
        co_await engine::WaitSeconds{every};
        ++count;
    }
}

engine::Routine Once(int& hits, int64_t& frame, float delay) {
    co_await engine::WaitSeconds{delay};
    ++hits;
    frame = engine::Engine::Current().Time().frameCount;
}

TEST_F(EngineTest, RoutineWaitsInGameTimeAndNeverResumesInItsOwnFrame) {
    auto& c = e.CreateObject("c").AddComponent<Recorder>();
    int hits = 0;
    int64_t frame = -1;
    c.StartRoutine(Once(hits, frame, 0.5f));
    host.RunFrames(29);
    EXPECT_EQ(hits, 0);
    host.RunFrame();
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(frame, 30);

    int zeroHits = 0;
    int64_t zeroFrame = -1;
    c.StartRoutine(Once(zeroHits, zeroFrame, 0.0f));
    EXPECT_EQ(zeroHits, 0);
    host.RunFrame();
    EXPECT_EQ(zeroHits, 1);
    EXPECT_EQ(e.RoutineCount(), 0u);
}

TEST_F(EngineTest, RoutinesAreDroppedWithTheirOwner) {
    SceneObject& a = e.CreateObject("a");
    auto& ca = a.AddComponent<Recorder>();
    SceneObject& b = e.CreateObject("b");
    auto& cb = b.AddComponent<Recorder>();
    int countA = 0, countB = 0;
    ca.StartRoutine(Ticker(countA, 0.1f));
    cb.StartRoutine(Ticker(countB, 0.1f));
    host.RunSeconds(0.2);
    EXPECT_EQ(countA, 2);
    e.Destroy(a);
    b.SetActive(false);
    host.RunSeconds(1.0);
    EXPECT_EQ(countA, 2);
    EXPECT_EQ(countB, 2);
    b.SetActive(true);  // a deactivated routine does not come back
    host.RunSeconds(1.0);
    EXPECT_EQ(countB, 2);
    EXPECT_EQ(e.RoutineCount(), 0u);
}

engine::Routine SelfDestroying(engine::Engine& en, SceneObject& self, int& after) {
    co_await engine::NextFrame{};
    en.Destroy(self);
    self.SetActive(false);
    ++after;  // the frame is still alive here: it is only released later
    co_await engine::NextFrame{};
    ++after;
}

TEST_F(EngineTest, ARoutineMayDeactivateItsOwnObject) {
    SceneObject& o = e.CreateObject("o");
    int after = 0;
    o.AddComponent<Recorder>().StartRoutine(SelfDestroying(e, o, after));
    host.RunFrames(3);
    EXPECT_EQ(after, 1);
}

engine::Routine TwoCallbacks(std::function<void()>& saved, std::vector<std::string>& steps) {
    steps.push_back("begin");
    co_await engine::WhenCalled{[&](auto done) { saved = done; }};
    steps.push_back("called");
    co_await engine::WhenCalled{[](auto done) { done(); }};  // at once: no suspension
    steps.push_back("end");
}

TEST_F(EngineTest, WhenCalledResumesTheRoutineInsideTheFirstCall) {
    auto& c = e.CreateObject("c").AddComponent<Recorder>();
    std::function<void()> done;
    std::vector<std::string> steps;
    c.StartRoutine(TwoCallbacks(done, steps));
    host.RunFrames(3);  // the frame loop never resumes it by itself
    EXPECT_EQ(steps, std::vector<std::string>{"begin"});
    ASSERT_TRUE(done);
    done();
    EXPECT_EQ(steps, (std::vector<std::string>{"begin", "called", "end"}));
    done();  // a second call is ignored
    EXPECT_EQ(steps.size(), 3u);
    EXPECT_EQ(e.RoutineCount(), 1u);
    host.RunFrame();  // the routine that ended inside the call is released
    EXPECT_EQ(e.RoutineCount(), 0u);
}

TEST_F(EngineTest, WhenCalledDoesNothingAfterTheRoutineWasDropped) {
    SceneObject& o = e.CreateObject("o");
    std::function<void()> done;
    std::vector<std::string> steps;
    o.AddComponent<Recorder>().StartRoutine(TwoCallbacks(done, steps));
    e.Destroy(o);
    host.RunFrames(2);
    EXPECT_EQ(e.RoutineCount(), 0u);
    ASSERT_TRUE(done);
    done();  // the routine's frame is gone: nothing runs
    EXPECT_EQ(steps, std::vector<std::string>{"begin"});
}

TEST_F(EngineTest, ApplicationPauseReachesActiveComponents) {
    struct Pausable : Component {
        std::vector<bool> seen;
        void OnApplicationPause(bool paused) override { seen.push_back(paused); }
    };
    auto& p = e.CreateObject("p").AddComponent<Pausable>();
    e.SetApplicationPaused(true);
    e.SetApplicationPaused(true);
    e.SetApplicationPaused(false);
    EXPECT_EQ(p.seen, (std::vector<bool>{true, false}));
}

TEST_F(EngineTest, TimeInTheBackgroundCountsAsRealTimeButNotAsGameTime) {
    engine::Stopwatch watch;
    watch.Start();
    const engine::DateTime before = e.Now();
    host.RunSeconds(1);
    host.SendToBackground(90);
    host.RunSeconds(1);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 92000);
    EXPECT_NEAR(e.Time().realtimeSinceStartup, 92, 1e-9);
    EXPECT_NEAR(e.Time().time, 2, 1e-9);
    EXPECT_NEAR(e.Time().unscaledTime, 2, 1e-9);
    EXPECT_EQ(e.Now() - before, std::chrono::seconds(92));
    EXPECT_EQ(e.Now().Kind(), engine::DateTimeKind::Local);
    // A stopped watch does not count the time away.
    watch.Stop();
    host.SendToBackground(10);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 92000);
    EXPECT_FALSE(e.ApplicationPaused());
}

TEST_F(EngineTest, APhaseHookMayAddHooksAndRemoveItselfWhileItRuns) {
    // A service created inside a hook adds its own hooks to the running phase (growing the
    // list), and a one-shot hook removes itself.
    std::vector<std::string> calls;
    engine::ListenerId once = 0;
    once = e.AddPhaseHook(engine::FramePhase::LateUpdate, [&](float) {
        calls.push_back("once");
        for (int i = 0; i < 16; ++i)
            e.AddPhaseHook(engine::FramePhase::LateUpdate, [&calls, i](float) {
                if (i == 0) calls.push_back("added");
            });
        e.RemovePhaseHook(engine::FramePhase::LateUpdate, once);
        calls.push_back("after removing itself");
    });
    host.RunFrame();
    host.RunFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "after removing itself", "added", "added"}));
}

TEST_F(EngineTest, PhaseHooksMayAddAndRemoveHooksWhileTheyRun) {
    // Small captures live inside the std::function itself: a hook that moved while running
    // would read them from freed memory (the sanitizer build catches that).
    int grown = 0, once = 0, added = 0;
    engine::ListenerId self = 0;
    e.AddPhaseHook(engine::FramePhase::LateUpdate, [this, &grown, &added](float) {
        if (grown == 0)
            for (int i = 0; i < 16; ++i)
                e.AddPhaseHook(engine::FramePhase::LateUpdate, [&added](float) { ++added; });
        ++grown;
    });
    self = e.AddPhaseHook(engine::FramePhase::LateUpdate, [this, &once, &self](float) {
        e.RemovePhaseHook(engine::FramePhase::LateUpdate, self);
        ++once;
    });
    host.RunFrame();
    EXPECT_EQ(grown, 1);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(added, 16);  // hooks added during a phase run in that same pass
    host.RunFrame();
    EXPECT_EQ(grown, 2);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(added, 32);
}

}  // namespace
