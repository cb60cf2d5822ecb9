#pragma once
// The four trucks of the showroom, numbered 1 to 4: " UD TRUCK ",
// " EURO TRUCK ", " UD TRAILER ", " EURO TRAILER ".
//
// The table is read from assets/trucks.json. Reading fails softly: a file
// that is missing or not JSON, or a value that is missing, of the wrong type
// or out of range, keeps the built-in value and gives one log line naming
// it. A game always has four drivable trucks.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/vehicle/TruckBuild.h"

namespace hv {

class TruckBuilds {
public:
    static constexpr int kCount = 4;

    // The table of the game's assets folder, read on first use.
    static const TruckBuilds& shared();
    // A table read from `file`; `error` (when given) receives what was wrong.
    static TruckBuilds load(const std::filesystem::path& file);
    static TruckBuilds fromText(const std::string& json, const std::string& where = "trucks.json");
    static TruckBuilds builtIn();
    static std::filesystem::path defaultFile();

    // Truck 1-4; any other number gives truck 1 (with a warning).
    const TruckBuild& get(int truckNo) const;
    const std::vector<TruckBuild>& all() const { return m_trucks; }
    // Lines logged while reading, for tests; empty when everything fitted.
    const std::vector<std::string>& problems() const { return m_problems; }

private:
    std::vector<TruckBuild> m_trucks;
    std::vector<std::string> m_problems;
};

}  // namespace hv
