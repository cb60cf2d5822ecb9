#pragma once
// Low-poly primitives for the game's content, the first half of the
// modelling kit (ShapeBuilder has the profile shapes: lathes, extrusions,
// sweeps; MeshInstances repeats a mesh many times in one draw).
//
// Every primitive is centred on the origin unless it says otherwise, flat
// shaded (each face its own vertices and normal), closed where it has a
// volume, painted one colour, and carries texture coordinates: boxes,
// wedges and planes take the texture once per face, as a projection over
// their bounds would; cylinders and spheres wrap it around once.
// Sizes are full extents in metres; negative sizes count as their
// magnitude. Segment counts are clamped to kMinSegments..kMaxSegments.
//
// Finishing touches work on any mesh: smooth or flat normals, a vertical
// colour gradient (soft shading from a dark foot to a light top), and
// joining parts into one mesh (a truck from boxes and wheels), which keeps
// one draw for what would be many.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace hv {

class MeshBuilder {
public:
    static constexpr int kMinSegments = 3;
    static constexpr int kMaxSegments = 128;

    static std::shared_ptr<Mesh> box(Vec3 size, Color color = {});
    // A box with every edge chamfered: `bevel` metres off each face along
    // each edge (kept below half the smallest extent), 26 faces. Reads as a
    // rounded, finished shape at the cost of 44 triangles.
    static std::shared_ptr<Mesh> bevelBox(Vec3 size, float bevel, Color color = {});
    // Flat on XZ facing +Y, in cells x cells squares.
    static std::shared_ptr<Mesh> plane(float width, float depth, Color color = {}, int cells = 1);
    // Upright along Y, with caps.
    static std::shared_ptr<Mesh> cylinder(float radius, float height, int segments, Color color = {});
    // Rises from its front edge (-Z, ground level) to its back edge (+Z, full
    // height): a ramp.
    static std::shared_ptr<Mesh> wedge(Vec3 size, Color color = {});
    static std::shared_ptr<Mesh> sphere(float radius, int segments, int rings, Color color = {});

    struct Part {
        const Mesh* mesh = nullptr;
        Vec3 position;
        Quat rotation;
        Vec3 scale = Vec3::one();
        Color tint;  // multiplies the part's vertex colours
    };
    // One mesh of the parts, each scaled, rotated and then moved; parts
    // without a mesh are skipped. A mirroring scale keeps faces outward.
    static std::shared_ptr<Mesh> combine(std::string name, const std::vector<Part>& parts);

    // Normals averaged over the faces that meet at a point, where their
    // normals differ by less than `creaseDegrees` (sharper edges stay
    // sharp); vertices, colours and texture coordinates are kept.
    static std::shared_ptr<Mesh> smoothed(const Mesh& mesh, float creaseDegrees = 180);
    // Every triangle its own vertices and face normal: the faceted look.
    static std::shared_ptr<Mesh> flattened(const Mesh& mesh);
    // Multiplies the vertex colours by a blend from `bottom` at the mesh's
    // lowest point to `top` at its highest.
    static void verticalGradient(Mesh& mesh, Color bottom, Color top);
    // Texture coordinates as a box projection over the mesh's bounds: each
    // vertex along the two axes across its normal's largest part, so a box's
    // face takes the texture once.
    static std::vector<Vec2> projectedUvs(const Mesh& mesh);
};

}  // namespace hv
