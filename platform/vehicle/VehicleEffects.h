#pragma once
// What a truck throws up as it drives, from what its VehicleController and
// wheels do:
//   smoke  from the stack (`smoke`, a Puffs at its top): a wisp at idle,
//          thick and dark while the engine pulls;
//   dust   off the road behind the rear wheels (`dust`, Puffs at the last
//          axle's tyres): more the faster the truck goes, a cloud when the
//          tyres slide;
//   marks  where a tyre slides sideways faster than kSlip m/s, a skid mark
//          on the scene's TrailMarks.
// On an object under the truck's root; purely visual.
#include <vector>

#include "platform/core/Component.h"

namespace hv {

class Puffs;
class TrailMarks;
class VehicleController;

class VehicleEffects : public ComponentOf<VehicleEffects> {
public:
    static constexpr const char* kTypeName = "VehicleEffects";
    static constexpr float kSlip = 1.5f;     // m/s sideways at a tyre: it skids
    static constexpr float kFullSlip = 5.f;  // and this is as dark as a mark gets
    static constexpr float kDustFrom = 3.f;  // m/s

    Puffs* smoke = nullptr;
    std::vector<Puffs*> dust;
    TrailMarks* marks = nullptr;  // the scene's, found on the first frame when not set

    float slip() const { return m_slip; }

    void start() override;
    void lateUpdate() override;
    void reflect(Reflector& r) override;

private:
    VehicleController* m_controller = nullptr;
    float m_slip = 0;
};

}  // namespace hv
