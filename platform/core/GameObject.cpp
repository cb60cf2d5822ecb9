/*
 * Keeps the tree of scene objects and turns changes to it into component activation. An object
 * counts as active only if it and its ancestors all have their flag set, so setActive and
 * setParent compare that state before and after the change and call propagateActivation only when
 * it flipped in a live scene. Tree, tag and component changes also touch the scene.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Scene.h"

namespace hv {

GameObject::GameObject(Scene& scene, std::string name)
    : m_scene(&scene), m_name(std::move(name)), m_transform(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->m_parent)
        if (!o->m_active) return false;
    return true;
}

void GameObject::setTag(std::string tag) {
    m_tag = std::move(tag);
    m_scene->touch();  // searches by tag remember their answers until a change
}

void GameObject::setActive(bool on) {
    if (m_active == on) return;
    bool was = activeInHierarchy();
    m_active = on;
    m_scene->touch();
    bool now = activeInHierarchy();
    if (was != now && m_scene->isLive()) propagateActivation(now);
}

void GameObject::propagateActivation(bool nowActive) {
    // Components may be added by awake(): index, not iterator.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Component& c = *m_components[i];
        if (c.m_destroyed) continue;
        if (nowActive)
            m_scene->activateComponent(c);
        else
            m_scene->deactivateComponent(c);
        // A step may have switched this object again; stop following then.
        if (activeInHierarchy() != nowActive) return;
    }
    if (!nowActive) m_scene->stopRoutinesOf(this);
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        GameObject* ch = m_children[i];
        // A child that is itself switched off was inactive before and stays so, and its whole
        // subtree with it.
        if (ch->m_active) ch->propagateActivation(nowActive);
    }
}

Component& GameObject::attach(std::unique_ptr<Component> c) {
    c->m_object = this;
    m_scene->touch();
    Component& ref = *c;
    m_components.push_back(std::move(c));
    // Runs after the push, so code called during activation can already find the component through
    // getComponent.
    if (m_scene->isLive() && activeInHierarchy()) m_scene->activateComponent(ref);
    return ref;
}

Component* GameObject::getComponent(const std::string& typeName) const {
    for (auto& c : m_components)
        if (!c->m_destroyed && typeName == c->typeName()) return c.get();
    return nullptr;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->m_parent) o = o->m_parent;
    return o;
}

void GameObject::removeChild(GameObject* child) {
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == m_parent) return;
    // Walks up from the new parent; meeting this object means the parent is the object itself or
    // one of its descendants, and upward loops such as root() would then never end.
    for (GameObject* p = parent; p; p = p->m_parent)
        if (p == this) return;  // would make a cycle
    bool was = activeInHierarchy();
    m_scene->touch();
    // Read under the old parent, because keepWorld puts these values back once the new parent is
    // in place.
    Vec3 pos = m_transform.position();
    Quat rot = m_transform.rotation();
    if (m_parent)
        m_parent->removeChild(this);
    else
        m_scene->detachRoot(this);
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(this);
    else
        m_scene->addRoot(this);
    m_transform.changed();
    if (keepWorld) {
        m_transform.setPosition(pos);
        m_transform.setRotation(rot);
    }
    bool now = activeInHierarchy();
    if (was != now && m_scene->isLive()) propagateActivation(now);
}

GameObject* GameObject::find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    GameObject* inactiveMatch = nullptr;
    for (auto* ch : m_children) {
        if (ch->m_name != head) continue;
        // For "a/b", a first child "a" without a "b" is passed over and the next "a" is tried; an
        // inactive match is returned only if no active one turns up.
        GameObject* hit = slash == std::string::npos ? ch : ch->find(path.substr(slash + 1));
        if (!hit) continue;
        if (hit->activeInHierarchy()) return hit;
        if (!inactiveMatch) inactiveMatch = hit;
    }
    return inactiveMatch;
}

std::string GameObject::path() const { return m_parent ? m_parent->path() + "/" + m_name : m_name; }

void GameObject::dontDestroyOnLoad() {
    // Detached first, so that the mark sits on a root object.
    if (m_parent) setParent(nullptr);
    m_survive = true;
}

}  // namespace hv
