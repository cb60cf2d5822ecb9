#pragma once
// The player's graphics setting, kept in Prefs as "Graphics" (1 low; 0 or
// absent high, what a first start gets). Low trades looks for frames on a
// slow machine: hard shadows from a smaller map, half the weather's
// particles, a nearer horizon and a smaller 3D view (RenderSettings).
namespace hv {
class Scene;
}

class GraphicsSettings {
public:
    static bool low();
    // Stores the choice and applies it to `scene` at once.
    static void setLow(bool low, hv::Scene& scene);
    // Gives `scene` the stored choice; every scene calls it as it is built.
    static void apply(hv::Scene& scene);
};
