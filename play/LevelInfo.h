#pragma once
// What a level root knows about its own layout, for the components and tools
// that need more than the scene objects: the route a driver follows from the
// start pose to the goal (a Route of waypoint objects, in driving order), the
// goal object and where the layout came from. The scene builder puts one on every
// level root; GameManager::currentLevel() finds the one of the run.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {
class GameObject;
class Route;
}  // namespace hv

class LevelInfo : public hv::ComponentOf<LevelInfo> {
public:
    static constexpr const char* kTypeName = "LevelInfo";

    bool parking = false;
    int number = 0;                  // 1-15 career / time trial, 1-12 parking
    std::string file;                // the layout file, for messages
    hv::Route* route = nullptr;      // the "route" child: start pose first, goal last
    hv::GameObject* goal = nullptr;  // the LevelComplete trigger
    float countdown = 300;           // time-trial seconds

    void remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) override;
    void reflect(hv::Reflector& r) override;
};
