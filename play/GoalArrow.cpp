/*
 * Each frame flattens the truck's and the goal's positions to the ground, sets the arrow to the
 * angle between heading and goal, and rounds the distance to whole metres. The arrow and the goal
 * are kept between frames, while the truck is asked for anew each time.
 */
#include "play/GoalArrow.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiArrow.h"
#include "platform/vehicle/VehicleController.h"
#include "play/LevelComplete.h"

float GoalArrow::bearing(hv::Vec2 from, hv::Vec2 heading, hv::Vec2 to) {
    hv::Vec2 d = to - from;
    // The heading's right on the ground: x right, z forward.
    float ahead = d.x * heading.x + d.y * heading.y;
    // Heading (0, 1) with the goal at d = (10, 0) gives ahead 0 and right 10 * 1 - 0 * 0 = 10, so
    // the bearing is 90.
    float right = d.x * heading.y - d.y * heading.x;
    if (ahead == 0 && right == 0) return 0;
    return std::atan2(right, ahead) * 180.f / 3.14159265f;
}

void GoalArrow::update() {
    if (!m_arrow) m_arrow = gameObject().getComponent<hv::UiArrow>();
    // Searched again only after the scene has changed.
    if ((!m_goal || !m_goal->isActiveAndEnabled()) && m_searched != scene().version()) {
        m_goal = scene().findObjectOfType<LevelComplete>();
        // Noted even when nothing was found, so a scene without an active goal is not searched
        // every frame.
        m_searched = scene().version();
    }
    hv::VehicleController* truck = hv::VehicleController::findPlayer(scene());
    if (!m_arrow || !m_goal || !truck) return;
    hv::Vec3 at = truck->transform().position(), ahead = truck->transform().forward();
    hv::Vec3 goal = m_goal->transform().position();
    m_arrow->angle = bearing({at.x, at.z}, {ahead.x, ahead.z}, {goal.x, goal.z});
    int metres = int(std::lround(std::hypot(goal.x - at.x, goal.z - at.z)));
    // The text changes only with the whole metre. The starting -1 equals no distance, so the first
    // one is written.
    if (distance && metres != m_shownMetres) {
        distance->setText(std::to_string(metres) + " m");
        m_shownMetres = metres;
    }
}

void GoalArrow::reflect(hv::Reflector& r) {
    r.field("angle", [this] { return hv::FieldValue{m_arrow ? m_arrow->angle : 0.f}; });
}
