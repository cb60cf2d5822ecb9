/*
 * Keeps a tree of game objects and drives their components through activation, frame steps, timed
 * calls, routines and removal. The step methods work from lists built by collectLive(); comparing
 * m_version with the version a list or tag answer was made at tells whether it still holds.
 * Removal has two stages: destroy() only queues, and sweep() notifies, unlinks and frees, so
 * pointers held during a step stay valid until then. Cancelled calls and ended routines are
 * likewise marked first and erased later in bulk.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace hv {

Scene::Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}

Scene::~Scene() {
    // Unloading: every component hears onDisable and onDestroy in scene order,
    // while the whole scene is still in place.
    forEachObject([](GameObject& o) {
        for (auto& c : o.m_components) {
            if (c->m_destroyed) continue;
            if (c->m_enableNotified) {
                c->m_enableNotified = false;
                c->onDisable();
            }
        }
    });
    // A second walk, so that every onDisable has run before the first onDestroy. A component that
    // never awoke gets no onDestroy.
    forEachObject([this](GameObject& o) {
        for (auto& c : o.m_components) {
            if (c->m_destroyed) continue;
            c->m_destroyed = true;
            touch();  // the searches by type leave it out from now
            if (c->m_awake) c->onDestroy();
        }
    });
    // Routine frames go while the objects are still there, since destroying a frame runs the
    // destructors of its locals.
    for (auto& r : m_routines)
        if (r->handle) r->handle.destroy();
    m_routines.clear();
    m_calls.clear();
    // Objects before systems: components may unregister from a system.
    m_objects.clear();
    m_roots.clear();
    m_systems.clear();
}

// m_objects owns the new object; the parent's children or m_roots hold plain pointers, appended in
// creation order, and the walks follow that order.
GameObject& Scene::createObject(std::string name, GameObject* parent) {
    touch();
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    m_objects.push_back(std::move(obj));
    if (parent) {
        if (&parent->scene() != this)
            throw std::logic_error("createObject: the parent belongs to another scene");
        ref.m_parent = parent;
        parent->m_children.push_back(&ref);
    } else {
        m_roots.push_back(&ref);
    }
    return ref;
}

// Copies the subtree top down and records each original with its copy in `map`, which
// instantiate() needs to redirect references. Components are appended directly, without
// activation, and one whose clone() returns null is left out with a warning.
GameObject& Scene::cloneTree(const GameObject& original, GameObject* parent,
                             std::unordered_map<const GameObject*, GameObject*>& map) {
    GameObject& copy = createObject(original.name(), parent);
    map[&original] = &copy;
    copy.m_tag = original.m_tag;
    copy.m_active = original.m_active;
    copy.m_transform.setLocalPosition(original.m_transform.localPosition());
    copy.m_transform.setLocalRotation(original.m_transform.localRotation());
    copy.m_transform.setLocalScale(original.m_transform.localScale());
    for (auto& c : original.m_components) {
        if (c->m_destroyed) continue;
        auto dup = c->clone();
        if (!dup) {
            Log::warning(std::string("spawning \"") + original.name() + "\": component " + c->typeName() +
                         " cannot be copied and was left out");
            continue;
        }
        dup->m_object = &copy;
        copy.m_components.push_back(std::move(dup));
    }
    for (auto* ch : original.m_children) cloneTree(*ch, &copy, map);
    return copy;
}

GameObject& Scene::instantiate(const GameObject& original, GameObject* parent) {
    return instantiate(original, original.transform().position(), original.transform().rotation(), parent);
}

GameObject& Scene::instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
    std::unordered_map<const GameObject*, GameObject*> map;
    // Built unattached to the live hierarchy's lifecycle: no awake runs until
    // the whole copy and its references are in place.
    bool live = m_live;
    m_live = false;
    GameObject& copy = cloneTree(original, parent, map);
    m_live = live;
    copy.m_transform.setPosition(position);
    copy.m_transform.setRotation(rotation);
    // References to objects inside the original tree move to their copies; others, null included,
    // stay as they are. A copied door points to its own new handle but to the same player outside.
    auto remap = [&map](GameObject* o) -> GameObject* {
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    };
    for (auto& [from, to] : map)
        for (auto& c : to->m_components) c->remapReferences(remap);
    touch();
    // An inactive copy, or one made before goLive(), gets no awake() here; it waits for a later
    // activation.
    if (m_live && copy.activeInHierarchy()) copy.propagateActivation(true);
    return copy;
}

// Only queues the object; sweep() removes it. Without a delay it is marked pending at once and due
// at -1, which is already past; with a delay of 2 at game time 10, sweeps from 12 on take it.
void Scene::destroy(GameObject* object, float delay) {
    if (!object) return;
    if (&object->scene() != this) {
        Log::warning("destroy: \"" + object->name() + "\" belongs to another scene");
        return;
    }
    double due = delay > 0 ? Time::timeExact() + delay : -1.0;
    if (delay <= 0) object->m_destroyPending = true;
    m_pendingDestroy.push_back({object, due});
}

void Scene::destroy(Component* component) {
    if (!component || component->m_destroyed) return;
    m_pendingComponentDestroy.push_back(component);
}

void Scene::detachRoot(GameObject* object) {
    m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), object), m_roots.end());
}

// Inactive objects are visited too, parent before children. Children are pushed in reverse so that
// the first is popped first: A with children B and C gives A, B, C. They are read after `fn`
// returns, so `fn` must not free its object.
void Scene::forEachObject(const std::function<void(GameObject&)>& fn) const {
    // Explicit stack: deep hierarchies do not grow the call stack.
    std::vector<GameObject*> stack(m_roots.rbegin(), m_roots.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        fn(*o);
        for (auto it = o->m_children.rbegin(); it != o->m_children.rend(); ++it) stack.push_back(*it);
    }
}

// The part before the first slash may match at any depth, and the rest is resolved below it:
// "Panel/Close" tries the objects named Panel. The first active hit wins; an inactive one is
// returned only when no active one exists.
GameObject* Scene::find(const std::string& path) const {
    if (path.rfind("tag:", 0) == 0) return findWithTag(path.substr(4));
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    GameObject* active = nullptr;
    GameObject* inactive = nullptr;
    forEachObject([&](GameObject& o) {
        if (active || o.name() != head) return;
        GameObject* hit = slash == std::string::npos ? &o : o.find(path.substr(slash + 1));
        if (!hit) return;
        if (hit->activeInHierarchy())
            active = hit;
        else if (!inactive)
            inactive = hit;
    });
    return active ? active : inactive;
}

GameObject* Scene::findWithTag(const std::string& tag) const {
    // Components look their target up by tag every frame; the answer stands
    // until the scene changes (objects made, destroyed, moved, switched,
    // retagged).
    TagAnswer& answer = m_tagAnswers[tag];
    if (answer.version == m_version) return answer.object;
    GameObject* found = nullptr;
    forEachActiveObject([&](GameObject& o) {
        if (o.m_tag == tag) found = &o;
        return found != nullptr;
    });
    // A miss is stored as well, so looking for an absent tag costs no new walk while the version
    // stands.
    answer = {m_version, found};
    return found;
}

std::vector<GameObject*> Scene::findAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    forEachActiveObject([&](GameObject& o) {
        if (o.m_tag == tag) out.push_back(&o);
        return false;
    });
    return out;
}

Component* Scene::findComponentByTypeName(const std::string& typeName) const {
    Component* found = nullptr;
    forEachActiveObject([&](GameObject& o) {
        found = o.getComponent(typeName);
        return found != nullptr;
    });
    return found;
}

// --- lifecycle -------------------------------------------------------------

void Scene::activateComponent(Component& c) {
    if (c.m_destroyed) return;
    touch();
    // awake() runs once in a component's life. The flag is set first, so an activation triggered
    // from inside awake() does not run it again.
    if (!c.m_awake) {
        c.m_awake = true;
        c.awake();
    }
    // Checked after awake(), which may have disabled the component or its object. m_enableNotified
    // pairs each onEnable with one onDisable.
    if (c.m_enabled && !c.m_enableNotified && c.m_object->activeInHierarchy()) {
        c.m_enableNotified = true;
        c.onEnable();
    }
}

void Scene::deactivateComponent(Component& c) {
    touch();
    if (c.m_enableNotified) {
        c.m_enableNotified = false;
        c.onDisable();
    }
}

void Scene::goLive() {
    m_live = true;
    // Indexed, because awake() may create roots and grow the vector; roots added that way are
    // reached by this loop too.
    for (std::size_t i = 0; i < m_roots.size(); ++i) {
        GameObject* r = m_roots[i];
        if (r->m_active) r->propagateActivation(true);
    }
}

// Rebuilds the step lists only when the scene changed since the last walk. An inactive object
// hides its whole subtree, and a component appears in just the lists its steps() bits name,
// besides m_liveAll.
void Scene::collectLive() {
    if (m_walkVersion == m_version) return;
    m_liveAll.clear();
    m_liveFixed.clear();
    m_liveUpdate.clear();
    m_liveLate.clear();
    auto& stack = m_walk;
    stack.assign(m_roots.rbegin(), m_roots.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->m_active) continue;
        for (auto& c : o->m_components) {
            if (!c->m_enabled || c->m_destroyed) continue;
            m_liveAll.push_back(c.get());
            unsigned steps = c->steps();
            if (steps & Component::kFixedStep) m_liveFixed.push_back(c.get());
            if (steps & Component::kUpdateStep) m_liveUpdate.push_back(c.get());
            if (steps & Component::kLateStep) m_liveLate.push_back(c.get());
        }
        for (auto it = o->m_children.rbegin(); it != o->m_children.rend(); ++it) stack.push_back(*it);
    }
    m_walkVersion = m_version;
}

void Scene::inputStep(Input& input) {
    for (std::size_t i = 0; i < m_systemOrder.size(); ++i) m_systemOrder[i]->inputStep(*this, input);
}

void Scene::fixedStep(float dt) {
    collectLive();
    auto& snapshot = m_fixedScratch;
    snapshot = m_liveFixed;
    // A component whose start() has not run gets no fixedUpdate; start() is called in
    // updateStep(). While the scene is unchanged, being in the list is proof of being active, so
    // isActiveAndEnabled() is asked only after a change.
    for (Component* c : snapshot)
        if (c->m_started && (unchangedSinceWalk() || c->isActiveAndEnabled()))
            step(*c, [c] { c->fixedUpdate(); });
    for (std::size_t i = 0; i < m_systemOrder.size(); ++i) m_systemOrder[i]->fixedStep(*this, dt);
}

void Scene::updateStep() {
    collectLive();
    // Both lists as they stand before any start() runs: what a start()
    // changes takes effect through the checks below.
    auto& snapshot = m_scratch;
    snapshot = m_liveUpdate;
    // Skipped while the last fully started walk is still current, so quiet frames do not search
    // for components to start.
    if (m_startedVersion != m_walkVersion) {
        std::uint64_t walk = m_walkVersion;
        auto& starting = m_startScratch;
        starting = m_liveAll;
        for (Component* c : starting)
            if (!c->m_started && c->isActiveAndEnabled()) {
                c->m_started = true;
                step(*c, [c] { c->start(); });
            }
        // Every component of that walk has started, unless a start() changed
        // the scene; then the next frame looks again.
        if (m_version == walk) m_startedVersion = walk;
    }
    // A component started just above gets its first update() in this same frame; one created by a
    // start() is not in the snapshot and waits for the next.
    for (Component* c : snapshot)
        if (c->m_started && (unchangedSinceWalk() || c->isActiveAndEnabled())) step(*c, [c] { c->update(); });
}

void Scene::lateUpdateStep() {
    collectLive();
    auto& snapshot = m_scratch;
    snapshot = m_liveLate;
    for (Component* c : snapshot)
        if (c->m_started && (unchangedSinceWalk() || c->isActiveAndEnabled()))
            step(*c, [c] { c->lateUpdate(); });
}

// --- scheduled calls and routines -----------------------------------------

void Scene::scheduleCall(Component* owner, OpKey key, std::function<void()> call, double due, float repeat) {
    m_calls.push_back({owner, key, std::move(call), due, repeat, m_callOrder++});
}

// Only marks the entries, because runScheduled() may be holding indices into m_calls; it and
// sweep() erase them later. A null key cancels everything of the owner.
void Scene::cancelCalls(Component* owner, const OpKey* key) {
    for (auto& c : m_calls)
        if (c.owner == owner && (!key || c.key == *key)) c.cancelled = true;
}

bool Scene::hasCall(const Component* owner, const OpKey& key) const {
    for (auto& c : m_calls)
        if (!c.cancelled && c.owner == owner && c.key == key) return true;
    return false;
}

// Takes the coroutine frame over from the Routine and runs it to its first wait. The slot is
// stored before that, on the heap, so the reference stays good when the routine starts others and
// m_routines grows.
void Scene::startRoutine(Component* owner, Routine routine) {
    auto handle = routine.release();
    if (!handle) return;
    m_routines.push_back(std::make_unique<RoutineSlot>(RoutineSlot{owner, handle}));
    resume(*m_routines.back(), Time::timeExact(), Time::unscaledTimeExact(), Time::frameCount());
}

// Runs the routine to its next co_await, which leaves the kind and length of the wait in the
// promise, and turns that into a wake time: 0.5 game seconds asked for at 5.0 give 5.5, NextFrame
// in frame 10 gives frame 11. An exception kept in the promise is logged and the routine ends.
void Scene::resume(RoutineSlot& slot, double gameTime, double realTime, std::uint64_t frame) {
    slot.handle.resume();
    auto& p = slot.handle.promise();
    if (slot.handle.done()) {
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& e) {
                Log::error(std::string("a routine of ") + slot.owner->typeName() +
                           " ended with an error: " + e.what());
            } catch (...) {
                Log::error(std::string("a routine of ") + slot.owner->typeName() + " ended with an error");
            }
        }
        slot.handle.destroy();
        slot.handle = {};
        slot.dead = true;
        return;
    }
    slot.wait = p.wait;
    switch (p.wait) {
        case WaitKind::GameSeconds: slot.wakeAt = gameTime + p.amount; break;
        case WaitKind::RealSeconds: slot.wakeAt = realTime + p.amount; break;
        case WaitKind::NextFrame:
        case WaitKind::None: slot.wakeFrame = frame + 1; break;
    }
}

void Scene::stopRoutines(Component* owner) {
    for (auto& r : m_routines)
        if (r->owner == owner && !r->dead) {
            if (r->handle) r->handle.destroy();
            r->handle = {};
            r->dead = true;
        }
}

void Scene::stopRoutinesOf(GameObject* object) {
    for (auto& r : m_routines)
        if (!r->dead && &r->owner->gameObject() == object) {
            if (r->handle) r->handle.destroy();
            r->handle = {};
            r->dead = true;
        }
}

// Runs due calls first, in order of due time, then the routines that are ready. While game time
// stands still, only waits in real seconds can finish.
void Scene::runScheduled(double gameTime, double realTime, std::uint64_t frame, bool gameTimeRuns) {
    constexpr double kEps = 1e-6;  // sums of 1/60 steps land a hair short
    if (gameTimeRuns) {
        std::vector<std::size_t> due;
        for (std::size_t i = 0; i < m_calls.size(); ++i)
            if (!m_calls[i].cancelled && m_calls[i].due <= gameTime + kEps) due.push_back(i);
        std::stable_sort(due.begin(), due.end(),
                         [this](std::size_t a, std::size_t b) { return m_calls[a].due < m_calls[b].due; });
        for (std::size_t i : due) {
            // Copy out: the call may schedule more and grow the vector.
            if (m_calls[i].cancelled || m_calls[i].owner->m_destroyed) continue;
            auto fn = m_calls[i].fn;
            Component* owner = m_calls[i].owner;
            // A repeat counts from its due time, so it does not drift: due at 1.0 every 0.5 and
            // run at 1.02, it is next due at 1.5. It runs once per pass, however late. This is
            // settled before the call, so the call can still cancel its own repeat.
            if (m_calls[i].repeat > 0)
                m_calls[i].due += m_calls[i].repeat;
            else
                m_calls[i].cancelled = true;
            step(*owner, fn);
        }
        std::erase_if(m_calls, [](const Call& c) { return c.cancelled; });
    }

    // Routines started during this loop lie beyond `count` and wait for the next pass.
    std::size_t count = m_routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineSlot& r = *m_routines[i];
        if (r.dead) continue;
        // Deactivating the owner's object ends its routines for good; activating it again does not
        // resume them.
        if (r.owner->m_destroyed || !r.owner->gameObject().activeInHierarchy()) {
            r.handle.destroy();
            r.handle = {};
            r.dead = true;
            continue;
        }
        bool ready = false;
        switch (r.wait) {
            case WaitKind::GameSeconds: ready = gameTimeRuns && gameTime + kEps >= r.wakeAt; break;
            case WaitKind::RealSeconds: ready = realTime + kEps >= r.wakeAt; break;
            case WaitKind::NextFrame:
            case WaitKind::None: ready = gameTimeRuns && frame >= r.wakeFrame; break;
        }
        if (ready) step(*r.owner, [&] { resume(r, gameTime, realTime, frame); });
    }
    std::erase_if(m_routines, [](const std::unique_ptr<RoutineSlot>& r) { return r->dead; });
}

// --- destruction -------------------------------------------------------------

void Scene::sweep(double gameTime) {
    if (!m_pendingComponentDestroy.empty() || !m_pendingDestroy.empty()) touch();
    // The list is taken out first, so onDisable and onDestroy can queue more components without
    // disturbing the loop.
    for (Component* c : std::exchange(m_pendingComponentDestroy, {})) {
        if (c->m_destroyed) continue;
        deactivateComponent(*c);
        c->m_destroyed = true;
        touch();
        if (c->m_awake) c->onDestroy();
        // Must happen before the component is freed. Marked entries can stay in the lists, still
        // naming the freed owner, until the next erase, so code reading them has to test
        // `cancelled` or `dead` before it follows `owner`.
        cancelCalls(c, nullptr);
        stopRoutines(c);
        auto& list = c->m_object->m_components;
        std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }

    std::vector<GameObject*> due;
    for (auto& p : m_pendingDestroy)
        if (p.due <= gameTime + 1e-6) due.push_back(p.object);
    if (due.empty()) return;
    std::erase_if(m_pendingDestroy, [&](const PendingDestroy& p) { return p.due <= gameTime + 1e-6; });

    // Pass 1: notify, in scene order within each subtree.
    std::vector<GameObject*> doomed;
    for (GameObject* root : due) {
        if (root->m_destroyPending && std::find(doomed.begin(), doomed.end(), root) != doomed.end()) continue;
        std::vector<GameObject*> stack{root};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // An object can be due itself and also lie below another due object; it is notified
            // once.
            if (std::find(doomed.begin(), doomed.end(), o) != doomed.end()) continue;
            doomed.push_back(o);
            o->m_destroyPending = true;
            for (auto& c : o->m_components) {
                if (c->m_destroyed) continue;
                deactivateComponent(*c);
                c->m_destroyed = true;
                touch();
                if (c->m_awake) c->onDestroy();
                cancelCalls(c.get(), nullptr);
                stopRoutines(c.get());
            }
            for (auto it = o->m_children.rbegin(); it != o->m_children.rend(); ++it) stack.push_back(*it);
        }
    }
    // Later delayed destroys of objects now gone are dropped.
    std::erase_if(m_pendingDestroy, [&](const PendingDestroy& p) {
        return std::find(doomed.begin(), doomed.end(), p.object) != doomed.end();
    });
    // Pass 2: unlink and free.
    for (GameObject* o : doomed) {
        // Only the top of a doomed subtree is unlinked, from its surviving parent or from the
        // roots; links inside the subtree vanish with both ends.
        if (o->m_parent && std::find(doomed.begin(), doomed.end(), o->m_parent) == doomed.end())
            o->m_parent->removeChild(o);
        else if (!o->m_parent)
            detachRoot(o);
    }
    // No doomed object is freed until all of them have been notified, so an onDestroy can still
    // reach the others.
    std::erase_if(m_objects, [&](const std::unique_ptr<GameObject>& p) {
        return std::find(doomed.begin(), doomed.end(), p.get()) != doomed.end();
    });
    std::erase_if(m_calls, [](const Call& c) { return c.cancelled; });
    std::erase_if(m_routines, [](const std::unique_ptr<RoutineSlot>& r) { return r->dead; });
}

// Hands each root marked m_survive and not pending destruction, with its whole subtree, to `next`
// without activation or destroy callbacks. Scheduled calls and routines go along with their due
// times unchanged.
void Scene::moveSurvivorsTo(Scene& next) {
    touch();
    next.touch();
    std::vector<GameObject*> moving;
    for (GameObject* r : m_roots)
        if (r->m_survive && !r->m_destroyPending) {
            std::vector<GameObject*> stack{r};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                moving.push_back(o);
                for (auto* ch : o->m_children) stack.push_back(ch);
            }
            next.m_roots.push_back(r);
        }
    if (moving.empty()) return;
    auto isMoving = [&](const GameObject* o) {
        return std::find(moving.begin(), moving.end(), o) != moving.end();
    };
    for (auto& p : m_objects)
        if (p && isMoving(p.get())) {
            p->m_scene = &next;
            next.m_objects.push_back(std::move(p));
        }
    std::erase_if(m_objects, [](const std::unique_ptr<GameObject>& p) { return !p; });
    std::erase_if(m_roots, [&](GameObject* r) { return isMoving(r); });
    for (auto& c : m_calls)
        if (!c.cancelled && isMoving(&c.owner->gameObject())) {
            next.m_calls.push_back(std::move(c));
            // Set after the move, so the entry in `next` stays live and the erase below drops the
            // emptied one.
            c.cancelled = true;
        }
    std::erase_if(m_calls, [](const Call& c) { return c.cancelled; });
    for (auto& r : m_routines)
        if (!r->dead && isMoving(&r->owner->gameObject())) next.m_routines.push_back(std::move(r));
    std::erase_if(m_routines, [](const std::unique_ptr<RoutineSlot>& r) { return !r; });
    for (auto& [type, sys] : next.m_systems) sys->adoptSurvivors(next);
}

}  // namespace hv
