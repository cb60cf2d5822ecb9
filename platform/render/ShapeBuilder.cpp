/*
 * Turns 2D outlines into meshes: spun about the Y axis, pushed along Z, or carried along a 3D
 * path. Each builder writes its faces into a local MeshWriter and returns what build() gives;
 * input with too few points returns before a face is written. Side faces get their direction from
 * the way the outline runs, and runningLength() measures texture coordinates along it. extrude()
 * and sweep() fill their flat ends through triangulate(), whose triples index the outline's own
 * points.
 */
#include "platform/render/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshWriter.h"

namespace hv {

namespace {

float cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float length2(Vec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// The cross products tell which side of each edge p lies on, and only a mix of signs puts it
// outside. Either winding works, and a point on an edge or corner counts as inside.
bool inside(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = cross2(b - a, p - a), d2 = cross2(c - b, p - b), d3 = cross2(a - c, p - c);
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Distances along an outline from its first point, one per point (and the
// whole length last for a closed one).
std::vector<float> runningLength(const std::vector<Vec2>& pts, bool closed) {
    std::vector<float> d{0};
    for (std::size_t i = 1; i < pts.size(); ++i) d.push_back(d.back() + length2(pts[i] - pts[i - 1]));
    // A closed outline thus returns one value more than it has points: a unit square gives 0, 1,
    // 2, 3, 4.
    if (closed && !pts.empty()) d.push_back(d.back() + length2(pts.front() - pts.back()));
    return d;
}

}  // namespace

// Shoelace sum: the square (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 = 2. An empty outline
// gives 0.
float ShapeBuilder::signedArea2(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) a += cross2(p[i], p[(i + 1) % p.size()]);
    return a;
}

// Cuts off one convex corner at a time until three points are left, so n points give n - 2
// triangles, even when the fan finishes the job. Corners are taken in the order of left, which
// keeps the outline's winding.
std::vector<std::uint32_t> ShapeBuilder::triangulate(const std::vector<Vec2>& poly) {
    std::vector<std::uint32_t> out;
    if (poly.size() < 3) return out;
    // Multiplying by turn makes a convex corner's cross product positive for either winding.
    const float turn = signedArea2(poly) >= 0 ? 1.f : -1.f;
    std::vector<std::uint32_t> left(poly.size());
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = std::uint32_t(i);
    while (left.size() > 3) {
        bool clipped = false;
        for (std::size_t k = 0; k < left.size() && !clipped; ++k) {
            std::uint32_t a = left[(k + left.size() - 1) % left.size()], b = left[k],
                          c = left[(k + 1) % left.size()];
            // Zero is skipped too, so a point on a straight run is not cut as an ear without area.
            if (cross2(poly[b] - poly[a], poly[c] - poly[b]) * turn <= 0) continue;  // reflex
            bool empty = true;
            for (std::uint32_t o : left)
                if (o != a && o != b && o != c && inside(poly[o], poly[a], poly[b], poly[c])) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.insert(out.end(), {a, b, c});
            left.erase(left.begin() + std::ptrdiff_t(k));
            clipped = true;
        }
        // A crossing or degenerate outline has no ear left: fan what remains.
        if (!clipped) {
            for (std::size_t k = 1; k + 1 < left.size(); ++k)
                out.insert(out.end(), {left[0], left[k], left[k + 1]});
            return out;
        }
    }
    out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

std::shared_ptr<Mesh> ShapeBuilder::lathe(const std::vector<Vec2>& profile, int segments, Color color,
                                          float smoothDegrees) {
    segments = std::clamp(segments, MeshBuilder::kMinSegments, MeshBuilder::kMaxSegments);
    MeshWriter w(color);
    if (profile.size() < 2) return w.build("Lathe");
    std::vector<float> along = runningLength(profile, false);
    const float total = std::max(along.back(), 1e-6f);
    const Vec2 gap = profile.back() - profile.front();
    // Ends that meet within 1e-6 make a ring, which has no open end to cap.
    const bool ring = profile.size() > 2 && gap.x * gap.x + gap.y * gap.y < 1e-12f;
    auto at = [](Vec2 rp, float angle) { return Vec3{rp.x * std::cos(angle), rp.y, rp.x * std::sin(angle)}; };
    for (int s = 0; s < segments; ++s) {
        float f0 = float(s) / float(segments), f1 = float(s + 1) / float(segments);
        float a0 = 2 * kPi * f0, a1 = 2 * kPi * f1, mid = (a0 + a1) / 2;
        Vec3 radial{std::cos(mid), 0, std::sin(mid)};
        for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
            Vec2 p = profile[k], q = profile[k + 1];
            Vec2 d = q - p;
            // Outward is to the right of the profile's direction: a step up (0, 1) faces along
            // radial, and a step inwards (-1, 0) faces up.
            Vec3 outward = radial * d.y + Vec3::up() * -d.x;
            float v0 = 1 - along[k] / total, v1 = 1 - along[k + 1] / total;
            w.flatQuad(at(p, a0), at(p, a1), at(q, a1), at(q, a0), outward,
                       {{f0, v0}, {f1, v0}, {f1, v1}, {f0, v1}});
        }
        auto cap = [&](Vec2 rp, Vec3 facing) {
            if (rp.x <= 1e-6f) return;
            auto uv = [](float a) { return Vec2{0.5f + 0.5f * std::cos(a), 0.5f - 0.5f * std::sin(a)}; };
            w.flatTriangle({0, rp.y, 0}, at(rp, a0), at(rp, a1), facing, {{0.5f, 0.5f}, uv(a0), uv(a1)});
        };
        if (!ring) {
            cap(profile.front(), -Vec3::up());
            cap(profile.back(), Vec3::up());
        }
    }
    auto mesh = w.build("Lathe");
    return smoothDegrees > 0 ? MeshBuilder::smoothed(*mesh, smoothDegrees) : mesh;
}

std::shared_ptr<Mesh> ShapeBuilder::extrude(const std::vector<Vec2>& outline, float depth, Color color) {
    MeshWriter w(color);
    if (outline.size() < 3) return w.build("Extrusion");
    const float h = std::fabs(depth) / 2;
    const float turn = signedArea2(outline) >= 0 ? 1.f : -1.f;
    Vec2 lo = outline.front(), hi = lo;
    for (Vec2 p : outline) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    std::vector<float> along = runningLength(outline, true);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        Vec2 d = b - a;
        // Right of the edge when counter-clockwise, left when clockwise: with turn 1, a bottom
        // edge running (1, 0) faces (0, -1).
        Vec3 outward{d.y * turn, -d.x * turn, 0};
        // along has one entry more than the outline, so the last side ends on the full length
        // instead of wrapping to 0.
        float u0 = along[i], u1 = along[i + 1];
        w.flatQuad({a.x, a.y, -h}, {b.x, b.y, -h}, {b.x, b.y, h}, {a.x, a.y, h}, outward,
                   {{u0, 0}, {u1, 0}, {u1, 2 * h}, {u0, 2 * h}});
    }
    auto capUv = [&](Vec2 p) {
        // v is flipped so that the outline's top gets 0; bounds without width or height give 0
        // instead of dividing by zero.
        return Vec2{hi.x > lo.x ? (p.x - lo.x) / (hi.x - lo.x) : 0,
                    hi.y > lo.y ? 1 - (p.y - lo.y) / (hi.y - lo.y) : 0};
    };
    std::vector<std::uint32_t> tris = triangulate(outline);
    for (float z : {-h, h})
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            Vec2 a = outline[tris[t]], b = outline[tris[t + 1]], c = outline[tris[t + 2]];
            w.flatTriangle({a.x, a.y, z}, {b.x, b.y, z}, {c.x, c.y, z}, {0, 0, z},
                           {capUv(a), capUv(b), capUv(c)});
        }
    return w.build("Extrusion");
}

std::shared_ptr<Mesh> ShapeBuilder::sweep(const std::vector<Vec3>& path, const SweepProfile& profile,
                                          Color color, SweepOptions options) {
    MeshWriter w(color);
    const std::size_t n = path.size(), m = profile.points.size();
    if (n < 2 || m < 2) return w.build("Sweep");

    // A frame per path point: level right, up leaning with the slope, the
    // mitre that keeps the section's width through a corner.
    std::vector<Vec3> right(n), up(n), tangent(n);
    std::vector<float> mitre(n, 1), dist(n, 0);
    Vec3 lastRight = Vec3::right();
    for (std::size_t i = 0; i < n; ++i) {
        // At an inner point the tangent spans both neighbours, so it lies between the incoming and
        // outgoing directions; at the ends it follows the single segment.
        Vec3 t = (path[std::min(i + 1, n - 1)] - path[i > 0 ? i - 1 : 0]).normalized();
        Vec3 r = Vec3::cross(Vec3::up(), t).normalized();
        if (r == Vec3{}) r = lastRight;  // a vertical stretch keeps the last heading
        lastRight = r;
        tangent[i] = t;
        right[i] = r;
        up[i] = Vec3::cross(t, r).normalized();
        if (i > 0) dist[i] = dist[i - 1] + Vec3::distance(path[i], path[i - 1]);
        if (i > 0 && i + 1 < n) {
            Vec3 segRight = Vec3::cross(Vec3::up(), path[i + 1] - path[i]).normalized();
            float c = Vec3::dot(r, segRight);
            // For a right-angle corner between equal segments c is about 0.707, so the section is
            // stretched 1.41 times. A c of 0.5 or less stops at 2.
            mitre[i] = c > 0.5f ? 1 / c : 2.f;
        }
    }

    const bool closed = profile.closed;
    const std::size_t strips = closed ? m : m - 1;
    std::vector<float> u = profile.u;
    // The strip loop reads u[j + 1], so a closed profile needs m + 1 values. runningLength()
    // returns that many; a supplied list of m gets its closing value below.
    if (u.size() != m) u = runningLength(profile.points, closed);
    if (closed && u.size() == m)
        u.push_back(u.back() + length2(profile.points.front() - profile.points.back()));
    auto place = [&](std::size_t i, Vec2 p) { return path[i] + right[i] * (p.x * mitre[i]) + up[i] * p.y; };

    for (std::size_t j = 0; j < strips; ++j) {
        Vec2 a = profile.points[j], b = profile.points[(j + 1) % m];
        Vec2 d = b - a;
        float len = length2(d);
        // Repeated points would divide by zero in the normal.
        if (len < 1e-6f) continue;
        Vec2 n2{-d.y / len, d.x / len};
        Color c = j < profile.strips.size() ? profile.strips[j] : color;
        float ua = u[j], ub = u[j + 1];
        // Each strip has its own vertices, so the edge between two strips stays sharp, while
        // successive segments along the path share theirs and shade smoothly.
        std::vector<std::uint32_t> va(n), vb(n);
        for (std::size_t i = 0; i < n; ++i) {
            Vec3 normal = (right[i] * n2.x + up[i] * n2.y).normalized();
            float v = dist[i] * options.vPerMetre;
            va[i] = w.vertex(place(i, a), normal, {ua, v}, c);
            vb[i] = w.vertex(place(i, b), normal, {ub, v}, c);
        }
        for (std::size_t i = 0; i + 1 < n; ++i) {
            Vec3 pa = place(i, a), pb = place(i, b), pn = place(i + 1, a);
            Vec3 normal = right[i] * n2.x + up[i] * n2.y;
            // The order is chosen so that the triangle's cross product agrees with the strip's
            // normal. A left-to-right strip on a path along +Z gives right x forward = -Y against
            // an upward normal, so it takes the second order.
            if (Vec3::dot(Vec3::cross(pb - pa, pn - pa), normal) >= 0) {
                w.triangle(va[i], vb[i], va[i + 1]);
                w.triangle(vb[i], vb[i + 1], va[i + 1]);
            } else {
                w.triangle(va[i], va[i + 1], vb[i]);
                w.triangle(vb[i], va[i + 1], vb[i + 1]);
            }
        }
    }
    if (closed && options.capEnds) {
        std::vector<std::uint32_t> tris = triangulate(profile.points);
        // The mitre is 1 at both ends, so each cap is the section at its true size.
        for (std::size_t end : {std::size_t(0), n - 1}) {
            Vec3 facing = end == 0 ? -tangent[0] : tangent[n - 1];
            for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
                Vec2 p = profile.points[tris[t]], q = profile.points[tris[t + 1]],
                     r = profile.points[tris[t + 2]];
                w.flatTriangle(place(end, p), place(end, q), place(end, r), facing,
                               {{p.x, p.y}, {q.x, q.y}, {r.x, r.y}});
            }
        }
    }
    return w.build("Sweep");
}

}  // namespace hv
