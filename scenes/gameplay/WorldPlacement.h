#pragma once
// The driving world of the gameplay scene, placed from assets/world/ into
// what the other gameplay builders made: per level (under its root, so that
// its pieces appear with the level's content) fuel pumps, drop points,
// traffic loops, weather zones, pedestrians, camera zones, scripted drives
// and a parking level's instruction zone; the trucks' route followers for
// scripted drives, the cut-scene's sounds, and the fuel gauge's refill
// indicator and offer panel on the driving canvas. Runs last: it wires
// objects of the controller, the trucks, the cameras and the HUD.
struct BuildContext;

class WorldPlacement {
public:
    static void place(BuildContext& b);
};
