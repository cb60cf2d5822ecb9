#pragma once
// A traffic spawn point on a road loop: puts one car on the road on its first
// frame and one more each time a TrafficDetector removes a car, so the number
// of cars on the loop stays the same. Cars are copies of `trafficCar` at this
// object's world pose, with no parent, named after this object and their
// number ("trafficGeneratorCar3") so that each can be told apart.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {
class GameObject;
class Scene;
}  // namespace hv

class TrafficGenerator : public hv::ComponentOf<TrafficGenerator> {
public:
    static constexpr const char* kTypeName = "TrafficGenerator";

    hv::GameObject* trafficCar = nullptr;  // the template, kept inactive in the scene

    void start() override;
    // Spawns one car here.
    void Generate_Traffic();

    // A live copy of `carTemplate` at `spawner`'s world pose, at the top
    // level of the scene, named after the spawner and `number`. Templates sit
    // inactive so that they neither drive nor count as traffic; the copy is
    // switched on. nullptr (with a warning) without a template.
    static hv::GameObject* spawnCar(const hv::Component& spawner, const hv::GameObject* carTemplate,
                                    int number);

    void reflect(hv::Reflector& r) override;

private:
    int m_spawned = 0;
};
