#pragma once
// The ghost of the level's best run: a translucent copy of the truck that run
// was driven with, without colliders or a body, so nothing can touch it. It
// sets off when the run's clock starts (the truck's release) and drives the
// recorded track in step with that clock, standing still at the goal after
// its last pose. Career and time-trial levels only, when the level has a
// ghost file and ghosts are on (Ghosts). On its own object, wired by the
// scene builder.
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "play/GhostTrack.h"

namespace hv {
class GameObject;
class Material;
}  // namespace hv

class RunClock;

class GhostCar : public hv::ComponentOf<GhostCar> {
public:
    static constexpr const char* kTypeName = "GhostCar";
    // Pale blue glass over the truck's washed-out colours.
    static constexpr hv::Color kTint{0.7f, 0.9f, 1.0f, 0.5f};

    RunClock* clock = nullptr;
    std::vector<hv::GameObject*> trucks;  // 4, whose looks the ghost copies

    bool loaded() const { return m_track.has_value(); }
    // The copy that is drawn; nullptr until a ghost is loaded.
    hv::GameObject* body() const { return m_body; }

    void start() override;
    void update() override;
    void reflect(hv::Reflector& r) override;

private:
    void dress(const hv::GameObject& from, hv::GameObject& to, const std::shared_ptr<hv::Material>& glass);

    std::optional<GhostTrack> m_track;
    hv::GameObject* m_body = nullptr;
};
