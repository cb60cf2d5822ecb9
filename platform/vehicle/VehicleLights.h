#pragma once
// The lamps of a vehicle, all in one lens mesh drawn by the MeshRenderer on
// the component's object. The lens material is unlit and shows a small
// palette texture: each kind of lamp takes one column (its lenses' texture
// coordinates, lensUv()) and each state of the lamps one row (lamps on,
// braking, reversing), so that moving the texture's offset to a state's row
// switches every lamp of the vehicle at once, in its one draw.
//
// The lamps are on while the scene is dark (its ambient sky light below
// kDarkAmbient: night presets); `beams` (the headlights' light and the glow
// they throw on the road) show only then. Braking and reversing come from the
// VehicleController on the object's root when it has one (the brake, or the
// pedal held back while rolling forward; backing up), else from whoever
// drives the vehicle, through `braking` and `reversing`. Purely visual.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {

class GameObject;
class Material;
class Scene;
class Texture;
class VehicleController;

class VehicleLights : public ComponentOf<VehicleLights> {
public:
    static constexpr const char* kTypeName = "VehicleLights";
    enum class Lens { Head, Tail, Indicator, Reverse, Marker, Glass, kCount };
    static constexpr int kColumns = 8, kRows = 8;
    static constexpr float kDarkAmbient = 0.45f;  // luminance of the ambient sky colour
    static constexpr float kBrakingSpeed = 0.5f;  // m/s forward: the pedal held back brakes

    bool braking = false;
    bool reversing = false;
    std::vector<GameObject*> beams;

    // The palette every vehicle's lenses share.
    static std::shared_ptr<Texture> palette();
    // Texture coordinates of a lens of `kind`: its column in the first row.
    static Vec2 lensUv(Lens kind);
    // The texture offset of a state's row.
    static Vec2 rowOffset(bool on, bool brake, bool reverse);
    static bool sceneIsDark(const Scene& scene);

    bool lampsOn() const { return m_on; }

    void remapReferences(const std::function<GameObject*(GameObject*)>& map) override;
    void start() override;
    void lateUpdate() override;
    void reflect(Reflector& r) override;

private:
    Material* m_lens = nullptr;
    VehicleController* m_controller = nullptr;
    bool m_on = false;
    int m_beamsShown = -1;  // -1: not yet set
};

}  // namespace hv
