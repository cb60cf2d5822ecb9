#pragma once
// The people by the roads: a figure of bevelled boxes (legs and shoes,
// trousers, a shirt with its sleeves, hands, a head with hair) as limbs of a
// WalkCycle, 1.75 m tall and standing on its object's origin, facing +Z.
// `variant` picks the clothes, skin and hair, so that no two walkers by one
// road look alike. One draw per figure; the mesh is deferred.
namespace hv {
class GameObject;
class Scene;
}  // namespace hv

class FigureModel {
public:
    // Adds the figure on a child "figure" of `walker`, which it walks with.
    static hv::GameObject& dress(hv::Scene& scene, hv::GameObject& walker, int variant);
};
