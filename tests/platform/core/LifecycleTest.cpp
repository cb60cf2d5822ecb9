// The component lifecycle and frame order, checked with a component that
// records every call it gets.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {

// Points at the running test's list, so recorders built deep inside an engine can reach it without
// being handed it.
std::vector<std::string>* g_calls = nullptr;

class LifecycleRecorder;
// Switches another object off in its first update.
struct Switcher : hv::ComponentOf<Switcher> {
    static constexpr const char* kTypeName = "Switcher";
    hv::GameObject* other = nullptr;
    void update() override {
        if (other) other->setActive(false);
        other = nullptr;
    }
};

// Logs each step as "id.step", for example "a1.awake", so a test can compare one flat list that
// shows both the steps and their order across objects.
class LifecycleRecorder : public hv::ComponentOf<LifecycleRecorder> {
public:
    static constexpr const char* kTypeName = "LifecycleRecorder";
    explicit LifecycleRecorder(std::string name) : id(std::move(name)) {}
    std::string id;
    // Off, this mutes only the two per-frame steps; start and the others are still logged, which
    // keeps lists short when several frames run.
    bool recordUpdates = true;

    void rec(const char* what) {
        if (g_calls) g_calls->push_back(id + "." + what);
    }
    void awake() override { rec("awake"); }
    void onEnable() override { rec("enable"); }
    void onDisable() override { rec("disable"); }
    void start() override { rec("start"); }
    void update() override {
        if (recordUpdates) rec("update");
    }
    void lateUpdate() override {
        if (recordUpdates) rec("late");
    }
    void onDestroy() override { rec("destroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    // A test's engine is a local of its body and is gone before this runs, so calls made while it
    // shuts down still find the list alive.
    void TearDown() override { g_calls = nullptr; }
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

struct Spawner : hv::ComponentOf<Spawner> {
    static constexpr const char* kTypeName = "Spawner";
    bool done = false;
    // Adds the object in the middle of the frame's update pass, once only, so the test can tell
    // which steps a newcomer gets in that same frame.
    void update() override {
        if (done) return;
        done = true;
        scene().createObject("late").addComponent<LifecycleRecorder>("late");
    }
};

struct Killer : hv::ComponentOf<Killer> {
    static constexpr const char* kTypeName = "Killer";
    // Idle while null: the test sets it after the scene has loaded, and it is cleared after use so
    // that destroy is requested once.
    hv::GameObject* victim = nullptr;
    void update() override {
        if (victim) scene().destroy(victim);
        victim = nullptr;
    }
};

TEST_F(LifecycleTest, SceneLoadRunsEveryCreationStepInSceneOrderBeforeAnyFirstFrame) {
    hvtest::TestEngine t([](hv::Scene& s) {
        auto& a = s.createObject("a");
        a.addComponent<LifecycleRecorder>("a1");
        a.addComponent<LifecycleRecorder>("a2");
        auto& child = s.createObject("child", &a);
        child.addComponent<LifecycleRecorder>("c");
        s.createObject("b").addComponent<LifecycleRecorder>("b");
    });
    // Awake and enable run as a pair for each component, not all awakes first, and the child comes
    // before the later root object "b".
    EXPECT_EQ(calls, (Calls{"a1.awake", "a1.enable", "a2.awake", "a2.enable", "c.awake", "c.enable",
                            "b.awake", "b.enable"}));
    calls.clear();
    t.frames(1);
    // Each step finishes for the whole scene before the next begins, so an update can rely on
    // every start in this scene having run.
    EXPECT_EQ(calls, (Calls{"a1.start", "a2.start", "c.start", "b.start", "a1.update", "a2.update",
                            "c.update", "b.update", "a1.late", "a2.late", "c.late", "b.late"}));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnFirstActivationOnly) {
    hv::GameObject* panel = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        panel = &s.createObject("panel");
        panel->addComponent<LifecycleRecorder>("p").recordUpdates = false;
        // Switched off only after the component was added, yet no awake is logged: the creation
        // steps wait until the scene builder has returned.
        panel->setActive(false);
    });
    t.frames(2);
    EXPECT_TRUE(calls.empty());
    panel->setActive(true);
    // Both calls happen inside setActive, with no frame in between; start waits for the next
    // frame.
    EXPECT_EQ(calls, (Calls{"p.awake", "p.enable"}));
    t.frames(1);
    panel->setActive(false);
    panel->setActive(true);
    t.frames(1);
    // Switching off and on again repeats only disable and enable; awake and start happen once in a
    // component's life.
    EXPECT_EQ(calls, (Calls{"p.awake", "p.enable", "p.start", "p.disable", "p.enable"}));
}

TEST_F(LifecycleTest, ChildOfInactiveParentFollowsTheParent) {
    hv::GameObject* parent = nullptr;
    hv::GameObject* child = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        parent = &s.createObject("parent");
        child = &s.createObject("child", parent);
        child->addComponent<LifecycleRecorder>("c").recordUpdates = false;
        parent->setActive(false);
    });
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag stays on while its parent is off; being active in the hierarchy needs
    // both.
    EXPECT_TRUE(child->activeSelf());
    child->setActive(false);
    parent->setActive(true);  // child's own flag is off: nothing happens
    EXPECT_TRUE(calls.empty());
    child->setActive(true);
    EXPECT_EQ(calls, (Calls{"c.awake", "c.enable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwakeButNeverStartsUntilEnabled) {
    LifecycleRecorder* r = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        r = &s.createObject("o").addComponent<LifecycleRecorder>("r");
        r->setEnabled(false);
    });
    t.frames(2);
    // Awake depends on the object being active, not on the component being enabled; enable, start
    // and the frame steps wait for setEnabled.
    EXPECT_EQ(calls, (Calls{"r.awake"}));
    r->setEnabled(true);
    t.frames(1);
    EXPECT_EQ(calls, (Calls{"r.awake", "r.enable", "r.start", "r.update", "r.late"}));
}

TEST_F(LifecycleTest, ObjectSpawnedDuringAFrameStartsInTheNextFrame) {
    hvtest::TestEngine t([](hv::Scene& s) { s.createObject("spawner").addComponent<Spawner>(); });
    t.frames(1);
    // Awake and enable run during the spawning frame, but the newcomer misses even that frame's
    // late update, which comes after the spawn.
    EXPECT_EQ(calls, (Calls{"late.awake", "late.enable"}));
    t.frames(1);
    EXPECT_EQ(calls, (Calls{"late.awake", "late.enable", "late.start", "late.update", "late.late"}));
}

TEST_F(LifecycleTest, DestroyRunsAtTheEndOfTheFrame) {
    hv::GameObject* victim = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        s.createObject("killer").addComponent<Killer>();
        victim = &s.createObject("victim");
        victim->addComponent<LifecycleRecorder>("v");
        s.createObject("kid", victim).addComponent<LifecycleRecorder>("k").recordUpdates = false;
    });
    // Set through a look-up after loading, since the killer is created before its victim. That
    // order also makes the killer update first.
    t.scene().find("killer")->getComponent<Killer>()->victim = victim;
    calls.clear();
    t.frames(1);
    // The victim still gets this frame's steps; then it and its child go.
    EXPECT_EQ(calls, (Calls{"v.start", "k.start", "v.update", "v.late", "v.disable", "v.destroy", "k.disable",
                            "k.destroy"}));
    EXPECT_EQ(t.scene().find("victim"), nullptr);
    EXPECT_EQ(t.scene().find("kid"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
    hv::GameObject* o = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) { o = &s.createObject("o"); });
    t.scene().destroy(o, 1.0f);
    t.seconds(0.5f);
    hv::Time::setTimeScale(0);
    // Five seconds at time scale 0 add nothing to the delay, so the object has used only 0.5 of
    // its 1.0 second.
    t.seconds(5);
    EXPECT_NE(t.scene().find("o"), nullptr);
    hv::Time::setTimeScale(1);
    // 0.5 + 0.51 = 1.01 seconds of game time, just past the delay.
    t.seconds(0.51f);
    EXPECT_EQ(t.scene().find("o"), nullptr);
}

TEST_F(LifecycleTest, ObjectSwitchedOffByAnEarlierStepMissesTheRestOfTheFrame) {
    hv::GameObject* b = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        auto& a = s.createObject("a");
        b = &s.createObject("b");
        b->addComponent<LifecycleRecorder>("b");
        // Added after b's recorder, yet it updates first: the order follows the objects in the
        // scene, not the moment a component was added.
        a.addComponent<Switcher>().other = b;
    });
    t.frames(1);  // a switches b off before b's update
    // Every start runs before the first update, so b has started by the time it is switched off.
    // Disable follows at once, and b gets neither update nor late update.
    EXPECT_EQ(calls, (Calls{"b.awake", "b.enable", "b.start", "b.disable"}));
    calls.clear();
    b->setActive(true);
    t.frames(1);
    // No second start after the return: b had its start in the frame that switched it off.
    EXPECT_EQ(calls, (Calls{"b.enable", "b.update", "b.late"}));
}

}  // namespace
