/*
 * Turns the truck's motion into the pitch, volume and on/off state of its looping sounds, frame by
 * frame. addTo() creates named child objects with their sources, and start() finds them again by
 * the same names and builds the drivetrain. update() first decides whether the truck is running;
 * if so, runEngine() advances the drivetrain and sets engine, beeper, hiss and wind, and
 * updateTyres() sets the squeal. A source that was not found is null and is passed over.
 */
#include "platform/vehicle/TruckSound.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/ImpactSound.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/VehicleController.h"

namespace hv {
namespace {

struct EngineClips {
    std::shared_ptr<AudioClip> idle, load;
};

// Made once per engine name for the life of the process, like the library's.
const EngineClips& engineClips(const std::string& name, const EngineSpec& spec) {
    // The key is the name alone: the first spec seen for a name shapes its clips, and a later call
    // with another spec gets the same ones. Engines meant to sound different need different names.
    // Map elements do not move on insertion, so the returned reference stays valid.
    static std::map<std::string, EngineClips> made;
    auto it = made.find(name);
    if (it == made.end()) {
        EngineTone tone{spec.cylinders, TruckSound::kBaseRpm, spec.brightness, spec.roughness};
        it = made.emplace(name, EngineClips{ClipSynth::engineIdle(name, tone),
                                            ClipSynth::engineLoad(name + "load", tone)})
                 .first;
    }
    return it->second;
}

AudioSource& sound(Scene& scene, GameObject& truck, const char* name, std::shared_ptr<AudioClip> clip,
                   bool loop, float nearBy) {
    auto& s = scene.createObject(name, &truck).addComponent<AudioSource>(std::move(clip), loop);
    s.setSpatial(true);
    s.setDistances(nearBy, 300);
    return s;
}

void keepPlaying(AudioSource* s, bool on) {
    if (!s) return;
    if (on && !s->isPlaying()) s->play();
    if (!on && s->isPlaying()) s->stop();
}

}  // namespace

TruckSound& TruckSound::addTo(Scene& scene, GameObject& truck, const std::string& engineName,
                              const EngineSpec& spec, float wheelRadius) {
    const ClipLibrary& lib = ClipLibrary::builtin();
    const EngineClips& clips = engineClips(engineName, spec);
    // The chase camera rides about 10 m behind: what is meant to be heard at
    // full level from there is full out to that distance.
    sound(scene, truck, "engineSound", clips.idle, true, 12);
    sound(scene, truck, "engineLoad", clips.load, true, 12);
    sound(scene, truck, "reverseBeeper", lib.get(ClipLibrary::kReverseBeep), true, 8);
    sound(scene, truck, "tyreSqueal", lib.get(ClipLibrary::kTyreSqueal), true, 10);
    sound(scene, truck, "brakeHiss", lib.get(ClipLibrary::kBrakeHiss), false, 10);
    sound(scene, truck, "impacts", lib.get(ClipLibrary::kCrash), false, 12);
    sound(scene, truck, "wind", lib.get(ClipLibrary::kWind), true, 15);
    truck.addComponent<ImpactSound>(kMinImpulse, kFullImpulse, "cargo");
    auto& ts = truck.addComponent<TruckSound>();
    ts.spec = spec;
    ts.wheelRadius = wheelRadius;
    return ts;
}

AudioSource* TruckSound::child(const char* name) const {
    GameObject* o = gameObject().find(name);
    return o ? o->getComponent<AudioSource>() : nullptr;
}

void TruckSound::start() {
    m_controller = gameObject().getComponent<VehicleController>();
    m_engine = child("engineSound");
    m_load = child("engineLoad");
    m_beeper = child("reverseBeeper");
    m_squeal = child("tyreSqueal");
    m_hiss = child("brakeHiss");
    m_wind = child("wind");
    // addTo() fills in spec after adding the component, so it is ready to build from here.
    m_drive = Drivetrain(spec);
}

void TruckSound::onDisable() {
    stopLoops();
    // Makes the first update() that finds the truck running again count as a fresh start, which
    // resets the drivetrain.
    m_running = false;
}

void TruckSound::stopLoops() {
    for (AudioSource* s : {m_engine, m_load, m_beeper, m_squeal, m_wind}) keepPlaying(s, false);
}

void TruckSound::update() {
    if (!m_controller) return;
    Rigidbody* body = m_controller->body();
    // With the engine off or the body kinematic, update() returns early, so the squeal, wind and
    // beeper are silent too, not just the engine.
    bool run = engineOn && m_controller->enabled() && body && !body->isKinematic();
    if (run != m_running) {
        m_running = run;
        if (run) {
            m_drive.reset();
            m_fastest = 0;
        } else {
            stopLoops();
        }
    }
    if (!m_running) return;
    const float dt = Time::deltaTime();
    if (dt <= 0) {
        // Game time stopped (pause, a result panel): the truck falls silent
        // and takes up where it was when time runs again.
        stopLoops();
        return;
    }
    // The y of a unit forward vector is the sine of the slope: about 0.1 on a climb of 10 in 100,
    // negative downhill.
    float grade = gameObject().transform().forward().y;
    runEngine(dt, grade);
    updateTyres();
}

void TruckSound::runEngine(float dt, float grade) {
    const float speed = m_controller->forwardSpeed();
    m_drive.update(speed, wheelRadius, m_controller->input().throttle, grade, dt);
    const float rpm = m_drive.rpm();
    // The floor of 1 avoids dividing by zero when maxRpm equals idleRpm. With idle 600, max 2400
    // and 1500 rpm, high is 0.5 and pitch 1.25; the engine's volume factor is 0.65, or about 0.49
    // on the overrun, and a load of 0.8 gives the load loop 0.58.
    const float span = std::max(1.f, spec.maxRpm - spec.idleRpm);
    const float high = std::clamp((rpm - spec.idleRpm) / span, 0.f, 1.f);
    const float pitch = rpm / kBaseRpm;
    const float load = m_drive.load();
    keepPlaying(m_engine, true);
    keepPlaying(m_load, true);
    if (m_engine) {
        m_engine->setPitch(pitch);
        // Coasting in gear the note thins out: the engine brakes, no fuel.
        m_engine->setVolume(spec.volume * (0.5f + 0.3f * high) * (m_drive.overrun() ? 0.75f : 1.f));
    }
    if (m_load) {
        m_load->setPitch(pitch);
        m_load->setVolume(spec.volume * load * (0.45f + 0.55f * high));
    }
    keepPlaying(m_beeper, m_drive.gear() < 0 && speed < -0.2f);

    const float v = std::fabs(speed);
    m_fastest = std::max(m_fastest, v);
    // The speed must have reached kStopFrom since the last hiss and then fallen below 0.3 m/s, so
    // creeping about makes none. Resetting m_fastest keeps the hiss from repeating while the truck
    // stands.
    if (v < 0.3f && m_fastest >= kStopFrom) {
        if (m_hiss) m_hiss->play();
        m_fastest = 0;
    }
    if (m_wind) {
        // Silent up to 4 m/s and full at 26. At 15 m/s w is 0.5, which gives a volume of about 0.2
        // and a pitch of 1.175.
        float w = std::clamp((v - 4.f) / 22.f, 0.f, 1.f);
        keepPlaying(m_wind, w > 0);
        m_wind->setVolume(0.5f * std::pow(w, 1.3f));
        m_wind->setPitch(0.8f + v / 40.f);
    }
}

void TruckSound::updateTyres() {
    Rigidbody* body = m_controller->body();
    m_slip = 0;
    // The wheel that slides most decides. With no wheel on the ground m_slip stays 0 and the
    // squeal stops. The body needs no null check, because update() gets here only when it has one.
    for (WheelCollider* w : m_controller->wheels()) {
        if (!w->isGrounded()) continue;
        Vec3 side = w->worldRotation() * Vec3::right();
        float lateral = std::fabs(Vec3::dot(body->pointVelocity(w->contactPoint()), side));
        m_slip = std::max(m_slip, lateral);
    }
    // A slide of 3.25 m/s is halfway from 1.5 to 5, so s is 0.5, the volume 0.5 and the pitch
    // 1.025.
    float s = std::clamp((m_slip - kSlipThreshold) / (kFullSlip - kSlipThreshold), 0.f, 1.f);
    keepPlaying(m_squeal, s > 0);
    if (m_squeal) {
        m_squeal->setVolume(0.2f + 0.6f * s);
        m_squeal->setPitch(0.9f + 0.25f * s);
    }
}

void TruckSound::reflect(Reflector& r) {
    r.field("engineOn", engineOn);
    r.field("running", [this] { return FieldValue{m_running}; });
    r.field("gear", [this] { return FieldValue{m_drive.gear()}; });
    r.field("rpm", [this] { return FieldValue{m_drive.rpm()}; });
    r.field("load", [this] { return FieldValue{m_drive.load()}; });
    r.field("slip", [this] { return FieldValue{m_slip}; });
    r.op("engineOff", [this] { setEngineOn(false); });
    r.op("engineOn", [this] { setEngineOn(true); });
}

}  // namespace hv
