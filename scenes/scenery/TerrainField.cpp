#include "scenes/scenery/TerrainField.h"

#include <algorithm>
#include <cmath>

#include "scenes/scenery/RoadNetwork.h"
#include "scenes/scenery/SceneryMath.h"

namespace scenery {

using hv::Vec3;

namespace {

constexpr float kFar = 1e4f;
constexpr float kStamp = 40;                         // metres round roads and zones measured exactly
constexpr float kRimRise = 170;                      // metres over which the ridge climbs
constexpr float kFlat = 1.5f + TerrainField::kCell;  // metres of level ground past a road's edge or a zone

std::uint32_t hash(int x, int z, std::uint32_t seed) {
    std::uint32_t h = std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(z) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float lattice(int x, int z, std::uint32_t seed) { return float(hash(x, z, seed) & 0xffff) / 32767.5f - 1; }

float segmentDistance(float px, float pz, Vec3 a, Vec3 b) {
    float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
    float t = len2 > 0 ? std::clamp(((px - a.x) * dx + (pz - a.z) * dz) / len2, 0.f, 1.f) : 0;
    return std::hypot(px - a.x - t * dx, pz - a.z - t * dz);
}

}  // namespace

float noise2(float x, float z, std::uint32_t seed) {
    float fx = std::floor(x), fz = std::floor(z);
    int ix = int(fx), iz = int(fz);
    float tx = x - fx, tz = z - fz;
    tx = tx * tx * (3 - 2 * tx);
    tz = tz * tz * (3 - 2 * tz);
    float a = lattice(ix, iz, seed), b = lattice(ix + 1, iz, seed), c = lattice(ix, iz + 1, seed),
          d = lattice(ix + 1, iz + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * tz;
}

float fbm(float x, float z, std::uint32_t seed, int octaves) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * noise2(x, z, seed + std::uint32_t(o) * 101u);
        norm += amp;
        amp *= 0.5f;
        x = x * 2.03f + 17.1f;
        z = z * 2.03f - 9.3f;
    }
    return sum / norm;
}

float Footprint::signedDistance(Vec3 p) const {
    float r = yaw * hv::kPi / 180.f, c = std::cos(r), s = std::sin(r);
    float dx = p.x - centre.x, dz = p.z - centre.z;
    // Into the box's own axes: its x is the world's x turned by yaw about +Y.
    float lx = dx * c - dz * s, lz = dx * s + dz * c;
    float qx = std::fabs(lx) - halfX, qz = std::fabs(lz) - halfZ;
    float outside = std::hypot(std::max(qx, 0.f), std::max(qz, 0.f));
    return outside > 0 ? outside : std::max(qx, qz);
}

float Footprint::distance(Vec3 p) const { return std::max(signedDistance(p), 0.f); }

Vec3 TerrainField::middle() const {
    return {m_x0 + float(m_cols - 1) * kCell * 0.5f, 0, m_z0 + float(m_rows - 1) * kCell * 0.5f};
}

bool TerrainField::inside(float x, float z, float border) const {
    return x >= m_x0 + border && z >= m_z0 + border && x <= m_x0 + float(m_cols - 1) * kCell - border &&
           z <= m_z0 + float(m_rows - 1) * kCell - border;
}

float TerrainField::lookup(const std::vector<float>& g, float x, float z) const {
    if (m_cols < 2) return 0;
    float gx = std::clamp((x - m_x0) / kCell, 0.f, float(m_cols - 1) - 1e-3f);
    float gz = std::clamp((z - m_z0) / kCell, 0.f, float(m_rows - 1) - 1e-3f);
    int i = int(gx), j = int(gz);
    float fx = gx - float(i), fz = gz - float(j);
    auto at = [&](int a, int b) { return g[std::size_t(b) * std::size_t(m_cols) + std::size_t(a)]; };
    float h00 = at(i, j), h10 = at(i + 1, j), h01 = at(i, j + 1), h11 = at(i + 1, j + 1);
    if (fx + fz <= 1) return h00 + (h10 - h00) * fx + (h01 - h00) * fz;
    return h11 + (h01 - h11) * (1 - fx) + (h10 - h11) * (1 - fz);
}

float TerrainField::height(float x, float z) const { return lookup(m_heights, x, z); }

Vec3 TerrainField::normal(float x, float z) const {
    float e = kCell * 0.5f;
    float hx = height(x + e, z) - height(x - e, z), hz = height(x, z + e) - height(x, z - e);
    return Vec3{-hx, 2 * e, -hz}.normalized();
}

void TerrainField::build(const Inputs& in) {
    const Terrain& t = in.params;
    // The world spans what is placed, the margin and the ridge beyond it.
    float x0 = 1e30f, z0 = 1e30f, x1 = -1e30f, z1 = -1e30f;
    auto grow = [&](Vec3 p, float r) {
        x0 = std::min(x0, p.x - r), z0 = std::min(z0, p.z - r);
        x1 = std::max(x1, p.x + r), z1 = std::max(z1, p.z + r);
    };
    if (in.roads)
        for (const RoadLine& l : in.roads->lines())
            for (Vec3 p : l.points) grow(p, l.width);
    // Hand-placed flats are kept level and clear, as the zones are.
    std::vector<Footprint> keep = in.keepLevel;
    for (const Vec& f : t.flats)
        keep.push_back({{(f[0] + f[2]) * 0.5f, 0, (f[1] + f[3]) * 0.5f},
                        std::fabs(f[2] - f[0]) * 0.5f,
                        std::fabs(f[3] - f[1]) * 0.5f,
                        0});
    for (const std::vector<Footprint>* list :
         std::initializer_list<const std::vector<Footprint>*>{&keep, &in.water, &in.lakes})
        for (const Footprint& f : *list) grow(f.centre, std::max(f.halfX, f.halfZ));
    if (x0 > x1) x0 = z0 = -50, x1 = z1 = 50;
    float border = t.margin + kRimRise + 40;
    x0 -= border, z0 -= border, x1 += border, z1 += border;
    m_near[0] = x0, m_near[1] = z0, m_near[2] = x1, m_near[3] = z1;
    const bool edged = in.edgeBank > 0;
    if (edged) {
        // The edge box's corners, seen from above, and a cell beyond.
        float c = std::cos(in.edge.yaw * hv::kPi / 180.f), s = std::sin(in.edge.yaw * hv::kPi / 180.f);
        float ex = std::fabs(c) * in.edge.halfX + std::fabs(s) * in.edge.halfZ + kCell,
              ez = std::fabs(s) * in.edge.halfX + std::fabs(c) * in.edge.halfZ + kCell;
        x0 = std::min(x0, in.edge.centre.x - ex), x1 = std::max(x1, in.edge.centre.x + ex);
        z0 = std::min(z0, in.edge.centre.z - ez), z1 = std::max(z1, in.edge.centre.z + ez);
    }
    m_x0 = std::floor(x0 / kCell) * kCell;
    m_z0 = std::floor(z0 / kCell) * kCell;
    m_cols = int(std::ceil((x1 - m_x0) / kCell)) + 1;
    m_rows = int(std::ceil((z1 - m_z0) / kCell)) + 1;
    const std::size_t n = std::size_t(m_cols) * std::size_t(m_rows);
    m_road.assign(n, kFar);
    m_water.assign(n, kFar);
    m_clear.assign(n, kFar);
    m_level.assign(n, 0);
    m_heights.assign(n, 0);
    auto index = [&](int i, int j) { return std::size_t(j) * std::size_t(m_cols) + std::size_t(i); };
    auto box = [&](float ax, float az, float bx, float bz, auto&& fn) {
        int i0 = std::max(0, int(std::floor((ax - m_x0) / kCell))),
            i1 = std::min(m_cols - 1, int(std::ceil((bx - m_x0) / kCell)));
        int j0 = std::max(0, int(std::floor((az - m_z0) / kCell))),
            j1 = std::min(m_rows - 1, int(std::ceil((bz - m_z0) / kCell)));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) fn(i, j, m_x0 + float(i) * kCell, m_z0 + float(j) * kCell);
    };

    // Exact distances near roads, zones and water.
    if (in.roads)
        for (const RoadLine& l : in.roads->lines())
            for (std::size_t k = 0; k + 1 < l.points.size(); ++k) {
                Vec3 a = l.points[k], b = l.points[k + 1];
                box(std::min(a.x, b.x) - kStamp, std::min(a.z, b.z) - kStamp, std::max(a.x, b.x) + kStamp,
                    std::max(a.z, b.z) + kStamp, [&](int i, int j, float x, float z) {
                        float& d = m_road[index(i, j)];
                        d = std::min(d, segmentDistance(x, z, a, b) - l.width * 0.5f);
                    });
            }
    auto stampBoxes = [&](const std::vector<Footprint>& list, std::vector<float>& grid, bool isSigned) {
        for (const Footprint& f : list) {
            float r = std::hypot(f.halfX, f.halfZ) + kStamp;
            box(f.centre.x - r, f.centre.z - r, f.centre.x + r, f.centre.z + r,
                [&](int i, int j, float x, float z) {
                    float d = isSigned ? f.signedDistance({x, 0, z}) : f.distance({x, 0, z});
                    float& g = grid[index(i, j)];
                    g = std::min(g, d);
                });
        }
    };
    stampBoxes(keep, m_clear, false);
    std::vector<float> basin(n, kFar), floors(n, kFar), channel(n, kFar), lake(n, kFar);
    stampBoxes(in.water, basin, true);
    stampBoxes(in.lakes, lake, true);
    stampBoxes(in.channels, channel, true);
    stampBoxes(in.floors, floors, false);
    for (std::size_t k = 0; k < n; ++k) m_water[k] = std::max(0.f, std::min({basin[k], lake[k], channel[k]}));

    // Far distances from anything placed, for the ridge: a chamfer pass
    // over the grid, seeded with the exact ones.
    std::vector<float> far(n);
    for (std::size_t k = 0; k < n; ++k) far[k] = std::min(std::max(m_road[k], 0.f), m_clear[k]);
    const float ortho = kCell, diag = kCell * std::sqrt(2.f);
    for (int j = 0; j < m_rows; ++j)
        for (int i = 0; i < m_cols; ++i) {
            float& d = far[index(i, j)];
            if (i > 0) d = std::min(d, far[index(i - 1, j)] + ortho);
            if (j > 0) d = std::min(d, far[index(i, j - 1)] + ortho);
            if (i > 0 && j > 0) d = std::min(d, far[index(i - 1, j - 1)] + diag);
            if (i + 1 < m_cols && j > 0) d = std::min(d, far[index(i + 1, j - 1)] + diag);
        }
    for (int j = m_rows - 1; j >= 0; --j)
        for (int i = m_cols - 1; i >= 0; --i) {
            float& d = far[index(i, j)];
            if (i + 1 < m_cols) d = std::min(d, far[index(i + 1, j)] + ortho);
            if (j + 1 < m_rows) d = std::min(d, far[index(i, j + 1)] + ortho);
            if (i + 1 < m_cols && j + 1 < m_rows) d = std::min(d, far[index(i + 1, j + 1)] + diag);
            if (i > 0 && j + 1 < m_rows) d = std::min(d, far[index(i - 1, j + 1)] + diag);
        }

    const std::uint32_t seed = std::uint32_t(t.seed) * 7919u + 13u;
    for (int j = 0; j < m_rows; ++j)
        for (int i = 0; i < m_cols; ++i) {
            std::size_t k = index(i, j);
            float x = m_x0 + float(i) * kCell, z = m_z0 + float(j) * kCell;
            // Towards the world's edge the hills die down to a shelf at the
            // bank's foot, so that whatever reaches the edge meets the bank.
            const float inside = edged ? -in.edge.signedDistance({x, 0, z}) : kFar;
            const float calm = 1 - smoothstep(in.edgeBank + 30, in.edgeBank + 90, inside);
            float h = t.hills * (1 - calm) * fbm(x / t.hillSize, z / t.hillSize, seed, 4);
            float ridge = smoothstep(t.margin, t.margin + kRimRise, far[k]);
            h += t.rim * ridge * (0.8f + 0.35f * (1 - calm) * fbm(x / 90.f, z / 90.f, seed + 5, 3));
            for (const Vec& m : t.mounds) {
                float d = std::hypot(x - m[0], z - m[1]) / m[2];
                if (d < 1) h += m[3] * (1 - smoothstep(0, 1, d));
            }
            if (floors[k] <= 0) h = std::max(h, 0.f);
            // Level along roads and zones, with banks as long as the height
            // they make up (a slope of about one in two and a half).
            // Flat for a cell past the verge, so that no triangle between
            // samples tilts the carriageway.
            float bank = std::max(10.f, std::fabs(h) * 2.4f);
            float level = 1 - smoothstep(kFlat, kFlat + bank, m_road[k]);
            level = std::max(level, 1 - smoothstep(kFlat, kFlat + bank, m_clear[k]));
            h *= 1 - level;
            m_level[k] = level;
            // Water: a hollow that meets the water's surface at its edge. A
            // road keeps its level beside the level's own water; a channel
            // runs under the road as well.
            auto dig = [&](float sd) {
                return kBasinDepth + (0.3f - kBasinDepth) * smoothstep(-2.5f, 1.5f, sd);
            };
            if (basin[k] < 2 && m_road[k] > 0.5f) h = std::min(h, dig(basin[k]));
            if (channel[k] < 2) h = std::min(h, dig(channel[k]));
            // A lake gives way to the roads and zones that cross it.
            float shore = smoothstep(6, 20, std::min(std::max(m_road[k], 0.f), m_clear[k]));
            if (lake[k] < 8 && shore > 0)
                h = std::min(h, kBasinDepth * 2 * shore +
                                    (0.3f - kBasinDepth * 2 * shore) * smoothstep(-8, 6, lake[k]));
            // The bank inside the world's edge: steep enough to stop a
            // truck before it leaves.
            if (edged) h += kEdgeRise * (1 - smoothstep(in.edgeBank, in.edgeBank + 8, inside));
            m_heights[k] = h;
        }
    for (std::size_t k = 0; k < n; ++k) m_clear[k] = std::min(m_clear[k], std::max(m_road[k], 0.f));
}

}  // namespace scenery
