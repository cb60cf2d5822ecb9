#pragma once
// One record the session child sends its parent through a pipe: "about to
// write" before each write and "done" once the call has returned. A record
// is far below PIPE_BUF, so the kernel delivers it whole or not at all even
// when the child dies in the middle of sending.
#include <cstdint>
#include <cstring>
#include <string>

struct WriteReport {
    enum class Phase : char { Begin = 'B', Done = 'D', Failed = 'F' };
    enum class What : char { Pref = 'P', DecorSave = 'S' };

    Phase phase = Phase::Begin;
    What what = What::Pref;
    std::int32_t value = 0;  // the int written, or the decoration state saved
    char key[40] = {};       // the Prefs key; empty for a decoration save

    static WriteReport make(Phase phase, What what, const std::string& key, std::int32_t value) {
        WriteReport r;
        r.phase = phase;
        r.what = what;
        r.value = value;
        std::strncpy(r.key, key.c_str(), sizeof r.key - 1);
        return r;
    }
};
