#pragma once
// A scene object: name, tag, own active flag, ordered children, a parent, a
// transform and the components it owns. It is active in the hierarchy when it
// and all its ancestors are active. The scene owns every object; parent and
// child links are non-owning.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace hv {

class Scene;

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag);
    bool compareTag(const std::string& tag) const { return m_tag == tag; }

    bool activeSelf() const { return m_active; }
    bool activeInHierarchy() const;
    // Runs awake/onEnable/onDisable for the subtree whose state changes.
    void setActive(bool on);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    GameObject* parent() const { return m_parent; }
    // Keeps the world pose unless keepWorld is false. nullptr makes it a root.
    void setParent(GameObject* parent, bool keepWorld = true);
    const std::vector<GameObject*>& children() const { return m_children; }
    GameObject* child(std::size_t index) const {
        return index < m_children.size() ? m_children[index] : nullptr;
    }
    GameObject* root();
    // A direct or deeper child by name or by a path "a/b/c" below this object.
    GameObject* find(const std::string& path) const;
    std::string path() const;  // names from the root, separated by '/'

    Scene& scene() const { return *m_scene; }
    bool isDestroyed() const { return m_destroyPending; }

    // Attaching while the scene is live runs awake/onEnable at once.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> c);

    template <class T>
    T* getComponent() const {
        for (auto& c : m_components)
            if (!c->m_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    Component* getComponent(const std::string& typeName) const;
    // Components of this object and its descendants; inactive descendants
    // only with includeInactive.
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        auto all = getComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->m_parent)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Survives scene loads (roots only; a child is detached to the root).
    void dontDestroyOnLoad();
    bool survivesLoad() const { return m_survive; }

private:
    friend class Scene;
    friend class Component;

    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_active) return;
        for (auto& c : m_components)
            if (!c->m_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* ch : m_children) ch->collect(out, includeInactive);
    }
    void propagateActivation(bool nowActive);
    void removeChild(GameObject* child);

    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    bool m_active = true;
    bool m_survive = false;
    bool m_destroyPending = false;
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    Transform m_transform;
};

}  // namespace hv
