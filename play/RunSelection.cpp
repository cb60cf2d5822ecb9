/*
 * Translates between the integers in the preference store and a run's typed selection. Reading
 * passes the mode, light and control numbers through a mapping, while level and truck keep
 * "absent" apart from a stored 0. Writing casts the enums straight back, which works because their
 * values are the stored numbers. The static writers set one key each in the process's store;
 * store() writes a selection into whichever store it is given.
 */
#include "play/RunSelection.h"

#include "platform/store/Prefs.h"
#include "play/PrefKeys.h"

namespace {

hv::Prefs& storedPrefs() { return *hv::Prefs::instance(); }

RunMode modeFor(int stored) {
    switch (stored) {
        case 1: return RunMode::Free;
        case 2: return RunMode::TimeTrial;
        case 3: return RunMode::Career;
        case 4: return RunMode::Parking;
        default: return RunMode::None;
    }
}

DayNight lightFor(int stored) {
    switch (stored) {
        case 1: return DayNight::Day;
        case 2: return DayNight::Night;
        default: return DayNight::Neither;
    }
}

// A text under the key is absent to every integer reader, as GetInt has it.
std::optional<int> intIfPresent(const hv::Prefs& prefs, const char* key) {
    // With 0 as the default, GetInt cannot tell a missing key from a stored 0, so the type is
    // asked first.
    if (prefs.typeOf(key) != hv::PrefType::Int) return std::nullopt;
    return prefs.GetInt(key, 0);
}

}  // namespace

RunSelection RunSelection::read() { return read(storedPrefs()); }

RunSelection RunSelection::read(const hv::Prefs& prefs) {
    RunSelection s;
    s.mode = modeFor(prefs.GetInt(keys::kMode, 0));
    s.level = intIfPresent(prefs, keys::kStartTruckLevel);
    s.parkingLevel = prefs.GetInt(keys::kParking, 0);
    s.truck = intIfPresent(prefs, keys::kTruckNo);
    s.light = lightFor(prefs.GetInt(keys::kDaynight, 0));
    s.control = hv::OnScreenDrivingInput::schemeFor(prefs.GetInt(keys::kControl, 0));
    return s;
}

RunMode RunSelection::readMode() { return modeFor(storedPrefs().GetInt(keys::kMode, 0)); }

// A field at its unset value writes nothing, so a number already under its key survives: a
// selection with just mode Career and level 3 sets two keys and leaves an old parking level in
// place.
void RunSelection::store(hv::Prefs& prefs) const {
    if (mode != RunMode::None) prefs.SetInt(keys::kMode, int(mode));
    if (level) prefs.SetInt(keys::kStartTruckLevel, *level);
    if (parkingLevel != 0) prefs.SetInt(keys::kParking, parkingLevel);
    if (truck) prefs.SetInt(keys::kTruckNo, *truck);
    if (light != DayNight::Neither) prefs.SetInt(keys::kDaynight, int(light));
}

void RunSelection::storeMode(RunMode mode) { storedPrefs().SetInt(keys::kMode, int(mode)); }
void RunSelection::storeLevel(int level) { storedPrefs().SetInt(keys::kStartTruckLevel, level); }
void RunSelection::storeParkingLevel(int level) { storedPrefs().SetInt(keys::kParking, level); }
void RunSelection::storeTruck(int truck) { storedPrefs().SetInt(keys::kTruckNo, truck); }
void RunSelection::storeLight(DayNight light) { storedPrefs().SetInt(keys::kDaynight, int(light)); }
void RunSelection::storeControl(ControlScheme scheme) { storedPrefs().SetInt(keys::kControl, int(scheme)); }
