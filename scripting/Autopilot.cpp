#include "scripting/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/HouseAdServer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/packages/Route.h"
#include "platform/packages/RouteFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"
#include "play/GameManager.h"
#include "play/LevelComplete.h"
#include "play/LevelInfo.h"
#include "scripting/RunWatch.h"
#include "scripting/SceneProbe.h"
#include "world/DropBox.h"
#include "world/Fuel.h"
#include "world/destroyman.h"
#include "world/initialscript.h"
#include "world/pumpscript.h"

namespace {

using probe::shown;

constexpr float kPressGap = 0.3f;   // unscaled seconds between two presses
constexpr float kSettle = 2.0f;     // after the panel: cargo comes at 0.5 s, then settles
constexpr float kStuckAfter = 5.f;  // seconds without headway before backing out
constexpr float kArriveTimeout = 20.f;
constexpr float kGentleDecel = 2.4f;   // m/s^2, about 0.25 g: the cargo holds
constexpr float kTrafficDecel = 4.2f;  // m/s^2, for a car or a walker in the way

// The object's box trigger contains `p` (ground plane only).
bool inside(const hv::GameObject& zone, hv::Vec3 p) {
    auto* box = zone.getComponent<hv::BoxCollider>();
    if (!box) return hv::Vec3::distance(zone.transform().position(), p) < 2.f;
    hv::Vec3 local = zone.transform().inverseTransformPoint(p) - box->center();
    hv::Vec3 half = box->size() * 0.5f;
    return std::abs(local.x) <= half.x && std::abs(local.z) <= half.z;
}

}  // namespace

const char* Autopilot::toString(Phase p) {
    switch (p) {
        case Phase::Opening: return "opening";
        case Phase::ToInstruction: return "to the instruction zone";
        case Phase::Loading: return "loading";
        case Phase::Driving: return "driving";
        case Phase::Stopped: return "refuelling";
        case Phase::Carried: return "scripted drive";
        case Phase::Arriving: return "at the goal";
        case Phase::Completed: return "completed";
        case Phase::Failed: return "failed";
    }
    return "?";
}

Autopilot* Autopilot::find(hv::Scene& scene) { return scene.findObjectOfType<Autopilot>(); }

Autopilot& Autopilot::attach(hv::Scene& scene) {
    if (Autopilot* a = find(scene)) return *a;
    return scene.createObject("autopilot").addComponent<Autopilot>();
}

std::optional<float> Autopilot::distanceToGoal() const {
    if (!m_routeReady) return std::nullopt;
    if (m_goalAt) return 0.f;
    return std::max(0.f, m_goalEdge - m_route.progress() - m_front);
}

void Autopilot::start() { m_truck = hv::VehicleController::findPlayer(scene()); }

void Autopilot::reflect(hv::Reflector& r) {
    r.field("phase", [this] { return hv::FieldValue{std::string(toString(m_phase))}; });
    r.field("outcome", m_outcome);
    r.field("distanceToGoal", [this] { return hv::FieldValue{distanceToGoal().value_or(-1.f)}; });
    r.field("routeLength", [this] { return hv::FieldValue{m_route.length()}; });
    r.field("elapsed", m_elapsed);
}

void Autopilot::finish(bool completed, const std::string& why) {
    m_phase = completed ? Phase::Completed : Phase::Failed;
    m_outcome = completed ? "completed" : why;
    if (completed)
        hv::Log::info("autopilot: level completed after " + std::to_string(int(m_elapsed)) + " s");
    else
        hv::Log::warning("autopilot: the run failed: " + why);
}

// --- Player actions ------------------------------------------------------

bool Autopilot::pressVisible(hv::GameObject* root, const char* button) {
    if (!root || m_pressCooldown > 0) return false;
    for (hv::Button* b : root->getComponentsInChildren<hv::Button>()) {
        if (b->gameObject().name() != button) continue;
        if (auto why = probe::press(scene(), b->gameObject())) {
            hv::Log::warning("autopilot: cannot press " + b->gameObject().path() + ": " + *why);
            m_pressCooldown = 1.f;
            return false;
        }
        m_pressCooldown = kPressGap;
        return true;
    }
    return false;
}

bool Autopilot::closeAd() {
    auto& ads = hv::HouseAdServer::current();
    const auto& panel = ads.panel();
    if (!panel) return false;
    // A player waits for the close (or skip) button, then presses it.
    if (m_pressCooldown <= 0 && (ads.pressClose() || ads.pressSkip())) m_pressCooldown = kPressGap;
    stopGently();
    return true;
}

bool Autopilot::handleRefillOffer() {
    hv::GameObject* offer = Fuel::fl ? Fuel::fl->refillFuel : nullptr;
    if (!shown(offer)) return false;
    stopGently();
    if (m_refillPaid) return true;  // fuel flows; the panel may stay up meanwhile
    if (RunWatch::coins() >= Fuel::kRefillPrice) {
        if (pressVisible(offer, "FuelFill")) {
            m_refillPaid = true;
            hv::Log::info("autopilot: tank dry, paid " + std::to_string(Fuel::kRefillPrice) +
                          " coins for a refill");
        }
    } else if (pressVisible(offer, "no")) {
        hv::Log::info("autopilot: tank dry and too few coins: refill declined");
        m_refillPaid = true;
    }
    return true;
}

// --- Frame step -----------------------------------------------------------

void Autopilot::update() {
    float dt = hv::Time::deltaTime();
    m_elapsed += dt;
    m_phaseTime += dt;
    m_pressCooldown -= hv::Time::unscaledDeltaTime();
    if (finished()) return;

    switch (RunWatch::result(scene())) {
        case RunWatch::Result::Completed: finish(true, {}); return;
        case RunWatch::Result::Failed: finish(false, RunWatch::failureReason(scene())); return;
        case RunWatch::Result::Running: break;
    }
    if (!m_truck || !m_truck->isActiveAndEnabled()) m_truck = hv::VehicleController::findPlayer(scene());
    if (!m_truck) return;
    if (closeAd()) return;
    if (handleRefillOffer()) return;
    if (m_refillPaid && RunWatch::fuel().value_or(0) >= 0.999f) m_refillPaid = false;

    Phase before = m_phase;
    switch (m_phase) {
        case Phase::Opening: opening(); break;
        case Phase::ToInstruction: toInstruction(); break;
        case Phase::Loading:
            stopGently();
            if (m_phaseTime >= kSettle && !truckFrozen()) {
                findStops();
                m_phase = Phase::Driving;
            }
            break;
        case Phase::Driving: driving(); break;
        case Phase::Stopped: stopped(); break;
        case Phase::Carried: {
            auto* follower = m_truck->gameObject().getComponent<hv::RouteFollower>();
            if (!follower || !follower->isActiveAndEnabled()) {
                // Pick the route up again wherever the drive left the truck.
                m_route.update(rearAxle(), 400.f);
                m_phase = Phase::Driving;
            }
            break;
        }
        case Phase::Arriving: arriving(); break;
        case Phase::Completed:
        case Phase::Failed: break;
    }
    if (m_phase != before) {
        m_phaseTime = 0;
        m_stillTime = 0;
    }
}

void Autopilot::opening() {
    GameManager* gm = GameManager::gm;
    if (!gm) return;  // the controller's first frame has not run yet
    if (shown(gm->cutbtn)) {
        pressVisible(gm->cutbtn, "cutscenoff");
        return;
    }
    if (shown(gm->Canvas2)) {
        pressVisible(gm->Canvas2, "canvason");
        return;
    }
    if (shown(gm->Tutorial_FreeMode)) {
        pressVisible(gm->Tutorial_FreeMode, "canvason");
        return;
    }
    if (!setUpRoute()) {
        if (m_phaseTime > 30) finish(false, "the level has no route to drive");
        return;
    }
    if (scene().findObjectOfType<initialscript>()) {
        m_phase = Phase::ToInstruction;
    } else {
        findStops();
        m_phase = Phase::Driving;
    }
}

bool Autopilot::setUpRoute() {
    if (m_routeReady) return true;
    GameManager* gm = GameManager::gm;
    if (!gm) return false;
    LevelInfo* level = gm->currentLevel();
    bool tour = false;
    if (!level && !gm->level.empty() && gm->level[0]) {
        // Free mode: no goal; the first level's road makes a tour.
        level = gm->level[0]->getComponent<LevelInfo>();
        tour = true;
    }
    if (!level || !level->route || level->route->size() < 2) return false;
    if (m_truck->wheels().empty()) return false;  // the truck was switched on this frame
    m_route = RouteTracker(level->route->points());
    if (m_route.empty()) return false;
    m_goal = tour ? nullptr : level->goal;
    m_parking = level->parking;
    // Wherever the truck stands now: at the start, or partway when the
    // autopilot takes over from a script.
    m_route.update(rearAxle(), m_route.length());
    // Wheelbase from the wheels: the steering geometry of pure pursuit.
    float front = 0, rear = 0;
    int nf = 0, nr = 0;
    for (hv::WheelCollider* w : m_truck->wheels()) {
        float z = m_truck->transform().inverseTransformPoint(w->transform().position()).z;
        (w->settings().front ? front : rear) += z;
        ++(w->settings().front ? nf : nr);
    }
    if (nf && nr) m_wheelbase = std::max(1.f, front / float(nf) - rear / float(nr));
    measureTruck();
    m_stopAt = m_goalEdge = m_route.length();
    if (m_goal) {
        // Career: the cab well inside the goal. Parking: the truck's middle
        // on the bay's centre, the cab clear of the bay's far end.
        float at = m_route.project(m_goal->transform().position());
        auto* box = m_goal->getComponent<hv::BoxCollider>();
        float half = box ? box->size().z * 0.5f : 2.f;
        float middle = 0.5f * (m_front + m_back);
        m_goalEdge = at - half;
        m_stopAt =
            level->parking ? std::min(at - middle, at + half - 0.8f - m_front) : at - half + 3.f - m_front;
        m_stopAt = std::min(m_stopAt, m_route.length());
    }
    m_routeReady = true;
    hv::Log::info("autopilot: route of " + std::to_string(int(m_route.length())) + " m from " + level->file);
    return true;
}

void Autopilot::findStops() {
    m_stops.clear();
    m_current = nullptr;
    if (!m_routeReady) return;
    auto add = [&](Stop::Kind kind, hv::GameObject& zone) {
        float at = m_route.project(zone.transform().position());
        if (at < m_route.progress() - 1.f) return;  // behind us
        // Half the zone's depth along the road there.
        float half = 1.f;
        if (auto* box = zone.getComponent<hv::BoxCollider>()) {
            hv::Vec3 dir = m_route.directionAt(at);
            const hv::Transform& t = zone.transform();
            half = 0.5f * (std::abs(hv::Vec3::dot(dir, t.right())) * box->size().x +
                           std::abs(hv::Vec3::dot(dir, t.forward())) * box->size().z);
        }
        m_stops.push_back({kind, &zone, at, at - half, false});
    };
    for (DropBox* d : scene().findObjectsOfType<DropBox>()) add(Stop::Kind::DropPoint, d->gameObject());
    for (pumpscript* p : scene().findObjectsOfType<pumpscript>()) add(Stop::Kind::Pump, p->gameObject());
    std::sort(m_stops.begin(), m_stops.end(), [](const Stop& a, const Stop& b) { return a.at < b.at; });
}

void Autopilot::toInstruction() {
    GameManager* gm = GameManager::gm;
    if (gm)
        for (hv::GameObject* panel : gm->instruction)
            if (shown(panel)) {
                stopGently();
                if (pressVisible(panel, "instructionfalse")) m_phase = Phase::Loading;
                return;
            }
    initialscript* zone = scene().findObjectOfType<initialscript>();
    if (!zone) {  // someone else went through it
        m_phase = Phase::Loading;
        return;
    }
    if (truckFrozen()) {
        stopGently();
        // Stopped by the zone: its panel shows on this frame or the next.
        // A zone that holds the truck without one leaves a player nothing to press.
        m_frozenTime += hv::Time::deltaTime();
        if (m_frozenTime > 5.f) finish(false, "the instruction zone holds the truck but shows no panel");
        return;
    }
    hv::Vec3 target = zone->transform().position();
    m_route.update(rearAxle());
    float onRoute = m_route.distanceFrom(target);
    // From the front bumper: the zone stops the truck when the cab meets it.
    float reach = m_front;
    float ahead = onRoute < 6.f ? m_route.project(target) - m_route.progress() - reach
                                : hv::Vec3::distance(target, m_truck->transform().position()) - reach * 0.5f;
    if (ahead < -10.f - reach) {
        finish(false, "drove past the instruction zone");
        return;
    }
    float speed = std::sqrt(limits.creep * limits.creep + 2.f * limits.decel * std::max(0.f, ahead - 4.f));
    speed = std::min(speed, limits.cruiseEmpty);
    float look = std::clamp(1.2f * m_truck->forwardSpeed() + 5.f, 6.f, 14.f);
    hv::Vec3 aim = onRoute < 6.f ? m_route.pointAt(m_route.progress() + look) : target;
    steerAndHold(aim, speed);
}

void Autopilot::driving() {
    if (handedOver()) return;
    m_route.update(rearAxle());
    float progress = m_route.progress();
    hv::Vec3 pos = m_truck->transform().position();
    m_current = nextStop(progress, pos);
    if (m_current && (inside(*m_current->zone, pos) || truckFrozen())) {
        // In the zone (a drop point freezes the truck as soon as the cab is in).
        stopGently();
        if (std::abs(m_truck->forwardSpeed()) < 0.3f || truckFrozen()) m_phase = Phase::Stopped;
        return;
    }
    std::optional<Course> course = courseAhead(progress);
    if (!course) return;
    float target = std::min(course->speed, trafficLimit());
    if (unjamming(target)) return;
    steerAndHold(course->aim, target);
}

bool Autopilot::handedOver() {
    auto* follower = m_truck->gameObject().getComponent<hv::RouteFollower>();
    if (follower && follower->isActiveAndEnabled()) {
        m_phase = Phase::Carried;
        return true;
    }
    if (auto* goal = m_goal ? m_goal->getComponent<LevelComplete>() : nullptr; goal && goal->p == 1) {
        m_goalAt = m_elapsed;
        m_goalFuel = RunWatch::fuel();
        m_phase = Phase::Arriving;
        stopGently();
        return true;
    }
    return false;
}

Autopilot::Stop* Autopilot::nextStop(float progress, hv::Vec3 pos) {
    // A pump counts only when the tank would not last to the goal and there
    // are coins to pay for it.
    for (Stop& s : m_stops) {
        if (s.done) continue;
        if (s.at < progress - 6.f && !inside(*s.zone, pos)) {
            s.done = true;  // passed by
            continue;
        }
        if (s.kind == Stop::Kind::Pump) {
            float fuel = RunWatch::fuel().value_or(1.f);
            bool needed = fuel < fuelNeeded(m_route.length() - s.at) + limits.reserve;
            if (!needed || RunWatch::coins() < pumpscript::kPrice || !shown(s.zone)) continue;
        }
        return &s;
    }
    return nullptr;
}

std::optional<Autopilot::Course> Autopilot::courseAhead(float progress) {
    // Parking lanes are a cone's width wider than the truck: slow, aiming
    // close, so that the truck keeps to the lane through the bends.
    float cap = m_parking ? limits.parking : carryingCargo() ? limits.cruise : limits.cruiseEmpty;
    float v = std::max(0.f, m_truck->forwardSpeed());
    float look = m_parking ? std::clamp(0.8f * v + 3.f, 4.f, 7.f) : std::clamp(1.2f * v + 5.f, 6.f, 16.f);
    Course c;
    c.speed = m_route.cornerLimit(limits.lateralAccel, limits.decel, look, cap);
    c.aim = m_route.pointAt(progress + look);
    if (m_current) {
        // Creep from where the cab meets the zone's near side.
        float ahead = m_current->nearSide - progress - m_front;
        c.speed = std::min(c.speed, std::sqrt(limits.creep * limits.creep +
                                              2.f * limits.decel * std::max(0.f, ahead)));
        // A pump beside the road: turn in for it once it is close.
        if (m_current->kind == Stop::Kind::Pump && m_current->at - progress < look + 4.f)
            c.aim = m_current->zone->transform().position();
        return c;
    }
    float left = m_stopAt - progress;
    c.speed = std::min(c.speed, std::sqrt(1.f + 2.f * limits.decel * std::max(0.f, left - 0.5f)));
    if (left >= 0.3f) return c;
    // At the end of the route: the goal opens there, or the tour is over.
    stopGently();
    if (!m_goal) {
        m_goalAt = m_elapsed;
        m_goalFuel = RunWatch::fuel();
        finish(true, {});
        return std::nullopt;
    }
    m_endWait += hv::Time::deltaTime();
    if (m_endWait > kArriveTimeout) finish(false, "at the end of the route but the goal did not open");
    return std::nullopt;
}

bool Autopilot::unjamming(float target) {
    // Headway: a truck that wants to move but does not is jammed.
    if (m_reverseTime > 0) {
        m_reverseTime -= hv::Time::deltaTime();
        m_truck->write({-0.6f, 0, 0});
        return true;
    }
    if (target > 1.f && std::abs(m_truck->forwardSpeed()) < 0.3f && !truckFrozen())
        m_stillTime += hv::Time::deltaTime();
    else
        m_stillTime = 0;
    if (!(m_stillTime > kStuckAfter && trafficLimit() > 1.f)) return false;
    if (++m_unjams > 3) {
        finish(false, "stuck on the way");
        return true;
    }
    hv::Log::info("autopilot: no headway; backing out");
    m_reverseTime = 2.f;
    m_stillTime = 0;
    return true;
}

void Autopilot::stopped() {
    stopGently();
    if (!m_current) {
        m_phase = Phase::Driving;
        return;
    }
    // Both fill to the brim: a pump at once when its bar completes (about
    // 2 s), a drop point at 20 % a second with the truck held, perhaps
    // already while it rolled in. The tank drains again from then on.
    bool full = RunWatch::fuel().value_or(1.f) >= 0.98f;
    bool giveUp = m_current->kind == Stop::Kind::Pump ? m_phaseTime > 6.f : m_phaseTime > 8.f;
    if ((full && !truckFrozen()) || (giveUp && !truckFrozen())) {
        if (!full) hv::Log::info("autopilot: the stop gave no fuel; driving on");
        m_current->done = true;
        m_current = nullptr;
        m_phase = Phase::Driving;
    }
}

void Autopilot::arriving() {
    // In a parking bay the truck goes all the way in before it stops; the
    // level completes 5 s after the first touch either way.
    m_route.update(rearAxle());
    float left = m_stopAt - m_route.progress();
    if (m_parking && left > 0.3f && !truckFrozen()) {
        float look = std::clamp(0.8f * std::max(0.f, m_truck->forwardSpeed()) + 3.f, 4.f, 7.f);
        steerAndHold(m_route.pointAt(m_route.progress() + look),
                     std::min(1.5f, 0.4f + RouteTracker::stoppingSpeed(left, limits.decel)));
    } else {
        stopGently();
    }
    if (m_phaseTime > kArriveTimeout) finish(false, "in the goal but the level did not complete");
}

// --- Driving --------------------------------------------------------------

void Autopilot::brake(float amount, bool handbrake) {
    if (!m_truck) return;
    hv::DrivingInput in;
    in.brake = amount;
    in.handbrake = handbrake;
    m_truck->write(in);
}

void Autopilot::stopGently() {
    if (m_truck && std::abs(m_truck->forwardSpeed()) > 0.5f)
        brake(brakeFor(kGentleDecel));
    else
        brake(1, true);
}

void Autopilot::steerAndHold(hv::Vec3 aim, float targetSpeed) {
    const hv::Transform& t = m_truck->transform();
    hv::Vec3 rel = aim - rearAxle();
    float x = hv::Vec3::dot(rel, t.right());
    float z = hv::Vec3::dot(rel, t.forward());
    float d2 = std::max(1.f, x * x + z * z);
    // Pure pursuit: the arc through the rear axle that meets the aim point
    // has curvature 2x / d^2; a bicycle of this wheelbase turns onto it with
    // atan(wheelbase * curvature).
    float wheel = std::atan(m_wheelbase * 2.f * x / d2) * 57.29578f;
    if (z < 0) wheel = x >= 0 ? 90.f : -90.f;  // behind: full lock toward it
    float lock = m_truck->steerLock(std::abs(m_truck->forwardSpeed()));

    hv::DrivingInput in;
    in.steer = std::clamp(wheel / std::max(1.f, lock), -1.f, 1.f);
    float err = targetSpeed - m_truck->forwardSpeed();
    if (err > -0.3f) {
        // Enough to hold the speed against rolling losses, more to gain it.
        in.throttle = std::clamp(0.15f + 0.35f * err, 0.f, 1.f);
        if (targetSpeed < 0.2f) in.throttle = 0;
    } else {
        bool urgent = targetSpeed < trafficLimit() + 0.01f && err < -3.f;
        float decel = std::clamp(0.25f - 2.4f * err, 0.25f, urgent ? kTrafficDecel : kGentleDecel);
        in.brake = brakeFor(decel);
    }
    m_truck->write(in);
}

float Autopilot::brakeFor(float decel) const {
    // The full service brake's deceleration, as far as the tyres hold.
    const hv::VehicleTuning& tune = m_truck->tuning;
    float full = 0;
    for (hv::WheelCollider* w : m_truck->wheels())
        full += tune.brakeTorque / std::max(0.05f, w->settings().radius);
    if (hv::Rigidbody* body = m_truck->body()) full /= std::max(1.f, body->mass());
    return full > 0 ? std::clamp(decel / full, 0.f, 1.f) : 1.f;
}

float Autopilot::trafficLimit() const {
    const hv::Transform& t = m_truck->transform();
    hv::Vec3 front = t.position();
    float limit = 1e6f;
    auto consider = [&](const hv::GameObject& o) {
        hv::Vec3 rel = o.transform().position() - front;
        float z = hv::Vec3::dot(rel, t.forward());
        float x = hv::Vec3::dot(rel, t.right());
        if (z < 0 || z > 30.f || std::abs(x) > 3.2f) return;
        // Stop with a few metres to spare in front of the cab (half the truck).
        float gap = z - 4.f - 4.f;
        limit = std::min(limit, RouteTracker::stoppingSpeed(gap, limits.decel * 1.5f));
    };
    for (hv::GameObject* car : scene().findAllWithTag("Traffic Car"))
        if (car->activeInHierarchy()) consider(*car);
    for (destroyman* man : scene().findObjectsOfType<destroyman>()) consider(man->gameObject());
    return limit;
}

float Autopilot::fuelNeeded(float metres) const {
    float rate = Fuel::fl ? Fuel::fl->speed : 0.005f;  // gauge per second
    // At about two thirds of the cruise on average, corners and stops included.
    return std::max(0.f, metres) / (0.65f * limits.cruise) * rate;
}

void Autopilot::measureTruck() {
    // The ends of the truck's boxes along its length, from the rear axle.
    hv::Transform& root = m_truck->transform();
    float axle = root.inverseTransformPoint(rearAxle()).z;
    float front = -1e6f, back = 1e6f;
    for (hv::BoxCollider* box : m_truck->gameObject().getComponentsInChildren<hv::BoxCollider>()) {
        if (box->isTrigger()) continue;
        hv::Transform& t = box->transform();
        for (float end : {-0.5f, 0.5f}) {
            hv::Vec3 local = box->center() + hv::Vec3{0, 0, box->size().z * end};
            float z = root.inverseTransformPoint(t.transformPoint(local)).z - axle;
            front = std::max(front, z);
            back = std::min(back, z);
        }
    }
    if (front > back) {
        m_front = front;
        m_back = back;
    } else {
        m_front = m_wheelbase + 1.5f;
        m_back = -1.5f;
    }
}

hv::Vec3 Autopilot::rearAxle() const {
    if (!m_truck) return {};
    hv::Vec3 sum;
    int n = 0;
    for (hv::WheelCollider* w : m_truck->wheels())
        if (!w->settings().front) {
            sum += w->transform().position();
            ++n;
        }
    return n ? sum / float(n) : m_truck->transform().position();
}

bool Autopilot::carryingCargo() const {
    GameManager* gm = GameManager::gm;
    return gm && gm->attachRigidBodies.size() > 1;
}

bool Autopilot::truckFrozen() const {
    hv::Rigidbody* body = m_truck ? m_truck->body() : nullptr;
    return body && body->isKinematic();
}
