/*
 * Checks the byte format of a recorded run in memory, with no game, scene or file involved. Each
 * test starts from a fresh copy of one sample recording, encodes it and either decodes the bytes
 * again or measures their length. Between them they hold the format to three promises: values
 * return exactly, repeats cost no space, and bytes that are foreign, damaged or out of range are
 * refused with a reason.
 */
#include "replay/RunRecording.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Bytes.h"

namespace {

// The sample is small but valid: its calls fall in frames 1 and 3 of five, and its inputs are
// within range. The refusal test relies on this, since each of its altered copies must have just
// one thing wrong.
RunRecording sample() {
    RunRecording r;
    r.version = "1.0.0";
    r.build = "0123456789abcdef0123456789abcdef01234567";
    r.run = "career:3";
    r.seed = 4242;
    r.randomness = "1 2 3";
    r.clock = {1.f / 60, 1.f / 60, 35.25, 36.5, 1.f, 2110};
    r.store = {{"Coins", 250}, {"TruckLevelsPanel", std::string("On")}, {"mode", 3}};
    r.frameTimes = {1.f / 60, 1.f / 60, 1.f / 60, 0.021f, 1.f / 60};
    // Makes three runs of equal inputs: four at full throttle, one at half, and one at half with
    // the horn.
    for (int i = 0; i < 6; ++i) r.inputs.push_back({i < 4 ? 1.f : 0.5f, -0.25f, 0, false, i == 5});
    RecordedCall before;
    before.frame = 1;
    before.targetPath = "GameManager";
    before.targetType = "GameManager";
    before.op = "instructionfalse";
    RecordedCall inFrame;
    inFrame.frame = 3;
    inFrame.at = RecordedCall::At::InPhase;
    inFrame.phase = hv::Engine::Phase::Update;
    inFrame.afterPath = "Canvas1/_fuel";
    inFrame.afterType = "Fuel";
    inFrame.targetPath = "panels/gamePausedPanel/Resume";
    inFrame.targetType = "Button";
    inFrame.op = "click";
    // Copied from the click, so it keeps the same frame, target and preceding step and differs in
    // phase, fixed step, operation and argument. Together the calls cover no argument, a bool, a
    // number and a text.
    RecordedCall toggle = inFrame;
    toggle.phase = hv::Engine::Phase::Fixed;
    toggle.fixedStep = 1;
    toggle.op = "setIsOn";
    toggle.arg = true;
    RecordedCall level = before;
    level.op = "cargoSpawnWait";
    level.arg = 2;
    RecordedCall text = before;
    text.op = "ShowAnyRewardVideo";
    text.arg = std::string("reward_DoubleCoin");
    r.calls = {before, inFrame, toggle, level, text};
    r.outcome = RunRecording::Outcome::Failed;
    r.position = {12.5f, 0.0175f, -3.f};
    r.rotation = hv::Quat::euler(0, 37, 0);
    return r;
}

}  // namespace

TEST(RunRecording, EveryPartComesBackAsItWasWritten) {
    const RunRecording r = sample();
    std::string error;
    auto back = RunRecording::decode(r.encode(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->version, r.version);
    EXPECT_EQ(back->build, r.build);
    EXPECT_EQ(back->run, r.run);
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_EQ(back->randomness, r.randomness);
    EXPECT_EQ(back->clock.clock, r.clock.clock);
    EXPECT_EQ(back->clock.realClock, r.clock.realClock);
    EXPECT_EQ(back->clock.frame, r.clock.frame);
    EXPECT_EQ(back->clock.delta, r.clock.delta);
    EXPECT_EQ(back->store, r.store);
    EXPECT_EQ(back->frameTimes, r.frameTimes);
    // The sizes must agree before the loop indexes both lists. The floats are compared without
    // tolerance, as a replay needs the very same values.
    ASSERT_EQ(back->inputs.size(), r.inputs.size());
    for (std::size_t i = 0; i < r.inputs.size(); ++i) {
        EXPECT_EQ(back->inputs[i].throttle, r.inputs[i].throttle) << i;
        EXPECT_EQ(back->inputs[i].steer, r.inputs[i].steer) << i;
        EXPECT_EQ(back->inputs[i].horn, r.inputs[i].horn) << i;
    }
    EXPECT_EQ(back->calls, r.calls);
    EXPECT_EQ(back->outcome, r.outcome);
    EXPECT_EQ(back->position, r.position);
    EXPECT_EQ(back->rotation, r.rotation);
}

TEST(RunRecording, RepeatedFrameTimesAndInputsAreKeptOnceWithACount) {
    RunRecording r = sample();
    std::size_t before = r.encode().size();
    // The sample already ends in a run of one 1/60, so these only raise its count from 1 to
    // 100001. The size can stay the same only if a count takes a fixed number of bytes.
    r.frameTimes.insert(r.frameTimes.end(), 100000, 1.f / 60);
    r.inputs.insert(r.inputs.end(), 100000, r.inputs.back());
    EXPECT_EQ(r.encode().size(), before) << "counted in the runs the last frame time and input began";
    // 0.03 differs from the 1/60 before it and so opens a new run.
    r.frameTimes.push_back(0.03f);
    EXPECT_EQ(r.encode().size(), before + 8) << "a new frame time is one more run: a count and the time";
}

TEST(RunRecording, ADamagedOrForeignFileIsRefusedWithTheReason) {
    const std::string good = sample().encode();
    // Changed and sealed again, so that only the value itself is wrong.
    auto resealed = [&](RunRecording r) { return r.encode(); };
    RunRecording badTime = sample();
    // Every ordered comparison with NaN is false, so a range check has to be written so that NaN
    // fails it.
    badTime.frameTimes[2] = std::nanf("");
    RunRecording badInput = sample();
    badInput.inputs[1].steer = 3;
    RunRecording lateCall = sample();
    // The sample has five frame times, so frame 99 lies well past the end.
    lateCall.calls[0].frame = 99;
    std::string flipped = good;
    flipped[good.size() / 3] = char(flipped[good.size() / 3] ^ 0x40);
    std::string later = good;
    // Byte 8 belongs to the format version. The file is not sealed again, yet the expected reason
    // is the version, so decode() must look at that before the check sum.
    later[8] = 2;
    struct Case {
        std::string bytes;
        const char* said;
        const char* why;
    };
    // The expected reasons fix the order of the checks: kind of file, version, check sum, and only
    // then the values inside.
    const Case cases[] = {
        {"", "not a recorded run", "an empty file"},
        {"HVGHOST\x01...", "not a recorded run", "a ghost file"},
        {later, "another format (version 2)", "a later format"},
        {flipped, "check sum does not match", "one byte changed"},
        {good.substr(0, good.size() - 9), "check sum does not match", "cut short"},
        {resealed(badTime), "a frame time of", "a frame time that is not a number"},
        {resealed(badInput), "a driving input out of its range", "steering past full lock"},
        {resealed(lateCall), "a call after the last frame", "a call in no recorded frame"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(RunRecording::decode(c.bytes, error)) << c.why;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.why << ": " << error;
    }
}
