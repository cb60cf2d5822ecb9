#pragma once
// Low-poly primitives for the game's content, centred on the origin, flat
// shaded (each face its own vertices and normal) and painted one colour,
// and a way to join parts into one mesh (a truck from boxes and wheels).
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

    // Sizes are full extents in metres; negative sizes count as their
    // magnitude. Segment counts are clamped to kMinSegments..kMaxSegments.
    static std::shared_ptr<Mesh> box(Vec3 size, Color color = {});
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
};

}  // namespace hv
