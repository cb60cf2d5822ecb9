#pragma once
// Helpers shared by the fuzz targets: a scratch folder that lives as long as
// the fuzzing process, and a hard stop that libFuzzer reports as a crash
// with the input that caused it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

// A fresh folder below the system's temporary folder, made once per process
// and emptied by the caller between inputs.
std::filesystem::path scratchDir(const std::string& name);

// Removes everything inside `dir`, keeping the folder.
void emptyDir(const std::filesystem::path& dir);

// Turns the log's standard-error echo off and fills its in-memory tail, so
// that the lines an input logs replace old ones: otherwise every input that
// logs looks like a leak to libFuzzer, which then scans the heap each time.
void quietLog();

// Log lines since `seq`, joined with newlines (for failure messages).
std::string logSince(unsigned long long seq);

[[noreturn]] inline void broken(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "fuzz check failed: %s\n%s\n", what, detail.c_str());
    std::abort();
}

}  // namespace fuzz

#define FUZZ_CHECK(cond, detail)                    \
    do {                                            \
        if (!(cond)) ::fuzz::broken(#cond, detail); \
    } while (0)
