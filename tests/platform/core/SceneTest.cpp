// Scenes: loading and survivors, search, spawning copies, transforms.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace {

// Each test builds a scene in a lambda, steps the engine where time matters, and then looks
// objects up through t.scene(). Loader asks for another scene from inside its own update, and
// Marker counts its awakenings and destructions, which shows whether an object survived, was
// copied or was left asleep. The searches mix active and inactive objects under the same names and
// tags. The transform tests compare world and local poses, and the last test follows a key tap
// through several frames.
struct Loader : hv::ComponentOf<Loader> {
    static constexpr const char* kTypeName = "Loader";
    bool ranAfterRequest = false;
    bool requested = false;
    void update() override {
        // The flag limits the request to one, however many frames the component lives.
        if (!requested) {
            requested = true;
            // This runs inside the update of a component that belongs to the scene being replaced,
            // so the swap has to wait: done at once, it would free the object whose method is
            // still running.
            hv::Engine::current().scenes().load("Second");
        }
    }
    void lateUpdate() override { ranAfterRequest = requested; }
};

struct Marker : hv::ComponentOf<Marker> {
    static constexpr const char* kTypeName = "Marker";
    int value = 0;
    hv::GameObject* target = nullptr;  // may point into its own template
    // The counts tell a kept component from a rebuilt one: after a load, a survivor still has one
    // awakening and no destruction.
    int awakes = 0, destroys = 0;
    void awake() override { ++awakes; }
    void onDestroy() override { ++destroys; }
    // Maps an object of the template to its counterpart in the copy. Without it, a copied car's
    // target would still point at the template's wheel.
    void remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) override {
        target = map(target);
    }
};

TEST(SceneLoad, ReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    hvtest::TestEngine t([](hv::Scene& s) {
        s.createObject("loader").addComponent<Loader>();
        auto& keep = s.createObject("keeper");
        keep.addComponent<Marker>();
        keep.dontDestroyOnLoad();
    });
    // Taken before the load, so that the comparison afterwards proves the same component lives on
    // and not an equal copy.
    Marker* survivor = t.scene().find("keeper")->getComponent<Marker>();
    Loader* loader = t.scene().find("loader")->getComponent<Loader>();
    // Registered before the frame in which Loader asks for it, since a load of an unregistered
    // name is refused.
    t.engine().scenes().registerScene("Second", [](hv::Scene& s) { s.createObject("fresh"); });
    // One frame covers both the request in update() and the swap at its end.
    t.frames(1);
    EXPECT_EQ(t.scene().name(), "Second");
    EXPECT_EQ(t.scene().find("loader"), nullptr);
    ASSERT_NE(t.scene().find("fresh"), nullptr);
    ASSERT_NE(t.scene().find("keeper"), nullptr);
    EXPECT_EQ(t.scene().find("keeper")->getComponent<Marker>(), survivor);
    EXPECT_EQ(survivor->awakes, 1);
    EXPECT_EQ(survivor->destroys, 0);
    (void)loader;  // freed with the old scene
}

TEST(SceneLoad, UnknownSceneIsRefusedWithAnErrorLine) {
    hvtest::TestEngine t;
    // Loading works by name or by number, and both forms report an unknown scene by returning
    // false.
    EXPECT_FALSE(t.engine().scenes().load("Nowhere"));
    EXPECT_FALSE(t.engine().scenes().load(7));
    EXPECT_NE(t.logText().find("no scene of that name"), std::string::npos);
}

TEST(SceneLoad, BackgroundLoadShowsProgressBelowOneUntilDone) {
    hvtest::TestEngine t;
    t.engine().scenes().registerScene("Big", [](hv::Scene& s) { s.createObject("big"); });
    auto op = t.engine().scenes().loadAsync("Big");
    ASSERT_TRUE(op);
    int framesBefore = 0;
    // The limit of ten frames keeps a load that never finishes from hanging the test; the check of
    // isDone() after the loop then fails instead.
    while (!op->isDone() && framesBefore < 10) {
        EXPECT_LT(op->progress(), 1.f);
        t.frames(1);
        ++framesBefore;
    }
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(t.scene().name(), "Big");
}

TEST(SceneSearch, FindsByNamePathAndTagPreferringActiveObjects) {
    hvtest::TestEngine t([](hv::Scene& s) {
        auto& over = s.createObject("gameOverPanel");
        s.createObject("Replay", &over);
        auto& pause = s.createObject("gamePausedPanel");
        s.createObject("Replay", &pause);
        // Switched off, the panel is still found by its full path, but the bare name "Replay" goes
        // to the child of the active panel.
        pause.setActive(false);
        auto& truck = s.createObject("truck");
        truck.setTag("Player");
        auto& hidden = s.createObject("hiddenTruck");
        hidden.setTag("Player");
        hidden.setActive(false);
    });
    auto& s = t.scene();
    EXPECT_EQ(s.find("gameOverPanel/Replay")->parent()->name(), "gameOverPanel");
    EXPECT_EQ(s.find("gamePausedPanel/Replay")->parent()->name(), "gamePausedPanel");
    EXPECT_EQ(s.find("Replay")->parent()->name(), "gameOverPanel");
    // The "tag:" prefix makes find() search by tag instead of by name.
    EXPECT_EQ(s.find("tag:Player")->name(), "truck");
    // Two objects carry the tag, and the inactive one is left out of the list.
    EXPECT_EQ(s.findAllWithTag("Player").size(), 1u);
    EXPECT_EQ(s.find("gameOverPanel/Nothing"), nullptr);
    EXPECT_EQ(s.find("gamePausedPanel/Replay")->path(), "gamePausedPanel/Replay");
}

TEST(SceneSearch, FindObjectOfTypeSkipsInactiveObjects) {
    hvtest::TestEngine t([](hv::Scene& s) {
        auto& a = s.createObject("a");
        a.addComponent<Marker>().value = 1;
        // The inactive object is the one created first, so an answer of 2 comes from skipping it
        // and not from the order of creation.
        a.setActive(false);
        s.createObject("b").addComponent<Marker>().value = 2;
    });
    EXPECT_EQ(t.scene().findObjectOfType<Marker>()->value, 2);
    EXPECT_EQ(static_cast<Marker*>(t.scene().findComponentByTypeName("Marker"))->value, 2);
    EXPECT_EQ(t.scene().findObjectsOfType<Marker>().size(), 1u);
}

TEST(SceneSpawn, CopiesTheTemplateTreeAtAPoseWithInternalReferencesRemapped) {
    hvtest::TestEngine t([](hv::Scene& s) {
        auto& tmpl = s.createObject("car");
        tmpl.setTag("Traffic Car");
        auto& wheel = s.createObject("wheel", &tmpl);
        wheel.transform().setLocalPosition({1, 0, 0});
        auto& m = tmpl.addComponent<Marker>();
        m.value = 5;
        m.target = &wheel;
        // Switched off while still being built, so the template's own Marker never awakes; the
        // last check of this test relies on that.
        tmpl.setActive(false);
    });
    auto& s = t.scene();
    hv::GameObject* tmpl = s.find("car");
    auto& copy = s.instantiate(*tmpl, {10, 0, 0}, hv::Quat::euler(0, 90, 0));
    // Once the copy is switched on, its Marker has awoken exactly once.
    copy.setActive(true);
    auto* m = copy.getComponent<Marker>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->value, 5);
    EXPECT_EQ(m->awakes, 1);
    EXPECT_EQ(m->target, copy.child(0));
    EXPECT_EQ(copy.tag(), "Traffic Car");
    // The wheel's local (1, 0, 0) turns to (0, 0, -1) under the yaw of 90, and adding the copy's
    // position of (10, 0, 0) gives (10, 0, -1).
    hv::Vec3 wheelPos = copy.child(0)->transform().position();
    EXPECT_NEAR(wheelPos.x, 10, 1e-4);
    EXPECT_NEAR(wheelPos.z, -1, 1e-4);  // yaw 90 turns +X to -Z
    EXPECT_EQ(tmpl->getComponent<Marker>()->awakes, 0);
}

TEST(Transforms, SetParentKeepsTheWorldPose) {
    hvtest::TestEngine t([](hv::Scene& s) {
        auto& p = s.createObject("p");
        p.transform().setPosition({5, 0, 0});
        p.transform().setRotation(hv::Quat::euler(0, 90, 0));
        auto& c = s.createObject("c");
        c.transform().setPosition({5, 0, 3});
    });
    auto* p = t.scene().find("p");
    auto* c = t.scene().find("c");
    // The world position stays (5, 0, 3). Seen from the parent at (5, 0, 0) the offset is (0, 0,
    // 3), which its yaw of 90 turns into a local (-3, 0, 0).
    c->setParent(p);
    hv::Vec3 w = c->transform().position();
    EXPECT_NEAR(w.x, 5, 1e-4);
    EXPECT_NEAR(w.z, 3, 1e-4);
    hv::Vec3 l = c->transform().localPosition();
    EXPECT_NEAR(l.x, -3, 1e-4);  // parent's yaw of 90 maps its -X to world +Z
    EXPECT_NEAR(l.z, 0, 1e-4);
    // Without a parent, local and world position are the same again, so z returns to 3.
    c->setParent(nullptr);
    EXPECT_NEAR(c->transform().localPosition().z, 3, 1e-4);
}

TEST(Transforms, EulerAnglesRoundTrip) {
    struct Case {
        float x, y, z;
    };
    for (Case k : {Case{0, 0, 0}, Case{10, 20, 30}, Case{0, 270, 0}, Case{45, 180, 5}, Case{350, 10, 0}}) {
        // Different angle triples can describe one rotation, so the angles themselves are not
        // compared. Both rotations are applied to the same vector, and the results must agree.
        hv::Vec3 e = hv::Quat::euler(k.x, k.y, k.z).eulerAngles();
        hv::Quat back = hv::Quat::euler(e);
        hv::Vec3 f1 = hv::Quat::euler(k.x, k.y, k.z) * hv::Vec3{0.3f, 0.5f, 1};
        hv::Vec3 f2 = back * hv::Vec3{0.3f, 0.5f, 1};
        EXPECT_NEAR((f1 - f2).length(), 0, 1e-3) << k.x << "," << k.y << "," << k.z;
    }
}

}  // namespace

namespace {

struct BackWatcher : hv::ComponentOf<BackWatcher> {
    static constexpr const char* kTypeName = "BackWatcher";
    int seen = 0;
    void update() override {
        // Counts frames, not taps: a press still visible in a second frame would raise the count
        // to 2.
        if (hv::Engine::current().input().backPressed()) ++seen;
    }
};

TEST(EngineInput, BackKeyTappedBetweenFramesReachesOneFrameOfSteps) {
    hvtest::TestEngine t([](hv::Scene& s) { s.createObject("w").addComponent<BackWatcher>(); });
    auto* w = t.scene().find("w")->getComponent<BackWatcher>();
    t.frames(1);
    t.engine().input().tapKey(hv::Key::Back);
    // More frames than the tap should last, so a press that lingered would be counted again.
    t.frames(3);
    EXPECT_EQ(w->seen, 1);
}

}  // namespace
