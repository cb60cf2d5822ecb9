#pragma once
// The scene list and loading. A load by name or index replaces the whole
// scene at the end of the frame in which it was asked for; the rest of that
// frame's steps still run. Objects marked to survive loads move over.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace hv {

// Progress of a background load: below 1 until the new scene is in place.
class LoadOperation {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }

private:
    friend class SceneManager;
    float m_progress = 0;
    bool m_done = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // Index = order of registration (0 splash, 1 "MainMenu", 2 "GamePlay").
    void registerScene(std::string name, Builder builder);
    int sceneCount() const { return int(m_entries.size()); }
    int indexOf(const std::string& name) const;  // -1 when unknown
    const std::string& nameAt(int index) const { return m_entries.at(index).name; }

    // Unknown names and indices are refused with an error line.
    bool load(const std::string& name);
    bool load(int index);
    std::shared_ptr<LoadOperation> loadAsync(int index);
    std::shared_ptr<LoadOperation> loadAsync(const std::string& name);
    bool loadPending() const { return m_pending >= 0; }

    Scene* active() const { return m_active.get(); }

    // Runs when a scene is about to be built: the scene before it is gone,
    // the one named is not made yet (a recorded run starts there). nullptr
    // removes it.
    void setBuildListener(std::function<void(const std::string& name)> fn) { m_beforeBuild = std::move(fn); }

    // Engine: end of frame. Returns whether a new scene was put in place.
    bool applyPendingLoad();
    // Engine: start of frame, advances background loads.
    void advanceBackgroundLoads();
    // Unloads everything (engine shutdown).
    void unloadAll();

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    std::vector<Entry> m_entries;
    std::unique_ptr<Scene> m_active;
    int m_pending = -1;
    std::shared_ptr<LoadOperation> m_pendingOp;
    int m_asyncFrames = 0;
    std::function<void(const std::string&)> m_beforeBuild;
};

}  // namespace hv
