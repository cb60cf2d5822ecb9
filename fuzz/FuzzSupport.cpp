#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include "platform/core/Log.h"

namespace fuzz {

namespace {

// Removes the scratch folder when the fuzzer exits normally; after a crash it
// stays, next to the reproducer, for whoever looks into it.
struct ScratchOwner {
    std::filesystem::path dir;
    ~ScratchOwner() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace

std::filesystem::path scratchDir(const std::string& name) {
    static ScratchOwner owner;
    // Memory-backed when the system has it: the decoration files are synced
    // on every save, which would make a disk the bottleneck.
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    const auto base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    owner.dir = base / ("haulvarn-fuzz-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(owner.dir);
    std::filesystem::create_directories(owner.dir);
    return owner.dir;
}

void emptyDir(const std::filesystem::path& dir) {
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
}

void quietLog() {
    hv::Log::setEcho(false);
    // Longer than the short-string buffer, like every line the loaders log,
    // so that each replaced line frees what the new one allocates.
    for (std::size_t i = 0; i < hv::Log::kTailLines; ++i)
        hv::Log::info("fuzz: a line that fills the log tail before the first input");
}

std::string logSince(unsigned long long seq) {
    std::string out;
    for (auto& l : hv::Log::since(seq)) out += l.text + "\n";
    return out;
}

}  // namespace fuzz
