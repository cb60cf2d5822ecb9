/*
 * Spawns through TrafficGenerator::spawnCar, at once and again by a scheduled call, numbering the
 * cars 1 and 2.
 */
#include "world/Traffic2.h"

#include "world/TrafficGenerator.h"

void Traffic2::start() {
    trafficSpawn();
    Invoke(&Traffic2::trafficSpawn, kSecondCarDelay);
}

void Traffic2::trafficSpawn() { TrafficGenerator::spawnCar(*this, trafiic, ++m_spawned); }

void Traffic2::reflect(hv::Reflector& r) {
    auto op = r.ops(*this);
    op("trafficSpawn", &Traffic2::trafficSpawn);
}
