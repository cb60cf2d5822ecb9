#include "platform/vehicle/CargoPieces.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/Rigidbody.h"

namespace hv {
namespace {
GameObject& piece(Scene& scene, GameObject* parent, const char* name, Vec3 position, float mass) {
    GameObject& o = scene.createObject(name, parent);
    o.setTag("cargo");
    o.transform().setLocalPosition(position);
    auto& rb = o.addComponent<Rigidbody>();
    rb.setMass(mass);
    rb.setAngularDrag(0.2f);
    return o;
}
}  // namespace

GameObject& CargoPieces::crate(Scene& scene, GameObject* parent, Vec3 position, Vec3 size, float mass) {
    GameObject& o = piece(scene, parent, "crate", position, mass);
    o.addComponent<BoxCollider>(size).setMaterial(material());
    return o;
}

GameObject& CargoPieces::barrel(Scene& scene, GameObject* parent, Vec3 position, float radius, float height,
                                float mass) {
    GameObject& o = piece(scene, parent, "barrel", position, mass);
    o.addComponent<CylinderCollider>(radius, height, 1).setMaterial(material());
    return o;
}

GameObject& CargoPieces::log(Scene& scene, GameObject* parent, Vec3 position, float radius, float length,
                             float mass) {
    GameObject& o = piece(scene, parent, "log", position, mass);
    // Rolling resistance like bark on steel, so a log does not roll off in
    // every bend. Flat cut ends, as a log is drawn.
    PhysicsMaterial m = material();
    m.rollingFriction = 0.15f;
    o.addComponent<CylinderCollider>(radius, length, 2).setMaterial(m);
    return o;
}

}  // namespace hv
