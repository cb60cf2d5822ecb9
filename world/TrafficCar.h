#pragma once
// A traffic car's looks and manners, on the car template (so on every copy):
//   looks    on its first frame the car takes one of `looks` (a kind of car
//            in a paint), chosen by its name, so that each car on a loop
//            differs and a replay shows the same cars; its "body", "lamps"
//            and "wheels" children and its box collider take that look's
//            meshes, wheel places and size.
//   manners  it keeps `gap` metres behind the player's truck when the truck
//            is ahead in its lane, easing off and braking (its brake lamps
//            light) and driving on at its cruising speed once the way is
//            clear; its front wheels steer into the bends it takes.
// The route and its speed come from the car's RouteFollower.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {
class DrawnWheels;
class GameObject;
class Mesh;
class RouteFollower;
class VehicleLights;
}  // namespace hv

class TrafficCar : public hv::ComponentOf<TrafficCar> {
public:
    static constexpr const char* kTypeName = "TrafficCar";
    static constexpr float kLane = 2.2f;       // m either side of its line that count as its lane
    static constexpr float kBrake = 5.f;       // m/s^2, the hardest it brakes
    static constexpr float kEasy = 2.5f;       // m/s^2, how it slows for the way ahead
    static constexpr float kAccelerate = 2.f;  // m/s^2

    struct Look {
        std::shared_ptr<hv::Mesh> body, lamps, wheel;
        hv::Vec3 size;  // of the collider, standing on the ground
        float frontAxle = 1.2f, wheelbase = 2.5f, track = 1.5f, wheelRadius = 0.32f;
    };
    std::vector<Look> looks;
    float gap = 14.f;  // m from the truck's middle to keep

    int lookIndex() const { return m_look; }
    float speed() const { return m_speed; }
    bool braking() const { return m_braking; }

    void start() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void reflect(hv::Reflector& r) override;

private:
    void dress(const Look& look);
    // The speed the way ahead allows, m/s.
    float allowedSpeed();

    hv::RouteFollower* m_route = nullptr;
    hv::DrawnWheels* m_wheels = nullptr;
    hv::VehicleLights* m_lights = nullptr;
    hv::GameObject* m_player = nullptr;
    float m_cruise = 0, m_speed = 0;
    float m_wheelbase = 2.5f;
    bool m_braking = false;
    int m_look = -1;
    hv::Vec3 m_lastForward;
};
