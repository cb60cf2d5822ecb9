#pragma once
// The game side of the kill tests: runs in a forked child and plays a
// scripted session against a data folder the way the menu and the gameplay
// scene write it, reporting every write to the parent (WriteReport) until
// the parent kills it.
#include <cstdint>
#include <filesystem>

class SessionChild {
public:
    // Exit codes when the session cannot run at all (the parent reports them).
    static constexpr int kNoStore = 10;   // the store fell back to memory
    static constexpr int kPipeGone = 11;  // the parent stopped listening
    static constexpr int kFinished = 12;  // every step ran without a kill
    static constexpr int kBadState = 13;  // the decoration files hold no numbered state

    // Opens an engine on `dataDir` with its store, and the decoration
    // catalogues with their keeper as the menu has them, then loops: progress
    // writes, purchases (coins and the ownership flag in one group of writes)
    // and, with `decorSaves`, decoration saves, in an order drawn from
    // `seed`. A store write takes microseconds and a save (synced files)
    // milliseconds, so only sessions without saves are likely to be killed in
    // the middle of a store write. Never returns.
    [[noreturn]] static void run(const std::filesystem::path& dataDir, int reportFd, std::uint32_t seed,
                                 bool decorSaves);
};
