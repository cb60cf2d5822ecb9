#pragma once
// The end of a run as the rest of the game hears of it: GameManager reports
// a completion or a failure as its last step, and one listener (the run's
// recorder, or the playback of a recorded run) learns of it. Every report
// is passed on, a second failure too. Main thread only.
#include <functional>

class RunReport {
public:
    enum class Outcome { Completed, Failed };
    using Listener = std::function<void(Outcome)>;

    // nullptr removes it.
    static void setListener(Listener listener) { s_listener = std::move(listener); }
    static void report(Outcome outcome) {
        if (s_listener) s_listener(outcome);
    }

private:
    static inline Listener s_listener;
};
