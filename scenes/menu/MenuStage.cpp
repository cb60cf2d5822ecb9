// The showroom stage of the main menu: the surroundings, the turntable, the
// four trucks in showroom order and the circling camera with its poses.
// The trucks are models only (no physics): the menu shows them, it does not
// drive them.
#include <string>

#include "menu/MenuManager.h"
#include "menu/RotateAroundCar.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Sky.h"
#include "scenes/menu/MenuAssets.h"
#include "scenes/menu/MenuBuild.h"

using menuassets::toColor;
using menuassets::toVec3;

namespace {

constexpr float kTruckWidth = 2.5f;

hv::GameObject& meshObject(hv::Scene& scene, const std::string& name, hv::GameObject* parent,
                           std::shared_ptr<hv::Mesh> mesh, hv::Color color, hv::Vec3 localPos) {
    auto& o = scene.createObject(name, parent);
    o.transform().setLocalPosition(localPos);
    o.addComponent<hv::MeshRenderer>(std::move(mesh), std::make_shared<hv::Material>(name, color));
    return o;
}

hv::MeshBuilder::Part part(const hv::Mesh* mesh, hv::Vec3 at, hv::Quat rotation = hv::Quat::identity()) {
    hv::MeshBuilder::Part p;
    p.mesh = mesh;
    p.position = at;
    p.rotation = rotation;
    return p;
}

// A truck's body as one mesh, front towards +Z, wheels on the ground.
std::shared_ptr<hv::Mesh> truckMesh(const menuassets::TruckLook& look, int index) {
    const float L = look.length, H = look.height, W = kTruckWidth;
    const hv::Color cab = toColor(look.cab), body = toColor(look.body);
    const hv::Color dark{0.12f, 0.12f, 0.14f, 1}, glass{0.2f, 0.3f, 0.4f, 1}, steel{0.5f, 0.5f, 0.52f, 1};
    const float cabLength = 2.3f, wheelR = 0.52f, bedY = 1.05f;
    const float front = L / 2;

    auto chassis = hv::MeshBuilder::box({W - 0.3f, 0.35f, L - 0.4f}, dark);
    auto cabBox = hv::MeshBuilder::box({W, H - bedY, cabLength}, cab);
    auto windscreen = hv::MeshBuilder::box({W - 0.3f, (H - bedY) * 0.4f, 0.06f}, glass);
    auto grille = hv::MeshBuilder::box({W - 0.6f, 0.5f, 0.08f}, steel);
    float cargoLength = look.trailer ? L - cabLength - 1.2f : L - cabLength - 0.3f;
    auto cargo = hv::MeshBuilder::box({W, H - bedY - 0.1f, cargoLength}, body);
    auto wheel = hv::MeshBuilder::cylinder(wheelR, 0.4f, 14, dark);

    std::vector<hv::MeshBuilder::Part> parts;
    parts.push_back(part(chassis.get(), {0, bedY - 0.2f, 0}));
    parts.push_back(part(cabBox.get(), {0, bedY + (H - bedY) / 2, front - cabLength / 2}));
    parts.push_back(part(windscreen.get(), {0, H - (H - bedY) * 0.3f, front + 0.03f}));
    parts.push_back(part(grille.get(), {0, bedY + 0.35f, front + 0.04f}));
    float cargoZ = front - cabLength - (look.trailer ? 0.9f : 0.3f) - cargoLength / 2;
    parts.push_back(part(cargo.get(), {0, bedY + (H - bedY - 0.1f) / 2 + 0.05f, cargoZ}));
    // A steering axle under the cab, a tandem at the back, and for a
    // trailer the tractor's drive axle as well.
    hv::Quat sideways = hv::Quat::euler(0, 0, 90);
    std::vector<float> axles{front - cabLength / 2, -front + 1.0f, -front + 2.2f};
    if (look.trailer) axles.push_back(front - cabLength - 0.5f);
    for (float z : axles)
        for (float side : {-1.f, 1.f})
            parts.push_back(part(wheel.get(), {side * (W / 2 - 0.15f), wheelR, z}, sideways));
    return hv::MeshBuilder::combine("truck" + std::to_string(index + 1), parts);
}

hv::GameObject& buildTruck(MenuBuild& b, int index, hv::Vec3 stage) {
    const auto& look = b.config.trucks[index];
    auto& truck = b.scene.createObject("trucks[" + std::to_string(index) + "]");
    truck.transform().setPosition(stage);
    // Facing the camera's first view.
    truck.transform().setEulerAngles({0, 180, 0});
    truck.addComponent<hv::MeshRenderer>(truckMesh(look, index),
                                         std::make_shared<hv::Material>("truck" + std::to_string(index + 1)));
    // Decoration surfaces: the banner on the cargo's side, the poetry on its
    // back. Each has its own material, which the decoration shop retextures.
    const float L = look.length, H = look.height;
    float cargoMidY = 1.05f + (H - 1.05f) / 2;
    auto banner = hv::MeshBuilder::box({0.04f, (H - 1.05f) * 0.6f, L * 0.45f});
    meshObject(b.scene, "bannerPanel", &truck, banner, {1, 1, 1, 1},
               {kTruckWidth / 2 + 0.03f, cargoMidY, -L * 0.12f});
    auto poetry = hv::MeshBuilder::box({kTruckWidth * 0.8f, (H - 1.05f) * 0.5f, 0.04f});
    meshObject(b.scene, "poetryPanel", &truck, poetry, {1, 1, 1, 1}, {0, cargoMidY, -L / 2 - 0.02f});
    // The scene shows the first truck; the others wait for the showroom.
    truck.setActive(index == 0);
    return truck;
}

hv::GameObject& pose(hv::Scene& scene, const std::string& name, hv::Vec3 at, hv::Vec3 lookAt) {
    auto& o = scene.createObject(name);
    o.transform().setPosition(at);
    o.transform().lookAt(lookAt);
    return o;
}

}  // namespace

void buildMenuStage(MenuBuild& b) {
    const auto& env = b.config.environment;
    const auto& room = b.config.showroom;
    hv::Vec3 stage = toVec3(room.stage);
    hv::Vec3 target = toVec3(room.target);

    auto& rs = b.scene.system<hv::RenderSettings>();
    rs.setSkybox(hv::Sky::make("menu", toColor(env.skyTop), toColor(env.skyHorizon), toColor(env.skyBottom)));
    rs.setAmbientSkyColor({0.75f, 0.8f, 0.9f, 1});
    rs.setAmbientEquatorColor({0.5f, 0.5f, 0.52f, 1});
    rs.setAmbientGroundColor({0.25f, 0.24f, 0.22f, 1});

    // The surroundings start hidden: the menu controller shows them when it
    // is created.
    auto& environment = b.scene.createObject("Environment");
    meshObject(b.scene, "ground", &environment, hv::MeshBuilder::plane(160, 160, toColor(env.ground), 8),
               toColor(env.ground), {stage.x, stage.y - 0.02f, stage.z});
    meshObject(b.scene, "turntable", &environment,
               hv::MeshBuilder::cylinder(9, 0.12f, 48, toColor(env.floor)), toColor(env.floor),
               {stage.x, stage.y - 0.06f, stage.z});
    meshObject(b.scene, "backWall", &environment, hv::MeshBuilder::box({40, 8, 0.5f}, toColor(env.wall)),
               toColor(env.wall), {stage.x, stage.y + 4, stage.z + 16});
    for (float x : {-12.f, 12.f})
        meshObject(b.scene, "sideWall", &environment, hv::MeshBuilder::box({0.5f, 8, 32}, toColor(env.wall)),
                   toColor(env.wall), {stage.x + x, stage.y + 4, stage.z});
    for (float x : {-10.f, 10.f}) {
        auto& lamp = meshObject(b.scene, "lamp", &environment,
                                hv::MeshBuilder::cylinder(0.12f, 6, 8, {0.3f, 0.3f, 0.32f, 1}),
                                {0.3f, 0.3f, 0.32f, 1}, {stage.x + x, stage.y + 3, stage.z - 8});
        auto& bulb = b.scene.createObject("light", &lamp);
        bulb.transform().setLocalPosition({0, 3.2f, 0});
        auto& l = bulb.addComponent<hv::Light>(hv::Light::Type::Point, hv::Color{1, 0.92f, 0.8f, 1}, 1.2f);
        l.setRange(18);
        // Out by day, as the levels' lamps are: a lamp's light is worked out
        // for every pixel in its reach, which would cost a software renderer
        // three frames' time for one.
        l.setEnabled(false);
    }
    environment.setActive(false);
    b.menu.Environment = &environment;

    auto& sun = b.scene.createObject("sun");
    sun.transform().setEulerAngles({50, -30, 0});
    sun.addComponent<hv::Light>(hv::Light::Type::Directional, hv::Color{1, 0.97f, 0.9f, 1}, 1.0f)
        .setShadows(true);

    for (int k = 0; k < 4; ++k) b.menu.trucks.push_back(&buildTruck(b, k, stage));

    auto& targetPoint = pose(b.scene, "target", target, target + hv::Vec3{0, 0, 1});
    auto& reset = pose(b.scene, "resetPosition", toVec3(room.resetPosition), target);
    auto& back = pose(b.scene, "truckBackPosition", toVec3(room.truckBackPosition), target);
    auto& select = pose(b.scene, "selectPosition", toVec3(room.selectPosition), target);

    auto& cam = b.scene.createObject("camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition(toVec3(room.cameraStart));
    cam.transform().lookAt(target);
    auto& camera = cam.addComponent<hv::Camera>();
    camera.setFieldOfView(50);
    cam.addComponent<hv::AudioListener>();
    auto& rig = cam.addComponent<RotateAroundCar>();
    rig.target = &targetPoint;
    rig.distance = room.distance;
    rig.resetPosition = &reset;
    rig.truckBackPosition = &back;
    rig.selectPosition = &select;
    b.menu.camera = &camera;
}
