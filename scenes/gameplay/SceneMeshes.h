#pragma once
// Low-poly looks for the gameplay scene's objects: the levels' own props
// and markers (trucks and cargo: scenes/models; roads, water and the rest of
// the world: scenes/scenery). Each adds a
// MeshRenderer (on the object itself or on a child named "mesh") and nothing
// physics can feel.
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace hv {
class GameObject;
class Material;
class Mesh;
class Scene;
}  // namespace hv

class SceneMeshes {
public:
    // A renderer with a material of its own colour on `object`.
    static void paint(hv::GameObject& object, std::shared_ptr<hv::Mesh> mesh, hv::Color color);
    // A child object drawing `mesh` at a local pose.
    static hv::GameObject& child(hv::Scene& scene, hv::GameObject& parent, const std::string& name,
                                 std::shared_ptr<hv::Mesh> mesh, hv::Color color, hv::Vec3 at,
                                 hv::Quat rotation = hv::Quat::identity());

    // Scenery of `kind` ("tree", "building", "fence", "cone", "barrier",
    // "rock", "sign") standing on its object's origin, from the world's
    // prop and building kits.
    static void prop(hv::Scene& scene, hv::GameObject& object, const std::string& kind, hv::Vec3 size);

    static constexpr hv::Color kMarker{0.2f, 0.9f, 0.3f, 0.6f};
};
