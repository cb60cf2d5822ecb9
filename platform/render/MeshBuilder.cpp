/*
 * Generates simple solids centred on the origin and reworks finished meshes. A shape works out its
 * corners and hands them to a MeshWriter together with the direction that faces outwards; build()
 * then gives the mesh. Boxes and wedges afterwards take texture coordinates projected from their
 * bounds and normals, while the plane, cylinder and sphere supply their own. The reworking
 * functions return a new mesh and leave their source's geometry alone, except the gradient, which
 * writes back into the mesh it is given. Negative sizes count by their magnitude.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/render/MeshWriter.h"

namespace hv {

namespace {

Vec3 absolute(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }
int segmentsIn(int s) { return std::clamp(s, MeshBuilder::kMinSegments, MeshBuilder::kMaxSegments); }
// A point on a level circle about the Y axis: angle 0 lies on +X and a quarter turn on +Z.
Vec3 ring(float radius, float y, float angle) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}
constexpr float kTau = 2 * kPi;

Vec3 component(int axis, float v) {
    Vec3 r;
    (axis == 0 ? r.x : axis == 1 ? r.y : r.z) = v;
    return r;
}

// A box-shaped mesh takes projected coordinates, the same a backend would
// give it without any.
std::shared_ptr<Mesh> projected(MeshWriter& w, const char* name) {
    // Built first without coordinates, because the projection needs the finished bounds and
    // normals; set() then puts the same geometry back with the coordinates added.
    auto m = w.build(name);
    auto uv = MeshBuilder::projectedUvs(*m);
    m->set(m->vertices(), m->normals(), m->colors(), m->indices(), std::move(uv));
    return m;
}

}  // namespace

// A bevel of 0 makes bevelBox() stop after its six faces.
std::shared_ptr<Mesh> MeshBuilder::box(Vec3 size, Color color) { return bevelBox(size, 0, color); }

std::shared_ptr<Mesh> MeshBuilder::bevelBox(Vec3 size, float bevel, Color color) {
    Vec3 h = absolute(size) * 0.5f;
    // Stays below the smallest half extent so that no face shrinks to nothing: a box of 2 x 1 x 4
    // has half extents 1, 0.5 and 2, so the bevel is at most 0.49 and the narrowest face keeps a
    // width of 0.02.
    float b = std::clamp(bevel, 0.f, std::min({h.x, h.y, h.z}) * 0.98f);
    const float half[3] = {h.x, h.y, h.z};
    // One axis' share of a corner: the positive or negative side, pulled inwards by the inset.
    // Adding the shares of all three axes gives a point.
    auto at = [&](int axis, float sign, float inset) { return component(axis, sign * (half[axis] - inset)); };
    MeshWriter w(color);
    // The six faces, each inset by the bevel on all four sides.
    for (int a = 0; a < 3; ++a) {
        // The two axes that span the face, so one body serves all three pairs of faces.
        int e1 = (a + 1) % 3, e2 = (a + 2) % 3;
        for (float s : {1.f, -1.f}) {
            Vec3 c = at(a, s, 0);
            w.flatQuad(c + at(e1, -1, b) + at(e2, -1, b), c + at(e1, 1, b) + at(e2, -1, b),
                       c + at(e1, 1, b) + at(e2, 1, b), c + at(e1, -1, b) + at(e2, 1, b), component(a, s));
        }
    }
    // Without a bevel the neighbouring faces already meet, and the chamfers and corners would have
    // no area.
    if (b <= 0) return projected(w, "Box");
    // Twelve chamfers, each between two faces and along the third axis.
    for (int a = 0; a < 3; ++a) {
        int p = (a + 1) % 3, q = (a + 2) % 3;
        for (float sp : {1.f, -1.f})
            for (float sq : {1.f, -1.f}) {
                // The edges of the two neighbouring faces, which the strip joins. Both are inset
                // by the same bevel, so the strip lies at 45 degrees and the sum of the two face
                // directions points straight out of it.
                Vec3 onP = at(p, sp, 0) + at(q, sq, b), onQ = at(p, sp, b) + at(q, sq, 0);
                Vec3 lo = at(a, -1, b), hi = at(a, 1, b);
                w.flatQuad(onP + lo, onP + hi, onQ + hi, onQ + lo, component(p, sp) + component(q, sq));
            }
    }
    // Eight corners.
    for (float sx : {1.f, -1.f})
        for (float sy : {1.f, -1.f})
            for (float sz : {1.f, -1.f})
                w.flatTriangle(at(0, sx, 0) + at(1, sy, b) + at(2, sz, b),
                               at(0, sx, b) + at(1, sy, 0) + at(2, sz, b),
                               at(0, sx, b) + at(1, sy, b) + at(2, sz, 0), {sx, sy, sz});
    return projected(w, "BevelBox");
}

std::shared_ptr<Mesh> MeshBuilder::plane(float width, float depth, Color color, int cells) {
    cells = std::clamp(cells, 1, kMaxSegments);
    float w = std::fabs(width), d = std::fabs(depth);
    MeshWriter out(color);
    for (int zi = 0; zi < cells; ++zi)
        for (int xi = 0; xi < cells; ++xi) {
            // A cell's far edge is computed just as the next cell's near edge, so the two meet
            // exactly. With width 10 and 4 cells, cell 1 covers u 0.25 to 0.5 and x -2.5 to 0.
            float u0 = float(xi) / float(cells), u1 = float(xi + 1) / float(cells);
            float v0 = float(zi) / float(cells), v1 = float(zi + 1) / float(cells);
            float x0 = -w / 2 + w * u0, x1 = -w / 2 + w * u1;
            float z0 = -d / 2 + d * v0, z1 = -d / 2 + d * v1;
            // v is flipped because texture coordinates start at the top: the +Z edge gets v = 0,
            // the top of the texture.
            out.flatQuad({x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, Vec3::up(),
                         {{u0, 1 - v0}, {u1, 1 - v0}, {u1, 1 - v1}, {u0, 1 - v1}});
        }
    return out.build("Plane");
}

std::shared_ptr<Mesh> MeshBuilder::cylinder(float radius, float height, int segments, Color color) {
    segments = segmentsIn(segments);
    // From here on h is half the height, so the cylinder reaches from -h to h.
    float r = std::fabs(radius), h = std::fabs(height) / 2;
    MeshWriter w(color);
    // Maps a point of the unit circle to the disc that fills the texture, +Z towards its top. It
    // is given unit points, so the radius does not matter.
    auto cap = [](Vec3 p) { return Vec2{0.5f + 0.5f * p.x, 0.5f - 0.5f * p.z}; };
    for (int s = 0; s < segments; ++s) {
        // The last segment ends at exactly 1 instead of going back to 0, so the texture runs once
        // around and does not run backwards across the seam.
        float f0 = float(s) / float(segments), f1 = float(s + 1) / float(segments);
        float a0 = kTau * f0, a1 = kTau * f1;
        Vec3 b0 = ring(r, -h, a0), b1 = ring(r, -h, a1), t0 = ring(r, h, a0), t1 = ring(r, h, a1);
        // The side's direction at the middle of the segment, which is square to the flat facet
        // between the two angles.
        Vec3 out = ring(1, 0, (a0 + a1) / 2);
        w.flatQuad(b0, b1, t1, t0, out, {{f0, 1}, {f1, 1}, {f1, 0}, {f0, 0}});
        Vec3 u0 = ring(1, 0, a0), u1 = ring(1, 0, a1);
        w.flatTriangle({0, h, 0}, t0, t1, Vec3::up(), {{0.5f, 0.5f}, cap(u0), cap(u1)});
        w.flatTriangle({0, -h, 0}, b0, b1, -Vec3::up(), {{0.5f, 0.5f}, cap(u0), cap(u1)});
    }
    return w.build("Cylinder");
}

std::shared_ptr<Mesh> MeshBuilder::wedge(Vec3 size, Color color) {
    Vec3 h = absolute(size) * 0.5f;
    MeshWriter w(color);
    Vec3 fl{-h.x, -h.y, -h.z}, fr{h.x, -h.y, -h.z};  // front edge, on the ground
    Vec3 bl{-h.x, -h.y, h.z}, br{h.x, -h.y, h.z};    // back edge, on the ground
    Vec3 tl{-h.x, h.y, h.z}, tr{h.x, h.y, h.z};      // back edge, at the top
    w.flatQuad(fl, fr, br, bl, -Vec3::up());
    w.flatQuad(bl, br, tr, tl, Vec3::forward());
    // The slope rises by 2 * h.y while going back by 2 * h.z, and this vector is perpendicular to
    // it, pointing up and forwards to -Z. For height 2 and depth 4 the slope runs along (0, 2, 4)
    // and the vector is (0, 4, -2): 8 - 8 = 0.
    w.flatQuad(fl, fr, tr, tl, Vec3{0, 2 * h.z, -2 * h.y});
    w.flatTriangle(fl, bl, tl, -Vec3::right());
    w.flatTriangle(fr, br, tr, Vec3::right());
    return projected(w, "Wedge");
}

std::shared_ptr<Mesh> MeshBuilder::sphere(float radius, int segments, int rings, Color color) {
    segments = segmentsIn(segments);
    // With a single ring each patch would run from pole to pole and have no area, so there are at
    // least two.
    rings = std::clamp(rings, 2, kMaxSegments);
    float r = std::fabs(radius);
    auto point = [&](int ringIndex, int seg) {
        // 0 at the top pole, half a turn at the bottom one.
        float polar = kPi * float(ringIndex) / float(rings);
        float around = kTau * float(seg) / float(segments);
        return ring(r * std::sin(polar), r * std::cos(polar), around);
    };
    auto uv = [&](int ringIndex, int seg) {
        return Vec2{float(seg) / float(segments), float(ringIndex) / float(rings)};
    };
    MeshWriter w(color);
    for (int k = 0; k < rings; ++k)
        for (int s = 0; s < segments; ++s) {
            Vec3 a = point(k, s), b = point(k, s + 1), c = point(k + 1, s + 1), d = point(k + 1, s);
            // The sphere is centred on the origin, so the patch's middle also serves as its
            // outward direction. In the first and last rows two corners fall together on the pole,
            // so a triangle is enough there.
            Vec3 out = (a + b + c + d) * 0.25f;
            if (k == 0)
                w.flatTriangle(a, c, d, out,
                               {uv(k, s), uv(k + 1, s + 1), uv(k + 1, s)});  // a, b: the top pole
            else if (k == rings - 1)
                w.flatTriangle(a, b, c, out, {uv(k, s), uv(k, s + 1), uv(k + 1, s + 1)});  // c, d: the bottom
            else
                w.flatQuad(a, b, c, d, out, {uv(k, s), uv(k, s + 1), uv(k + 1, s + 1), uv(k + 1, s)});
        }
    return w.build("Sphere");
}

// Gathers all parts into one mesh, each with its own pose, scale and tint. Parts without a mesh
// are skipped.
std::shared_ptr<Mesh> MeshBuilder::combine(std::string name, const std::vector<Part>& parts) {
    MeshWriter w;
    for (const Part& p : parts)
        if (p.mesh) w.append(*p.mesh, p.position, p.rotation, p.scale, p.tint);
    return w.build(std::move(name));
}

// Gives each vertex the blended normal of the faces that meet at its position and turn from its
// own face by no more than the crease angle. Vertices are not split: one used by several faces
// gets a single normal, judged from the first face in index order that uses it.
std::shared_ptr<Mesh> MeshBuilder::smoothed(const Mesh& m, float creaseDegrees) {
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    std::vector<Vec3> faceNormal(idx.size() / 3);
    for (std::size_t t = 0; t < faceNormal.size(); ++t) {
        Vec3 a = v[idx[3 * t]], b = v[idx[3 * t + 1]], c = v[idx[3 * t + 2]];
        faceNormal[t] = Vec3::cross(b - a, c - a).normalized();
    }
    // Each face counts by its angle at the point, so that how a face was
    // split into triangles does not tilt the result.
    auto cornerAngle = [&](std::size_t corner) {
        // The first corner of the triangle and the place within it: corner 7 gives t = 6 and k =
        // 1, so its neighbours are corners 8 and 6. A square's corner cut by the diagonal counts
        // 45 + 45 degrees, the same as an uncut one's 90.
        std::size_t t = corner / 3 * 3, k = corner % 3;
        Vec3 p = v[idx[t + k]], e1 = (v[idx[t + (k + 1) % 3]] - p).normalized(),
             e2 = (v[idx[t + (k + 2) % 3]] - p).normalized();
        // Rounding can push the dot product slightly past 1, where acos would give NaN.
        return std::acos(std::clamp(Vec3::dot(e1, e2), -1.f, 1.f));
    };
    // The corners of the faces meeting at each point, by position (to a tenth
    // of a millimetre, so that welded and unwelded copies meet alike).
    struct Key {
        long long x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        // Different points may share a hash; that costs only time, as operator== compares all
        // three numbers.
        std::size_t operator()(const Key& k) const {
            return std::size_t(k.x * 73856093LL ^ k.y * 19349663LL ^ k.z * 83492791LL);
        }
    };
    auto key = [](Vec3 p) {
        return Key{std::llround(p.x * 1e4f), std::llround(p.y * 1e4f), std::llround(p.z * 1e4f)};
    };
    std::unordered_map<Key, std::vector<std::size_t>, KeyHash> corners;  // corner = index into idx
    for (std::size_t c = 0; c < idx.size(); ++c) corners[key(v[idx[c]])].push_back(c);
    // Cosines fall as angles grow, so a face is within the crease when its dot product is at least
    // this. At 60 degrees the limit is 0.5: faces 30 degrees apart (0.87) blend, those 90 apart
    // (0) keep a hard edge.
    const float cosCrease = std::cos(std::clamp(creaseDegrees, 0.f, 180.f) * kPi / 180.f);
    // Starts from the old normals, so a vertex that no triangle uses keeps the one it had.
    std::vector<Vec3> normals = m.normals();
    std::vector<bool> done(v.size(), false);
    for (std::size_t c = 0; c < idx.size(); ++c) {
        std::uint32_t vi = idx[c];
        if (done[vi]) continue;
        done[vi] = true;
        Vec3 own = faceNormal[c / 3], sum;
        for (std::size_t other : corners[key(v[vi])]) {
            Vec3 f = faceNormal[other / 3];
            // The small slack lets a face pass against itself at a crease of 0, where rounding may
            // leave its dot product just under 1.
            if (Vec3::dot(f, own) >= cosCrease - 1e-6f) sum += f * cornerAngle(other);
        }
        // Faces pointing opposite ways can cancel out, as at a crease of 180; the vertex then
        // takes its own face's normal.
        normals[vi] = sum.normalized() == Vec3{} ? own : sum.normalized();
    }
    auto out = std::make_shared<Mesh>(m.name());
    out->set(v, std::move(normals), m.colors(), idx, m.uvs());
    return out;
}

// Writes three vertices for each triangle, all with that triangle's normal, so that shading no
// longer runs across edges.
std::shared_ptr<Mesh> MeshBuilder::flattened(const Mesh& m) {
    MeshWriter w;
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    const auto& uv = m.uvs();
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        std::uint32_t a = idx[t], b = idx[t + 1], c = idx[t + 2];
        Vec3 n = Vec3::cross(v[b] - v[a], v[c] - v[a]).normalized();
        // A triangle without area has no direction to face and is left out.
        if (n == Vec3{}) continue;
        auto put = [&](std::uint32_t i) {
            return w.vertex(v[i], n, i < uv.size() ? uv[i] : Vec2{}, m.colors()[i]);
        };
        std::uint32_t i0 = put(a), i1 = put(b), i2 = put(c);
        w.triangle(i0, i1, i2);
    }
    auto out = w.build(m.name());
    // The writer was given placeholder coordinates; they are removed again so that hasUvs() stays
    // false and a backend still projects the texture itself.
    if (uv.empty()) out->set(out->vertices(), out->normals(), out->colors(), out->indices());
    return out;
}

// Multiplies the gradient into the colours already there, so a second call tints the first one's
// result.
void MeshBuilder::verticalGradient(Mesh& m, Color bottom, Color top) {
    Mesh::Bounds b = m.bounds();
    float h = b.size().y;
    std::vector<Color> colors = m.colors();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // Height within the mesh from 0 to 1: with the bottom at 0 and a height of 4, a vertex at
        // 1 gives 0.25. A mesh with no height takes the top colour throughout.
        float t = h > 1e-6f ? (m.vertices()[i].y - b.min.y) / h : 1.f;
        Color g = Color::lerp(bottom, top, t);
        Color& c = colors[i];
        c = {c.r * g.r, c.g * g.g, c.b * g.b, c.a * g.a};
    }
    m.set(m.vertices(), m.normals(), std::move(colors), m.indices(), m.uvs());
}

// Lays the texture once over the bounds, seen along the axis that each vertex's normal follows
// most closely.
std::vector<Vec2> MeshBuilder::projectedUvs(const Mesh& m) {
    Mesh::Bounds b = m.bounds();
    Vec3 size = b.size();
    // A flat extent gives 0 instead of a division by zero, so every vertex gets coordinate 0 along
    // it.
    auto inv = [](float x) { return std::fabs(x) > 1e-4f ? 1.f / x : 0.f; };
    Vec3 k{inv(size.x), inv(size.y), inv(size.z)};
    std::vector<Vec2> uv(m.vertexCount());
    for (std::size_t i = 0; i < uv.size(); ++i) {
        Vec3 p = m.vertices()[i] - b.min;
        Vec3 q{p.x * k.x, p.y * k.y, p.z * k.z};
        // Signs are dropped, so opposite faces are projected the same way.
        Vec3 n = absolute(m.normals()[i]);
        // On a tie Y wins over X, and X over Z. Height is flipped as v runs downwards: on a Z face
        // of a box 2 wide and 4 high, the point 1 from each lower bound has q = (0.5, 0.25) and
        // gets (0.5, 0.75).
        uv[i] = (n.y >= n.x && n.y >= n.z) ? Vec2{q.x, 1 - q.z}
                : n.x >= n.z               ? Vec2{q.z, 1 - q.y}
                                           : Vec2{q.x, 1 - q.y};
    }
    return uv;
}

}  // namespace hv
