#pragma once
// Shapes from outlines, the second half of the modelling kit (MeshBuilder
// has the primitives): lathes (a profile turned about +Y: posts, barrels,
// lamp heads, tree crowns), extrusions (an outline pushed along Z: gables,
// signs, arrows) and sweeps (a cross-section carried along a path: roads,
// kerbs, guard rails, pipes, river banks). Every shape carries texture
// coordinates and is painted one colour unless a profile paints its strips.
//
// Orientation, for every outline here: x right, y up. Faces look to the
// left of the way an outline runs, so an open profile listed from left to
// right faces up, and a closed outline listed clockwise faces out.
// Lathe profiles run from the bottom up, outside on the right.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace hv {

// A cross-section for ShapeBuilder::sweep.
struct SweepProfile {
    std::vector<Vec2> points;   // (across, up) in metres; across is the path's right
    bool closed = false;        // the last point joins the first (pipes, rails)
    std::vector<Color> strips;  // empty, or a colour per strip (point j to j + 1)
    std::vector<float> u;       // empty (metres along the profile), or u per point
};

struct SweepOptions {
    float vPerMetre = 1;   // texture v along the path
    bool capEnds = false;  // closed profiles only: flat caps at both ends
};

class ShapeBuilder {
public:
    // `profile` points are (radius, height), listed from the bottom up; a
    // radius of 0 closes the shape on the axis, an end with a radius above 0
    // gets a flat cap, and a profile that ends where it starts is a closed
    // ring with no caps (a pipe's wall round its bore). Texture: u once
    // around, v down the profile.
    // `smoothDegrees` above 0 smooths the normals across faces that meet at
    // less than that angle (a round barrel with a sharp rim: 50).
    static std::shared_ptr<Mesh> lathe(const std::vector<Vec2>& profile, int segments, Color color = {},
                                       float smoothDegrees = 0);

    // A closed outline (x, y) extruded along Z, from -depth / 2 to depth / 2,
    // with both ends capped; concave outlines are fine, crossing ones are
    // not. Texture: the caps take it once over the outline's bounds; the
    // sides u along the outline and v along the depth, in metres.
    static std::shared_ptr<Mesh> extrude(const std::vector<Vec2>& outline, float depth, Color color = {});

    // `profile` carried along `path` (at least two points): across stays
    // level (the path's right is horizontal), up leans with the slope, and
    // at corners the section widens so strips keep their width (mitred, at
    // most twice). Normals are smooth along the path and flat across, so a
    // curving road shades smoothly and a kerb keeps its edge.
    static std::shared_ptr<Mesh> sweep(const std::vector<Vec3>& path, const SweepProfile& profile,
                                       Color color = {}, SweepOptions options = {});

    // Triangles (index triples into `polygon`) filling a simple polygon
    // of either winding, by ear clipping; each triple runs the polygon's way
    // round. A polygon with fewer than 3 points gives none.
    static std::vector<std::uint32_t> triangulate(const std::vector<Vec2>& polygon);
    // Twice the signed area: above 0 for a counter-clockwise polygon.
    static float signedArea2(const std::vector<Vec2>& polygon);
};

}  // namespace hv
