// The scene calls each per-frame step only on components whose type has it,
// starts every component all the same, and answers searches by tag from
// what it remembers only while nothing changed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace scene_steps_test {

using hv::Component;

// Small components note the steps they receive in one shared list, and the tests compare that list
// with the order the scene should keep. g_calls points at the list only while frames are being
// recorded; when it is null, note() does nothing. The remaining tests leave the list alone and
// look at the step masks, at a late start and at tag searches after each kind of change.
std::vector<std::string>* g_calls = nullptr;
// The null check matters because the list is a local of one test, while UpdateAndLate also runs in
// another test that records nothing.
void note(const std::string& what) {
    if (g_calls) g_calls->push_back(what);
}

// Having a start() adds no bit to the step mask, so this type reports 0 and shows that starting
// does not depend on the mask.
struct NoSteps : hv::ComponentOf<NoSteps> {
    static constexpr const char* kTypeName = "NoSteps";
    void start() override { note("NoSteps.start"); }
};
struct FixedOnly : hv::ComponentOf<FixedOnly> {
    static constexpr const char* kTypeName = "FixedOnly";
    void fixedUpdate() override { note("FixedOnly.fixed"); }
};
struct UpdateAndLate : hv::ComponentOf<UpdateAndLate> {
    static constexpr const char* kTypeName = "UpdateAndLate";
    void update() override { note("UpdateAndLate.update"); }
    void lateUpdate() override { note("UpdateAndLate.late"); }
};
// A step declared by an intermediate base class counts for the type.
struct StepsBase : Component {
    void update() override { note("base.update"); }
};
// It declares no step itself: update() comes from StepsBase, passed as the second template
// argument, and must still show in the mask.
struct FromBase : hv::ComponentOf<FromBase, StepsBase> {
    static constexpr const char* kTypeName = "FromBase";
};

TEST(SceneSteps, TypesReportTheStepsTheyHave) {
    struct Case {
        unsigned steps;
        unsigned expected;
        const char* type;
    } cases[] = {
        {NoSteps().steps(), 0, "NoSteps"},
        {FixedOnly().steps(), Component::kFixedStep, "FixedOnly"},
        {UpdateAndLate().steps(), Component::kUpdateStep | Component::kLateStep, "UpdateAndLate"},
        {FromBase().steps(), Component::kUpdateStep, "FromBase"},
    };
    // The whole mask is compared, so a bit too many fails as surely as a missing one. The
    // components were never in a scene, so the mask depends on the type alone.
    for (const Case& c : cases) EXPECT_EQ(c.steps, c.expected) << c.type;
}

TEST(SceneSteps, EachStepReachesItsComponentsAndEveryComponentStarts) {
    std::vector<std::string> calls;
    // Set before the engine is built, so that a step run during building would be recorded too.
    g_calls = &calls;
    hvtest::TestEngine t([](hv::Scene& s) {
        auto& o = s.createObject("o");
        // The order of adding shows in the records: UpdateAndLate updates before FromBase, and
        // both updates come before the late step.
        o.addComponent<NoSteps>();
        o.addComponent<FixedOnly>();
        o.addComponent<UpdateAndLate>();
        o.addComponent<FromBase>();
    });
    t.frames(1);
    g_calls = nullptr;
    EXPECT_EQ(calls, (std::vector<std::string>{"NoSteps.start", "UpdateAndLate.update", "base.update",
                                               "UpdateAndLate.late"}))
        << "the first frame: starts, then updates (no fixed step: nothing had started)";
    // With the first frame's records cleared, the second list shows that the fixed step now runs,
    // ahead of the updates, and that start() is not repeated.
    calls.clear();
    g_calls = &calls;
    t.frames(1);
    g_calls = nullptr;
    EXPECT_EQ(calls, (std::vector<std::string>{"FixedOnly.fixed", "UpdateAndLate.update", "base.update",
                                               "UpdateAndLate.late"}));
}

TEST(SceneSteps, ComponentEnabledInAQuietFrameStillStarts) {
    // Frames go by with nothing changing (the scene stops looking for
    // components to start); then one component is enabled.
    NoSteps* late = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        auto& o = s.createObject("o");
        o.addComponent<UpdateAndLate>();
        late = &o.addComponent<NoSteps>();
        // Disabled while the scene is built, so the first frames pass without starting it.
        late->setEnabled(false);
    });
    t.frames(5);
    EXPECT_FALSE(late->isStarted());
    late->setEnabled(true);
    t.frames(1);
    EXPECT_TRUE(late->isStarted());
}

TEST(SceneSearch, TagSearchSeesEveryChangeAtOnce) {
    hv::GameObject* a = nullptr;
    hv::GameObject* b = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        a = &s.createObject("a");
        b = &s.createObject("b");
        a->setTag("Player");
    });
    hv::Scene& s = t.scene();
    // The steps build on each other and must stay in this order. With both objects tagged,
    // switching "a" back on makes it the answer again because it was created before "b"; retagging
    // "a" then leaves "b".
    struct Step {
        const char* what;
        std::function<void()> change;
        std::function<hv::GameObject*()> expected;
    } steps[] = {
        {"as built", [] {}, [&] { return a; }},
        {"asked again", [] {}, [&] { return a; }},
        {"the first one switched off", [&] { a->setActive(false); }, [] { return nullptr; }},
        {"another one tagged", [&] { b->setTag("Player"); }, [&] { return b; }},
        {"the first one back on: first in scene order", [&] { a->setActive(true); }, [&] { return a; }},
        {"the first one retagged", [&] { a->setTag("Untagged"); }, [&] { return b; }},
        {"the other one destroyed",
         [&] {
             s.destroy(b);
             // The frame lets the destruction finish before the search runs. The pointer b is not
             // used after this step.
             t.frames(1);
         },
         [] { return nullptr; }},
        {"a new one made", [&] { s.createObject("c").setTag("Player"); }, [&] { return s.find("c"); }},
    };
    for (const Step& step : steps) {
        step.change();
        // The expected object is worked out after the change, because "c" does not exist until its
        // own step has run.
        EXPECT_EQ(s.findWithTag("Player"), step.expected()) << step.what;
    }
}

}  // namespace scene_steps_test
