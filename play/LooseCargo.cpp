/*
 * Watches the loaded set each frame for a piece that is lost, and leaves the ending itself to
 * GameOverCargo::update(). findLost() keeps a rest timer for each piece between frames. The `once`
 * marks of the GameOverCargo objects in the scene are shared state: they tell whether a loss is
 * already being handled, and setting them closes the others.
 */
#include "play/LooseCargo.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "play/GameManager.h"
#include "play/SceneRefs.h"

bool LooseCargo::overBed(const hv::GameObject& truck, hv::Vec3 point) {
    // The bed in the truck's frame; a truck without one (built by hand) is
    // taken by its own box.
    const hv::GameObject* bed = truck.find("bed");
    const hv::BoxCollider* box = bed ? bed->getComponent<hv::BoxCollider>() : nullptr;
    if (!box) box = truck.getComponent<hv::BoxCollider>();
    if (!box) return false;
    const hv::Transform& frame = box->gameObject().transform();
    // Taken in the box's own frame and from its centre, so the tests below hold however the truck
    // is turned or tilted.
    hv::Vec3 local = frame.inverseTransformPoint(point) - box->center();
    hv::Vec3 half = box->size() * 0.5f;
    // There is no upper limit, so a piece stacked high or bouncing above the bed counts as on it.
    // With a bed 2.4 wide, x may reach 1.2 + 0.3 = 1.5.
    return std::abs(local.x) <= half.x + kSpare && std::abs(local.z) <= half.z + kSpare &&
           local.y >= half.y - kSpare;
}

// Asked only while this object's own `once` is false, so a true answer comes from another
// GameOverCargo.
bool LooseCargo::lossBegun() const {
    for (GameOverCargo* g : scene().findObjectsOfType<GameOverCargo>())
        if (g->once) return true;
    return false;
}

const hv::Rigidbody* LooseCargo::findLost() {
    GameManager* gm = controller ? controller : GameManager::gm;
    if (!gm || !gm->finalJeep || gm->runEnd) return nullptr;
    hv::GameObject* set = refs::at(gm->cargoObjects, gm->cargoObjectNumber, "cargoObjects");
    if (!set || !set->activeInHierarchy()) return nullptr;
    // The pieces are gathered once for each set, and the timers of the old set's pieces go with
    // it.
    if (set != m_set) {
        m_set = set;
        m_pieces = set->getComponentsInChildren<hv::Rigidbody>();
        m_still.clear();
    }
    const float dt = hv::Time::deltaTime();
    for (hv::Rigidbody* piece : m_pieces) {
        if (piece->isKinematic()) continue;  // held with the truck
        hv::Vec3 at = piece->position();
        // Needs no rest: a piece that keeps falling would never slow down enough to be counted.
        if (at.y < floor) return piece;
        float& still = m_still[piece];
        bool resting = piece->velocity().length() < kRestSpeed;
        // The still time must be unbroken: one frame at kRestSpeed or faster, or over the bed,
        // sets it back to 0. At 0.02 s a frame, a resting piece is lost after about 50 frames.
        still = resting && !overBed(*gm->finalJeep, at) ? still + dt : 0.f;
        if (still >= kRestSeconds) return piece;
    }
    return nullptr;
}

void LooseCargo::update() {
    if (n != 1 && !once) {
        if (const hv::Rigidbody* piece = findLost()) {
            m_lost = piece;
            if (lossBegun()) {
                // Also stops this object from searching again on later frames.
                once = true;  // a cargo-ground box has it in hand
                return;
            }
            hv::Log::info("cargo: " + piece->gameObject().path() + " lies off the truck");
            // One loss: the cargo-ground boxes report nothing more.
            for (GameOverCargo* g : scene().findObjectsOfType<GameOverCargo>())
                if (g != this) g->once = true;
            n = 1;
        }
    }
    GameOverCargo::update();
}

// Counts the pieces findLost() gathered, so it gives 0 until an update has seen an active set.
int LooseCargo::aboard() const {
    GameManager* gm = controller ? controller : GameManager::gm;
    if (!gm || !gm->finalJeep || !m_set || !m_set->activeInHierarchy()) return 0;
    int count = 0;
    for (const hv::Rigidbody* piece : m_pieces) count += overBed(*gm->finalJeep, piece->position()) ? 1 : 0;
    return count;
}

void LooseCargo::reflect(hv::Reflector& r) {
    GameOverCargo::reflect(r);
    r.field("aboard", [this] { return hv::FieldValue{aboard()}; });
    r.field("lost", [this] { return hv::FieldValue{m_lost ? m_lost->gameObject().path() : std::string()}; });
}
