/*
 * Builds the trucks, the cargo sets and the ghost, and fills in the GameManager fields that point
 * to them. truck() makes each truck with its horn, engine sound and cab view, and build() then
 * finds horns and cargo poses again by child name. cargoSet() makes one inactive root per set
 * under a common holder. b.career needs at least one entry, b.trucks has to start empty because it
 * is read back by index, and the levels come later, since their goals take b.trucks.
 */
#include "scenes/gameplay/TruckYard.h"

#include "camera/CargoDust.h"
#include "decor/TruckDecor.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/ImpactSound.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Puffs.h"
#include "platform/render/TrailMarks.h"
#include "platform/vehicle/CargoPieces.h"
#include "platform/vehicle/TruckBuilder.h"
#include "platform/vehicle/TruckBuilds.h"
#include "platform/vehicle/TruckSound.h"
#include "play/GameManager.h"
#include "play/GhostCar.h"
#include "scenes/gameplay/BuildContext.h"
#include "scenes/models/CargoModel.h"
#include "scenes/models/TruckModel.h"

namespace gd = gameplaydata;

namespace {

// Trucks are numbered from 1, but banners, poetry and cab views from 0, hence number - 1: truck 1
// is "jeep1" and has "uicamera[0]".
hv::GameObject& truck(BuildContext& b, int number, const gd::Pose& start) {
    hv::TruckBuilder::Placement at;
    at.position = v3(start.position);
    at.rotation = hv::Quat::euler(0, start.yaw, 0);
    at.name = "jeep" + std::to_string(number);
    hv::GameObject& t = hv::buildTruck(b.scene, number, at);
    const hv::TruckBuild& build = hv::TruckBuilds::shared().get(number);
    TruckModel::dress(b.scene, t, build, TruckModel::look(number), TruckDecor::shared().banner(number - 1),
                      TruckDecor::shared().poetry(number - 1));

    hv::GameObject& horn = b.scene.createObject("horn" + std::to_string(number), &t);
    auto& hornSound =
        horn.addComponent<hv::AudioSource>(hv::ClipLibrary::builtin().get(hv::ClipLibrary::kHorn));
    hornSound.setSpatial(true);
    hornSound.setDistances(12, 400);
    hornSound.setVolume(0.45f);
    hv::TruckSound::addTo(b.scene, t, "engine" + std::to_string(number), build.engine, build.wheelRadius);

    // A view from the cab, switched by the HUD's camera switch.
    hv::GameObject& cab = b.scene.createObject("uicamera[" + std::to_string(number - 1) + "]", &t);
    // Puts the view just behind the front end: a build 8 long with a cabHeight of 2 gets it 2.3 up
    // and 3.9 ahead of the truck's origin.
    cab.transform().setLocalPosition({0, build.cabHeight + 0.3f, build.length * 0.5f - 0.1f});
    cab.addComponent<hv::Camera>().setDepth(5);
    // Switched off in its own right, so that activating the truck does not turn on the cab view
    // too.
    cab.setActive(false);
    b.gm.uicamera.push_back(&cab);

    t.setActive(false);
    return t;
}

void cargoSet(BuildContext& b, hv::GameObject& holder, std::size_t index, const gd::CargoSet& set) {
    hv::GameObject& root = b.scene.createObject("cargoObjects[" + std::to_string(index) + "]", &holder);
    // Counts every piece of the set, bunks included, so a piece's look depends on its place in the
    // list and is the same on each build.
    int variant = 0;
    for (const gd::CargoPiece& p : set.pieces) {
        hv::Vec3 at = v3(p.position), size = v3(p.size);
        hv::GameObject* piece = nullptr;
        if (p.kind == "barrel") {
            // For the round kinds size.x is the diameter and size.y the length, and size.z is not
            // read: 0.6 by 0.9 makes a radius of 0.3.
            piece = &hv::CargoPieces::barrel(b.scene, &root, at, size.x * 0.5f, size.y, p.mass);
            CargoModel::barrel(*piece, size.x * 0.5f, size.y, variant);
        } else if (p.kind == "bottle") {
            piece = &hv::CargoPieces::bottle(b.scene, &root, at, size.x * 0.5f, size.y, p.mass);
            CargoModel::bottle(*piece, size.x * 0.5f, size.y, variant);
        } else if (p.kind == "log") {
            piece = &hv::CargoPieces::log(b.scene, &root, at, size.x * 0.5f, size.y, p.mass);
            CargoModel::log(*piece, size.x * 0.5f, size.y, variant);
        } else if (p.kind == "pipe") {
            piece = &hv::CargoPieces::pipe(b.scene, &root, at, size.x * 0.5f, size.y, p.mass);
            CargoModel::pipe(*piece, size.x * 0.5f, size.y, variant);
        } else if (p.kind == "bunk") {
            piece = &hv::CargoPieces::bunk(b.scene, &root, at, size, p.stakeHeight, p.mass);
            CargoModel::bunk(*piece, size, p.stakeHeight);
        } else {
            // Any kind not named above becomes a crate.
            piece = &hv::CargoPieces::crate(b.scene, &root, at, size, p.mass);
            CargoModel::crate(*piece, size, variant);
        }
        // This replaces the whole local rotation, so whether a piece lies or stands has to come
        // from its shape and not from a rotation set earlier on this object.
        piece->transform().setLocalRotation(hv::Quat::euler(0, p.yaw, 0));
        auto& knock =
            piece->addComponent<hv::AudioSource>(hv::ClipLibrary::builtin().get(hv::ClipLibrary::kKnock));
        knock.setSpatial(true);
        knock.setDistances(10, 150);
        piece->addComponent<hv::ImpactSound>(15.f, 2500.f);
        piece->addComponent<CargoDust>();
        ++variant;
    }
    root.setActive(false);
    b.gm.cargoObjects.push_back(&root);
}

}  // namespace

void TruckYard::build(BuildContext& b) {
    GameManager& gm = b.gm;
    // Every truck stands where career level 1 starts: that level keeps the
    // scene's pose, the others move the chosen truck to their spawn point.
    const gd::Pose& start = b.career.front().spawn;
    // The fixed fields below use entries 0 to 3, so kTrucks must not fall below 4.
    for (int i = 1; i <= GameManager::kTrucks; ++i) b.trucks.push_back(&truck(b, i, start));
    gm.jeep1 = b.trucks[0];
    gm.jeep2 = b.trucks[1];
    gm.jeep3 = b.trucks[2];
    gm.jeep4 = b.trucks[3];
    gm.finalJeep = gm.jeep1;  // kept when "TruckNo" names no truck
    // The name has to match the one truck() gives the horn. The result of find() is used untested,
    // so a change of name there must be made here too.
    gm.horn1 = b.trucks[0]->find("horn1")->getComponent<hv::AudioSource>();
    gm.horn2 = b.trucks[1]->find("horn2")->getComponent<hv::AudioSource>();
    gm.horn3 = b.trucks[2]->find("horn3")->getComponent<hv::AudioSource>();
    gm.horn4 = b.trucks[3]->find("horn4")->getComponent<hv::AudioSource>();
    // Goes with finalJeep above, so that the default truck and the default horn belong together.
    gm.horn = gm.horn1;

    // The builder's cargo pose on each bed, named after the field that uses
    // it; truck 4's is the scene value of finalCargoSpwanPoint.
    const char* poses[4] = {"cargoSpwanPoint1", "cargoSpwanPoint2", "cargoSpwanPoint3",
                            "finalCargoSpwanPoint"};
    hv::GameObject* found[4] = {};
    for (int i = 0; i < 4; ++i) {
        // A truck without this child leaves a null here; the renaming is skipped and the manager's
        // field is null as well.
        found[i] = b.trucks[std::size_t(i)]->find("cargoSpawnPoint");
        if (found[i]) found[i]->setName(poses[i]);
    }
    gm.cargoSpwanPoint1 = found[0];
    gm.cargoSpwanPoint2 = found[1];
    gm.cargoSpwanPoint3 = found[2];
    gm.finalCargoSpwanPoint = found[3];

    // The ghost of the level's best run copies the looks of the truck it was driven with.
    auto& ghost = b.scene.createObject("ghost").addComponent<GhostCar>();
    ghost.clock = gm.runClock;
    // Has to follow the loop that fills b.trucks.
    ghost.trucks = b.trucks;

    // Where tyres slide they leave their marks; where a load lands it raises dust.
    b.scene.createObject("skidMarks").addComponent<hv::TrailMarks>();
    b.scene.createObject("cargoDust").addComponent<hv::Puffs>(hv::Puffs::impact());

    hv::GameObject& holder = b.scene.createObject("cargo");
    // The holder itself stays active while the sets under it are off. RunLimits later puts its
    // LooseCargo on this object.
    gm.cargo = &holder;
    for (std::size_t i = 0; i < b.cargo.sets.size(); ++i) cargoSet(b, holder, i, b.cargo.sets[i]);
}
