#pragma once
// Helpers for the tests that run real physics: a ground, a recording
// component that keeps every contact it hears of, and a few body makers.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace physfix {

// Remembers every trigger and collision call, by the other object's name.
struct ContactLog : hv::ComponentOf<ContactLog> {
    static constexpr const char* kTypeName = "ContactLog";
    std::vector<std::string> events;  // "enter:NAME", "exit:NAME", "hit:NAME"
    std::vector<hv::Collision> hits;
    void onTriggerEnter(hv::Collider& other) override {
        events.push_back("enter:" + other.gameObject().name());
    }
    void onTriggerExit(hv::Collider& other) override {
        events.push_back("exit:" + other.gameObject().name());
    }
    void onCollisionEnter(const hv::Collision& c) override {
        events.push_back("hit:" + c.gameObject->name());
        hits.push_back(c);
    }
    int count(const std::string& e) const { return int(std::count(events.begin(), events.end(), e)); }
};

// A flat static ground whose top is at y = 0.
inline hv::GameObject& ground(hv::Scene& s, float size = 200.f) {
    auto& g = s.createObject("ground");
    g.setTag("Ground");
    g.addComponent<hv::BoxCollider>(hv::Vec3{size, 1, size});
    g.transform().setPosition({0, -0.5f, 0});
    return g;
}

inline hv::GameObject& trigger(hv::Scene& s, const std::string& name, hv::Vec3 at, hv::Vec3 size) {
    auto& o = s.createObject(name);
    o.addComponent<hv::BoxCollider>(size).setTrigger(true);
    o.transform().setPosition(at);
    return o;
}

inline hv::GameObject& box(hv::Scene& s, const std::string& name, hv::Vec3 at,
                           hv::Vec3 size = hv::Vec3::one(), float mass = 1.f) {
    auto& o = s.createObject(name);
    o.addComponent<hv::BoxCollider>(size);
    o.addComponent<hv::Rigidbody>().setMass(mass);
    o.transform().setPosition(at);
    return o;
}

}  // namespace physfix
