// Fuzzes the decoration-file loader: a decoration file on the device can
// hold anything (a half-written file from another build, a copied file, a
// damaged card). Loading it must never crash, must leave the catalogue either
// as it was or as a valid state read from the file, must keep a refused file
// (moved aside, byte for byte), and the next save must write a good file.
//
// Input: the first byte picks how the rest is used. Even: the rest is the
// file's bytes as they are. Odd: the rest is JSON text, wrapped in a correct
// string record first, so that the fuzzer reaches the JSON reader instead of
// spending its time on length prefixes.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "decor/NrbfString.h"
#include "decor/PersistableSO.h"
#include "decor/ScriptableInt.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/Application.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace {

ScriptableInt authored() {
    return ScriptableInt(
        {{"Stripes", false, true, 0}, {"Checker", true, false, 500}, {"Waves", true, false, 900}});
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) fuzz::broken("cannot write the fuzz input file", p.string());
}

// The files moved aside as damaged.
std::vector<fs::path> setAside(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("decor_0.pso.bad-", 0) == 0) out.push_back(e.path());
    return out;
}

void checkCatalogue(const ScriptableInt& c, const std::string& why) {
    int used = 0;
    for (const auto& e : c.bannerData) {
        used += e.isUsed;
        FUZZ_CHECK(e.price >= 0, why + ": a loaded entry has a negative price");
    }
    FUZZ_CHECK(used <= 1, why + ": more than one entry equipped after loading");
}

void checkCodec(const std::string& bytes) {
    auto decoded = NrbfString::decode(bytes);
    if (!decoded.ok()) return;
    FUZZ_CHECK(NrbfString::isValidUtf8(decoded.text), "decode accepted text that is not UTF-8");
    auto again = NrbfString::encode(decoded.text);
    FUZZ_CHECK(again.has_value(), "a decoded text cannot be encoded again");
    auto round = NrbfString::decode(*again);
    FUZZ_CHECK(round.ok() && round.text == decoded.text, "encode then decode changed the text");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path dir = fuzz::scratchDir("decor");
    hv::Application::setDataPath(dir);
    fuzz::emptyDir(dir);

    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.empty()) {
        const bool wrap = std::uint8_t(bytes[0]) & 1;
        bytes.erase(0, 1);
        if (wrap) {
            if (auto file = NrbfString::encode(bytes)) bytes = *file;
        }
    }
    checkCodec(bytes);

    const fs::path file = dir / "decor_0.pso";
    put(file, bytes);

    ScriptableInt catalogue = authored();
    PersistableSO keeper;
    keeper.persisterName = "decor";
    keeper.objectsToPersist = {&catalogue};
    FUZZ_CHECK(keeper.filePath(0) == file, keeper.filePath(0).string());

    const auto logFrom = hv::Log::nextSeq();
    keeper.load();
    const auto aside = setAside(dir);
    if (fs::exists(file)) {
        // Accepted: the catalogue holds what the file says, and it is valid.
        FUZZ_CHECK(aside.empty(), "an accepted file was also moved aside");
        checkCatalogue(catalogue, "accepted file");
    } else {
        // Refused: nothing changed, nothing lost, and the log says which file.
        FUZZ_CHECK(catalogue.bannerData == authored().bannerData, "a refused file changed the catalogue");
        FUZZ_CHECK(aside.size() == 1, fuzz::logSince(logFrom));
        FUZZ_CHECK(slurp(aside[0]) == bytes, "the file moved aside is not the file that was there");
        FUZZ_CHECK(fuzz::logSince(logFrom).find(file.string()) != std::string::npos,
                   "no log line names the refused file");
    }

    // Whatever was read, the next save writes a file that loads back to the
    // same catalogue, and leaves no temporary file behind.
    FUZZ_CHECK(keeper.save(), fuzz::logSince(logFrom));
    FUZZ_CHECK(hv::AtomicFile::leftovers(file).empty(), "a temporary file was left after saving");
    auto saved = NrbfString::decode(slurp(file));
    FUZZ_CHECK(saved.ok(), saved.error);
    FUZZ_CHECK(saved.text == catalogue.toJson(), saved.text);

    ScriptableInt reread = authored();
    reread.bannerData.clear();
    PersistableSO second;
    second.persisterName = "decor";
    second.objectsToPersist = {&reread};
    second.load();
    FUZZ_CHECK(reread.bannerData == catalogue.bannerData, "a saved catalogue loads back differently");
    return 0;
}
