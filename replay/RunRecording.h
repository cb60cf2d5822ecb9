#pragma once
// What drives one run of the gameplay scene, enough to play it again to the
// same end on the same build: the build that made it, the process's seed
// and the state its randomness had reached, the clocks and the whole store
// as they stood when the scene was built, then frame by frame the frame time, at every
// fixed step the driving input, and every operation a player or tool called
// with where in the frame it was called. The end is the outcome, the frame
// it came in and the player's truck pose then.
//
// encode() and decode() are the file's layout (little-endian, a magic and
// version, the parts in the order above, a CRC-32 over everything before
// it); decode() refuses a damaged file with the reason, and checking the
// build is left to the caller, which says so in its own words.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/vehicle/DrivingInput.h"

struct RecordedCall {
    enum class At : std::uint8_t {
        BeforeFrame,  // between the frames, before `frame` began (a script, a tool)
        InPhase,      // in `frame`, after the callback of `afterPath`'s `afterType` in
                      // `phase` (and fixed step), or before the phase's first callback
                      // when `afterType` is empty
    };
    std::uint32_t frame = 0;  // 0 is the first frame after the scene was built
    At at = At::BeforeFrame;
    hv::Engine::Phase phase = hv::Engine::Phase::Input;
    std::uint8_t fixedStep = 0;
    std::string afterPath, afterType;
    // The operation: of the component `targetType` on the object `targetPath`.
    std::string targetPath, targetType, op;
    hv::OpArg arg;

    bool operator==(const RecordedCall&) const = default;
};

struct StoredValue {
    std::string key;
    std::variant<int, std::string> value;
    bool operator==(const StoredValue&) const = default;
};

struct RunRecording {
    enum class Outcome : std::uint8_t { Completed, Failed, Left };

    // Far more than any run: four hours at 240 frames a second, eight fixed
    // steps to a frame. A recorder ends a longer run there, and a file that
    // claims more is damaged.
    static constexpr std::size_t kMaxFrames = std::size_t(4) * 60 * 60 * 240;
    static constexpr std::size_t kMaxSteps = kMaxFrames * 8;
    static constexpr std::size_t kMaxCalls = 1'000'000;

    std::string version;     // the game's version
    std::string build;       // hv::BuildId of the program that recorded it
    std::string run;         // "career:3", "timetrial:1", "parking:2", "free"
    std::uint64_t seed = 0;  // --seed of the process that recorded it
    std::string randomness;  // hv::Random::state() when the scene was built
    hv::Time::State clock{};
    std::vector<StoredValue> store;

    std::vector<float> frameTimes;         // unscaled seconds, one per frame
    std::vector<hv::DrivingInput> inputs;  // one per fixed step the truck drove
    std::vector<RecordedCall> calls;       // in the order they were made

    Outcome outcome = Outcome::Left;
    hv::Vec3 position;  // the player's truck at the end
    hv::Quat rotation;

    std::string encode() const;
    static std::optional<RunRecording> decode(std::string_view bytes, std::string& error);

    static const char* toString(Outcome outcome);
};
