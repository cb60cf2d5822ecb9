/*
 * Turns a recording into one block of bytes and back. encode() writes the fields in a fixed order
 * without naming them, and decode() reads them in that same order, so a change to one side needs
 * the same change to the other and a new kVersion. Frame times and inputs, the long lists, are
 * stored as counted runs. decode() checks the marker, the version and the seal first, then the
 * counts and values as it reads, and gives either a whole recording or nullopt with the reason in
 * `error`.
 */
#include "replay/RunRecording.h"

#include <bit>
#include <cmath>

#include "platform/core/Bytes.h"

namespace {

constexpr std::string_view kMagic = "HVREPLAY";
constexpr std::uint8_t kVersion = 1;
constexpr std::size_t kMaxText = 4096;

// A NaN is equal to nothing, itself included, so decode() can compare an input with its clamped
// copy and turn a NaN away as well.
bool sameInput(const hv::DrivingInput& a, const hv::DrivingInput& b) {
    return a.throttle == b.throttle && a.steer == b.steer && a.brake == b.brake &&
           a.handbrake == b.handbrake && a.horn == b.horn;
}

// The tag byte goes first and has to agree with the cases in readArg(); 0 stands for an argument
// without a value.
void writeArg(hv::ByteWriter& w, const hv::OpArg& arg) {
    if (auto* i = std::get_if<int>(&arg)) {
        w.u8(1);
        // A negative number survives the trip through unsigned: -1 is written as 0xFFFFFFFF and
        // cast back to -1 on reading.
        w.u32(std::uint32_t(*i));
    } else if (auto* b = std::get_if<bool>(&arg)) {
        w.u8(2);
        w.u8(*b ? 1 : 0);
    } else if (auto* t = std::get_if<std::string>(&arg)) {
        w.u8(3);
        w.text(*t);
    } else {
        w.u8(0);
    }
}

// False means an unknown tag. Running out of bytes is not told apart here; the caller sees that
// through r.ok().
bool readArg(hv::ByteReader& r, hv::OpArg& arg) {
    switch (r.u8()) {
        case 0: arg = std::monostate{}; return true;
        case 1: arg = int(r.u32()); return true;
        case 2: arg = r.u8() != 0; return true;
        case 3: arg = r.text(kMaxText); return true;
        default: return false;
    }
}

}  // namespace

const char* RunRecording::toString(Outcome outcome) {
    switch (outcome) {
        case Outcome::Completed: return "completed";
        case Outcome::Failed: return "failed";
        case Outcome::Left: return "left";
    }
    return "?";
}

std::string RunRecording::encode() const {
    hv::ByteWriter w;
    w.raw(kMagic);
    w.u8(kVersion);
    w.text(version);
    w.text(build);
    w.text(run);
    w.u64(seed);
    w.text(randomness);
    w.f64(clock.delta);
    w.f64(clock.unscaledDelta);
    w.f64(clock.clock);
    w.f64(clock.realClock);
    w.f32(clock.scale);
    w.u64(clock.frame);

    w.u32(std::uint32_t(store.size()));
    for (const StoredValue& v : store) {
        w.text(v.key);
        // These tags are separate from those of writeArg(): here 0 marks an int and 1 a text.
        if (auto* i = std::get_if<int>(&v.value)) {
            w.u8(0);
            w.u32(std::uint32_t(*i));
        } else {
            w.u8(1);
            w.text(std::get<std::string>(v.value));
        }
    }

    // Frame times and inputs in runs of equal values: a headless run has one
    // frame time, a held key one input for many steps.
    std::vector<std::pair<std::uint32_t, float>> times;
    for (float dt : frameTimes) {
        // Compared bit by bit, so merged times come back exactly as they were. Frames of 0.02,
        // 0.02, 0.02 and 0.05 s become the two runs (3, 0.02) and (1, 0.05).
        if (!times.empty() &&
            std::bit_cast<std::uint32_t>(times.back().second) == std::bit_cast<std::uint32_t>(dt))
            ++times.back().first;
        else
            times.push_back({1, dt});
    }
    w.u32(std::uint32_t(times.size()));
    for (auto [count, dt] : times) {
        w.u32(count);
        w.f32(dt);
    }
    // The pointers lead into `inputs`, which does not change during this call, so they hold until
    // the runs are written below.
    std::vector<std::pair<std::uint32_t, const hv::DrivingInput*>> held;
    for (const hv::DrivingInput& in : inputs) {
        if (!held.empty() && sameInput(*held.back().second, in))
            ++held.back().first;
        else
            held.push_back({1, &in});
    }
    w.u32(std::uint32_t(held.size()));
    for (auto [count, in] : held) {
        w.u32(count);
        w.f32(in->throttle);
        w.f32(in->steer);
        w.f32(in->brake);
        // Bit 0 is the handbrake and bit 1 the horn, so both together give 3.
        w.u8(std::uint8_t((in->handbrake ? 1 : 0) | (in->horn ? 2 : 0)));
    }

    w.u32(std::uint32_t(calls.size()));
    for (const RecordedCall& c : calls) {
        w.u32(c.frame);
        w.u8(std::uint8_t(c.at));
        w.u8(std::uint8_t(c.phase));
        w.u8(c.fixedStep);
        w.text(c.afterPath);
        w.text(c.afterType);
        w.text(c.targetPath);
        w.text(c.targetType);
        w.text(c.op);
        writeArg(w, c.arg);
    }

    w.u8(std::uint8_t(outcome));
    for (float v : {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w})
        w.f32(v);
    // The seal covers what was written before it, so nothing may be added after this; decode()
    // expects exactly four bytes from here to the end.
    w.seal();
    return w.take();
}

std::optional<RunRecording> RunRecording::decode(std::string_view bytes, std::string& error) {
    hv::ByteReader r(bytes);
    // The marker and version come before the seal, so that a file of another kind or format is
    // named as such and not reported as damaged.
    if (r.raw(kMagic.size()) != kMagic) {
        error = "it is not a recorded run";
        return std::nullopt;
    }
    if (std::uint8_t v = r.u8(); v != kVersion) {
        error = "it was recorded in another format (version " + std::to_string(v) + ")";
        return std::nullopt;
    }
    if (!hv::ByteReader::sealed(bytes)) {
        error = "it is damaged (its check sum does not match)";
        return std::nullopt;
    }
    // Returns nullopt itself, so `return bad(...)` sets the reason and leaves decode() in one
    // step.
    auto bad = [&](const std::string& what) {
        error = "it is damaged (" + what + ")";
        return std::nullopt;
    };

    RunRecording rec;
    rec.version = r.text(kMaxText);
    rec.build = r.text(kMaxText);
    rec.run = r.text(kMaxText);
    rec.seed = r.u64();
    rec.randomness = r.text(1 << 16);
    rec.clock.delta = r.f64();
    rec.clock.unscaledDelta = r.f64();
    rec.clock.clock = r.f64();
    rec.clock.realClock = r.f64();
    rec.clock.scale = r.f32();
    rec.clock.frame = r.u64();

    std::uint32_t keys = r.u32();
    if (keys > 100000) return bad("it claims " + std::to_string(keys) + " stored keys");
    // r.ok() stops the loop once the bytes run out, however large the claimed count; the check at
    // the end then refuses the recording. The loops below rely on the same.
    for (std::uint32_t i = 0; i < keys && r.ok(); ++i) {
        StoredValue v;
        v.key = r.text(kMaxText);
        std::uint8_t kind = r.u8();
        if (kind == 0)
            v.value = int(r.u32());
        else if (kind == 1)
            v.value = r.text(1 << 20);
        else
            return bad("a stored value of no known type");
        rec.store.push_back(std::move(v));
    }

    std::uint32_t timeRuns = r.u32();
    for (std::uint32_t i = 0; i < timeRuns && r.ok(); ++i) {
        std::uint32_t count = r.u32();
        float dt = r.f32();
        // isfinite is needed because NaN would pass both comparisons. Zero and one second are
        // still accepted.
        if (!std::isfinite(dt) || dt < 0 || dt > 1)
            return bad("a frame time of " + std::to_string(dt) + " s");
        // A few bytes can claim billions of frames, so the total is checked before the insert
        // allocates room for them. encode() starts each run at 1, so a count of 0 cannot come from
        // it.
        if (count == 0 || rec.frameTimes.size() + count > RunRecording::kMaxFrames)
            return bad("more frames than any run has");
        rec.frameTimes.insert(rec.frameTimes.end(), count, dt);
    }
    std::uint32_t inputRuns = r.u32();
    for (std::uint32_t i = 0; i < inputRuns && r.ok(); ++i) {
        std::uint32_t count = r.u32();
        hv::DrivingInput in;
        in.throttle = r.f32();
        in.steer = r.f32();
        in.brake = r.f32();
        std::uint8_t flags = r.u8();
        in.handbrake = flags & 1;
        in.horn = flags & 2;
        // Clamping leaves an input within its range as it is, so a difference means a value lay
        // outside.
        if (!sameInput(in.clamped(), in)) return bad("a driving input out of its range");
        if (count == 0 || rec.inputs.size() + count > RunRecording::kMaxSteps)
            return bad("more steps than any run has");
        rec.inputs.insert(rec.inputs.end(), count, in);
    }

    std::uint32_t calls = r.u32();
    if (calls > RunRecording::kMaxCalls) return bad("it claims " + std::to_string(calls) + " calls");
    for (std::uint32_t i = 0; i < calls && r.ok(); ++i) {
        RecordedCall c;
        c.frame = r.u32();
        std::uint8_t at = r.u8(), phase = r.u8();
        c.fixedStep = r.u8();
        // Checked before the casts below, which would otherwise make enum values that have no
        // name.
        if (at > std::uint8_t(RecordedCall::At::InPhase) || phase > std::uint8_t(hv::Engine::Phase::End))
            return bad("a call at no known point of a frame");
        c.at = RecordedCall::At(at);
        c.phase = hv::Engine::Phase(phase);
        c.afterPath = r.text(kMaxText);
        c.afterType = r.text(kMaxText);
        c.targetPath = r.text(kMaxText);
        c.targetType = r.text(kMaxText);
        c.op = r.text(kMaxText);
        if (!readArg(r, c.arg)) return bad("an argument of no known type");
        // A frame equal to the number of frames is allowed: the recorder gives it to a call made
        // between frames after the last one.
        if (c.frame > rec.frameTimes.size()) return bad("a call after the last frame");
        rec.calls.push_back(std::move(c));
    }

    std::uint8_t outcome = r.u8();
    if (outcome > std::uint8_t(Outcome::Left)) return bad("no known outcome");
    rec.outcome = Outcome(outcome);
    // Values in braces are evaluated from left to right, so the reads follow the order in which
    // encode() wrote them; the arguments of an ordinary call would not promise that.
    rec.position = {r.f32(), r.f32(), r.f32()};
    rec.rotation = {r.f32(), r.f32(), r.f32(), r.f32()};
    // The four bytes left are the seal. A failed read anywhere above also ends here, so a
    // recording cut short is not returned half filled.
    if (!r.ok() || r.left() != 4) return bad(r.ok() ? "bytes after its end" : "it ends too early");
    return rec;
}
