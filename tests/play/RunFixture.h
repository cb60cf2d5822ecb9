#pragma once
// A small gameplay scene built by hand for the controller's unit tests: the
// GameManager first, four box trucks tagged "Player" standing on a ground
// slab, two cargo sets, three levels' worth of roots, spawn points, markers
// and countdowns (the arrays have their full 15 and 12 entries), the panels
// as plain objects, six skies and a parking sky, lamps, rain and snow, and
// three music tracks. Prefs are written before the scene is created, as the
// menu leaves them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/core/GameObject.h"

class GameManager;
class Fuel;
class SceneFadeInOut;

namespace hv {
class AudioSource;
class Rigidbody;
}  // namespace hv

struct RunFixture {
    using Prefs = std::map<std::string, int>;

    explicit RunFixture(Prefs prefs = {});

    hv::Scene& scene() { return t->scene(); }
    hv::GameObject* find(const std::string& path) { return scene().find(path); }
    bool active(const std::string& path) {
        auto* o = find(path);
        return o && o->activeInHierarchy();
    }
    int pref(const std::string& key, int def = -999);
    std::string text(const std::string& key);
    hv::Rigidbody* body(const std::string& truck);

    GameManager* gm = nullptr;
    Fuel* fuel = nullptr;
    SceneFadeInOut* fade = nullptr;
    std::vector<hv::GameObject*> trucks;
    std::unique_ptr<hvtest::TestEngine> t;
};
