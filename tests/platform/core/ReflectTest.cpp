// Operations bound by member pointer: each argument form converts as the
// scenario runner's `call` passes it, a button named after an operation
// calls it through the same binding, and a name that binds nothing is
// refused while the scene is built.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Button.h"

namespace {

// A recorder component writes each call it receives as text, and the tests compare that text with
// what a binding should have passed on. The bindings come from the recorder's reflect(): boundOp()
// runs it with a lookup for one name and hands back the callable found. The later tests go through
// hv::OpCall, which splits a text such as "Level(5)" into a name and an argument and is wired to a
// button. The routine and button tests build an engine, while the others use a bare recorder.
enum class OpGear { Low, High };

// Text that names no gear gives nullopt, and the binding turns that into std::invalid_argument, as
// the "Reverse" case shows. Numbers do not come through here: Shift with 0 records "Shift:0".
std::optional<OpGear> parseOpGear(std::string_view s) {
    if (s == "Low") return OpGear::Low;
    if (s == "High") return OpGear::High;
    return std::nullopt;
}

// Records every call it gets, as "name:argument".
class OpRecorder : public hv::ComponentOf<OpRecorder> {
public:
    static constexpr const char* kTypeName = "OpRecorder";
    std::vector<std::string> calls;

    void Honk() { calls.push_back("Honk"); }
    void Level(int n) { calls.push_back("Level:" + std::to_string(n)); }
    void Lights(bool on) { calls.push_back(std::string("Lights:") + (on ? "on" : "off")); }
    // Ten times the value, cut to a whole number, keeps the record short: 1.5 becomes "Torque:15",
    // where std::to_string of the float would give "1.500000".
    void Torque(float t) { calls.push_back("Torque:" + std::to_string(int(t * 10))); }
    void Say(const std::string& s) { calls.push_back("Say:" + s); }
    void Shift(OpGear g) { calls.push_back("Shift:" + std::to_string(int(g))); }
    // One record before the wait and one after it let a test tell a routine that was started from
    // one that was also resumed.
    hv::Routine Wait(int n) {
        calls.push_back("Wait:" + std::to_string(n));
        co_await hv::NextFrame{};
        calls.push_back("Waited");
    }

    void reflect(hv::Reflector& r) override {
        auto op = r.ops(*this);
        op("Honk", &OpRecorder::Honk);
        op("Level", &OpRecorder::Level);
        op("Lights", &OpRecorder::Lights);
        op("Torque", &OpRecorder::Torque);
        op("Say", &OpRecorder::Say);
        // Shift is the one binding that brings its own parser, so that "High" arrives as
        // OpGear::High and is recorded as 1.
        op("Shift", &OpRecorder::Shift, &parseOpGear, "a gear: Low or High");
        op("Wait", &OpRecorder::Wait);
    }
};

// The callable is returned by value, so it outlives the local lookup, but it acts on r, which must
// therefore outlive the callable.
std::function<void(const hv::OpArg&)> boundOp(OpRecorder& r, const char* name) {
    hv::ReflectLookup lookup(name);
    r.reflect(lookup);
    return lookup.m_call;
}

TEST(Reflect, EachFormTakesTheArgumentsACallPasses) {
    struct Case {
        const char* op;
        hv::OpArg arg;
        const char* recorded;  // nullptr: refused with std::invalid_argument
    };
    const Case cases[] = {
        {"Honk", {}, "Honk"},
        {"Honk", 3, "Honk"},  // an argument an operation does not take is passed over
        {"Level", 4, "Level:4"},
        {"Level", true, "Level:1"},
        {"Level", std::string("four"), nullptr},
        {"Lights", true, "Lights:on"},
        {"Lights", 0, "Lights:off"},
        {"Lights", std::string("on"), nullptr},
        {"Torque", 2, "Torque:20"},
        {"Torque", std::string("1.5"), "Torque:15"},
        {"Torque", std::string("fast"), nullptr},
        {"Say", std::string("hello"), "Say:hello"},
        {"Say", 7, "Say:7"},
        {"Say", {}, nullptr},
        {"Shift", std::string("High"), "Shift:1"},
        {"Shift", 0, "Shift:0"},  // numbers pass as they are
        {"Shift", std::string("Reverse"), nullptr},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so the size check below counts this call alone.
        OpRecorder r;
        auto call = boundOp(r, c.op);
        // Calling an empty std::function would throw std::bad_function_call, so a name that was
        // not found ends the test here.
        ASSERT_TRUE(call) << c.op;
        if (!c.recorded) {
            EXPECT_THROW(call(c.arg), std::invalid_argument) << c.op;
            // The argument is converted before the method runs, so a refused call leaves no
            // record.
            EXPECT_TRUE(r.calls.empty()) << c.op;
            continue;
        }
        call(c.arg);
        ASSERT_EQ(r.calls.size(), 1u) << c.op;
        EXPECT_EQ(r.calls[0], c.recorded) << c.op;
    }
}

TEST(Reflect, ARoutineOperationIsStartedOnItsComponent) {
    OpRecorder* rec = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) { rec = &s.createObject("r").addComponent<OpRecorder>(); });
    t.frames(1);
    // The call runs Wait up to its co_await at once, so "Wait:2" is there before another frame
    // goes by.
    boundOp(*rec, "Wait")(2);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Wait:2"}));
    t.frames(2);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Wait:2", "Waited"}));
}

// The text in brackets becomes a number, a bool or, failing both, a string. "Odd(" has no closing
// bracket, so the whole text stays the name and there is no argument.
TEST(OpCall, ReadsTheArgumentFromAButtonsName) {
    struct Case {
        const char* call;
        const char* name;
        hv::OpArg arg;
    };
    const Case cases[] = {
        {"Paused", "Paused", {}},
        {"PlayLevel(3)", "PlayLevel", 3},
        {"OpenBanner(0)", "OpenBanner", 0},
        {"Offset(-2)", "Offset", -2},
        {"HideObjects(true)", "HideObjects", true},
        {"HideObjects(false)", "HideObjects", false},
        {"ShowAnyRewardVideo(reward_Truck1)", "ShowAnyRewardVideo", std::string("reward_Truck1")},
        {"Odd(", "Odd(", {}},
    };
    for (const Case& c : cases) {
        auto [name, arg] = hv::OpCall::parse(c.call);
        EXPECT_EQ(name, c.name) << c.call;
        EXPECT_EQ(arg, c.arg) << c.call;
    }
}

// A button wired by name and a call by name reach the one binding.
TEST(OpCall, AButtonNamedAfterAnOperationCallsItThroughTheBinding) {
    OpRecorder* rec = nullptr;
    hv::Button* button = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        rec = &s.createObject("r").addComponent<OpRecorder>();
        button = &s.createObject("Level(5)").addComponent<hv::Button>();
        // The button's object is called "Level(5)", so the wiring yields the operation Level with
        // the argument 5. The recorder is created first because OpCall takes it by reference.
        button->addListener(hv::OpCall(*rec, button->gameObject().name()));
    });
    button->click();
    // The direct call adds a second record, which must equal the one left by the click.
    boundOp(*rec, "Level")(5);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Level:5", "Level:5"}));

    // A name without brackets leaves the argument to the caller: true reaches Lights and records
    // "on".
    hv::OpCall toggle(*rec, "Lights");
    toggle(hv::OpArg{true});
    EXPECT_EQ(rec->calls.back(), "Lights:on");
}

TEST(OpCall, AnOperationThatIsNotBoundIsRefusedWhenWired) {
    OpRecorder r;
    try {
        // Construction alone must throw, since FAIL() is the next statement. The message has to
        // quote "Brake" without its "(1)", so the name is already split off by then.
        hv::OpCall(r, "Brake(1)");
        FAIL() << "wired to nothing";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("OpRecorder"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"Brake\""), std::string::npos) << e.what();
    }
}

}  // namespace
