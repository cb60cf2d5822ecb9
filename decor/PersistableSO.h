#pragma once
// Keeps a list of data assets on disk, one file per asset in the data folder:
// DATA/{persisterName}_{index}.pso, each holding the asset's JSON as one
// string record (layout in NrbfString.h). Files are read every time the
// component is enabled and written when it is disabled (the menu scene ends,
// the application quits) or when SaveDataBase() is called after a change.
//
// Loading: a missing file keeps the asset's values; a file that is not one
// string record holding JSON that fits the asset keeps the asset's current
// values, logs a warning naming the file and is moved aside as
// NAME.pso.bad-YYYYMMDD-HHMMSS, so that nothing is lost and the next save
// writes a good file. Saving: every file is written on every save, each
// replaced whole (AtomicFile); a file that cannot be written logs an error
// and the game goes on with the values in memory.
//
// Purchases: see buy(). While a purchase's payment has not reached the
// store (a store that cannot be written), the files are not written: they
// would hold an entry whose coins a restart gives back.
//
// The assets are not owned: they live for the whole run of the application
// (DecorContent) and must outlive the component.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"

class DataAsset;
class ScriptableInt;

class PersistableSO : public hv::ComponentOf<PersistableSO> {
public:
    static constexpr const char* kTypeName = "PersistableSO";
    // A decoration file holds a few hundred bytes; anything this large is not one.
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

    std::string persisterName;
    std::vector<DataAsset*> objectsToPersist;

    void onEnable() override { load(); }
    void onDisable() override { save(); }

    // Writes every asset's file. Called by the shop after each change.
    void SaveDataBase() { save(); }

    // Reads every asset's file that exists, in list order.
    void load();
    // Writes every asset's file; returns whether all of them were written.
    bool save();

    // The file of the asset at `index`.
    std::filesystem::path filePath(int index) const;

    // A purchase spans the store (the coins) and a decoration file (the
    // entry), and no single write covers both. So `pay`, the caller's store
    // writes of the payment, runs in one group of store writes with a note
    // of the purchase (keys::kPendingPurchases), and then the entry is
    // marked bought in memory. The next save that writes every file clears
    // the note; load() finishes a purchase that a kill left noted (the
    // entry is bought again, which changes nothing if the file had it). So
    // the coins and the entry land together or not at all. An entry of a
    // catalogue this keeper does not hold is bought in memory only.
    void buy(ScriptableInt& catalogue, int entry, const std::function<void()>& pay);
    // The store key of this keeper's purchase notes.
    std::string pendingKey() const;

    void reflect(hv::Reflector& r) override;

private:
    void setAside(int index, const std::filesystem::path& file, const std::string& why);
    // The noted purchases, as (file position, entry) pairs.
    std::vector<std::pair<int, int>> pendingPurchases() const;
    void finishPendingPurchases();
    bool m_toldWaiting = false;  // said once that the files wait for the store

    // Positions whose damaged file could not be moved aside: they are not
    // written over for the rest of the run, so the damaged file stays for
    // someone to look at.
    std::set<int> m_keepOut;
};
