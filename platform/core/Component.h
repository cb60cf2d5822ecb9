#pragma once
// Components: behaviour attached to a scene object, which owns it.
//
// Lifecycle, in scene order (depth first, parent before children, components
// in the order attached):
//   awake()       once, when the object is first active in the hierarchy (at
//                 scene load for active objects, before any first frame of
//                 that scene; else on its first activation).
//   onEnable() /  each time the component becomes, or stops being, enabled
//   onDisable()   on an object active in the hierarchy.
//   start()       once, before the first update(), only while enabled and
//                 active; components created during a frame start next frame.
//   fixedUpdate() each fixed physics step, before the world steps.
//   update()      each frame; lateUpdate() after the frame's other steps.
//   onTriggerEnter/Exit, onCollisionEnter: after the physics step, to the
//                 components of the collider's object and, if different, of
//                 the object carrying its rigid body.
//   onDestroy()   when the object (or the component) is swept at frame end.
// All calls happen on the main thread.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"

namespace hv {

class GameObject;
class Scene;
class Transform;
class Collider;
struct Collision;

// Identity of an operation for scheduled calls: the bytes of a member
// function pointer, so Invoke(&T::fn) and CancelInvoke(&T::fn) match.
struct OpKey {
    std::array<unsigned char, 32> bytes{};
    std::size_t size = 0;
    friend bool operator==(const OpKey& a, const OpKey& b) {
        return a.size == b.size && std::memcmp(a.bytes.data(), b.bytes.data(), a.size) == 0;
    }
    template <class F>
    static OpKey of(F fn) {
        static_assert(sizeof(F) <= 32, "operation pointer too large");
        OpKey k;
        k.size = sizeof(F);
        std::memcpy(k.bytes.data(), &fn, sizeof(F));
        return k;
    }
};

class Component {
public:
    Component() = default;
    // Copies configuration only (for spawning a copy of a template); the copy
    // is attached to its new object with a fresh lifecycle.
    Component(const Component& other) : m_enabled(other.m_enabled) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // The type's name as the scenario runner and searches by name know it.
    virtual const char* typeName() const = 0;
    // A copy for a spawned object; nullptr means the type cannot be copied.
    virtual std::unique_ptr<Component> clone() const { return nullptr; }
    // After a spawn: remap references that pointed into the template.
    virtual void remapReferences(const std::function<GameObject*(GameObject*)>& map) {}
    // Fields and operations visible by name.
    virtual void reflect(Reflector& r) {}

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    virtual void onCollisionEnter(const Collision& contact) {}
    virtual void onDestroy() {}

    // Which of the three per-frame steps the type overrides (Step bits), so
    // that the scene calls only those: a scene holds hundreds of components
    // that never step. ComponentOf fills it in; a type outside ComponentOf
    // gets every step.
    enum Step : unsigned { kFixedStep = 1, kUpdateStep = 2, kLateStep = 4, kEveryStep = 7 };
    virtual unsigned steps() const { return kEveryStep; }

    GameObject& gameObject() const { return *m_object; }
    // False only before the component is attached to an object.
    bool hasGameObject() const { return m_object != nullptr; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    // Enabled, on an object active in the hierarchy, not being destroyed.
    bool isActiveAndEnabled() const;

    // Scheduled calls of an operation of this component after `delay` seconds
    // of game time; survive disabling and deactivation, end with destruction.
    template <class T>
    void Invoke(void (T::*fn)(), float delay) {
        scheduleCall(
            OpKey::of(fn), [this, fn] { (static_cast<T*>(this)->*fn)(); }, delay, -1.f);
    }
    template <class T>
    void InvokeRepeating(void (T::*fn)(), float delay, float rate) {
        scheduleCall(
            OpKey::of(fn), [this, fn] { (static_cast<T*>(this)->*fn)(); }, delay, rate);
    }
    template <class T>
    void CancelInvoke(void (T::*fn)()) {
        cancelCalls(OpKey::of(fn));
    }
    template <class T>
    bool IsInvoking(void (T::*fn)()) const {
        return hasCall(OpKey::of(fn));
    }
    void CancelInvoke();  // every scheduled call of this component

    void startRoutine(Routine routine);
    void stopRoutines();

    bool isAwake() const { return m_awake; }
    bool isStarted() const { return m_started; }

private:
    friend class GameObject;
    friend class Scene;

    void scheduleCall(OpKey key, std::function<void()> call, float delay, float repeat);
    void cancelCalls(const OpKey& key);
    bool hasCall(const OpKey& key) const;

    GameObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_awake = false;
    bool m_started = false;
    bool m_enableNotified = false;  // onEnable delivered without a matching onDisable
    bool m_destroyed = false;
};

// Gives a component type its name, a copy for spawning and its steps. Each
// concrete type derives from it (a type derived from another concrete one
// would inherit that one's name and steps).
//   class Fuel : public ComponentOf<Fuel> { public: static constexpr const char* kTypeName = "Fuel"; ... };
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;
    const char* typeName() const override { return Derived::kTypeName; }
    unsigned steps() const override {
        // A step is overridden when its member pointer no longer names
        // Component's own (empty) version.
        using OwnStep = void (Component::*)();
        constexpr bool fixed = !std::is_same_v<decltype(&Derived::fixedUpdate), OwnStep>;
        constexpr bool update = !std::is_same_v<decltype(&Derived::update), OwnStep>;
        constexpr bool late = !std::is_same_v<decltype(&Derived::lateUpdate), OwnStep>;
        return (fixed ? Component::kFixedStep : 0u) | (update ? Component::kUpdateStep : 0u) |
               (late ? Component::kLateStep : 0u);
    }
    std::unique_ptr<Component> clone() const override {
        if constexpr (std::is_copy_constructible_v<Derived>)
            return std::make_unique<Derived>(static_cast<const Derived&>(*this));
        else
            return nullptr;
    }
};

}  // namespace hv
