#pragma once
// Cargo lost wherever it lands: a piece of the loaded set that has come to
// rest off the truck (on the grass, the road, a roof, in the water) or
// fallen below the world's floor ends the run exactly as a piece touching
// one of the level's cargo-ground boxes does (GameOverCargo: the truck is
// held, the camera circles and shakes, the failure is reported 8 s later).
//
// A piece is on the truck while it lies over the bed: within the bed's
// outline (with a hand's width to spare) and no lower than its top. At rest
// means slower than kRestSpeed for kRestSeconds of game time, so a piece
// still sliding or rolling off is given the time to land. A loss begun by a
// cargo-ground box is left to it, and one begun here closes those boxes:
// one loss is reported once.
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "play/GameOverCargo.h"

namespace hv {
class Rigidbody;
}

class GameManager;

class LooseCargo : public hv::ComponentOf<LooseCargo, GameOverCargo> {
public:
    static constexpr const char* kTypeName = "LooseCargo";
    static constexpr float kRestSpeed = 0.25f;  // m/s
    static constexpr float kRestSeconds = 1.f;
    static constexpr float kSpare = 0.3f;  // m around the bed that still counts as on it

    GameManager* controller = nullptr;  // unset: GameManager::gm
    float floor = -1e6f;                // world y below which a piece is gone

    // Whether `point` (world) lies over the bed of `truck`.
    static bool overBed(const hv::GameObject& truck, hv::Vec3 point);
    // Pieces of the loaded set lying over the truck's bed now.
    int aboard() const;

    void update() override;
    void reflect(hv::Reflector& r) override;

private:
    // The loaded set's pieces, and the seconds each has lain still off the truck.
    const hv::GameObject* m_set = nullptr;
    std::vector<hv::Rigidbody*> m_pieces;
    std::unordered_map<const hv::Rigidbody*, float> m_still;
    const hv::Rigidbody* m_lost = nullptr;

    bool lossBegun() const;
    const hv::Rigidbody* findLost();
};
