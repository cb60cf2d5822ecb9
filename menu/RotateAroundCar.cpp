/*
 * Drives a camera by switching its own component on and off: start() sets the first pose,
 * lateUpdate() turns it about `target`, and SetPosition() pairs a pose with the enabled state. The
 * orbit stores no angle or radius, so circling goes on from wherever the last placement left the
 * camera. Scripts reach SetPosition() through reflect(), with parse() turning their text into a
 * value.
 */
#include "menu/RotateAroundCar.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <stdexcept>

void RotateAroundCar::start() {
    if (!target) {
        hv::Log::warning("RotateAroundCar on " + gameObject().name() + " has no target; it keeps its pose");
        return;
    }
    // Keep the camera's orientation and put it `distance` back along its own
    // forward axis, so the target lies straight ahead.
    hv::Quat rotation = hv::Quat::euler(transform().eulerAngles());
    // With an unrotated camera, the target at (0, 0, 0) and a distance of 10, this gives (0, 0,
    // -10).
    hv::Vec3 position = rotation * hv::Vec3{0, 0, -distance} + target->transform().position();
    transform().setRotation(rotation);
    transform().setPosition(position);
}

void RotateAroundCar::lateUpdate() {
    if (!target) return;
    // Scaled by the frame time: a 0.02 second frame turns 0.2 degrees, and a full circle takes 36
    // seconds at any frame rate.
    transform().rotateAround(target->transform().position(), hv::Vec3::up(),
                             kDegreesPerSecond * hv::Time::deltaTime());
}

void RotateAroundCar::placeAt(const hv::GameObject* pose) {
    if (!pose) {
        hv::Log::warning("RotateAroundCar on " + gameObject().name() +
                         ": the pose is not set; the camera stays");
        return;
    }
    transform().setPositionAndRotation(pose->transform().position(), pose->transform().rotation());
}

// The enabled state changes before the pose is looked up, so with a missing pose the camera stays
// put but circling still starts or stops. stillPos freezes it where it stands; cameraModeOn
// resumes from there.
void RotateAroundCar::SetPosition(CameraPosition pos) {
    switch (pos) {
        case CameraPosition::resetPos:
            setEnabled(true);
            placeAt(resetPosition);
            break;
        case CameraPosition::backPos:
            setEnabled(false);
            placeAt(truckBackPosition);
            break;
        case CameraPosition::selectPos:
            setEnabled(false);
            placeAt(selectPosition);
            break;
        case CameraPosition::stillPos: setEnabled(false); break;
        case CameraPosition::cameraModeOn: setEnabled(true); break;
        default: break;  // an unknown pose changes nothing
    }
}

const char* RotateAroundCar::nameOf(CameraPosition pos) {
    switch (pos) {
        case CameraPosition::resetPos: return "resetPos";
        case CameraPosition::backPos: return "backPos";
        case CameraPosition::selectPos: return "selectPos";
        case CameraPosition::stillPos: return "stillPos";
        case CameraPosition::cameraModeOn: return "cameraModeOn";
    }
    return "";
}

std::optional<RotateAroundCar::CameraPosition> RotateAroundCar::parse(std::string_view text) {
    // Relies on the values running from 0 to 4 without gaps: a new one needs this bound raised and
    // a name in nameOf(). Both "selectPos" and "2" give selectPos; "5" matches nothing.
    for (int v = 0; v <= 4; ++v) {
        auto p = static_cast<CameraPosition>(v);
        if (text == nameOf(p) || text == std::to_string(v)) return p;
    }
    return std::nullopt;
}

void RotateAroundCar::remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) {
    target = map(target);
    resetPosition = map(resetPosition);
    truckBackPosition = map(truckBackPosition);
    selectPosition = map(selectPosition);
}

void RotateAroundCar::reflect(hv::Reflector& r) {
    r.field("distance", distance);
    r.field("circling", [this] { return hv::FieldValue{enabled()}; });
    // Numbers outside the enumeration are passed on: they change nothing.
    auto op = r.ops(*this);
    op("SetPosition", &RotateAroundCar::SetPosition, &RotateAroundCar::parse,
       "a camera position: resetPos, backPos, selectPos, stillPos or cameraModeOn");
}
