#include "platform/core/SceneManager.h"

#include <malloc.h>

#include "platform/core/Log.h"

namespace hv {

void SceneManager::registerScene(std::string name, Builder builder) {
    m_entries.push_back({std::move(name), std::move(builder)});
}

int SceneManager::indexOf(const std::string& name) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].name == name) return int(i);
    return -1;
}

bool SceneManager::load(const std::string& name) {
    int index = indexOf(name);
    if (index < 0) {
        Log::error("cannot load scene \"" + name + "\": no scene of that name in the scene list");
        return false;
    }
    return load(index);
}

bool SceneManager::load(int index) {
    if (index < 0 || index >= sceneCount()) {
        Log::error("cannot load scene " + std::to_string(index) + ": the scene list has " +
                   std::to_string(sceneCount()) + " scenes");
        return false;
    }
    m_pending = index;
    m_pendingOp.reset();
    return true;
}

std::shared_ptr<LoadOperation> SceneManager::loadAsync(const std::string& name) {
    int index = indexOf(name);
    if (index < 0) {
        Log::error("cannot load scene \"" + name + "\": no scene of that name in the scene list");
        return nullptr;
    }
    return loadAsync(index);
}

std::shared_ptr<LoadOperation> SceneManager::loadAsync(int index) {
    if (!load(index)) return nullptr;
    m_pendingOp = std::make_shared<LoadOperation>();
    // Scenes build on the main thread; the background load shows progress for
    // a couple of frames before the switch so that a loading bar can move.
    m_asyncFrames = 2;
    return m_pendingOp;
}

void SceneManager::advanceBackgroundLoads() {
    if (!m_pendingOp || m_pendingOp->m_done) return;
    if (m_asyncFrames > 0) {
        --m_asyncFrames;
        m_pendingOp->m_progress = 0.9f - 0.4f * float(m_asyncFrames);
    }
}

bool SceneManager::applyPendingLoad() {
    if (m_pending < 0) return false;
    if (m_pendingOp && m_asyncFrames > 0) return false;
    int index = m_pending;
    m_pending = -1;
    auto next = std::make_unique<Scene>(m_entries[index].name, index);
    if (m_active) {
        m_active->moveSurvivorsTo(*next);
        m_active.reset();  // the old scene's objects are destroyed here
#ifdef __GLIBC__
        // What they held goes back to the system rather than staying
        // resident at the largest scene's size for the rest of the session.
        malloc_trim(0);
#endif
    }
    if (m_beforeBuild) m_beforeBuild(m_entries[index].name);
    try {
        m_entries[index].builder(*next);
    } catch (const std::exception& e) {
        Log::error("building scene \"" + m_entries[index].name + "\" failed: " + e.what());
    }
    m_active = std::move(next);
    m_active->goLive();
    if (m_pendingOp) {
        m_pendingOp->m_progress = 1.f;
        m_pendingOp->m_done = true;
        m_pendingOp.reset();
    }
    return true;
}

void SceneManager::unloadAll() {
    m_active.reset();
    m_pending = -1;
    m_pendingOp.reset();
}

}  // namespace hv
