/*
 * Records pitch, roll and height once in start, then takes a fixed orbit step each frame and puts
 * those values back, leaving only yaw, x and z to change.
 */
#include "camera/MainCamRotation.h"

#include "platform/core/GameObject.h"

void MainCamRotation::start() {
    hv::Vec3 e = transform().eulerAngles();
    m_pitch = e.x;
    m_roll = e.z;
    m_height = transform().position().y;
}

void MainCamRotation::update() {
    // The step below turns about the camera's own, possibly tilted, up axis, which would otherwise
    // let pitch, roll and height drift.
    transform().setEulerAngles({m_pitch, transform().eulerAngles().y, m_roll});
    if (rotateAroundObj)
        transform().rotateAround(rotateAroundObj->transform().position(), transform().up(), kStepDegrees);
    hv::Vec3 p = transform().position();
    transform().setPosition({p.x, m_height, p.z});
}

void MainCamRotation::remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) {
    rotateAroundObj = map(rotateAroundObj);
}

void MainCamRotation::reflect(hv::Reflector& r) {
    r.field("pitch", m_pitch);
    r.field("roll", m_roll);
    r.field("height", m_height);
}
