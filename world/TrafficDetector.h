#pragma once
// A trigger volume on a road: a traffic car ("Traffic Car" on the object with
// its collider) that reaches it is removed and replaced by a new car at the
// scene's TrafficGenerator, so detectors never change the number of cars.
// Anything else passing through (the player's truck, cargo) is ignored.
#include "platform/core/Component.h"

class TrafficDetector : public hv::ComponentOf<TrafficDetector> {
public:
    static constexpr const char* kTypeName = "TrafficDetector";
    void onTriggerEnter(hv::Collider& other) override;
};
