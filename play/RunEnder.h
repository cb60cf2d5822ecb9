#pragma once
// The one way a run ends, shared by every component that ends one: the goal
// (LevelComplete), cargo on the ground (GameOverCargo) or lying off the
// truck (LooseCargo), water (GameOverWater), a parking hazard (parkingdead),
// the edge of the world (OutOfBounds), the time-trial clock (Timer) and the
// empty tank (Fuel).
//
// They all have one shape. A contact or a condition sets the component's own
// flag; its every-frame step then ends the run while the latch (`once`) is
// still false, and sets the latch for good, so that the end is reported
// once. The report goes to the scene's controller either a fixed delay after
// the end begins (the goal and cargo loss, while the orbit camera circles
// the truck) or on the frame the screen fade overlay is dark enough (water,
// hazards, the edge, the clock, the tank), and it says how the run ended.
//
// The components clear their flags when they are created rather than on
// their first frame: a contact can arrive in the physics step between the two
// (a zone switched on around the truck), and clearing it then would leave the
// run waiting forever.
#include "platform/core/Component.h"
#include "play/RunControl.h"

namespace hv {
class GameObject;
class VehicleCamera;
}  // namespace hv

class SceneFadeInOut;
class rotate;
class shake;

class RunEnder : public hv::Component {
public:
    explicit RunEnder(RunEnd end) : m_end(end) {}

    // The scene's controller, set when the scene is built; unset (a scene
    // made by hand), the first controller of the scene is taken.
    RunControl* gameManager = nullptr;
    // The scene's fade overlay, found when a faded end first needs it.
    SceneFadeInOut* sceneFadeInOut = nullptr;
    // The in-run display, hidden when the end begins (the fuel gauge hides
    // its own part of it instead).
    hv::GameObject* Gameplay = nullptr;
    // Set for good once the end is reported or scheduled.
    bool once = false;

    // How this component ends a run.
    RunEnd end() const { return m_end; }
    // The report of a delayed end, scheduled by reportAfter().
    void aaa();

protected:
    // The camera's hand-over when the end begins: the vehicle camera gives
    // way to the orbit camera circling the truck, and the shake when given.
    struct Cameras {
        hv::VehicleCamera* vehicle = nullptr;
        rotate* orbit = nullptr;
        shake* shaking = nullptr;
    };
    static void handOverCamera(const Cameras& cameras);
    // The truck stops dead where it is: the rigid body on its root becomes
    // kinematic.
    static void freeze(hv::GameObject& truck);
    // The same for the scene's player truck (tagged "Player").
    void freezePlayer();

    // Hides the in-run display (Gameplay).
    void hideDisplay();
    // A delayed end: reports `delay` seconds of game time from now, and latches.
    void reportAfter(float delay);

    // How a faded end drives the overlay each frame: holding sceneStarting
    // false darkens steadily; inverting it (the fuel gauge) darkens every
    // other frame.
    enum class Darken { Hold, Flicker };
    // One frame of a faded end: darkens the screen and says whether the
    // overlay's alpha has reached `threshold`. A scene without an overlay
    // cannot darken, so the end goes ahead at once, with one warning.
    bool darkEnough(float threshold, Darken how = Darken::Hold);
    // Reports the end now, and latches.
    void report();

    RunControl* runControl();

private:
    void reportNow();

    RunEnd m_end;
    bool m_warnedNoFade = false;
};
