#pragma once
// A loaded scene: owns its objects, its scheduled calls and routines and its
// systems. Structural changes while the scene is being traversed are safe:
// destroyed objects are marked and swept after the frame, objects created
// during a frame get their first step in the next one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/SceneSystem.h"

namespace hv {

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    int buildIndex() const { return m_buildIndex; }
    // True once the load has run the creation steps; from then on attaching a
    // component or activating an object runs its lifecycle at once.
    bool isLive() const { return m_live; }

    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Spawns a copy of a template object (and its subtree) at a world pose.
    GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            GameObject* parent = nullptr);
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Marks for destruction at the end of the frame, or after `delay` seconds
    // of game time.
    void destroy(GameObject* object, float delay = 0);
    void destroy(Component* component);

    const std::vector<GameObject*>& roots() const { return m_roots; }

    // Search. find() takes a name, a path "a/b" starting at any object, or
    // "tag:NAME"; it prefers active objects and falls back to inactive ones
    // (a path's first name is matched anywhere in the tree).
    GameObject* find(const std::string& path) const;
    GameObject* findWithTag(const std::string& tag) const;  // first active
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
    // The searches by type remember their answers until the next touch():
    // the renderer, the mixer and the interface ask for the same types every
    // frame, and a walk of the whole tree each time is a real share of it.
    template <class T>
    T* findObjectOfType() const {
        const std::vector<void*>& all = ofType<T>();
        return all.empty() ? nullptr : static_cast<T*>(all.front());
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        const std::vector<void*>& all = ofType<T>();
        std::vector<T*> out;
        out.reserve(all.size());
        for (void* p : all) out.push_back(static_cast<T*>(p));
        return out;
    }
    // First active component whose typeName() is `typeName`.
    Component* findComponentByTypeName(const std::string& typeName) const;
    // Depth-first over every object, parent before children.
    void forEachObject(const std::function<void(GameObject&)>& fn) const;
    // Depth-first over the objects active in the hierarchy, in the same order;
    // an inactive object's subtree is skipped whole, which keeps the searches
    // of active objects cheap in scenes that hold much inactive content (the
    // gameplay scene carries every level). `fn` returns true to stop.
    template <class Fn>
    void forEachActiveObject(Fn&& fn) const {
        std::vector<GameObject*> stack;
        stack.reserve(64);
        for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it)
            if ((*it)->m_active) stack.push_back(*it);
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (fn(*o)) return;
            for (auto it = o->m_children.rbegin(); it != o->m_children.rend(); ++it)
                if ((*it)->m_active) stack.push_back(*it);
        }
    }

    template <class T>
    T& system() {
        auto& slot = m_systems[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_unique<T>();
            m_systemOrder.push_back(slot.get());
        }
        return static_cast<T&>(*slot);
    }
    template <class T>
    T* findSystem() const {
        auto it = m_systems.find(std::type_index(typeid(T)));
        return it == m_systems.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // --- Driven by the engine's frame loop -------------------------------
    void goLive();                 // creation steps for every active object, in scene order
    void inputStep(Input& input);  // the systems' input steps
    void fixedStep(float dt);
    void updateStep();  // first frames, then every-frame steps
    void runScheduled(double gameTime, double realTime, std::uint64_t frame, bool gameTimeRuns);
    void lateUpdateStep();
    void sweep(double gameTime);  // destruction at the end of the frame
    // Moves the objects marked to survive into `next`.
    void moveSurvivorsTo(Scene& next);

    // Runs just before and just after each component callback of the
    // frame's steps (a start, a fixed step, an update, a late update, a
    // scheduled call, a routine's next part) with the component, so that a
    // recorded run can put a call back exactly where it was made. One
    // observer for every scene; nullptr removes it. Main thread only.
    using StepObserver = std::function<void(Component& c, bool after)>;
    static void setStepObserver(StepObserver fn) { s_stepObserver = std::move(fn); }

    // Scheduler access for Component.
    void scheduleCall(Component* owner, OpKey key, std::function<void()> call, double due, float repeat);
    void cancelCalls(Component* owner, const OpKey* key);
    bool hasCall(const Component* owner, const OpKey& key) const;
    void startRoutine(Component* owner, Routine routine);
    void stopRoutines(Component* owner);
    void stopRoutinesOf(GameObject* object);

    // Marks the set of live components as changed (activation, enabling,
    // attaching, destruction, reparenting): the next walk collects afresh.
    void touch() { ++m_version; }
    // Changes with every touch(): what is collected from the live objects
    // stands while it stays the same.
    std::uint64_t version() const { return m_version; }

    // Lifecycle helpers used by GameObject and Component.
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);

private:
    // Every live component of type T on an active object, in scene order,
    // as T* (kept as void*), walked again only after a change.
    template <class T>
    const std::vector<void*>& ofType() const {
        TypeAnswer& answer = m_typeAnswers[std::type_index(typeid(T))];
        if (answer.version == m_version) return answer.found;
        answer.found.clear();
        forEachActiveObject([&](GameObject& o) {
            for (auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed) answer.found.push_back(t);
            return false;
        });
        answer.version = m_version;
        return answer.found;
    }

    // One callback of `c`, seen by the step observer on both sides.
    template <class F>
    static void step(Component& c, F&& callback) {
        if (s_stepObserver) s_stepObserver(c, false);
        callback();
        if (s_stepObserver) s_stepObserver(c, true);
    }
    static inline StepObserver s_stepObserver;

    friend class GameObject;

    struct Call {
        Component* owner;
        OpKey key;
        std::function<void()> fn;
        double due;
        float repeat;  // < 0: once
        std::uint64_t order;
        bool cancelled = false;
    };
    struct RoutineSlot {
        Component* owner;
        Routine::Handle handle;
        WaitKind wait = WaitKind::None;
        double wakeAt = 0;
        std::uint64_t wakeFrame = 0;
        bool dead = false;
    };
    struct PendingDestroy {
        GameObject* object;
        double due;
    };

    // Brings the lists of enabled components of active objects (in scene
    // order: all of them, and those with each step) up to date, reusing the
    // previous walk when nothing changed since.
    void collectLive();
    // True while nothing changed since collectLive(): every listed component
    // is still active and enabled.
    bool unchangedSinceWalk() const { return m_version == m_walkVersion; }
    void resume(RoutineSlot& slot, double gameTime, double realTime, std::uint64_t frame);
    void detachRoot(GameObject* object);
    void addRoot(GameObject* object) { m_roots.push_back(object); }
    GameObject& cloneTree(const GameObject& original, GameObject* parent,
                          std::unordered_map<const GameObject*, GameObject*>& map);

    std::string m_name;
    int m_buildIndex;
    bool m_live = false;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<GameObject*> m_roots;
    std::vector<Call> m_calls;
    std::vector<std::unique_ptr<RoutineSlot>> m_routines;
    std::vector<PendingDestroy> m_pendingDestroy;
    std::vector<Component*> m_pendingComponentDestroy;
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> m_systems;
    std::vector<SceneSystem*> m_systemOrder;
    std::uint64_t m_callOrder = 0;
    double m_clock = 0;  // the game clock as last seen, for scheduling
    double m_realClock = 0;
    std::uint64_t m_frame = 0;
    // Snapshots of the lists for one step's loop, which stays safe from the
    // changes the steps make.
    std::vector<Component*> m_scratch, m_fixedScratch, m_startScratch;
    std::vector<GameObject*> m_walk;
    std::vector<Component*> m_liveAll, m_liveFixed, m_liveUpdate, m_liveLate;
    std::uint64_t m_version = 1;
    std::uint64_t m_walkVersion = 0;
    struct TagAnswer {
        std::uint64_t version = 0;
        GameObject* object = nullptr;
    };
    mutable std::unordered_map<std::string, TagAnswer> m_tagAnswers;  // findWithTag
    struct TypeAnswer {
        std::uint64_t version = 0;
        std::vector<void*> found;
    };
    mutable std::unordered_map<std::type_index, TypeAnswer> m_typeAnswers;  // findObject(s)OfType
    // The walk whose components have all had their start(): until the next
    // change, the frame skips looking for components to start.
    std::uint64_t m_startedVersion = 0;
};

}  // namespace hv
