#include "scenes/scenery/GoalBays.h"

#include <cmath>
#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshWriter.h"
#include "scenes/scenery/Dressing.h"

namespace scenery {

using hv::Color;
using hv::Quat;
using hv::Vec3;

// Named apart: the kit's own props share these files' unity build.
namespace goalpaint {

constexpr Color kYellow{1, 0.82f, 0.16f, 1};
constexpr Color kFill{0.98f, 0.74f, 0.12f, 1};
constexpr Color kWhite{0.96f, 0.96f, 0.93f, 1};
constexpr Color kBoard{0.12f, 0.32f, 0.78f, 1};
constexpr float kArrowEvery = 14, kFirstArrow = 9;
// The board stands this far past the bay's head: beyond the wall there.
constexpr float kBoardPast = 2.4f, kPost = 4.4f;

// A frame on the ground: local x right, z along `yaw`.
struct Frame {
    Vec3 origin;
    Quat turn;
    Vec3 at(float x, float y, float z) const { return origin + turn * Vec3{x, y, z}; }
};

void rect(hv::MeshWriter& w, const Frame& f, float x0, float z0, float x1, float z1, float y, Color c) {
    w.setColor(c);
    w.flatQuad(f.at(x0, y, z0), f.at(x1, y, z0), f.at(x1, y, z1), f.at(x0, y, z1), {0, 1, 0});
}

// A chevron pointing +z, `half` metres either side.
void chevron(hv::MeshWriter& w, const Frame& f, float z, float half, float y, Color c) {
    w.setColor(c);
    for (float side : {-1.f, 1.f}) {
        float o = side * half, back = z - half * 0.8f, t = half * 0.35f;
        w.flatQuad(f.at(o, y, back), f.at(0, y, z), f.at(0, y, z + t), f.at(o, y, back + t), {0, 1, 0});
    }
}

void arrow(hv::MeshWriter& w, const Frame& f, float y) {
    rect(w, f, -0.3f, -2.2f, 0.3f, 0.8f, y, kYellow);
    w.flatTriangle(f.at(-1, y, 0.8f), f.at(1, y, 0.8f), f.at(0, y, 2.6f), {0, 1, 0});
}

void bayPaint(hv::MeshWriter& w, const Frame& f, float width, float length) {
    float hw = width * 0.5f, hl = length * 0.5f, line = 0.3f;
    rect(w, f, -hw - line, -hl, hw + line, hl + line, 0.032f, kFill);
    rect(w, f, -hw - line, -hl, -hw, hl + line, 0.042f, kWhite);
    rect(w, f, hw, -hl, hw + line, hl + line, 0.042f, kWhite);
    rect(w, f, -hw, hl, hw, hl + line, 0.042f, kWhite);
    for (float z : {-hl * 0.35f, hl * 0.3f}) chevron(w, f, z, std::min(hw * 0.7f, 1.2f), 0.046f, kWhite);
}

// Facing the way in (-z): a square board with a white P, high enough to
// be seen over the cab and the goal's own gate.
void board(hv::MeshWriter& w, const Frame& f) {
    w.append(*hv::MeshBuilder::cylinder(0.08f, kPost, 8, {0.55f, 0.58f, 0.6f, 1}), f.at(0, kPost / 2, 0),
             f.turn);
    constexpr float c = kPost + 0.8f, u = 1.6f;  // the board's middle and size
    w.append(*hv::MeshBuilder::bevelBox({u, u, 0.1f}, 0.04f, kBoard), f.at(0, c, 0), f.turn);
    auto ink = [&](float x, float y, float sx, float sy) {
        w.append(*hv::MeshBuilder::box({sx * u, sy * u, 0.02f}, kWhite), f.at(x * u, c + y * u, -0.06f),
                 f.turn);
    };
    ink(-0.17f, 0, 0.13f, 0.67f);
    ink(0.02f, 0.27f, 0.37f, 0.12f);
    ink(0.02f, 0.04f, 0.37f, 0.12f);
    ink(0.17f, 0.155f, 0.12f, 0.35f);
}

float yawOf(Vec3 d) { return std::atan2(d.x, d.z) * 180.f / hv::kPi; }

}  // namespace goalpaint

void GoalBays::paint(Dressing& d, const std::vector<GoalBay>& bays) {
    using namespace goalpaint;
    if (bays.empty()) return;
    auto writer = std::make_shared<hv::MeshWriter>();
    hv::MeshWriter& w = *writer;
    for (const GoalBay& g : bays) {
        if (g.route.size() < 2) continue;
        Vec3 in = g.route.back() - g.route[g.route.size() - 2];
        Frame f{{g.centre.x, d.groundAt(g.centre.x, g.centre.z), g.centre.z}, Quat::euler(0, yawOf(in), 0)};
        bayPaint(w, f, g.width, g.length);
        Vec3 post = f.at(0, 0, g.length * 0.5f + kBoardPast);
        board(w, {{post.x, d.groundAt(post.x, post.z), post.z}, f.turn});
        d.addSolid({post.x, d.groundAt(post.x, post.z) + kPost / 2, post.z}, {0.1f, kPost / 2, 0.1f},
                   yawOf(in));
        // Arrows along the way, stopping short of the bay.
        float walked = 0, next = kFirstArrow;
        for (std::size_t i = 0; i + 1 < g.route.size(); ++i) {
            Vec3 a = g.route[i], dlt = g.route[i + 1] - a;
            float len = std::hypot(dlt.x, dlt.z);
            if (len < 0.01f) continue;
            for (; next < walked + len; next += kArrowEvery) {
                Vec3 p = a + dlt * ((next - walked) / len);
                if (Vec3::distance(p, {g.centre.x, 0, g.centre.z}) < g.length * 0.5f + 5) break;
                arrow(w, {{p.x, d.groundAt(p.x, p.z), p.z}, Quat::euler(0, yawOf(dlt), 0)}, 0.044f);
            }
            walked += len;
        }
    }
    auto mesh = hv::Mesh::deferred("goalBays", [writer](hv::Mesh& out) { writer->buildInto(out); });
    d.addMesh(mesh, false);
}

}  // namespace scenery
