#pragma once
// Small builders for driving-world tests: trigger zones and bodies that are
// moved through them by teleporting, with real physics delivering the
// entries and exits.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace zonekit {

// A static trigger box.
inline hv::GameObject& zone(hv::Scene& s, const std::string& name, hv::Vec3 at, hv::Vec3 size = {4, 4, 4}) {
    auto& o = s.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<hv::BoxCollider>(size).setTrigger(true);
    return o;
}

// A kinematic box body with its collider on the same object (how the trucks
// and traffic cars are made), far from every zone until moved.
inline hv::GameObject& body(hv::Scene& s, const std::string& name, const std::string& tag,
                            hv::Vec3 at = {500, 0, 500}, hv::GameObject* parent = nullptr) {
    auto& o = s.createObject(name, parent);
    o.setTag(tag);
    o.transform().setPosition(at);
    o.addComponent<hv::Rigidbody>().setKinematic(true);
    o.addComponent<hv::BoxCollider>(hv::Vec3{1, 1, 1});
    return o;
}

inline void place(hv::GameObject& o, hv::Vec3 at) { hv::PhysicsWorld::teleport(o, at); }

constexpr hv::Vec3 kFar{500, 0, 500};

}  // namespace zonekit
