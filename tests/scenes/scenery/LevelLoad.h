#pragma once
// The gameplay scene of one level, built as the loading panel would build
// it, for tests that look at what a level's world is made of.
#include "TestEngine.h"
#include "platform/core/SceneManager.h"
#include "platform/store/Prefs.h"
#include "play/PrefKeys.h"
#include "scenes/SceneList.h"

namespace scenerytest {

// `mode` as "mode" stores it (3 career, 4 parking); `levelKey` the store
// key that picks the level in that mode.
inline void loadLevel(hvtest::TestEngine& t, int mode, const char* levelKey, int level) {
    registerScenes(t.engine().scenes());
    hv::Prefs::instance()->SetInt(keys::kMode, mode);
    hv::Prefs::instance()->SetInt(levelKey, level);
    t.engine().scenes().load("GamePlay");
    t.engine().scenes().applyPendingLoad();
}

inline void loadCareer(hvtest::TestEngine& t, int level) { loadLevel(t, 3, keys::kStartTruckLevel, level); }

}  // namespace scenerytest
