/*
 * Evaluates a smooth curve through control points and cuts it into nearly even steps. at() picks a
 * span and blends the four control points around it, which control() supplies even past the ends.
 * sample() traces each span through at(), and length() adds up the chords of a sample, both
 * working afresh on each call.
 */
#include "platform/render/Spline.h"

#include <algorithm>
#include <cmath>

namespace hv {

Spline::Spline(std::vector<Vec3> points, bool closed) : m_points(std::move(points)), m_closed(closed) {}

int Spline::spans() const {
    int n = int(m_points.size());
    if (n < 2) return 0;
    return m_closed ? n : n - 1;
}

Vec3 Spline::control(int i) const {
    int n = int(m_points.size());
    // The second remainder handles negative indices: with n = 4, i = -1 gives -1, then 3.
    if (m_closed) return m_points[std::size_t(((i % n) + n) % n)];
    // Mirroring needs at least two points; at() returns earlier with fewer, and sample() then has
    // no spans to walk.
    if (i < 0) return m_points[0] * 2.f - m_points[1];
    if (i >= n) return m_points[std::size_t(n - 1)] * 2.f - m_points[std::size_t(n - 2)];
    return m_points[std::size_t(i)];
}

Vec3 Spline::at(float t) const {
    if (m_points.empty()) return {};
    if (m_points.size() == 1) return m_points[0];
    t = std::clamp(t, 0.f, float(spans()));
    // At the very end t equals spans(), so k is held to the last span and f becomes 1, which lands
    // on its end point.
    int k = std::min(int(t), spans() - 1);
    float f = t - float(k);
    Vec3 p0 = control(k - 1), p1 = control(k), p2 = control(k + 1), p3 = control(k + 2);
    // Knots spaced by the square root of the chords (centripetal), then the
    // Barry-Goldman pyramid.
    auto knot = [](Vec3 a, Vec3 b) { return std::max(std::sqrt(Vec3::distance(a, b)), 1e-4f); };
    float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
    float u = t1 + (t2 - t1) * f;
    auto mix = [](Vec3 a, Vec3 b, float ta, float tb, float x) {
        return a * ((tb - x) / (tb - ta)) + b * ((x - ta) / (tb - ta));
    };
    Vec3 a1 = mix(p0, p1, t0, t1, u), a2 = mix(p1, p2, t1, t2, u), a3 = mix(p2, p3, t2, t3, u);
    Vec3 b1 = mix(a1, a2, t0, t2, u), b2 = mix(a2, a3, t1, t3, u);
    return mix(b1, b2, t1, t2, u);
}

std::vector<Vec3> Spline::sample(float spacing) const {
    std::vector<Vec3> out;
    if (m_points.empty()) return out;
    out.push_back(m_points[0]);
    spacing = std::max(spacing, 0.01f);
    // The parameter does not run evenly along a span, so each span is traced
    // finely first and then cut into equal lengths.
    constexpr int kTrace = 8;
    std::vector<Vec3> fine;
    std::vector<float> along;
    for (int k = 0; k < spans(); ++k) {
        float chord = Vec3::distance(control(k), control(k + 1));
        int steps = kTrace * std::max(1, int(std::ceil(chord / spacing)));
        fine.assign(1, control(k));
        along.assign(1, 0.f);
        for (int i = 1; i <= steps; ++i) {
            // The last point is copied from the control point, so rounding in at() cannot shift
            // it.
            fine.push_back(i == steps ? control(k + 1) : at(float(k) + float(i) / float(steps)));
            along.push_back(along.back() + Vec3::distance(fine[fine.size() - 2], fine.back()));
        }
        // Rounding up keeps each piece within spacing: a span measuring 40 m at 3 m gives 14
        // pieces of about 2.86 m.
        int pieces = std::max(1, int(std::ceil(along.back() / spacing)));
        // j carries on from one cut to the next, because d only grows within a span.
        std::size_t j = 1;
        for (int i = 1; i < pieces; ++i) {
            float d = along.back() * float(i) / float(pieces);
            while (j + 1 < along.size() && along[j] < d) ++j;
            float f = along[j] > along[j - 1] ? (d - along[j - 1]) / (along[j] - along[j - 1]) : 0;
            out.push_back(Vec3::lerp(fine[j - 1], fine[j], f));
        }
        out.push_back(control(k + 1));
    }
    return out;
}

float Spline::length() const {
    std::vector<Vec3> p = sample(0.25f);
    float d = 0;
    for (std::size_t i = 1; i < p.size(); ++i) d += Vec3::distance(p[i - 1], p[i]);
    return d;
}

}  // namespace hv
