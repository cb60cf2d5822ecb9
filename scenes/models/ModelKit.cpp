#include "scenes/models/ModelKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"

namespace modelkit {

hv::Color shade(hv::Color c, float k) {
    return {std::clamp(c.r * k, 0.f, 1.f), std::clamp(c.g * k, 0.f, 1.f), std::clamp(c.b * k, 0.f, 1.f), c.a};
}

hv::Color mix(hv::Color a, hv::Color b, float t) { return hv::Color::lerp(a, b, t); }

void box(hv::MeshWriter& w, hv::Vec3 centre, hv::Vec3 size, hv::Color color, float bevel, hv::Quat rotation) {
    w.append(*hv::MeshBuilder::bevelBox(size, bevel, color), centre, rotation);
}

void tube(hv::MeshWriter& w, hv::Vec3 centre, float radius, float length, int axis, hv::Color color,
          int segments) {
    // The primitive stands along y; turn it onto the asked axis.
    hv::Quat turn = axis == 0   ? hv::Quat::euler(0, 0, 90)
                    : axis == 2 ? hv::Quat::euler(90, 0, 0)
                                : hv::Quat::identity();
    w.append(*hv::MeshBuilder::cylinder(radius, length, segments, color), centre, turn);
}

void panel(hv::MeshWriter& w, hv::Vec3 a, hv::Vec3 b, hv::Vec3 c, hv::Vec3 d, hv::Vec3 outward,
           hv::Color color, hv::MeshWriter::Uv4 uv) {
    hv::Color kept = w.color();
    w.setColor(color);
    w.flatQuad(a, b, c, d, outward, uv);
    w.setColor(kept);
}

// Faces sit this far proud of the surface they are painted on, so that the
// depth test never lets the surface show through.
constexpr float kProud = 0.006f;

void sidePanel(hv::MeshWriter& w, float x, float side, float z0, float z1, float y0, float y1, hv::Color c) {
    float px = x + (side > 0 ? kProud : -kProud);
    panel(w, {px, y0, z0}, {px, y0, z1}, {px, y1, z1}, {px, y1, z0}, {side, 0, 0}, c);
}

void endPanel(hv::MeshWriter& w, float z, float side, float x0, float x1, float y0, float y1, hv::Color c) {
    float pz = z + (side > 0 ? kProud : -kProud);
    panel(w, {x0, y0, pz}, {x1, y0, pz}, {x1, y1, pz}, {x0, y1, pz}, {0, 0, side}, c);
}

std::shared_ptr<hv::Mesh> deferred(std::string name, std::function<void(hv::MeshWriter&)> draw) {
    return hv::Mesh::deferred(std::move(name), [draw = std::move(draw)](hv::Mesh& m) {
        hv::MeshWriter w;
        draw(w);
        w.buildInto(m);
    });
}

namespace {

// A point at `radius` from the axle (x), `angle` round it, `x` along it.
hv::Vec3 around(float x, float radius, float angle) {
    return {x, radius * std::cos(angle), radius * std::sin(angle)};
}

// A ring of faces between two circles about the axle (radius, x), facing
// away from `inside` (a point of the section the ring bounds).
void ring(hv::MeshWriter& w, hv::Vec2 p0, hv::Vec2 p1, hv::Vec2 inside, int segments,
          const std::function<hv::Color(int)>& colorOf) {
    hv::Vec2 d = p1 - p0;
    hv::Vec2 n{d.y, -d.x};  // (radial, axial) across the profile
    hv::Vec2 mid = (p0 + p1) * 0.5f;
    if ((mid.x - inside.x) * n.x + (mid.y - inside.y) * n.y < 0) n = n * -1.f;
    for (int s = 0; s < segments; ++s) {
        float a0 = 2 * hv::kPi * float(s) / float(segments),
              a1 = 2 * hv::kPi * float(s + 1) / float(segments);
        float am = (a0 + a1) * 0.5f;
        hv::Vec3 outward = hv::Vec3{n.y, n.x * std::cos(am), n.x * std::sin(am)};
        w.setColor(colorOf(s));
        w.flatQuad(around(p0.y, p0.x, a0), around(p0.y, p0.x, a1), around(p1.y, p1.x, a1),
                   around(p1.y, p1.x, a0), outward);
    }
}

// A flat ring facing +x (side > 0) or -x at `x`, from radius r0 out to r1.
void disc(hv::MeshWriter& w, float x, float side, float r0, float r1, int segments,
          const std::function<hv::Color(int)>& colorOf) {
    for (int s = 0; s < segments; ++s) {
        float a0 = 2 * hv::kPi * float(s) / float(segments),
              a1 = 2 * hv::kPi * float(s + 1) / float(segments);
        w.setColor(colorOf(s));
        if (r0 <= 0)
            w.flatTriangle({x, 0, 0}, around(x, r1, a0), around(x, r1, a1), {side, 0, 0});
        else
            w.flatQuad(around(x, r0, a0), around(x, r1, a0), around(x, r1, a1), around(x, r0, a1),
                       {side, 0, 0});
    }
}

}  // namespace

std::shared_ptr<hv::Mesh> wheel(const std::string& name, const WheelStyle& st) {
    return deferred(name, [st](hv::MeshWriter& w) {
        const float r = st.radius, hw = st.width * 0.5f, rim = r * st.rimShare;
        const int segs = std::max(12, st.spokes * 4);
        const hv::Color tread = shade(st.tyre, 0.8f), wall = st.tyre;
        // The tyre: inner wall, shoulder, tread, shoulder, outer wall.
        std::vector<hv::Vec2> profile = {{rim, -hw},     {r * 0.9f, -hw}, {r, -hw * 0.7f},
                                         {r, hw * 0.7f}, {r * 0.9f, hw},  {rim, hw}};
        hv::Vec2 inside{(r + rim) * 0.5f, 0};
        for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
            bool onTread = k == 2;
            ring(w, profile[k], profile[k + 1], inside, segs, [&](int s) {
                // Tread blocks show the roll even where the rim is hidden.
                return onTread ? ((s & 1) ? tread : shade(tread, 0.7f)) : wall;
            });
        }
        // The rim: a lip down into the dish, the disc with its spokes, the hub.
        const float dish = std::min(0.05f, hw * 0.5f), face = hw - dish;
        ring(w, {rim, hw}, {rim, face}, {0, 0}, segs, [&](int) { return shade(st.rim, 0.8f); });
        disc(w, face, 1, rim * 0.82f, rim, segs, [&](int) { return st.rim; });
        const hv::Color gap = shade(st.hub, 0.35f);
        disc(w, face, 1, rim * 0.38f, rim * 0.82f, segs, [&](int s) {
            // Spokes and the gaps between them, two faces each.
            return ((s * st.spokes * 2 / segs) % 2 == 0) ? shade(st.rim, 0.95f) : gap;
        });
        disc(w, face, 1, rim * 0.22f, rim * 0.38f, segs, [&](int) { return shade(st.rim, 0.85f); });
        ring(w, {rim * 0.22f, face}, {rim * 0.22f, face + 0.03f}, {0, face}, segs,
             [&](int) { return st.hub; });
        disc(w, face + 0.03f, 1, 0, rim * 0.22f, segs, [&](int) { return shade(st.hub, 1.4f); });
        // The back of the rim closes the wheel from the inside.
        disc(w, -hw + 0.01f, -1, 0, rim, segs, [&](int) { return gap; });
    });
}

std::shared_ptr<hv::Mesh> farWheel(const std::string& name, const WheelStyle& st) {
    return deferred(name, [st](hv::MeshWriter& w) {
        const float r = st.radius, hw = st.width * 0.5f, rim = r * st.rimShare;
        const int segs = 10;
        hv::Vec2 inside{(r + rim) * 0.5f, 0};
        ring(w, {rim, -hw}, {r, -hw}, inside, segs, [&](int) { return st.tyre; });
        ring(w, {r, -hw}, {r, hw}, inside, segs, [&](int) { return shade(st.tyre, 0.8f); });
        ring(w, {r, hw}, {rim, hw}, inside, segs, [&](int) { return st.tyre; });
        disc(w, hw - 0.02f, 1, 0, rim, segs, [&](int) { return shade(st.rim, 0.9f); });
        disc(w, -hw + 0.01f, -1, 0, rim, segs, [&](int) { return shade(st.hub, 0.35f); });
    });
}

}  // namespace modelkit
