#pragma once
// Names of the level analytics events: a prefix followed directly by the
// decimal value of "StartTruckLevel" (absent 0), read when the event is sent,
// in every mode: "level_start" and level 3 give "level_start3".
#include <string>

class LevelEvents {
public:
    static constexpr const char* kStart = "level_start";
    static constexpr const char* kEnd = "level_end";
    static constexpr const char* kFailed = "level_failded";  // spelled so in the event catalogue

    static std::string name(const char* prefix);
    // Logs the event name(prefix) without parameters.
    static void log(const char* prefix);
};
