// Prefs throughput: durable writes go through SQLite's write-ahead log on
// every call; reads come from the in-memory copy. Keys are passed as the
// game passes them, as the constants of PrefKeys.h.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "play/PrefKeys.h"

namespace {

namespace fs = std::filesystem;

const auto& kGameKeys = keys::kIntegerKeys;
constexpr std::size_t kKeyCount = std::size(kGameKeys);

class BenchDir {
public:
    BenchDir() {
        hv::Log::setEcho(false);
        const char* base = std::getenv("HAULVARN_TEST_TMP");
        m_path = (base && *base ? fs::path(base) : fs::temp_directory_path()) /
                 ("prefs-bench-" + std::to_string(::getpid()));
        fs::remove_all(m_path);
    }
    ~BenchDir() { fs::remove_all(m_path); }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

void BM_PrefsSetIntDurable(benchmark::State& state) {
    BenchDir dir;
    auto prefs = hv::Prefs::open(dir.path());
    if (!prefs->isPersistent()) {
        state.SkipWithError("store did not open a file");
        return;
    }
    int value = 0;
    std::size_t k = 0;
    for (auto _ : state) {
        prefs->SetInt(kGameKeys[k], ++value);  // a new value each time: every call commits
        if (++k == kKeyCount) k = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
// Wall time: checkpoints wait for fsync, which CPU time leaves out.
BENCHMARK(BM_PrefsSetIntDurable)->MinTime(1.0)->UseRealTime();

// A purchase as the menu and the shop make it: the coins and what they
// bought in one group, which is synced to the disk before it returns.
void BM_PrefsPurchaseGroup(benchmark::State& state) {
    BenchDir dir;
    auto prefs = hv::Prefs::open(dir.path());
    if (!prefs->isPersistent()) {
        state.SkipWithError("store did not open a file");
        return;
    }
    int value = 0;
    for (auto _ : state) {
        ++value;
        prefs->together([&] {
            prefs->SetInt(keys::kCoins, value);
            prefs->SetInt(keys::kBuyTruck1, value);
        });
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsPurchaseGroup)->MinTime(1.0)->UseRealTime();

void BM_PrefsGetInt(benchmark::State& state) {
    BenchDir dir;
    auto prefs = hv::Prefs::open(dir.path());
    for (std::size_t i = 0; i < kKeyCount; ++i) prefs->SetInt(kGameKeys[i], int(i));
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(prefs->GetInt(kGameKeys[k]));
        if (++k == kKeyCount) k = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsGetInt);

}  // namespace
