/*
 * Turns a recorded run into bytes and back, and gives the pose at any time in between samples.
 * encode() and decode() go through the same fields in the same order and widths, so a change to
 * one needs the same change in the other and a new kVersion. decode() looks at the magic, the
 * version, the check sum and then the values, so its error names the first thing that is wrong. A
 * decoded track has at least one pose, which at() relies on.
 */
#include "play/GhostTrack.h"

#include <cmath>

#include "platform/core/Bytes.h"

namespace {

constexpr std::string_view kMagic = "HVGHOST";
constexpr std::uint8_t kVersion = 1;
// Far beyond any level: a pose outside is a damaged number.
constexpr float kFarthest = 1e6f;

// The explicit finite test is needed for positions: a NaN compares false with kFarthest and would
// pass. The rotation is judged by its squared length, so rounding is allowed but 1.02 or an
// all-zero rotation is refused.
bool sane(const GhostPose& p) {
    for (float v : {p.position.x, p.position.y, p.position.z})
        if (!std::isfinite(v) || std::abs(v) > kFarthest) return false;
    float norm = p.rotation.x * p.rotation.x + p.rotation.y * p.rotation.y + p.rotation.z * p.rotation.z +
                 p.rotation.w * p.rotation.w;
    return std::isfinite(norm) && std::abs(norm - 1) < 1e-2f;
}

}  // namespace

GhostPose GhostTrack::at(double seconds) const {
    // At 1.23 s this is 24.6, so poses 24 and 25 are mixed with t = 0.6.
    double i = std::max(seconds, 0.0) * kSamplesPerSecond;
    std::size_t last = poses.size() - 1;
    // Leaving here at the end keeps k + 1 inside the vector below, and covers a track of a single
    // pose.
    if (i >= double(last)) return poses[last];
    std::size_t k = std::size_t(i);
    float t = float(i - double(k));
    const GhostPose& a = poses[k];
    const GhostPose& b = poses[k + 1];
    return {hv::Vec3::lerp(a.position, b.position, t), hv::Quat::slerp(a.rotation, b.rotation, t)};
}

std::string GhostTrack::encode() const {
    hv::ByteWriter w;
    w.raw(kMagic);
    w.u8(kVersion);
    // The file has its own numbers for the kinds, so reordering the enum does not change what old
    // files mean.
    w.u8(level.kind == BestTimes::Kind::Career ? 1 : 2);
    w.u8(std::uint8_t(level.number));
    w.u8(std::uint8_t(truck));
    w.u8(kSamplesPerSecond);
    w.u32(std::uint32_t(timeMs));
    w.u32(std::uint32_t(poses.size()));
    for (const GhostPose& p : poses) {
        for (float v : {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y, p.rotation.z,
                        p.rotation.w})
            w.f32(v);
    }
    w.seal();
    return w.take();
}

std::optional<GhostTrack> GhostTrack::decode(std::string_view bytes, std::string& error) {
    hv::ByteReader r(bytes);
    if (r.raw(kMagic.size()) != kMagic) {
        error = "not a ghost file";
        return std::nullopt;
    }
    if (std::uint8_t v = r.u8(); v != kVersion) {
        error = "a ghost of another version (" + std::to_string(v) + ")";
        return std::nullopt;
    }
    if (!hv::ByteReader::sealed(bytes)) {
        error = "its check sum does not match: the file is damaged";
        return std::nullopt;
    }
    GhostTrack t;
    std::uint8_t kind = r.u8();
    // A kind other than 1 passes for a time trial only until the header test below, which refuses
    // everything but 1 and 2.
    t.level.kind = kind == 1 ? BestTimes::Kind::Career : BestTimes::Kind::TimeTrial;
    t.level.number = r.u8();
    t.truck = r.u8();
    std::uint8_t rate = r.u8();
    t.timeMs = int(r.u32());
    std::uint32_t count = r.u32();
    if (!r.ok() || (kind != 1 && kind != 2) || t.level.number < 1 || t.level.number > BestTimes::kLevels ||
        t.truck < 1 || t.truck > 4 || rate != kSamplesPerSecond || t.timeMs <= 0) {
        error = "its header holds values no run has";
        return std::nullopt;
    }
    // A pose is 7 floats, 28 bytes, and the check sum takes 4 more: 100 poses need exactly 2804
    // bytes left. Tested before the resize, so a false count cannot ask for a huge allocation.
    if (count == 0 || count > kMaxPoses || r.left() != std::size_t(count) * 28 + 4) {
        error = "it holds " + std::to_string(count) + " poses in " + std::to_string(bytes.size()) + " bytes";
        return std::nullopt;
    }
    t.poses.resize(count);
    for (GhostPose& p : t.poses) {
        // Braces evaluate their reads from left to right, which keeps them in file order;
        // arguments in parentheses would not promise that.
        p.position = {r.f32(), r.f32(), r.f32()};
        p.rotation = {r.f32(), r.f32(), r.f32(), r.f32()};
        if (!sane(p)) {
            error = "a pose is out of range";
            return std::nullopt;
        }
    }
    return t;
}
