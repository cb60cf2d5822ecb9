#pragma once
// A one-off traffic spawn point: one copy of `trafiic` at this object's world
// pose on its first frame and a second one 60 seconds of game time later;
// never more than those two. Cars are named as TrafficGenerator names them.
#include "platform/core/Component.h"

namespace hv {
class GameObject;
}

class Traffic2 : public hv::ComponentOf<Traffic2> {
public:
    static constexpr const char* kTypeName = "Traffic2";
    static constexpr float kSecondCarDelay = 60.f;  // game seconds

    hv::GameObject* trafiic = nullptr;  // the template, kept inactive in the scene

    void start() override;
    // The second car; run by the call scheduled on the first frame.
    void trafficSpawn();

    void reflect(hv::Reflector& r) override;

private:
    int m_spawned = 0;
};
