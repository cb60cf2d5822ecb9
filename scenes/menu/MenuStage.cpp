// The showroom stage of the main menu: the surroundings, the turntable, the
// four trucks in showroom order and the circling camera with its poses.
// The trucks are models only (no physics): the menu shows them, it does not
// drive them.
#include <cmath>
#include <string>

#include "decor/TruckDecor.h"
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
#include "platform/vehicle/TruckBuilds.h"
#include "scenes/menu/MenuAssets.h"
#include "scenes/menu/MenuBuild.h"
#include "scenes/models/TruckModel.h"
#include "scenes/scenery/PropKit.h"

using menuassets::toColor;
using menuassets::toVec3;

namespace {

hv::GameObject& meshObject(hv::Scene& scene, const std::string& name, hv::GameObject* parent,
                           std::shared_ptr<hv::Mesh> mesh, hv::Color color, hv::Vec3 localPos) {
    auto& o = scene.createObject(name, parent);
    o.transform().setLocalPosition(localPos);
    o.addComponent<hv::MeshRenderer>(std::move(mesh), std::make_shared<hv::Material>(name, color));
    return o;
}

hv::GameObject& buildTruck(MenuBuild& b, int index, hv::Vec3 stage) {
    auto& truck = b.scene.createObject("trucks[" + std::to_string(index) + "]");
    truck.transform().setPosition(stage);
    // Facing the camera's first view.
    truck.transform().setEulerAngles({0, 180, 0});
    // The trucks of the runs, with the decoration surfaces that the shop
    // dresses ("bannerPanel", "poetryPanel").
    const int number = index + 1;
    TruckModel::dress(b.scene, truck, hv::TruckBuilds::shared().get(number), TruckModel::look(number),
                      TruckDecor::shared().banner(index), TruckDecor::shared().poetry(index));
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

void sky(MenuBuild& b) {
    const auto& env = b.config.environment;
    auto& rs = b.scene.system<hv::RenderSettings>();
    rs.setSkybox(hv::Sky::make("menu", toColor(env.skyTop), toColor(env.skyHorizon), toColor(env.skyBottom)));
    rs.setAmbientSkyColor({0.75f, 0.8f, 0.9f, 1});
    rs.setAmbientEquatorColor({0.5f, 0.5f, 0.52f, 1});
    rs.setAmbientGroundColor({0.25f, 0.24f, 0.22f, 1});
}

// Lamps in the back corners, outside the camera's circle, so that no pole
// passes between the camera and the truck.
void lamps(MenuBuild& b, hv::GameObject& environment, hv::Vec3 stage) {
    const auto& room = b.config.showroom;
    const float width = room.courtyard[0], depth = room.courtyard[2];
    for (float side : {-1.f, 1.f}) {
        auto& lamp = b.scene.createObject("lamp", &environment);
        hv::Vec3 foot{side * (width / 2 - 1.5f), 0, depth / 2 - 1.5f};
        lamp.transform().setLocalPosition(stage + foot);
        // Its arm reaches towards the turntable.
        lamp.transform().setEulerAngles({0, std::atan2(-foot.x, -foot.z) * 180.f / hv::kPi, 0});
        lamp.addComponent<hv::MeshRenderer>(scenery::PropKit::mesh("lamp"),
                                            std::make_shared<hv::Material>("lamp"));
        auto& bulb = b.scene.createObject("light", &lamp);
        bulb.transform().setLocalPosition({0, scenery::PropKit::kLampHeight, 1.45f});
        auto& l = bulb.addComponent<hv::Light>(hv::Light::Type::Point, hv::Color{1, 0.92f, 0.8f, 1}, 1.2f);
        l.setRange(18);
        // Out by day, as the levels' lamps are: a lamp's light is worked out
        // for every pixel in its reach, which would cost a software renderer
        // three frames' time for one.
        l.setEnabled(false);
    }
}

// The ground, the turntable, the depot yard and its lamps. They start
// hidden: the menu controller shows them when it is created.
hv::GameObject& surroundings(MenuBuild& b, hv::Vec3 stage) {
    const auto& env = b.config.environment;
    auto& environment = b.scene.createObject("Environment");
    meshObject(b.scene, "ground", &environment, hv::MeshBuilder::plane(160, 160, toColor(env.ground), 8),
               toColor(env.ground), {stage.x, stage.y - 0.08f, stage.z});
    meshObject(b.scene, "turntable", &environment,
               hv::MeshBuilder::cylinder(9, 0.12f, 48, toColor(env.floor)), toColor(env.floor),
               {stage.x, stage.y - 0.06f, stage.z});
    buildDepotYard(b, environment, stage);
    lamps(b, environment, stage);
    environment.setActive(false);
    return environment;
}

void sun(MenuBuild& b) {
    auto& o = b.scene.createObject("sun");
    o.transform().setEulerAngles({50, -30, 0});
    o.addComponent<hv::Light>(hv::Light::Type::Directional, hv::Color{1, 0.97f, 0.9f, 1}, 1.0f)
        .setShadows(true);
}

// The camera circling the truck, and the poses it moves between.
hv::Camera& cameraRig(MenuBuild& b) {
    const auto& room = b.config.showroom;
    hv::Vec3 target = toVec3(room.target);
    auto& targetPoint = pose(b.scene, "target", target, target + hv::Vec3{0, 0, 1});
    auto& reset = pose(b.scene, "resetPosition", toVec3(room.resetPosition), target);
    auto& back = pose(b.scene, "truckBackPosition", toVec3(room.truckBackPosition), target);
    auto& select = pose(b.scene, "selectPosition", toVec3(room.selectPosition), target);

    auto& cam = b.scene.createObject("camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition(toVec3(room.cameraStart));
    cam.transform().lookAt(target);
    auto& camera = cam.addComponent<hv::Camera>();
    camera.setFieldOfView(room.fieldOfView);
    cam.addComponent<hv::AudioListener>();
    auto& rig = cam.addComponent<RotateAroundCar>();
    rig.target = &targetPoint;
    rig.distance = room.distance;
    rig.resetPosition = &reset;
    rig.truckBackPosition = &back;
    rig.selectPosition = &select;
    return camera;
}

}  // namespace

void buildMenuStage(MenuBuild& b) {
    hv::Vec3 stage = toVec3(b.config.showroom.stage);
    sky(b);
    b.menu.Environment = &surroundings(b, stage);
    sun(b);
    for (int k = 0; k < 4; ++k) b.menu.trucks.push_back(&buildTruck(b, k, stage));
    b.menu.camera = &cameraRig(b);
}
