#pragma once
// On the mode panel's parking, time-trial and free-mode buttons: shows the
// button's child named "lock" while its mode is still locked, so that a
// locked mode reads as locked before the press that opens its dialog.
// Follows the stored progress every frame, like the level buttons.
#include "platform/core/Component.h"
#include "play/RunSelection.h"

class ModeLockBadge : public hv::ComponentOf<ModeLockBadge> {
public:
    static constexpr const char* kTypeName = "ModeLockBadge";

    ModeLockBadge() = default;
    explicit ModeLockBadge(RunMode mode) : m_mode(mode) {}

    void update() override;

private:
    RunMode m_mode = RunMode::Parking;
};
