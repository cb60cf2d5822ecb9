/*
 * Answers questions about a run by looking up components in the scene and reading their panels,
 * clock and gauge, keeping no state of its own. result() tells whether the run is over;
 * failureReason() tests the causes in a fixed order, the first match winning, and means something
 * only after result() gave Failed.
 */
#include "scripting/RunWatch.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "play/GameManager.h"
#include "play/GameOverCargo.h"
#include "play/GameOverWater.h"
#include "play/PrefKeys.h"
#include "play/Timer.h"
#include "play/parkingdead.h"
#include "scripting/SceneProbe.h"
#include "world/Fuel.h"

namespace {

using probe::shown;

// True if the scene has a T that satisfies pred. With no T at all it is false, so a missing
// component does not count as a cause.
template <class T, class Pred>
bool any(hv::Scene& scene, Pred pred) {
    for (T* c : scene.findObjectsOfType<T>())
        if (pred(*c)) return true;
    return false;
}

}  // namespace

RunWatch::Result RunWatch::result(hv::Scene& scene) {
    GameManager* gm = scene.findObjectOfType<GameManager>();
    if (!gm) return Result::Running;
    // Completion is tested first, so it wins if the game-over panel is shown as well.
    if (shown(gm->levelCompletePanel) || shown(gm->rewardAchievedPanel)) return Result::Completed;
    if (shown(gm->gameOverPanel)) return Result::Failed;
    return Result::Running;
}

std::string RunWatch::failureReason(hv::Scene& scene) {
    // In the order a run can meet them: a piece that fell reports 8 s later,
    // by when the truck may also sit in water or on a dry tank.
    if (cargoLost(scene)) return "cargo lost";
    if (any<GameOverWater>(scene, [](const GameOverWater& w) { return w.m == 1; }))
        return "fell into the water";
    if (any<parkingdead>(scene, [](const parkingdead& p) { return p.p == 1; }))
        return "hit a parking barrier";
    if (any<Timer>(scene, [](const Timer& t) { return t.timeLeft <= 0; })) return "time ran out";
    // A scene without a gauge gives nullopt, which must not pass for an empty tank.
    if (auto f = fuel(); f && *f <= 0) return "ran out of fuel";
    return "game over";
}

std::optional<float> RunWatch::fuel() {
    if (!Fuel::fl) return std::nullopt;
    // The gauge's fill is the tank: there is no other number.
    hv::Image* gauge = Fuel::fl->fuel ? Fuel::fl->fuel : Fuel::fl->gameObject().getComponent<hv::Image>();
    if (gauge) return gauge->fillAmount();
    return std::nullopt;
}

std::optional<float> RunWatch::timeLeft(hv::Scene& scene) {
    if (Timer* t = scene.findObjectOfType<Timer>()) return t->timeLeft;
    return std::nullopt;
}

bool RunWatch::cargoLost(hv::Scene& scene) {
    return any<GameOverCargo>(scene, [](const GameOverCargo& c) { return c.n == 1; });
}

int RunWatch::coins() { return hv::Prefs::instance()->GetInt(keys::kCoins, 0); }
