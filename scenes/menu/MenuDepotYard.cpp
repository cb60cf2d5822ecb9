// The showroom's surroundings as a haulier's depot: a concrete yard with
// painted bays in front of a warehouse and its loading dock, fenced at the
// sides with a gate at the front, containers stacked and pallets, crates and
// barrels waiting beyond the fences, a fuel tank and trees round about.
// Everything stands outside the circle the camera flies round the truck,
// so nothing comes between them. Meshes are deferred or shared props:
// nothing is made until the menu is drawn.
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshInstances.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshWriter.h"
#include "scenes/menu/MenuAssets.h"
#include "scenes/menu/MenuBuild.h"
#include "scenes/scenery/BuildingKit.h"
#include "scenes/scenery/PropKit.h"

namespace {

using hv::Color;
using hv::Quat;
using hv::Vec3;

struct Placed {
    Vec3 at;
    float yaw = 0;
};

// One prop kind, instanced, in the props' own colours.
void props(hv::Scene& scene, hv::GameObject& parent, const std::string& key, const std::vector<Placed>& list,
           const std::shared_ptr<hv::Material>& material) {
    auto& o = scene.createObject(key, &parent);
    auto& mi = o.addComponent<hv::MeshInstances>(scenery::PropKit::mesh(key), material);
    for (const Placed& p : list) mi.add(p.at, Quat::euler(0, p.yaw, 0));
}

void paint(hv::MeshWriter& w, Vec3 centre, Vec3 size, Color c) {
    w.append(*hv::MeshBuilder::box(size, c), centre);
}

// The yard's concrete and its markings: bays along the dock, a walkway
// and a ring round the turntable's plinth.
std::shared_ptr<hv::Mesh> yardFloor(float width, float depth) {
    return hv::Mesh::deferred("yardFloor", [width, depth](hv::Mesh& out) {
        hv::MeshWriter w;
        w.append(*hv::MeshBuilder::plane(width, depth, {0.7f, 0.69f, 0.65f, 1}, 6));
        const Color yellow{0.93f, 0.74f, 0.18f, 1}, white{0.92f, 0.92f, 0.9f, 1};
        // Bays for trailers in front of the dock, 4 m wide.
        for (float x = -16; x <= 16.01f; x += 4) paint(w, {x, 0.012f, 13.5f}, {0.16f, 0.02f, 7}, yellow);
        paint(w, {0, 0.012f, 10}, {32.16f, 0.02f, 0.16f}, yellow);
        // A walkway from the gate to the dock, down the left.
        for (float z = -22; z < 9; z += 2.2f) paint(w, {-16.5f, 0.012f, z}, {2.2f, 0.02f, 1.1f}, white);
        w.buildInto(out);
    });
}

std::shared_ptr<hv::Mesh> warehouse(Vec3 at, Vec3 size) {
    return hv::Mesh::deferred("depot", [at, size](hv::Mesh& out) {
        scenery::BuildingSpec s;
        s.style = "warehouse";
        s.position = at;
        s.yaw = 180;  // its doors face the yard
        s.size = size;
        s.wall = {0.84f, 0.81f, 0.74f, 1};
        s.roofColor = {0.34f, 0.4f, 0.47f, 1};
        s.seed = 17;
        hv::MeshWriter body, glow;
        scenery::BuildingKit::build(s, body, glow);
        // The loading dock along its front, with its rubber bumpers.
        body.append(*hv::MeshBuilder::bevelBox({size.x - 2, 1.2f, 2.6f}, 0.08f, {0.55f, 0.54f, 0.52f, 1}),
                    at + Vec3{0, 0.6f, -size.z / 2 - 1.3f});
        for (float x = -size.x / 2 + 3; x < size.x / 2 - 2; x += 4)
            body.append(*hv::MeshBuilder::box({0.5f, 0.5f, 0.2f}, {0.12f, 0.12f, 0.13f, 1}),
                        at + Vec3{x, 0.75f, -size.z / 2 - 2.65f});
        body.buildInto(out);
    });
}

}  // namespace

void buildDepotYard(MenuBuild& b, hv::GameObject& environment, Vec3 stage) {
    hv::Scene& s = b.scene;
    const auto& room = b.config.showroom;
    const float halfW = room.courtyard[0] / 2, halfD = room.courtyard[2] / 2;
    auto lit = std::make_shared<hv::Material>("yard");

    auto& floor = s.createObject("yard", &environment);
    floor.transform().setLocalPosition(stage + Vec3{0, -0.01f, 0});
    floor.addComponent<hv::MeshRenderer>(yardFloor(room.courtyard[0] + 8, room.courtyard[2] + 10), lit)
        .setCastShadows(false);

    auto& depot = s.createObject("depot", &environment);
    depot.transform().setLocalPosition(stage);
    depot.addComponent<hv::MeshRenderer>(warehouse({0, 0, halfD + 8}, {36, 9, 14}), lit);

    // Fences down the sides and across the front, open at the gate.
    std::vector<Placed> fence;
    for (float z = -halfD + 2; z < halfD + 1; z += 4)
        for (float side : {-1.f, 1.f}) fence.push_back({stage + Vec3{side * (halfW + 1.5f), 0, z}, 90});
    for (float x = -halfW; x < halfW + 1; x += 4)
        if (x < -5 || x > 5) fence.push_back({stage + Vec3{x, 0, -halfD - 1.5f}, 0});
    props(s, environment, "fencePanel", fence, lit);
    props(s, environment, "barrier", {{stage + Vec3{-2, 0, -halfD - 1.5f}, 0}}, lit);

    // Containers two high to the left, in the fleet's colours.
    for (int k = 0; k < 4; ++k) {
        std::vector<Placed> stack;
        float z = -halfD + 5 + float(k) * 7;
        stack.push_back({stage + Vec3{-halfW - 5, 0, z}, 0});
        if (k % 2 == 0) stack.push_back({stage + Vec3{-halfW - 5, 2.6f, z + 0.3f}, 0});
        stack.push_back({stage + Vec3{-halfW - 8, 0, z + 2}, 0});
        props(s, environment, "container:" + std::to_string(k), stack, lit);
    }
    // Goods waiting to the right, a van at the gate, the depot's fuel.
    std::vector<Placed> pallets, crates, barrels;
    for (int k = 0; k < 6; ++k) {
        float z = -halfD + 4 + float(k) * 5.5f;
        pallets.push_back({stage + Vec3{halfW + 4, 0, z}, float(k * 17)});
        crates.push_back({stage + Vec3{halfW + 6.5f, 0, z + 2}, float(k * 29)});
        if (k % 2) barrels.push_back({stage + Vec3{halfW + 4.2f, 0, z + 2.4f}, 0});
    }
    props(s, environment, "pallets", pallets, lit);
    props(s, environment, "crates", crates, lit);
    props(s, environment, "barrels", barrels, lit);
    props(s, environment, "van", {{stage + Vec3{9, 0, -halfD - 6}, 90}}, lit);
    props(s, environment, "car:3", {{stage + Vec3{13.5f, 0, -halfD - 6}, 90}}, lit);
    props(s, environment, "tank", {{stage + Vec3{halfW + 12, 0, 6}, 0}}, lit);
    props(s, environment, "cone",
          {{stage + Vec3{-10, 0, 16.6f}, 0}, {stage + Vec3{-2, 0, 16.6f}, 0}, {stage + Vec3{6, 0, 16.6f}, 0}},
          lit);
    std::vector<Placed> trees;
    for (int k = 0; k < 14; ++k) {
        float a = float(k) * 0.45f + 0.2f;
        float r = 40 + float(k % 3) * 6;
        Vec3 at{std::sin(a * 2.2f) * r, 0, -std::fabs(std::cos(a * 2.2f)) * r - 8};
        trees.push_back({stage + at, float(k * 41)});
    }
    props(s, environment, "broadleaf", trees, lit);
}
