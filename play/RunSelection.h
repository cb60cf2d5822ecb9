#pragma once
// The selection of a run as the store holds it: the menu writes it piece by
// piece while the player chooses, and the gameplay scene reads it when it
// starts. This is the one place that knows the keys of the selection and
// what their numbers mean; everything else speaks RunMode, DayNight and the
// on-screen control scheme.
//
// The stored numbers stay what they always were ("mode" 1 free, 2 time
// trial, 3 career, 4 parking; "daynight" 1 day, 2 night; "control" 1 arrow
// buttons, 2 steering wheel, 3 tilt), so saves of every version read alike.
// A number outside those reads as no mode, neither light, arrow buttons.
//
// Readers differ in what an absent level or truck means (the gameplay
// set-up drives truck 1 on level 1, the menu's checks see 0), so those two
// keep "absent" as a state of their own (a text under the key is absent too).
//
// Reading takes the values at the moment of the call: nothing is cached, and
// a component reads again whenever the store may have changed.
#include <optional>

#include "platform/vehicle/OnScreenDrivingInput.h"

namespace hv {
class Prefs;
}

enum class RunMode { None = 0, Free = 1, TimeTrial = 2, Career = 3, Parking = 4 };
enum class DayNight { Neither = 0, Day = 1, Night = 2 };
using ControlScheme = hv::OnScreenDrivingInput::Scheme;

// Career and time trial drive the same fifteen levels.
constexpr bool drivesCareerLevels(RunMode m) { return m == RunMode::Career || m == RunMode::TimeTrial; }

struct RunSelection {
    RunMode mode = RunMode::None;                         // "mode"
    std::optional<int> level;                             // "StartTruckLevel": career / time-trial level
    int parkingLevel = 0;                                 // "parking": 1-12, 0 when absent
    std::optional<int> truck;                             // "TruckNo": 1-4
    DayNight light = DayNight::Neither;                   // "daynight"
    ControlScheme control = ControlScheme::ArrowButtons;  // "control"

    // The level within its mode: the parking level in parking, else the
    // career / time-trial level (0 when absent).
    int modeLevel() const { return mode == RunMode::Parking ? parkingLevel : level.value_or(0); }

    // The whole selection as stored now (the process's store unless given).
    static RunSelection read();
    static RunSelection read(const hv::Prefs& prefs);
    // Just the mode: read every frame by the level buttons.
    static RunMode readMode();

    // Writes the mode, every number that is set and the light unless it is
    // neither, as the menu leaves them for the gameplay scene. The control
    // scheme is a setting, written by the settings panel alone.
    void store(hv::Prefs& prefs) const;

    // The writes of the menu and of the gameplay scene, one key each.
    static void storeMode(RunMode mode);
    static void storeLevel(int level);
    static void storeParkingLevel(int level);
    static void storeTruck(int truck);
    static void storeLight(DayNight light);
    static void storeControl(ControlScheme scheme);
};
