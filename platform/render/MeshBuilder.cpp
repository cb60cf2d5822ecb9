#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hv {

namespace {

// Collects flat-shaded faces, putting each in front-face order.
struct Faces {
    std::vector<Vec3> v, n;
    std::vector<Color> c;
    std::vector<std::uint32_t> i;
    Color color;

    explicit Faces(Color c) : color(c) {}
    void tri(Vec3 a, Vec3 b, Vec3 cc, Vec3 outward) {
        Vec3 nrm = Vec3::cross(b - a, cc - a);
        if (Vec3::dot(nrm, outward) < 0) {
            std::swap(b, cc);
            nrm = -nrm;
        }
        nrm = nrm.normalized();
        if (nrm == Vec3{}) return;  // a degenerate face adds nothing
        auto base = std::uint32_t(v.size());
        for (Vec3 p : {a, b, cc}) {
            v.push_back(p);
            n.push_back(nrm);
            c.push_back(color);
        }
        i.insert(i.end(), {base, base + 1, base + 2});
    }
    // a, b, c, d around the quad's edge, in either direction.
    void quad(Vec3 a, Vec3 b, Vec3 cc, Vec3 d, Vec3 outward) {
        tri(a, b, cc, outward);
        tri(a, cc, d, outward);
    }
    std::shared_ptr<Mesh> build(std::string name) {
        auto m = std::make_shared<Mesh>(std::move(name));
        m->set(std::move(v), std::move(n), std::move(c), std::move(i));
        return m;
    }
};

Vec3 absolute(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }
int segmentsIn(int s) { return std::clamp(s, MeshBuilder::kMinSegments, MeshBuilder::kMaxSegments); }
Vec3 ring(float radius, float y, float angle) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}
constexpr float kTau = 2 * std::numbers::pi_v<float>;

}  // namespace

std::shared_ptr<Mesh> MeshBuilder::box(Vec3 size, Color color) {
    Vec3 h = absolute(size) * 0.5f;
    Faces f(color);
    const Vec3 axes[3] = {{h.x, 0, 0}, {0, h.y, 0}, {0, 0, h.z}};
    for (int a = 0; a < 3; ++a) {
        Vec3 e1 = axes[(a + 1) % 3], e2 = axes[(a + 2) % 3];
        for (float side : {1.f, -1.f}) {
            Vec3 c = axes[a] * side;
            f.quad(c - e1 - e2, c + e1 - e2, c + e1 + e2, c - e1 + e2, c);
        }
    }
    return f.build("Box");
}

std::shared_ptr<Mesh> MeshBuilder::plane(float width, float depth, Color color, int cells) {
    cells = std::clamp(cells, 1, kMaxSegments);
    float w = std::fabs(width), d = std::fabs(depth);
    Faces f(color);
    for (int zi = 0; zi < cells; ++zi)
        for (int xi = 0; xi < cells; ++xi) {
            float x0 = -w / 2 + w * float(xi) / float(cells), x1 = -w / 2 + w * float(xi + 1) / float(cells);
            float z0 = -d / 2 + d * float(zi) / float(cells), z1 = -d / 2 + d * float(zi + 1) / float(cells);
            f.quad({x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, Vec3::up());
        }
    return f.build("Plane");
}

std::shared_ptr<Mesh> MeshBuilder::cylinder(float radius, float height, int segments, Color color) {
    segments = segmentsIn(segments);
    float r = std::fabs(radius), h = std::fabs(height) / 2;
    Faces f(color);
    for (int s = 0; s < segments; ++s) {
        float a0 = kTau * float(s) / float(segments), a1 = kTau * float(s + 1) / float(segments);
        Vec3 b0 = ring(r, -h, a0), b1 = ring(r, -h, a1), t0 = ring(r, h, a0), t1 = ring(r, h, a1);
        Vec3 out = ring(1, 0, (a0 + a1) / 2);
        f.quad(b0, b1, t1, t0, out);
        f.tri({0, h, 0}, t0, t1, Vec3::up());
        f.tri({0, -h, 0}, b0, b1, -Vec3::up());
    }
    return f.build("Cylinder");
}

std::shared_ptr<Mesh> MeshBuilder::wedge(Vec3 size, Color color) {
    Vec3 h = absolute(size) * 0.5f;
    Faces f(color);
    Vec3 fl{-h.x, -h.y, -h.z}, fr{h.x, -h.y, -h.z};  // front edge, on the ground
    Vec3 bl{-h.x, -h.y, h.z}, br{h.x, -h.y, h.z};    // back edge, on the ground
    Vec3 tl{-h.x, h.y, h.z}, tr{h.x, h.y, h.z};      // back edge, at the top
    f.quad(fl, fr, br, bl, -Vec3::up());
    f.quad(bl, br, tr, tl, Vec3::forward());
    f.quad(fl, fr, tr, tl, Vec3{0, 2 * h.z, -2 * h.y});
    f.tri(fl, bl, tl, -Vec3::right());
    f.tri(fr, br, tr, Vec3::right());
    return f.build("Wedge");
}

std::shared_ptr<Mesh> MeshBuilder::sphere(float radius, int segments, int rings, Color color) {
    segments = segmentsIn(segments);
    rings = std::clamp(rings, 2, kMaxSegments);
    float r = std::fabs(radius);
    auto point = [&](int ringIndex, int seg) {
        float polar = std::numbers::pi_v<float> * float(ringIndex) / float(rings);
        float around = kTau * float(seg) / float(segments);
        return ring(r * std::sin(polar), r * std::cos(polar), around);
    };
    Faces f(color);
    for (int k = 0; k < rings; ++k)
        for (int s = 0; s < segments; ++s) {
            Vec3 a = point(k, s), b = point(k, s + 1), c = point(k + 1, s + 1), d = point(k + 1, s);
            Vec3 out = (a + b + c + d) * 0.25f;
            if (k == 0)
                f.tri(a, c, d, out);  // a and b are both the top pole
            else if (k == rings - 1)
                f.tri(a, b, c, out);  // c and d are both the bottom pole
            else
                f.quad(a, b, c, d, out);
        }
    return f.build("Sphere");
}

std::shared_ptr<Mesh> MeshBuilder::combine(std::string name, const std::vector<Part>& parts) {
    std::vector<Vec3> v, n;
    std::vector<Color> c;
    std::vector<std::uint32_t> idx;
    for (const Part& p : parts) {
        if (!p.mesh) continue;
        auto base = std::uint32_t(v.size());
        const Mesh& m = *p.mesh;
        for (std::size_t k = 0; k < m.vertexCount(); ++k) {
            Vec3 s = m.vertices()[k];
            v.push_back(p.position + p.rotation * Vec3{s.x * p.scale.x, s.y * p.scale.y, s.z * p.scale.z});
            // Normals take the inverse scale so that they stay perpendicular.
            Vec3 nn = m.normals()[k];
            auto inv = [](float x) { return x != 0 ? 1 / x : 0.f; };
            n.push_back(
                (p.rotation * Vec3{nn.x * inv(p.scale.x), nn.y * inv(p.scale.y), nn.z * inv(p.scale.z)})
                    .normalized());
            Color vc = m.colors()[k];
            c.push_back({vc.r * p.tint.r, vc.g * p.tint.g, vc.b * p.tint.b, vc.a * p.tint.a});
        }
        // A mirroring scale turns the faces inside out unless the winding flips too.
        bool mirrored = p.scale.x * p.scale.y * p.scale.z < 0;
        const auto& mi = m.indices();
        for (std::size_t t = 0; t + 2 < mi.size(); t += 3) {
            idx.push_back(base + mi[t]);
            idx.push_back(base + mi[mirrored ? t + 2 : t + 1]);
            idx.push_back(base + mi[mirrored ? t + 1 : t + 2]);
        }
    }
    auto out = std::make_shared<Mesh>(std::move(name));
    out->set(std::move(v), std::move(n), std::move(c), std::move(idx));
    return out;
}

}  // namespace hv
