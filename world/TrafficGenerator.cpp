/*
 * Spawns copies of a template car. The first frame and the registered operation both go through
 * Generate_Traffic to spawnCar, which is static and takes all it needs as arguments.
 */
#include "world/TrafficGenerator.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

void TrafficGenerator::start() { Generate_Traffic(); }

// The number goes up before the call, so the first car is 1; a call without a template uses up a
// number too.
void TrafficGenerator::Generate_Traffic() { spawnCar(*this, trafficCar, ++m_spawned); }

hv::GameObject* TrafficGenerator::spawnCar(const hv::Component& spawner, const hv::GameObject* carTemplate,
                                           int number) {
    if (!carTemplate) {
        hv::Log::warning(std::string(spawner.typeName()) + " on '" + spawner.gameObject().path() +
                         "' has no traffic-car template: no car spawned");
        return nullptr;
    }
    hv::Transform& at = spawner.transform();
    hv::GameObject& car = spawner.scene().instantiate(*carTemplate, at.position(), at.rotation(), nullptr);
    // The name is set before the car is switched on, because a TrafficCar picks its look by name
    // on its first frame.
    car.setName(spawner.gameObject().name() + "Car" + std::to_string(number));
    car.setActive(true);
    return &car;
}

void TrafficGenerator::reflect(hv::Reflector& r) {
    auto op = r.ops(*this);
    op("Generate_Traffic", &TrafficGenerator::Generate_Traffic);
}
