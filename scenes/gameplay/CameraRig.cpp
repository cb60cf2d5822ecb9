/*
 * Creates the chase and cut-scene cameras around the first career level's start, then the minimap,
 * the fade overlay and the frame-time readout. The chase camera, its orbit and its shake go into
 * the BuildContext, so a builder that refers to them must run after this one. The game manager
 * receives the chase camera, the cut-scene camera and the minimap.
 */
#include "scenes/gameplay/CameraRig.h"

#include "camera/FPSDisplay.h"
#include "camera/MainCamRotation.h"
#include "camera/SceneFadeInOut.h"
#include "camera/TestRotate.h"
#include "camera/rotate.h"
#include "camera/shake.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Scene.h"
#include "platform/packages/Minimap.h"
#include "platform/render/Camera.h"
#include "platform/store/Prefs.h"
#include "platform/ui/ImmediateLabel.h"
#include "platform/ui/OverlayTexture.h"
#include "platform/vehicle/VehicleCamera.h"
#include "play/GameManager.h"
#include "play/PrefKeys.h"
#include "scenes/gameplay/BuildContext.h"
#include "scenes/gameplay/HudBuilder.h"

namespace gd = gameplaydata;

void CameraRig::build(BuildContext& b) {
    GameManager& gm = b.gm;
    hv::Scene& s = b.scene;
    // The career levels must be in the context before this: front() needs at least one.
    const gd::Pose& start = b.career.front().spawn;
    hv::Vec3 at = v3(start.position);

    hv::GameObject& vc = s.createObject("vehiclecamera");
    vc.transform().setPosition(at + hv::Vec3{0, 4, -10});
    vc.transform().setRotation(hv::Quat::euler(12, start.yaw, 0));
    b.vehicleCamera = &vc.addComponent<hv::VehicleCamera>();
    b.orbit = &vc.addComponent<rotate>();
    b.orbit->setEnabled(false);
    hv::GameObject& view = s.createObject("ss", &vc);
    view.setTag("MainCamera");
    view.addComponent<hv::Camera>().setClipPlanes(0.3f, 1500);
    view.addComponent<hv::AudioListener>();
    b.cameraShake = &view.addComponent<shake>();
    b.cameraShake->shakeDuration = 1.5f;
    b.cameraShake->setEnabled(false);
    b.vehicleCameraObject = &vc;
    gm.vehiclecamera = &vc;

    // The opening shot circles the trucks' start pose, low and slow.
    hv::GameObject& cut = s.createObject("cutscne");
    hv::GameObject& focus = s.createObject("cutsceneFocus");  // not a child: the camera circles it
    focus.transform().setPosition(at + hv::Vec3{0, 1.5f, 0});
    focus.addComponent<TestRotate>();
    cut.transform().setPosition(at + hv::Vec3{-11, 4.5f, -9});
    // Both positions have to be set before this line. The camera stands 3 above the focus (4.5 -
    // 1.5) and about 14 away over the ground (11 and 9 along the axes).
    cut.transform().lookAt(focus.transform().position());
    cut.addComponent<hv::Camera>().setDepth(1);
    cut.addComponent<MainCamRotation>().rotateAroundObj = &focus;
    gm.cutscne = &cut;

    hv::GameObject& minimap = s.createObject("MinimapObj");
    minimap.addComponent<hv::Minimap>();
    gm.MinimapObj = &minimap;

    hv::GameObject& fade = s.createObject("sceneFadeInOut");
    // Three numbers give an opaque colour, and a fourth replaces the 1 as its alpha; the scene
    // check lets no other count through.
    const gd::Vec& c = b.config.fadeColor;
    auto& overlay =
        fade.addComponent<hv::OverlayTexture>(hv::Color{c[0], c[1], c[2], c.size() > 3 ? c[3] : 1.f});
    overlay.setDepth(10);
    // It darkens the world and the driving display, not the result panel
    // that a failure shows once it is dark.
    overlay.setCoverBelow(HudBuilder::kResultPanelsOrder);
    overlay.setEnabled(false);
    fade.addComponent<SceneFadeInOut>();

    // The readout shows when the settings ask for it; it measures either way.
    hv::GameObject& readout = s.createObject("FPSDisplay");
    // Only a stored 1 shows the label; an unset preference reads as 0.
    readout.addComponent<hv::ImmediateLabel>().setEnabled(
        hv::Prefs::instance()->GetInt(keys::kFrameTime, 0) == 1);
    readout.addComponent<FPSDisplay>();
}
