/*
 * Moves a level root's references over to other objects through a given mapping, and lists its
 * values for reflection.
 */
#include "play/LevelInfo.h"

#include "platform/core/GameObject.h"
#include "platform/packages/Route.h"

void LevelInfo::remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) {
    goal = map(goal);
    if (route) {
        // The mapping knows objects and not components, so the route goes by way of its object.
        hv::GameObject* o = map(&route->gameObject());
        route = o ? o->getComponent<hv::Route>() : nullptr;
    }
}

void LevelInfo::reflect(hv::Reflector& r) {
    r.field("parking", parking);
    r.field("number", number);
    r.field("file", file);
    r.field("routePoints", [this] { return hv::FieldValue{route ? int(route->size()) : 0}; });
    r.field("countdown", countdown);
}
