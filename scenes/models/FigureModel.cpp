/*
 * Turns a walker object into a visible person: a child object gets one shared box mesh and a
 * WalkCycle that holds the body parts as limbs. The variant number goes through pick to choose a
 * shirt, trousers, skin and hair, so the same number gives the same person. The shared mesh is
 * white and one unit wide, which leaves size and colour to the limb entries.
 */
#include "scenes/models/FigureModel.h"

#include <memory>

#include "platform/anim/WalkCycle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshInstances.h"
#include "scenes/models/ModelKit.h"

using hv::Color;
using hv::Vec3;
using Swing = hv::WalkCycle::Swing;

namespace {

constexpr Color kShirts[] = {{0.85f, 0.25f, 0.2f, 1}, {0.2f, 0.45f, 0.8f, 1}, {0.95f, 0.78f, 0.2f, 1},
                             {0.25f, 0.6f, 0.35f, 1}, {0.9f, 0.9f, 0.88f, 1}, {0.55f, 0.3f, 0.6f, 1}};
constexpr Color kTrousers[] = {{0.16f, 0.2f, 0.32f, 1},
                               {0.3f, 0.26f, 0.2f, 1},
                               {0.12f, 0.12f, 0.14f, 1},
                               {0.45f, 0.42f, 0.36f, 1}};
constexpr Color kSkins[] = {{0.95f, 0.78f, 0.62f, 1},
                            {0.78f, 0.56f, 0.4f, 1},
                            {0.55f, 0.38f, 0.26f, 1},
                            {0.88f, 0.68f, 0.52f, 1}};
constexpr Color kHair[] = {{0.15f, 0.1f, 0.07f, 1},
                           {0.45f, 0.3f, 0.15f, 1},
                           {0.08f, 0.08f, 0.08f, 1},
                           {0.75f, 0.62f, 0.35f, 1}};

template <class T, std::size_t N>
const T& pick(const T (&a)[N], int k) {
    // A plain % keeps the sign of k, so N is added and the remainder taken again: with N = 4, k =
    // -1 gives -1 + 4 = 3, and k = 5 gives 1 + 4 = 5, then 1.
    return a[std::size_t(((k % int(N)) + int(N)) % int(N))];
}

// A unit box with soft edges: every limb is this, scaled.
std::shared_ptr<hv::Mesh> limbMesh() {
    static const auto mesh = modelkit::deferred("limb", [](hv::MeshWriter& w) {
        modelkit::box(w, {}, {1, 1, 1}, {1, 1, 1, 1}, 0.18f);
    });
    return mesh;
}

}  // namespace

hv::GameObject& FigureModel::dress(hv::Scene& scene, hv::GameObject& walker, int variant) {
    hv::GameObject& figure = scene.createObject("figure", &walker);
    figure.addComponent<hv::MeshInstances>(limbMesh(), std::make_shared<hv::Material>("clothes"));
    auto& walk = figure.addComponent<hv::WalkCycle>();
    // Shirts come round after 6 variants and the other tables after 4, so a whole outfit returns
    // after 12. Variant 1 gives shirt 1, trousers 4 % 4 = 0, skin 7 % 4 = 3 and hair 8 % 4 = 0.
    const Color shirt = pick(kShirts, variant), legs = pick(kTrousers, variant * 3 + 1),
                skin = pick(kSkins, variant * 5 + 2), hair = pick(kHair, variant * 7 + 1);
    const Color shoes{0.1f, 0.09f, 0.08f, 1};
    for (float side : {-1.f, 1.f}) {
        Swing leg = side < 0 ? Swing::LeftLeg : Swing::RightLeg;
        Swing arm = side < 0 ? Swing::LeftArm : Swing::RightArm;
        // The leg's box is centred 0.43 below the hip joint at 0.92, so it spans 0.06 to 0.92. The
        // shoe shares that joint and swing, which keeps it on the leg's end.
        walk.addLimb({{side * 0.1f, 0.92f, 0}, {0.15f, 0.86f, 0.17f}, {0, -0.43f, 0}, legs, leg});
        walk.addLimb({{side * 0.1f, 0.92f, 0}, {0.14f, 0.08f, 0.27f}, {0, -0.88f, 0.05f}, shoes, leg});
        walk.addLimb({{side * 0.26f, 1.44f, 0}, {0.11f, 0.56f, 0.13f}, {0, -0.26f, 0}, shirt, arm});
        walk.addLimb({{side * 0.26f, 1.44f, 0}, {0.09f, 0.11f, 0.1f}, {0, -0.6f, 0}, skin, arm});
    }
    walk.addLimb({{0, 0.92f, 0}, {0.42f, 0.62f, 0.23f}, {0, 0.3f, 0}, shirt, Swing::None});
    walk.addLimb({{0, 0.92f, 0}, {0.4f, 0.12f, 0.22f}, {0, 0.02f, 0}, legs, Swing::None});
    walk.addLimb({{0, 1.53f, 0}, {0.21f, 0.24f, 0.23f}, {0, 0.13f, 0}, skin, Swing::None});
    walk.addLimb({{0, 1.53f, 0}, {0.23f, 0.08f, 0.25f}, {0, 0.27f, -0.01f}, hair, Swing::None});
    return figure;
}
