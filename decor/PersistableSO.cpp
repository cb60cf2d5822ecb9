/*
 * Carries asset JSON between memory and numbered files, and ties the payment of a purchase to its
 * entry through a note in Prefs. load() reads the files, sets damaged ones aside and then applies
 * the noted purchases. buy() stores payment and note together and changes the entry in memory;
 * save() waits until the note is saved, and clears it once all files are written. A position in
 * objectsToPersist is both the file's number and the number in the notes, so reordering the list
 * would pair assets with the wrong files.
 */
#include "decor/PersistableSO.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <fstream>
#include <iterator>

#include "decor/DataAsset.h"
#include "decor/NrbfString.h"
#include "decor/ScriptableInt.h"
#include "platform/core/Application.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "play/PrefKeys.h"

namespace fs = std::filesystem;

namespace {

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Reads the whole file, or says why it cannot be read.
std::string readSmall(const fs::path& file, std::string& out) {
    std::error_code ec;
    // Checked before opening, so a folder or device under this name is reported instead of read.
    // The error_code forms keep file system errors from being thrown.
    if (!fs::is_regular_file(file, ec)) return "it is not a regular file";
    auto size = fs::file_size(file, ec);
    if (ec) return "its size cannot be read: " + ec.message();
    // The size is tested before the read, so a huge file is never pulled into memory.
    if (size > PersistableSO::kMaxFileBytes)
        return "it is far too large (" + std::to_string(size) + " bytes)";
    std::ifstream in(file, std::ios::binary);
    if (!in) return "it cannot be opened";
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return "it cannot be read";
    return {};
}

}  // namespace

fs::path PersistableSO::filePath(int index) const {
    return hv::Application::dataPath().string() + "/" + persisterName + "_" + std::to_string(index) + ".pso";
}

void PersistableSO::load() {
    // With an empty folder filePath() would begin with "/" and point at the root of the file
    // system.
    if (hv::Application::dataPath().empty()) {
        hv::Log::error("PersistableSO: no data folder is set; the decoration files are not read");
        return;
    }
    for (int i = 0; i < int(objectsToPersist.size()); ++i) {
        DataAsset* asset = objectsToPersist[i];
        // An empty slot is skipped but still counts, so the assets after it keep their file
        // numbers.
        if (!asset) continue;
        const fs::path file = filePath(i);
        std::error_code ec;
        // symlink_status() does not follow links: a link whose target is gone counts as present
        // and goes on to be reported and set aside.
        if (!fs::exists(fs::symlink_status(file, ec))) continue;  // first start: authored values

        std::string bytes;
        std::string why = readSmall(file, bytes);
        if (why.empty()) {
            auto decoded = NrbfString::decode(bytes);
            if (!decoded.ok())
                why = decoded.error;
            else if (auto err = asset->overwriteFromJson(decoded.text); !err.empty())
                why = "its JSON does not fit: " + err;
        }
        if (!why.empty()) setAside(i, file, why);
    }
    // Must follow the loop, because reading a file afterwards could put a noted entry back to
    // locked.
    finishPendingPurchases();
}

std::string PersistableSO::pendingKey() const { return keys::kPendingPurchases + persisterName; }

std::vector<std::pair<int, int>> PersistableSO::pendingPurchases() const {
    std::vector<std::pair<int, int>> notes;
    const std::string text = hv::Prefs::instance()->GetString(pendingKey());
    // Notes are joined by semicolons: "0:2;1:4" gives the pairs (0, 2) and (1, 4).
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(';', at);
        if (end == std::string::npos) end = text.size();
        int file = -1, entry = -1;
        // Catches anything after the second number. "0:2" fills two fields and is accepted, "0:2x"
        // fills three and is passed over.
        char tail = 0;
        if (std::sscanf(text.substr(at, end - at).c_str(), "%d:%d%c", &file, &entry, &tail) == 2 &&
            file >= 0 && entry >= 0)
            notes.emplace_back(file, entry);
        else
            hv::Log::warning("PersistableSO: a purchase note that is not FILE:ENTRY is passed over: " +
                             hv::Log::quoted(text.substr(at, end - at)));
        // After the last note this lands one past the text's size, which ends the loop.
        at = end + 1;
    }
    return notes;
}

void PersistableSO::buy(ScriptableInt& catalogue, int entry, const std::function<void()>& pay) {
    // Stays -1 when the catalogue is not in the list; the payment is then made without a note.
    int file = -1;
    for (int i = 0; i < int(objectsToPersist.size()); ++i)
        if (objectsToPersist[i] == &catalogue) file = i;
    hv::Prefs& prefs = *hv::Prefs::instance();
    prefs.together([&] {
        pay();
        if (file < 0) return;
        // Appends to the notes already there, since earlier purchases may still be waiting for a
        // complete save.
        std::string notes = prefs.GetString(pendingKey());
        if (!notes.empty()) notes += ';';
        notes += std::to_string(file) + ":" + std::to_string(entry);
        prefs.SetString(pendingKey(), notes);
    });
    catalogue.SetLockedUnlocked(entry);
}

void PersistableSO::finishPendingPurchases() {
    const auto notes = pendingPurchases();
    if (notes.empty()) return;
    std::string bought;
    for (auto [file, entry] : notes) {
        auto* catalogue = file < int(objectsToPersist.size())
                              ? dynamic_cast<ScriptableInt*>(objectsToPersist[std::size_t(file)])
                              : nullptr;
        // A note can outlive its entry, for example when the catalogue has become shorter.
        // dynamic_cast also gives null for an empty slot or an asset of another type.
        if (!catalogue || !catalogue->isEntry(entry)) continue;
        catalogue->SetLockedUnlocked(entry);
        bought += (bought.empty() ? "" : ", ") + filePath(file).filename().string() + " entry " +
                  std::to_string(entry);
    }
    hv::Log::info("decoration purchases paid for before the game stopped are bought: " +
                  (bought.empty() ? std::string("none that is still sold") : bought));
    // Writes the entries just marked and lets save() clear the notes. If a file fails, the notes
    // stay and the next load() applies them again, which does no harm to an entry already bought.
    save();
}

void PersistableSO::setAside(int index, const fs::path& file, const std::string& why) {
    const std::string base = file.string() + ".bad-" + timeStamp();
    fs::path aside = base;
    std::error_code ec;
    // Looks for a free name so that an earlier damaged file is not replaced: the plain time stamp
    // first, then the same with -2, -3 and so on.
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = base + "-" + std::to_string(n);

    fs::rename(file, aside, ec);
    if (ec) {
        // A folder that refuses the rename may still take a copy.
        std::error_code copyEc;
        // A copy leaves the original in place, where the next save may replace it, as its bytes
        // are kept under the new name.
        fs::copy_file(file, aside, copyEc);
        if (copyEc) {
            // Keeps save() away from this position, since the only copy of the damaged bytes is
            // still under the normal name.
            m_keepOut.insert(index);
            hv::Log::warning("decoration file " + file.string() + " is damaged (" + why +
                             "); the catalogue keeps its values, and the file cannot be moved aside (" +
                             ec.message() + "), so it will not be written over in this run");
            return;
        }
    }
    hv::Log::warning("decoration file " + file.string() + " is damaged (" + why +
                     "); the catalogue keeps its values and the file was moved to " + aside.string());
}

bool PersistableSO::save() {
    if (hv::Application::dataPath().empty()) {
        hv::Log::error("PersistableSO: no data folder is set; the decoration files are not written");
        return false;
    }
    hv::Prefs& prefs = *hv::Prefs::instance();
    const bool noted = !prefs.GetString(pendingKey()).empty();
    // Leaves before any file is touched. Writing now could keep a bought entry on disk while its
    // payment is lost with the unsaved store.
    if (noted && !prefs.isSaved(pendingKey())) {
        if (!m_toldWaiting)
            hv::Log::warning(
                "decoration files are not written until the store has saved the coins of a "
                "purchase; the shop's changes are kept in memory");
        m_toldWaiting = true;
        return false;
    }
    // One failure does not stop the loop, so the other assets are still written. It does keep the
    // notes, because the failed file may be the one that holds a noted purchase.
    bool allWritten = true;
    for (int i = 0; i < int(objectsToPersist.size()); ++i) {
        DataAsset* asset = objectsToPersist[i];
        if (!asset) continue;
        const fs::path file = filePath(i);
        if (m_keepOut.count(i)) {
            hv::Log::error("decoration file " + file.string() +
                           " not written: the damaged file there could not be moved aside");
            allWritten = false;
            continue;
        }
        std::string json;
        // Caught per asset, so a text that the JSON library refuses costs only its own file and
        // the exception does not leave onDisable().
        try {
            json = asset->toJson();
        } catch (const std::exception& e) {
            hv::Log::error("decoration file " + file.string() + " not written: " + e.what());
            allWritten = false;
            continue;
        }
        auto bytes = NrbfString::encode(json);
        if (!bytes) {
            hv::Log::error("decoration file " + file.string() + " not written: the text cannot be stored");
            allWritten = false;
            continue;
        }
        if (auto err = hv::AtomicFile::write(file, *bytes); !err.empty()) {
            hv::Log::error("cannot save decoration file " + file.string() + ": " + err);
            allWritten = false;
        }
    }
    // Every file holds every purchase now.
    if (allWritten && noted) prefs.SetString(pendingKey(), "");
    return allWritten;
}

void PersistableSO::reflect(hv::Reflector& r) {
    // This text is part of each file's name and of the key for the notes, so another value makes
    // the component look for other files and other notes.
    r.field("persisterName", persisterName);
    auto op = r.ops(*this);
    op("SaveDataBase", &PersistableSO::SaveDataBase);
}
