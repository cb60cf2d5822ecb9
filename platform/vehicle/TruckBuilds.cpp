/*
 * Supplies the showroom's trucks by laying the values of a JSON file over a table written in code.
 * load() reads the text and hands it to fromText(), which starts from builtIn() and overwrites
 * single fields, so whatever the file leaves out keeps its built-in value. The spec tables pair a
 * JSON key with a member pointer and a range, and one lambda applies them to the truck, its
 * handling and its engine. Checks between fields come last for a truck, because they need its
 * final values.
 */
#include "platform/vehicle/TruckBuilds.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace hv {
namespace {

using FloatField = float TruckBuild::*;
using TuningField = float VehicleTuning::*;

struct FloatSpec {
    const char* name;
    FloatField field;
    float min, max;
};
struct TuningSpec {
    const char* name;
    TuningField field;
    float min, max;
};

// A further float of TruckBuild can be read from the file once it has a row here. The limits judge
// one value alone, so fields that must fit each other are checked again at the end of the loop in
// fromText().
const FloatSpec kFloats[] = {
    {"mass", &TruckBuild::mass, 500, 60000},
    {"length", &TruckBuild::length, 3, 25},
    {"width", &TruckBuild::width, 1.2f, 3.5f},
    {"cabLength", &TruckBuild::cabLength, 1, 4},
    {"cabHeight", &TruckBuild::cabHeight, 1.5f, 5},
    {"bedHeight", &TruckBuild::bedHeight, 0.6f, 2.5f},
    {"railHeight", &TruckBuild::railHeight, 0, 1},
    {"bedFriction", &TruckBuild::bedFriction, 0, 2},
    {"centerOfMassHeight", &TruckBuild::centerOfMassHeight, 0.2f, 2.5f},
    {"wheelRadius", &TruckBuild::wheelRadius, 0.25f, 1},
    {"frontOverhang", &TruckBuild::frontOverhang, 0.3f, 3},
    {"wheelbase", &TruckBuild::wheelbase, 2, 15},
    {"rearAxleSpacing", &TruckBuild::rearAxleSpacing, 0.8f, 3},
    {"track", &TruckBuild::track, 1, 3},
    {"suspensionRest", &TruckBuild::suspensionRest, 0.1f, 1},
    {"suspensionTravel", &TruckBuild::suspensionTravel, 0.02f, 0.6f},
    {"suspensionStiffness", &TruckBuild::suspensionStiffness, 5, 200},
    {"dampingCompression", &TruckBuild::dampingCompression, 0.1f, 30},
    {"dampingRelaxation", &TruckBuild::dampingRelaxation, 0.1f, 30},
    {"tyreGrip", &TruckBuild::tyreGrip, 0.2f, 5},
    {"rollInfluence", &TruckBuild::rollInfluence, 0, 1},
};

const TuningSpec kTuning[] = {
    {"maxMotorTorque", &VehicleTuning::maxMotorTorque, 100, 200000},
    {"topSpeedKmh", &VehicleTuning::topSpeedKmh, 10, 250},
    {"reverseSpeedKmh", &VehicleTuning::reverseSpeedKmh, 1, 60},
    {"brakeTorque", &VehicleTuning::brakeTorque, 0, 200000},
    {"handbrakeTorque", &VehicleTuning::handbrakeTorque, 0, 200000},
    {"throttleResponseSeconds", &VehicleTuning::throttleResponseSeconds, 0, 3},
    {"engineBraking", &VehicleTuning::engineBraking, 0, 2},
    {"rollingResistance", &VehicleTuning::rollingResistance, 0, 0.2f},
    {"maxSteerAngle", &VehicleTuning::maxSteerAngle, 1, 60},
    {"steerLimitG", &VehicleTuning::steerLimitG, 0.05f, 2},
    {"analogSteerLimitG", &VehicleTuning::analogSteerLimitG, 0.05f, 3},
    {"steerRampSeconds", &VehicleTuning::steerRampSeconds, 0, 3},
    {"steerReturnSeconds", &VehicleTuning::steerReturnSeconds, 0, 3},
    {"antiRoll", &VehicleTuning::antiRoll, 0, 1e7f},
};

struct EngineFieldSpec {
    const char* name;
    float EngineSpec::*field;
    float min, max;
};
// The rpm ranges overlap, so speeds that pass here can still be in the wrong order; fromText()
// tests that afterwards.
const EngineFieldSpec kEngine[] = {
    {"idleRpm", &EngineSpec::idleRpm, 300, 1500},       {"maxRpm", &EngineSpec::maxRpm, 1000, 6000},
    {"upLightRpm", &EngineSpec::upLightRpm, 600, 5000}, {"upFullRpm", &EngineSpec::upFullRpm, 600, 6000},
    {"downRpm", &EngineSpec::downRpm, 300, 3000},       {"firstGear", &EngineSpec::firstGear, 1, 20},
    {"topGear", &EngineSpec::topGear, 0.3f, 3},         {"reverseGear", &EngineSpec::reverseGear, 1, 20},
    {"finalDrive", &EngineSpec::finalDrive, 1, 12},     {"brightness", &EngineSpec::brightness, 0, 1},
    {"roughness", &EngineSpec::roughness, 0, 1},        {"volume", &EngineSpec::volume, 0, 1},
};

// Filled by position in builtIn(). The members are plain floats, so a swapped pair still compiles:
// in {6400, 85, 36, 0.32, 0.55, 0.09} the 0.55 is brakeG.
struct Handling {
    float torque, topKmh, steer, steerG;
    float brakeG;  // full brake, in g
    float engineBraking;
};

// Fields not set here keep the defaults of TruckBuild. The derived values are worked out once, so
// a file that changes only the mass leaves the brake, handbrake and anti-roll values of the
// built-in mass.
TruckBuild make(const char* name, float mass, float length, float width, float cabLength, float cabHeight,
                float bedHeight, float wheelbase, int rearAxles, const Handling& h) {
    TruckBuild b;
    b.name = name;
    b.mass = mass;
    b.length = length;
    b.width = width;
    b.cabLength = cabLength;
    b.cabHeight = cabHeight;
    b.bedHeight = bedHeight;
    b.wheelbase = wheelbase;
    b.rearAxles = rearAxles;
    b.track = width - 0.35f;
    b.handling.maxMotorTorque = h.torque;
    b.handling.topSpeedKmh = h.topKmh;
    b.handling.maxSteerAngle = h.steer;
    b.handling.steerLimitG = h.steerG;
    // Turns a deceleration in g into torque per wheel: force times radius, shared by two wheels
    // per axle. For 0.55 g, 5200 kg and one rear axle that is about 28057 N over 4 wheels, or 7014
    // N times the radius; two rear axles make the divisor 6.
    b.handling.brakeTorque = h.brakeG * 9.81f * mass * b.wheelRadius / float(2 * (1 + rearAxles));
    b.handling.engineBraking = h.engineBraking;
    b.handling.handbrakeTorque = mass * 2.2f;
    b.handling.antiRoll = mass * 8.f;
    return b;
}

}  // namespace

TruckBuilds TruckBuilds::builtIn() {
    TruckBuilds t;
    // The position here is the truck's number less one, and fromText() lays trucks[i] of the file
    // over the same position, so reordering would pair the file's entries with other defaults.
    t.m_trucks = {
        make(" UD TRUCK ", 5200, 7.0f, 2.3f, 2.1f, 2.9f, 1.3f, 4.0f, 1, {6400, 85, 36, 0.32f, 0.55f, 0.09f}),
        make(" EURO TRUCK ", 6800, 8.2f, 2.45f, 2.3f, 3.2f, 1.4f, 4.6f, 1,
             {7200, 95, 34, 0.31f, 0.5f, 0.085f}),
        make(" UD TRAILER ", 9500, 11.5f, 2.45f, 2.3f, 3.1f, 1.45f, 7.0f, 2,
             {8600, 80, 40, 0.3f, 0.46f, 0.08f}),
        make(" EURO TRAILER ", 11500, 13.0f, 2.5f, 2.4f, 3.3f, 1.5f, 8.2f, 2,
             {8800, 88, 40, 0.28f, 0.42f, 0.075f}),
    };
    return t;
}

std::filesystem::path TruckBuilds::defaultFile() {
    return Assets::file("trucks.json");
}

const TruckBuilds& TruckBuilds::shared() {
    // Loaded on the first call and kept until the process ends; a later edit of the file is not
    // picked up.
    static const TruckBuilds table = load(defaultFile());
    return table;
}

TruckBuilds TruckBuilds::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        TruckBuilds t = builtIn();
        t.m_problems.push_back("trucks: cannot read " + file.string() + "; using the built-in trucks");
        Log::error(t.m_problems.back());
        return t;
    }
    std::stringstream text;
    text << in.rdbuf();
    return fromText(text.str(), file.string());
}

TruckBuilds TruckBuilds::fromText(const std::string& json, const std::string& where) {
    TruckBuilds t = builtIn();
    auto problem = [&](const std::string& what) {
        t.m_problems.push_back(where + ": " + what);
        Log::error(t.m_problems.back());
    };
    // The last argument turns off exceptions, so malformed text comes back as a discarded value,
    // which the next test catches before "trucks" is looked up.
    auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("trucks") || !doc["trucks"].is_array()) {
        problem("not a JSON object with a \"trucks\" array; using the built-in trucks");
        return t;
    }
    const auto& list = doc["trucks"];
    if (list.size() != kCount)
        problem("lists " + std::to_string(list.size()) + " trucks, expected " + std::to_string(kCount) +
                "; missing ones are built in, extra ones ignored");
    // Both bounds are needed: the list may be shorter than the table, and an extra entry would
    // index past m_trucks.
    for (std::size_t i = 0; i < list.size() && i < std::size_t(kCount); ++i) {
        const auto& e = list[i];
        TruckBuild& b = t.m_trucks[i];
        std::string at = "trucks[" + std::to_string(i) + "]";
        if (!e.is_object()) {
            problem(at + " is not an object; built-in truck kept");
            continue;
        }
        if (auto it = e.find("name"); it != e.end()) {
            if (it->is_string())
                b.name = it->get<std::string>();
            else
                problem(at + ".name is not a text; kept \"" + b.name + "\"");
        }
        // On entry out holds the built-in value, so returning early keeps it. An absent key
        // returns silently; a wrong type or a value outside the range is reported and dropped, not
        // clamped: a mass of 70000 leaves the built-in mass, not 60000.
        auto number = [&](const nlohmann::json& obj, const char* name, float& out, float lo, float hi,
                          const std::string& path) {
            auto it = obj.find(name);
            if (it == obj.end()) return;
            if (!it->is_number() || it->get<double>() < lo || it->get<double>() > hi) {
                problem(path + "." + name + " must be a number from " + std::to_string(lo) + " to " +
                        std::to_string(hi) + "; kept " + std::to_string(out));
                return;
            }
            out = it->get<float>();
        };
        for (const auto& f : kFloats) number(e, f.name, b.*(f.field), f.min, f.max, at);
        if (auto it = e.find("rearAxles"); it != e.end()) {
            if (it->is_number_integer() && (it->get<int>() == 1 || it->get<int>() == 2))
                b.rearAxles = it->get<int>();
            else
                problem(at + ".rearAxles must be 1 or 2; kept " + std::to_string(b.rearAxles));
        }
        if (auto it = e.find("handling"); it != e.end()) {
            if (!it->is_object()) {
                problem(at + ".handling is not an object; built-in handling kept");
            } else {
                for (const auto& f : kTuning)
                    number(*it, f.name, b.handling.*(f.field), f.min, f.max, at + ".handling");
                if (auto a = it->find("allWheelDrive"); a != it->end()) {
                    if (a->is_boolean())
                        b.handling.allWheelDrive = a->get<bool>();
                    else
                        problem(at + ".handling.allWheelDrive is not true or false");
                }
            }
        }
        if (auto it = e.find("engine"); it != e.end()) {
            if (!it->is_object()) {
                problem(at + ".engine is not an object; built-in engine kept");
            } else {
                for (const auto& f : kEngine)
                    number(*it, f.name, b.engine.*(f.field), f.min, f.max, at + ".engine");
                auto whole = [&](const char* name, int& out, int lo, int hi) {
                    auto g = it->find(name);
                    if (g == it->end()) return;
                    if (g->is_number_integer() && g->get<int>() >= lo && g->get<int>() <= hi)
                        out = g->get<int>();
                    else
                        problem(at + ".engine." + name + " must be a whole number from " +
                                std::to_string(lo) + " to " + std::to_string(hi) + "; kept " +
                                std::to_string(out));
                };
                whole("gears", b.engine.gears, 4, 6);
                whole("cylinders", b.engine.cylinders, 2, 12);
            }
        }
        // Values that fit alone but not together.
        if (b.cabLength > b.length * 0.5f) {
            // A file that only shortens the truck can land here too: a built-in cab of 2.1 m on a
            // length of 4 m exceeds 2 m and becomes 1.2 m.
            problem(at + ": the cab takes more than half the length; cab length set to " +
                    std::to_string(b.length * 0.3f));
            b.cabLength = b.length * 0.3f;
        }
        // The last axle must sit at least 0.3 m ahead of the rear end. An overhang of 1.2, a
        // wheelbase of 7 and a second axle 1.3 further back add up to 9.5, which fails on a 9.5 m
        // truck, where 9.2 is the limit.
        if (b.frontOverhang + b.wheelbase + (b.rearAxles - 1) * b.rearAxleSpacing > b.length - 0.3f) {
            problem(at + ": the axles do not fit under the truck; built-in running gear kept");
            // b has been overwritten by now, so a fresh table supplies the defaults. The truck
            // drops to one rear axle, and the capped wheelbase ends at least 1 m before the rear
            // end, which satisfies the test above.
            TruckBuild ref = builtIn().m_trucks[i];
            b.frontOverhang = ref.frontOverhang;
            b.wheelbase = std::min(ref.wheelbase, b.length - ref.frontOverhang - 1.f);
            b.rearAxles = 1;
        }
        // Changed without a log line: a built-in track of 2.1 m on a truck narrowed to 2 m becomes
        // 1.8 m.
        if (b.track > b.width) b.track = b.width - 0.2f;
        EngineSpec& en = b.engine;
        // An idle of 900 with a down of 850 fails, for example. The five speeds are then replaced
        // together, because mixing one default with the file's others could break the order again;
        // gears, ratios and sound values from the file stay.
        if (!(en.idleRpm < en.downRpm && en.downRpm < en.upLightRpm && en.upLightRpm <= en.upFullRpm &&
              en.upFullRpm <= en.maxRpm)) {
            problem(at +
                    ".engine: idle < down < upLight <= upFull <= max does not hold; built-in speeds kept");
            EngineSpec ref;
            en.idleRpm = ref.idleRpm;
            en.downRpm = ref.downRpm;
            en.upLightRpm = ref.upLightRpm;
            en.upFullRpm = ref.upFullRpm;
            en.maxRpm = ref.maxRpm;
        }
        // Keeps the cab taller than the bed, also without a log line: a bed at 2 m with a 1.8 m
        // cab raises the cab to 3 m.
        if (b.bedHeight >= b.cabHeight) b.cabHeight = b.bedHeight + 1.f;
    }
    return t;
}

const TruckBuild& TruckBuilds::get(int truckNo) const {
    if (truckNo < 1 || truckNo > int(m_trucks.size())) {
        Log::warning("trucks: there is no truck " + std::to_string(truckNo) + "; truck 1 used");
        return m_trucks.front();
    }
    return m_trucks[std::size_t(truckNo - 1)];
}

}  // namespace hv
