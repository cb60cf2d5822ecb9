#include "world/TrafficDetector.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "world/TrafficGenerator.h"

void TrafficDetector::onTriggerEnter(hv::Collider& other) {
    hv::GameObject& car = other.gameObject();
    // A car already on its way out (it touched another detector in the same
    // step) has been replaced once; replacing it again would add a car.
    if (!car.compareTag("Traffic Car") || car.isDestroyed()) return;
    scene().destroy(&car);
    if (auto* generator = scene().findObjectOfType<TrafficGenerator>())
        generator->Generate_Traffic();
    else
        hv::Log::warning("TrafficDetector: no TrafficGenerator in the scene, the car is not replaced");
}
