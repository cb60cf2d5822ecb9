// The modelling kit's geometry against closed forms: volumes by the
// divergence theorem, closed surfaces by their edges, outward faces,
// texture coordinates, normals, splines, instances and deferred meshes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshInstances.h"
#include "platform/render/MeshWriter.h"
#include "platform/render/ShapeBuilder.h"
#include "platform/render/Spline.h"

namespace hv {
namespace {

// Enclosed volume: each triangle's signed tetrahedron with the origin.
// Positive when every face's front (cross(b - a, c - a)) looks out.
float volume(const Mesh& m) {
    // Each a . (b x c) is six times a signed tetrahedron, hence the division at the end. The
    // origin may lie outside the mesh: on a closed surface the parts beyond it cancel. The sum is
    // kept in double so that many small terms lose little.
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    double sum = 0;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3)
        sum += Vec3::dot(v[idx[t]], Vec3::cross(v[idx[t + 1]], v[idx[t + 2]]));
    return float(sum / 6);
}

// Closed and consistently wound: with vertices joined by position, every
// directed edge has exactly one partner running the other way.
::testing::AssertionResult watertight(const Mesh& m) {
    using Key = std::tuple<long, long, long>;
    // Flat shading stores a corner once per face, so indices cannot show which faces meet.
    // Rounding positions to a grid of 1e-4 joins those copies; features smaller than that would
    // merge too.
    auto key = [](Vec3 p) {
        return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    std::map<std::pair<Key, Key>, int> edges;
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            Key a = key(v[idx[t + std::size_t(e)]]), b = key(v[idx[t + std::size_t((e + 1) % 3)]]);
            // An edge whose ends fall on the same grid point, as at a collapsed pole, has no
            // partner to find and is left out.
            if (a != b) ++edges[{a, b}];
        }
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        // A missing partner means a hole or a neighbour wound the other way. A count above one
        // means two faces run along the edge in the same direction.
        if (count != 1 || back == edges.end() || back->second != 1)
            return ::testing::AssertionFailure() << "an edge is used " << count << " times one way and "
                                                 << (back == edges.end() ? 0 : back->second) << " the other";
    }
    return ::testing::AssertionSuccess();
}

// For convex shapes: every face looks away from the mean of the vertices
// (strictly inside), and its stored normals lean the same way as its winding.
void expectOutward(const Mesh& m) {
    const auto& v = m.vertices();
    Vec3 centre;
    // Dividing before adding gives the mean directly. Corners stored several times weigh more, but
    // for a convex solid any such weighting still lands inside.
    for (Vec3 p : v) centre += p / float(v.size());
    const auto& idx = m.indices();
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        Vec3 a = v[idx[t]], b = v[idx[t + 1]], c = v[idx[t + 2]];
        Vec3 face = Vec3::cross(b - a, c - a).normalized();
        EXPECT_GT(Vec3::dot(face, (a + b + c) / 3.f - centre), 0.f) << "triangle " << t / 3;
        for (int k = 0; k < 3; ++k)
            EXPECT_GT(Vec3::dot(face, m.normals()[idx[t + std::size_t(k)]]), 0.f) << "triangle " << t / 3;
    }
}

void expectUnitUvs(const Mesh& m) {
    // The assertion leaves this helper alone when it fails; the calling test carries on.
    ASSERT_TRUE(m.hasUvs());
    for (Vec2 uv : m.uvs()) {
        EXPECT_GE(uv.x, -1e-5f);
        EXPECT_LE(uv.x, 1 + 1e-5f);
        EXPECT_GE(uv.y, -1e-5f);
        EXPECT_LE(uv.y, 1 + 1e-5f);
    }
}

float polygonCylinder(float r, float h, int n) {
    // The base is n triangles of area r^2 sin(2 pi / n) / 2. With r = 0.5, n = 12 and h = 2 that
    // gives 1.5, where the round cylinder has 1.571, so the test measures the faceted shape and
    // not the ideal one.
    return 0.5f * float(n) * r * r * std::sin(2 * kPi / float(n)) * h;
}

// The chamfered box: a core, six face slabs, twelve edge prisms of
// cross-section b^2 / 2 and eight corner tetrahedra of b^3 / 6.
float bevelBoxVolume(Vec3 s, float b) {
    // The bevel takes b off both ends of each side. For {2, 1, 4} and b = 0.2 the core is 1.6 x
    // 0.6 x 3.6 = 3.456, the slabs add 3.552, the prisms 0.464 and the corners 0.011: about 7.483
    // in all.
    float x = s.x - 2 * b, y = s.y - 2 * b, z = s.z - 2 * b;
    return x * y * z + 2 * b * (y * z + x * z + x * y) + 2 * b * b * (x + y + z) + 8 * b * b * b / 6;
}

TEST(ModelKit, ClosedShapesHaveTheirClosedFormVolumeAndNoOpenEdges) {
    const std::vector<Vec2> lShape{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {0, 2}};  // concave, area 4
    // Winding picks the outside: it lies to the left of each step along the profile. The road
    // profile further down follows the same rule, running towards +x and facing up.
    SweepProfile square{{{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}}, true};  // clockwise
    SweepOptions capped;
    // Without caps the tube has open ends, and neither the edge check nor the volume would hold.
    capped.capEnds = true;
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        float volume;
        Vec3 size;
        bool convex;
    };
    // A bevel of 5 on a side of 2 is expected to be held to 0.98, or 0.49 of the side, which
    // leaves a core 0.04 wide. The pipe's profile repeats its first point to close the ring, and
    // its volume is the outer prism less the bore: 1.5 - 0.54 = 0.96.
    const Case cases[] = {
        {"box", MeshBuilder::box({2, 1, 4}), 8, {2, 1, 4}, true},
        {"bevel box",
         MeshBuilder::bevelBox({2, 1, 4}, 0.2f),
         bevelBoxVolume({2, 1, 4}, 0.2f),
         {2, 1, 4},
         true},
        {"fully bevelled cube: an octahedron",
         MeshBuilder::bevelBox({2, 2, 2}, 5),
         bevelBoxVolume({2, 2, 2}, 0.98f),
         {2, 2, 2},
         true},
        {"cylinder", MeshBuilder::cylinder(0.5f, 2, 12), polygonCylinder(0.5f, 2, 12), {1, 2, 1}, true},
        {"wedge", MeshBuilder::wedge({2, 1, 3}), 3, {2, 1, 3}, true},
        {"lathe of a cylinder",
         ShapeBuilder::lathe({{0.5f, 0}, {0.5f, 2}}, 12),
         polygonCylinder(0.5f, 2, 12),
         {1, 2, 1},
         true},
        {"lathed cone on the axis",
         ShapeBuilder::lathe({{1, 0}, {0, 3}}, 16),
         polygonCylinder(1, 3, 16) / 3,
         {2, 3, 2},
         true},
        {"lathed pipe: a closed ring, its bore open",
         ShapeBuilder::lathe({{0.3f, 0}, {0.5f, 0}, {0.5f, 2}, {0.3f, 2}, {0.3f, 0}}, 12),
         polygonCylinder(0.5f, 2, 12) - polygonCylinder(0.3f, 2, 12),
         {1, 2, 1},
         false},
        {"concave extrusion", ShapeBuilder::extrude(lShape, 0.5f), 4 * 0.5f, {3, 2, 0.5f}, false},
        {"capped square tube",
         ShapeBuilder::sweep({{0, 0, 0}, {0, 0, 2}, {0, 0, 5}}, square, {}, capped),
         5,
         {1, 1, 5},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance is relative above a volume of 1 and absolute below it, so small shapes are
        // not held to less than float accuracy.
        EXPECT_NEAR(volume(*c.mesh), c.volume, 1e-3f * std::max(1.f, c.volume));
        EXPECT_TRUE(watertight(*c.mesh));
        // The round shapes have 12 or 16 sides. A count divisible by four lets corners fall on
        // both the x and z axes, so the full diameter shows in both directions.
        Vec3 size = c.mesh->bounds().size();
        EXPECT_NEAR(size.x, c.size.x, 1e-4f);
        EXPECT_NEAR(size.y, c.size.y, 1e-4f);
        EXPECT_NEAR(size.z, c.size.z, 1e-4f);
        // In a concave shape a correct face may look towards the mean of the vertices. Those cases
        // rest on the positive volume and the paired edges instead.
        if (c.convex) expectOutward(*c.mesh);
        EXPECT_TRUE(c.mesh->hasUvs());
    }
    // The faceted sphere has no formula here, so its volume is bracketed: below the true 4.19 and
    // above 85% of it, about 3.56.
    auto sphere = MeshBuilder::sphere(1, 12, 8);
    EXPECT_TRUE(watertight(*sphere));
    expectOutward(*sphere);
    EXPECT_LT(volume(*sphere), 4.f / 3 * kPi) << "inscribed in the true sphere";
    EXPECT_GT(volume(*sphere), 0.85f * 4.f / 3 * kPi);
}

TEST(ModelKit, BoxesAndPlanesTakeTheTextureOncePerFaceAsAProjectionWould) {
    for (auto mesh : {MeshBuilder::box({2, 1, 4}), MeshBuilder::bevelBox({2, 1, 4}, 0.1f),
                      MeshBuilder::plane(3, 5, {}, 3), MeshBuilder::wedge({1, 1, 1})}) {
        SCOPED_TRACE(mesh->name());
        expectUnitUvs(*mesh);
        // Exact equality, without a tolerance: the builders and the projection must arrive at the
        // same floats.
        EXPECT_EQ(mesh->uvs(), MeshBuilder::projectedUvs(*mesh));
    }
    // A box's top face spans the whole texture: u along x, v down z.
    auto box = MeshBuilder::box({2, 2, 2});
    // Both start at the opposite end of the range, so a top face that was never found fails the
    // checks below.
    float lo = 1, hi = 0;
    for (std::size_t i = 0; i < box->vertexCount(); ++i)
        if (box->normals()[i].y > 0.5f)
            lo = std::min(lo, box->uvs()[i].x), hi = std::max(hi, box->uvs()[i].x);
    EXPECT_FLOAT_EQ(lo, 0);
    EXPECT_FLOAT_EQ(hi, 1);
    expectUnitUvs(*MeshBuilder::cylinder(1, 1, 8));
    expectUnitUvs(*MeshBuilder::sphere(1, 8, 4));
    expectUnitUvs(*ShapeBuilder::lathe({{0.3f, 0}, {0.5f, 1}, {0.2f, 2}}, 8));
}

TEST(ModelKit, SmoothNormalsRoundTheSidesAndKeepCreasesSharp) {
    // Neighbouring sides of 16 meet at 22.5 degrees, under the limit of 60, and are blended. The
    // rim between side and cap turns 90 degrees and stays split.
    auto barrel = MeshBuilder::smoothed(*MeshBuilder::cylinder(1, 2, 16), 60);
    for (std::size_t i = 0; i < barrel->vertexCount(); ++i) {
        Vec3 p = barrel->vertices()[i], n = barrel->normals()[i];
        EXPECT_NEAR(n.length(), 1, 1e-5f);
        // Separates cap corners from side corners. A rim normal blended across the crease would
        // have a y of about 0.7, land in this branch and fail, so the threshold does not hide the
        // mistake.
        if (std::fabs(n.y) > 0.5f) {
            EXPECT_NEAR(std::fabs(n.y), 1, 1e-5f) << "a cap stays flat: its rim is a 90 degree crease";
        } else {
            Vec3 radial = Vec3{p.x, 0, p.z}.normalized();
            EXPECT_GT(Vec3::dot(n, radial), 0.9999f) << "the side's normal points straight out from the axis";
        }
    }
    EXPECT_EQ(barrel->uvs().size(), barrel->vertexCount()) << "coordinates kept";
    // Back to facets: every normal is its triangle's again.
    auto facets = MeshBuilder::flattened(*barrel);
    expectOutward(*facets);
    EXPECT_NEAR(volume(*facets), volume(*barrel), 1e-4f);
    // The lathe's own smoothing does the same for a round profile.
    auto lathe = ShapeBuilder::lathe({{0.8f, 0}, {1, 1}, {0.8f, 2}}, 16, {}, 50);
    // The profile leans 11.3 degrees each way, which makes a bend of 22.6 at the waist, and the 16
    // sides turn 22.5; both are under the limit of 50.
    expectOutward(*lathe);
}

TEST(ModelKit, VerticalGradientRunsFromTheFootToTheTop) {
    auto post = MeshBuilder::box({1, 4, 1}, {1, 1, 1, 1});
    MeshBuilder::verticalGradient(*post, {0.2f, 0.2f, 0.2f, 1}, {1, 0.5f, 1, 1});
    for (std::size_t i = 0; i < post->vertexCount(); ++i) {
        float y = post->vertices()[i].y;
        Color c = post->colors()[i];
        // The post is 4 high about its centre, so its corners lie at y = -2 and 2, and each one
        // falls into one of these branches.
        if (y < -1.9f) {
            EXPECT_NEAR(c.r, 0.2f, 1e-5f);
        } else if (y > 1.9f) {
            EXPECT_NEAR(c.g, 0.5f, 1e-5f);
        }
    }
}

TEST(ModelKit, ExtrusionAndTriangulationFillConcaveOutlinesOfEitherWinding) {
    std::vector<Vec2> arrow{{0, 0}, {2, 1}, {0, 2}, {0.5f, 1}};  // a dart: one reflex corner
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "clockwise" : "counter-clockwise");
        std::vector<Vec2> poly = arrow;
        if (reversed) std::reverse(poly.begin(), poly.end());
        auto tris = ShapeBuilder::triangulate(poly);
        // An outline of n corners splits into n - 2 triangles: four corners give two, or six
        // indices.
        ASSERT_EQ(tris.size(), 6u);
        float area = 0;
        for (std::size_t t = 0; t < tris.size(); t += 3)
            area += ShapeBuilder::signedArea2({poly[tris[t]], poly[tris[t + 1]], poly[tris[t + 2]]});
        // Both sides are signed and twice the area: 3 for the dart as listed, -3 when reversed. A
        // triangle wound against the outline would subtract and spoil the sum, so this also checks
        // that the winding is kept.
        EXPECT_NEAR(area, ShapeBuilder::signedArea2(poly), 1e-5f) << "the triangles cover the outline once";
        auto solid = ShapeBuilder::extrude(poly, 1);
        EXPECT_TRUE(watertight(*solid));
        // signedArea2 is halved to get the area: 3 / 2 times a depth of 1 is 1.5, positive for
        // both windings because the solid must face outward either way.
        EXPECT_NEAR(volume(*solid), std::fabs(ShapeBuilder::signedArea2(poly)) / 2, 1e-4f);
    }
    EXPECT_TRUE(ShapeBuilder::triangulate({{0, 0}, {1, 0}}).empty());
}

TEST(ModelKit, SweptRoadKeepsItsWidthThroughBendsAndFacesUp) {
    // A road strip from -4.5 m to 4.5 m across, with a kerb on the right,
    // along a quarter circle of 30 m radius.
    SweepProfile road{{{-4.5f, 0}, {4.5f, 0}, {4.5f, 0.15f}, {5, 0.15f}}};
    // Four profile points make three segments, each with its own colour.
    road.strips = {{0.2f, 0.2f, 0.2f, 1}, {0.6f, 0.6f, 0.6f, 1}, {0.7f, 0.7f, 0.7f, 1}};
    std::vector<Vec3> path;
    for (int i = 0; i <= 18; ++i) {
        // Steps of 5 degrees from the origin, setting off along +z and bending towards +x. The
        // centre lies to the right, so the kerb is on the inside of the bend.
        float a = kPi / 2 * float(i) / 18;
        path.push_back({30 - 30 * std::cos(a), 0, 30 * std::sin(a)});
    }
    SweepOptions opt;
    opt.vPerMetre = 0.5f;
    auto mesh = ShapeBuilder::sweep(path, road, {}, opt);
    ASSERT_EQ(mesh->triangleCount(), 3u * 18 * 2);
    Vec3 centre{30, 0, 0};
    for (std::size_t i = 0; i < mesh->vertexCount(); ++i) {
        Vec3 p = mesh->vertices()[i], n = mesh->normals()[i];
        // Height is dropped because the kerb's top stands 0.15 above the centre. 1 / cos(5
        // degrees) is 1.0038, which stretches 5 to 5.019 and 4.5 to 4.517, within the limits
        // below.
        float fromCentre = Vec3::distance({p.x, 0, p.z}, centre);
        // A mitred polyline corner widens the section by 1 / cos(5 degrees).
        EXPECT_GE(fromCentre, 30 - 5.02f);
        EXPECT_LE(fromCentre, 30 + 4.52f);
        // The kerb's upright face also has corners at y = 0; the test on the normal keeps them
        // out.
        if (p.y == 0 && n.y > 0.5f) {
            EXPECT_NEAR(n.y, 1, 1e-5f) << "the asphalt faces straight up";
        }
    }
    // Strip colours, and v growing with the distance along the road.
    EXPECT_EQ(mesh->colors().front(), (Color{0.2f, 0.2f, 0.2f, 1}));
    // The arc is 47.12 m long, so v should end near 23.56. The path is made of chords and falls
    // slightly short, which the 1% covers.
    float quarter = kPi / 2 * 30, vMax = 0;
    for (Vec2 uv : mesh->uvs()) vMax = std::max(vMax, uv.y);
    EXPECT_NEAR(vMax, quarter * 0.5f, quarter * 0.5f * 0.01f)
        << "v is half the distance, within the chord error";
    // An open strip encloses nothing, so volume cannot reveal flipped faces; each triangle is
    // compared with the normal of its first corner.
    for (std::size_t t = 0; t < mesh->indices().size(); t += 3) {
        const auto& v = mesh->vertices();
        const auto& idx = mesh->indices();
        Vec3 face = Vec3::cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]]);
        EXPECT_GT(Vec3::dot(face, mesh->normals()[idx[t]]), 0) << "winding agrees with the strip's normal";
    }
}

TEST(Spline, PassesThroughItsPointsAndStaysOnStraightLines) {
    Spline line({{0, 0, 0}, {0, 0, 10}, {0, 0, 30}});
    auto pts = line.sample(4);
    for (Vec3 p : pts) {
        EXPECT_NEAR(p.x, 0, 1e-5f);
        EXPECT_NEAR(p.y, 0, 1e-5f);
    }
    EXPECT_NEAR(line.length(), 30, 1e-3f);
    for (std::size_t i = 1; i < pts.size(); ++i) EXPECT_LE(Vec3::distance(pts[i - 1], pts[i]), 4.001f);

    // A right-angle corner becomes a bend through the corner point, without
    // a loop; it swings out past the corner by less than a tenth of the legs.
    Spline corner({{0, 0, 0}, {0, 0, 20}, {20, 0, 20}});
    auto bend = corner.sample(1);
    EXPECT_EQ(bend.front(), (Vec3{0, 0, 0}));
    // Compared exactly, so sampling has to emit the control point itself and not a sample close to
    // it.
    EXPECT_NE(std::find(bend.begin(), bend.end(), Vec3{0, 0, 20}), bend.end());
    EXPECT_EQ(bend.back(), (Vec3{20, 0, 20}));
    for (Vec3 p : bend) {
        EXPECT_GT(p.x, -2.f);
        EXPECT_LT(p.z, 22.f);
    }
    // The parameter counts control points: 1 is the second one, the corner.
    EXPECT_NEAR(corner.at(1).z, 20, 1e-4f);

    Spline loop({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    // The last point joins back to the first, so four points give four spans.
    EXPECT_EQ(loop.spans(), 4);
    auto ring = loop.sample(2);
    EXPECT_EQ(ring.front(), ring.back()) << "a closed curve ends where it starts";
    // The square through the points has a perimeter of 40; the rounded curve may differ from it by
    // 15% either way.
    EXPECT_GT(loop.length(), 4 * 10 * 0.85f);
    EXPECT_LT(loop.length(), 4 * 10 * 1.15f);
    EXPECT_EQ(Spline({}).sample(1).size(), 0u);
}

TEST(MeshWriter, FlatFacesTurnToTheirOutsideAndDegenerateOnesAreDropped) {
    MeshWriter w({1, 0, 0, 1});
    // In the order given, these corners face down, since (1, 0, 0) x (0, 0, 1) is (0, -1, 0). The
    // first call must therefore swap two of them, while the second can keep them.
    w.flatTriangle({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, Vec3::up());
    w.flatTriangle({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, -Vec3::up());
    w.flatTriangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, Vec3::up());  // a line, no face
    auto m = w.build("pair");
    ASSERT_EQ(m->triangleCount(), 2u);
    EXPECT_EQ(m->normals()[0], Vec3::up());
    // Each flat triangle stores three corners of its own, so index 3 is where the second one
    // starts.
    EXPECT_EQ(m->normals()[3], -Vec3::up());
    EXPECT_EQ(m->colors()[5], (Color{1, 0, 0, 1}));
    EXPECT_TRUE(w.empty()) << "build hands the geometry over";
}

TEST(Mesh, DeferredGeometryIsMadeOnceOnFirstRead) {
    // The build functions hold this counter by reference, so it is declared ahead of the meshes
    // that may call them.
    int builds = 0;
    auto m = Mesh::deferred("lazy", [&builds](Mesh& self) {
        ++builds;
        self.set({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {}, {}, {0, 1, 2});
    });
    EXPECT_FALSE(m->built());
    EXPECT_EQ(builds, 0) << "nothing is made until something reads it";
    // Counting triangles is the first read and sets off the build; the checks for an unbuilt mesh
    // have to come before it.
    EXPECT_EQ(m->triangleCount(), 1u);
    EXPECT_TRUE(m->built());
    EXPECT_EQ(m->bounds().max.x, 1);
    EXPECT_EQ(builds, 1);
    // Setting geometry first drops the build that has not run.
    auto replaced = Mesh::deferred("replaced", [&builds](Mesh&) { ++builds; });
    replaced->set({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, {0, 1, 2});
    EXPECT_EQ(replaced->triangleCount(), 1u);
    // Still the one build of the first mesh: the replaced one never ran, even though its triangles
    // were read.
    EXPECT_EQ(builds, 1);
    // Coordinates must fit the vertices like every other array.
    EXPECT_FALSE(m->set({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {}, {}, {0, 1, 2}, {{0, 0}}));
}

TEST(MeshInstances, BoundsHoldEveryScaledInstance) {
    MeshInstances trees(MeshBuilder::box({2, 2, 2}), nullptr);
    EXPECT_EQ(trees.bounds().size(), Vec3{}) << "none yet";
    trees.add({10, 0, 0});
    trees.add({-5, 0, 20}, Quat::euler(0, 45, 0), {2, 2, 2}, {0.5f, 1, 0.5f, 1});
    ASSERT_EQ(trees.size(), 2u);
    float r = std::sqrt(3.f);  // the box's corner from its centre
    // The scale of 2 doubles the corner distance: 2 x 1.732 = 3.464.
    EXPECT_NEAR(trees.instanceRadius(trees.instances()[1]), 2 * r, 1e-5f);
    Mesh::Bounds b = trees.bounds();
    EXPECT_NEAR(b.max.x, 10 + r, 1e-4f);
    // The bounds wrap a sphere around each instance, so rotation plays no part. The box turned by
    // 45 degrees would itself reach only 2.83 along x, not 3.46.
    EXPECT_NEAR(b.min.x, -5 - 2 * r, 1e-4f);
    EXPECT_NEAR(b.max.z, 20 + 2 * r, 1e-4f);
    // A moved instance moves the bounds with it; a missing one changes nothing.
    auto v = trees.version();
    trees.setPose(0, {30, 0, 0}, Quat::identity());
    EXPECT_GT(trees.version(), v);
    EXPECT_NEAR(trees.bounds().max.x, 30 + r, 1e-4f);
    v = trees.version();
    // With two instances, index 2 is one past the end and must be ignored without raising the
    // version.
    trees.setPose(2, {99, 0, 0}, Quat::identity());
    EXPECT_EQ(trees.version(), v);
    trees.clear();
    EXPECT_GT(trees.version(), v);
    EXPECT_EQ(trees.size(), 0u);
}

}  // namespace
}  // namespace hv
