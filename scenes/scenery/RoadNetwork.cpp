/*
 * Turns loose road polylines into smoothed centre lines, junction outlines and the trimmed pieces
 * between them. Raw roads gather through add; finish then chains them, runs a curve through each,
 * finds where the lines meet and cuts them back there, each step reading what the one before
 * stored. Places on a line are given in metres along it, a measure that lineThrough sets up and
 * that junctions, bridges and cuts share. Input heights are flattened on entry, so distances are
 * level ones and a lane's lift travels as a separate number.
 */
#include "scenes/scenery/RoadNetwork.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Spline.h"

namespace scenery {

using hv::Vec3;

namespace {

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
// The right-hand side of a level heading, seen from above.
Vec3 rightOf(Vec3 d) { return {d.z, 0, -d.x}; }

// Where two segments cross, as the fraction along the first; -1 if not.
float crossing(Vec3 a0, Vec3 a1, Vec3 b0, Vec3 b1) {
    // Solves a0 + t * r = b0 + u * s on the ground plane; nearly parallel segments count as not
    // crossing. From (0,0)-(10,0) and (4,-5)-(4,5), den is 100, t is 0.4 and u is 0.5, so the
    // answer is 0.4.
    float rx = a1.x - a0.x, rz = a1.z - a0.z, sx = b1.x - b0.x, sz = b1.z - b0.z;
    float den = rx * sz - rz * sx;
    if (std::fabs(den) < 1e-6f) return -1;
    float qx = b0.x - a0.x, qz = b0.z - a0.z;
    float t = (qx * sz - qz * sx) / den, u = (qx * rz - qz * rx) / den;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1 ? t : -1;
}

RoadLine lineThrough(std::vector<Vec3> pts, float width, RoadStyle style) {
    RoadLine l;
    l.width = width;
    l.style = style;
    l.points = std::move(pts);
    // One entry per point, starting at 0 and never falling; at() relies on that order for its
    // binary search.
    l.along.assign(l.points.size(), 0);
    for (std::size_t i = 1; i < l.points.size(); ++i)
        l.along[i] = l.along[i - 1] + flatDistance(l.points[i - 1], l.points[i]);
    return l;
}

// One way out of a junction while it is being worked out. Road, s and dir are fixed when the arm
// is found; out and angle start empty and are filled in by the headings lambda, again whenever the
// radius changes.
struct Arm {
    const RoadLine* road;
    float s;    // where the arm leaves the junction, metres along its road
    float dir;  // +1: the arm runs on along the road, -1: back along it
    Vec3 out;   // level heading away from the junction
    float angle;
};

}  // namespace

// A name not listed here, the empty one included, gives Country.
RoadStyle roadStyleNamed(const std::string& name) {
    if (name == "town") return RoadStyle::Town;
    if (name == "yard") return RoadStyle::Yard;
    if (name == "dirt") return RoadStyle::Dirt;
    return RoadStyle::Country;
}

Vec3 RoadLine::at(float s) const {
    if (points.empty()) return {};
    if (s <= 0) return points.front();
    if (s >= length()) return points.back();
    // Finds the first point beyond s. The two tests above keep i between 1 and the last index, so
    // i - 1 is valid. With along {0, 3, 6} and s = 4, i is 2 and f is a third.
    auto it = std::upper_bound(along.begin(), along.end(), s);
    std::size_t i = std::size_t(it - along.begin());
    float f = (s - along[i - 1]) / std::max(along[i] - along[i - 1], 1e-6f);
    return Vec3::lerp(points[i - 1], points[i], f);
}

Vec3 RoadLine::heading(float s) const {
    // The direction is taken over three metres about s, which evens out small kinks. At either end
    // the clamp leaves a one-sided metre and a half.
    float a = std::clamp(s - 1.5f, 0.f, length()), b = std::clamp(s + 1.5f, 0.f, length());
    return flat(at(b) - at(a)).normalized();
}

float RoadLine::nearest(Vec3 p, float* distance) const {
    // A line of fewer than two points leaves these values as they are, so it reports a distance
    // too great to pass for near.
    float best = 1e30f, bestS = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        Vec3 a = points[i], b = points[i + 1];
        float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
        // The projection is clamped to the segment, and a segment of no length uses its first
        // point rather than dividing by zero.
        float t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.f, 1.f) : 0;
        float d = std::hypot(p.x - a.x - t * dx, p.z - a.z - t * dz);
        if (d < best) best = d, bestS = along[i] + t * (along[i + 1] - along[i]);
    }
    if (distance) *distance = best;
    return bestS;
}

std::vector<Vec3> RoadLine::stretch(float s0, float s1) const {
    std::vector<Vec3> out{at(s0)};
    // Points within five centimetres of either end are left out, since at() supplies the ends and
    // near-duplicates would make slivers.
    for (std::size_t i = 0; i < points.size(); ++i)
        if (along[i] > s0 + 0.05f && along[i] < s1 - 0.05f) out.push_back(points[i]);
    out.push_back(at(s1));
    return out;
}

void RoadNetwork::add(std::vector<Vec3> points, float width, RoadStyle style, float lift) {
    std::vector<Vec3> clean;
    // Points within ten centimetres of the last one kept are dropped, and a road left with fewer
    // than two is ignored without notice.
    for (Vec3 p : points)
        if (clean.empty() || flatDistance(clean.back(), p) > 0.1f) clean.push_back(flat(p));
    if (clean.size() >= 2) m_raw.push_back({std::move(clean), width, style, lift});
}

void RoadNetwork::chain() {
    // True if a third road has a point here. Such a place must stay a meeting of separate lines,
    // so that findJunctions can see it.
    auto endsAt = [&](Vec3 p, std::size_t skip1, std::size_t skip2) {
        for (std::size_t k = 0; k < m_raw.size(); ++k) {
            if (k == skip1 || k == skip2) continue;
            for (Vec3 q : m_raw[k].points)
                if (flatDistance(p, q) < 0.5f) return true;
        }
        return false;
    };
    // Each join erases an entry and so leaves a and b stale; all the loops therefore stop and the
    // search starts afresh, until a full pass joins nothing.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < m_raw.size() && !joined; ++i)
            for (std::size_t j = 0; j < m_raw.size() && !joined; ++j) {
                Raw &a = m_raw[i], &b = m_raw[j];
                if (i == j || a.width != b.width || a.style != b.style || a.lift != b.lift) continue;
                // a's last point meeting b's first, turning either round.
                for (int turn = 0; turn < 4 && !joined; ++turn) {
                    // Bit 0 turns a round and bit 1 turns b. For (0,0)-(10,0) and (20,0)-(10,0),
                    // turn 2 reverses the second, and the result runs 0, 10, 20 with the shared
                    // point kept once.
                    std::vector<Vec3> pa = a.points, pb = b.points;
                    if (turn & 1) std::reverse(pa.begin(), pa.end());
                    if (turn & 2) std::reverse(pb.begin(), pb.end());
                    if (flatDistance(pa.back(), pb.front()) > 0.5f || endsAt(pa.back(), i, j)) continue;
                    pa.insert(pa.end(), pb.begin() + 1, pb.end());
                    a.points = std::move(pa);
                    m_raw.erase(m_raw.begin() + std::ptrdiff_t(j));
                    joined = true;
                }
            }
    }
}

void RoadNetwork::finish() {
    chain();
    m_lines.clear();
    for (const Raw& r : m_raw) {
        // Corners closer than a road's width make loops: such a line is
        // taken as drawn.
        bool tight = false;
        for (std::size_t i = 1; i + 1 < r.points.size(); ++i)
            tight = tight || flatDistance(r.points[i - 1], r.points[i]) < 0.5f;
        // Long straights get points along them first, so that the curve
        // stays on them and rounds the corners alone.
        std::vector<Vec3> dense{r.points.front()};
        for (std::size_t i = 1; i < r.points.size(); ++i) {
            Vec3 a = r.points[i - 1], b = r.points[i];
            // A 40 m straight gives n = 3, so points are added about 13.3 m apart and none lies
            // further than kStraight from the next.
            int n = std::max(1, int(std::ceil(flatDistance(a, b) / kStraight)));
            for (int k = 1; k <= n; ++k) dense.push_back(Vec3::lerp(a, b, float(k) / float(n)));
        }
        hv::Spline spline(dense);
        m_lines.push_back(lineThrough(tight ? r.points : spline.sample(kSpacing), r.width, r.style));
        m_lines.back().lift = r.lift;
    }
    // Junctions need the smoothed lines, and cut needs the junctions' centres and radii.
    findJunctions();
    cut();
}

void RoadNetwork::findJunctions() {
    m_junctions.clear();
    std::vector<Vec3> found;
    auto note = [&](Vec3 p) { found.push_back(flat(p)); };
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        for (std::size_t j = 0; j < m_lines.size(); ++j) {
            if (i == j) continue;
            const RoadLine &a = m_lines[i], &b = m_lines[j];
            // Roads side by side (a lane beside a road) do not meet.
            auto sideBySide = [&](float sa, float sb) {
                // The absolute value treats opposite headings as parallel too; 0.95 is an angle of
                // about 18 degrees.
                return std::fabs(Vec3::dot(a.heading(sa), b.heading(sb))) > 0.95f;
            };
            // b ending on a (a T, or ends meeting).
            for (float sb : {0.f, b.length()}) {
                Vec3 e = b.at(sb);
                float d, sa = a.nearest(e, &d);
                if (d < a.width * 0.5f + 1 && !sideBySide(sa, sb)) note(e);
            }
            // Crossing is the same either way round, so each pair is tested once; the end test
            // above needs both orders.
            if (j < i) continue;
            // a and b crossing away from their ends.
            for (std::size_t p = 0; p + 1 < a.points.size(); ++p)
                for (std::size_t q = 0; q + 1 < b.points.size(); ++q) {
                    Vec3 a0 = a.points[p], a1 = a.points[p + 1], b0 = b.points[q], b1 = b.points[q + 1];
                    if (std::max(a0.x, a1.x) < std::min(b0.x, b1.x) ||
                        std::max(b0.x, b1.x) < std::min(a0.x, a1.x) ||
                        std::max(a0.z, a1.z) < std::min(b0.z, b1.z) ||
                        std::max(b0.z, b1.z) < std::min(a0.z, a1.z))
                        continue;
                    float t = crossing(a0, a1, b0, b1);
                    if (t >= 0 && !sideBySide(a.along[p], b.along[q])) note(Vec3::lerp(a0, a1, t));
                }
        }
    // Points closer than a road's width are one junction.
    std::vector<std::vector<Vec3>> groups;
    // Nearness is measured to the first point of a group, not to its average.
    for (Vec3 p : found) {
        bool placed = false;
        for (auto& g : groups)
            if (flatDistance(g.front(), p) < 12) g.push_back(p), placed = true;
        if (!placed) groups.push_back({p});
    }
    for (const auto& g : groups) {
        Vec3 c;
        for (Vec3 p : g) c += p / float(g.size());
        // The arms: every line near the centre, each way it leaves.
        std::vector<Arm> arms;
        float half = 0;
        for (const RoadLine& l : m_lines) {
            float d, s = l.nearest(c, &d);
            if (d > l.width * 0.5f + 1.5f || l.lift > 0) continue;
            half = std::max(half, l.width * 0.5f);
            for (float dir : {-1.f, 1.f}) {
                // A road that stops at the junction has no room on one side and gives one arm,
                // while a road running through gives two. A T therefore has three arms.
                float room = dir > 0 ? l.length() - s : s;
                if (room < l.width) continue;
                arms.push_back({&l, s, dir, {}, 0});
            }
        }
        if (arms.size() < 2) continue;
        // Far enough out that neighbouring arms no longer overlap.
        auto headings = [&](float r) {
            for (Arm& a : arms) {
                a.out = a.road->heading(a.s + a.dir * r) * a.dir;
                a.angle = std::atan2(a.out.x, a.out.z);
            }
            std::sort(arms.begin(), arms.end(), [](const Arm& x, const Arm& y) { return x.angle < y.angle; });
        };
        headings(half + 2);
        float radius = half + 2;
        for (std::size_t k = 0; k < arms.size(); ++k) {
            const Arm &a = arms[k], &b = arms[(k + 1) % arms.size()];
            float gap = b.angle - a.angle;
            if (k + 1 == arms.size()) gap += 2 * hv::kPi;
            // The edges of two arms meet half / tan(gap / 2) from the centre. For half = 4.5 and a
            // gap of 60 degrees that is about 7.8, so the radius becomes at least 9.3. Nearly
            // straight or wider gaps have no such corner to clear.
            if (gap < hv::kPi * 0.95f) radius = std::max(radius, half / std::tan(gap * 0.5f) + 1.5f);
        }
        radius = std::min(radius, 30.f);
        // Roads may bend, so the headings and their order are taken again at the final radius,
        // where the mouths really lie.
        headings(radius);
        Junction j;
        j.centre = c;
        j.radius = radius;
        // Clockwise from above: across each arm's mouth, then round the
        // corner to the next arm, curving in towards the centre.
        for (std::size_t k = 0; k < arms.size(); ++k) {
            const Arm &a = arms[k], &b = arms[(k + 1) % arms.size()];
            Vec3 mouthA = a.road->at(a.s + a.dir * radius), mouthB = b.road->at(b.s + b.dir * radius);
            float ha = a.road->width * 0.5f, hb = b.road->width * 0.5f;
            Vec3 leftA = mouthA - rightOf(a.out) * ha, rightA = mouthA + rightOf(a.out) * ha;
            Vec3 leftB = mouthB - rightOf(b.out) * hb;
            j.outline.push_back(leftA);
            j.outline.push_back(rightA);
            // The corner: where the two edges, followed back inwards, meet.
            float rx = -a.out.x, rz = -a.out.z, sx = -b.out.x, sz = -b.out.z;
            float den = rx * sz - rz * sx;
            // Edges running straight on from one another are parallel and have no corner; the
            // outline then goes directly to the next mouth.
            if (std::fabs(den) > 1e-3f) {
                float qx = leftB.x - rightA.x, qz = leftB.z - rightA.z;
                float t = (qx * sz - qz * sx) / den, u = (qx * rz - qz * rx) / den;
                if (t > 0 && u > 0 && t < 3 * radius && u < 3 * radius) {
                    Vec3 corner = rightA + Vec3{rx, 0, rz} * t;
                    // A quadratic curve with the corner as its control point. Only the five inner
                    // points are added, as rightA is in the outline already and leftB comes with
                    // the next arm.
                    for (int i = 1; i < 6; ++i) {
                        float f = float(i) / 6;
                        j.outline.push_back(rightA * ((1 - f) * (1 - f)) + corner * (2 * f * (1 - f)) +
                                            leftB * (f * f));
                    }
                }
            }
        }
        m_junctions.push_back(std::move(j));
    }
}

void RoadNetwork::markBridge(std::size_t line, float s0, float s1) {
    if (line >= m_lines.size() || s1 <= s0) return;
    m_bridges.push_back({line, s0, s1});
    // Pieces are rebuilt from scratch, so references into pieces() go stale, while lines() is
    // untouched.
    cut();
}

void RoadNetwork::cut() {
    m_pieces.clear();
    for (std::size_t n = 0; n < m_lines.size(); ++n) {
        const RoadLine& l = m_lines[n];
        std::vector<std::pair<float, float>> gaps;
        for (const Junction& j : m_junctions) {
            float d, s = l.nearest(j.centre, &d);
            // Nearly the reach findJunctions uses for arms, and lifted lanes are left whole here
            // just as they give no arms there.
            if (d < l.width * 0.5f + 1.5f && l.lift <= 0) gaps.push_back({s - j.radius, s + j.radius});
        }
        std::sort(gaps.begin(), gaps.end());
        // Where the road runs between gaps, split again at its bridges.
        auto keep = [&](float a, float b) {
            std::vector<std::pair<float, float>> spans;
            for (const Span& sp : m_bridges)
                if (sp.line == n && sp.s1 > a && sp.s0 < b)
                    spans.push_back({std::max(a, sp.s0), std::min(b, sp.s1)});
            std::sort(spans.begin(), spans.end());
            auto put = [&](float p, float q, bool bridge) {
                // Leftovers of a metre or less, and the negative spans that overlapping gaps
                // produce, make no piece.
                if (q - p <= 1) return;
                m_pieces.push_back(lineThrough(l.stretch(p, q), l.width, l.style));
                m_pieces.back().bridge = bridge;
                m_pieces.back().lift = l.lift;
            };
            // Walks the stretch with `at` as the point reached. From 8 to 42 with a bridge from 20
            // to 30 it puts 8-20 as road, 20-30 as bridge and 30-42 as road.
            float at = a;
            for (auto [p, q] : spans) {
                put(at, p, false);
                put(std::max(at, p), q, true);
                at = std::max(at, q);
            }
            put(at, b, false);
        };
        float from = 0;
        // On a 100 m road with junctions of radius 8 at 0 and 50, the gaps are -8 to 8 and 42 to
        // 58, leaving 8-42 and 58-100. The max keeps overlapping gaps from stepping backwards.
        for (auto [g0, g1] : gaps) {
            keep(from, std::min(g0, l.length()));
            from = std::max(from, g1);
        }
        keep(from, l.length());
    }
}

float RoadNetwork::edgeDistance(Vec3 p, const RoadLine** road) const {
    float best = 1e30f;
    if (road) *road = nullptr;
    for (const RoadLine& l : m_lines) {
        float d;
        l.nearest(p, &d);
        // Widths count before comparing: 8 m from the centre of a 9 m road is 3.5 m, which beats 6
        // m from the centre of a 4 m lane, at 4 m. The returned pointer lasts until the next
        // finish().
        d -= l.width * 0.5f;
        if (d < best) {
            best = d;
            if (road) *road = &l;
        }
    }
    return best;
}

}  // namespace scenery
