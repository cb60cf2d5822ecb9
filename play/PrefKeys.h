#pragma once
// Every key the game keeps in Prefs. Code names keys only through these
// constants so that a misspelt key fails to compile instead of silently
// reading a default. Types: (int), (flag: int, 1 means yes), (text).
// The selection of a run is read and written through RunSelection, which
// gives its numbers their types (RunMode, DayNight, the control scheme).

namespace keys {

// Selection for the next run, written by the menu before the gameplay scene.
inline constexpr const char* kMode = "mode";                        // int: RunMode
inline constexpr const char* kStartTruckLevel = "StartTruckLevel";  // int: career / time-trial level 1-15
inline constexpr const char* kParking = "parking";                  // int: parking level 1-12
inline constexpr const char* kTruckNo = "TruckNo";                  // int: truck 1-4
inline constexpr const char* kDaynight = "daynight";                // int: DayNight

// Progress and purchases.
inline constexpr const char* kTruckLevelCompleted = "TruckLevelCompleted";  // int: highest career level open
inline constexpr const char* kTimeModeLevelCompleted =
    "TimeModeLevelCompleted";                                      // int: time-trial levels open
inline constexpr const char* kParkingUnlock = "parkingunlock";     // int: highest parking level open
inline constexpr const char* kCoins = "Coins";                     // int: coin balance
inline constexpr const char* kBuyTruck1 = "buytruck_1";            // flag: truck 2 owned
inline constexpr const char* kBuyTruck2 = "buytruck_2";            // flag: truck 3 owned
inline constexpr const char* kBuyTruck3 = "buytruck_3";            // flag: truck 4 owned
inline constexpr const char* kFreeModeBuy = "free_modebuy";        // flag: free mode unlocked
inline constexpr const char* kTimeModeBuy = "time_modebuy";        // flag: time trial unlocked
inline constexpr const char* kParkingModeBuy = "parking_modebuy";  // flag: parking unlocked

// Rewarded-video counters (videos still to watch) and the night grant.
inline constexpr const char* kRewardedTruck1 = "RewardedTruck1";
inline constexpr const char* kRewardedTruck2 = "RewardedTruck2";
inline constexpr const char* kRewardedParking = "RewardedParking";
inline constexpr const char* kRewardedTimeTrial = "RewardedTimeTrial";
inline constexpr const char* kRewardedFreeMode = "RewardedFreeMode";
inline constexpr const char* kRewardedNightMode = "RewardedNightMode";
inline constexpr const char* kOpenNightMode = "OpenNightMode";  // flag: night may be chosen for one run

// Settings.
inline constexpr const char* kControl = "control";              // int: the on-screen control scheme
inline constexpr const char* kMusicToggle = "MusicToggle";      // flag: music off
inline constexpr const char* kSoundToggle = "SoundToggle";      // flag: sound effects off
inline constexpr const char* kSound = "sound";                  // int: 0-based gameplay music track
inline constexpr const char* kFrameTime = "FrameTimeShown";     // flag: a run shows its frame-time readout
inline constexpr const char* kMusicVolume = "MusicVolume";      // int: 0-100 % of the music bus
inline constexpr const char* kEffectsVolume = "EffectsVolume";  // int: 0-100 % of the effects bus
inline constexpr const char* kInterfaceVolume = "InterfaceVolume";  // int: 0-100 % of the interface bus
inline constexpr const char* kGraphics = "Graphics";                // flag: low graphics (high when absent)

// Best times: the level number follows the prefix ("BestTimeCareer3"); the
// value is the time in milliseconds of game time from the truck's release
// to the goal.
inline constexpr const char* kBestTimeCareer = "BestTimeCareer";        // int per career level
inline constexpr const char* kBestTimeTimeTrial = "BestTimeTimeTrial";  // int per time-trial level
inline constexpr const char* kGhostToggle = "GhostToggle";              // flag: ghosts of best runs off

// Decoration purchases paid for whose decoration files are not written yet,
// as "FILE:ENTRY;..." (the file's position in the keeper, the entry's
// index); the keeper's persister name follows the prefix
// ("PendingPurchases_decor"). Cleared once the files hold them.
inline constexpr const char* kPendingPurchases = "PendingPurchases_";  // text

// Written by the ad layer when a rewarded video was watched to the end.
inline constexpr const char* kGiveReward = "GiveReward";  // flag

// One-shot requests from the gameplay scene to the menu.
inline constexpr const char* kTruckPanel = "TruckPanel";                  // flag: open the showroom
inline constexpr const char* kUpgradePanel = "UpgradePanel";              // flag: open the decoration shop
inline constexpr const char* kTruckLevelsPanel = "TruckLevelsPanel";      // text: "On" opens the career grid
inline constexpr const char* kParkingLevelsPanel = "parkingLevelsPanel";  // text: "On" opens the parking grid

// Every key above under its own name, the integers and the texts, for what
// goes over them all. (The best times add a level number to their prefix.)
inline constexpr const char* kIntegerKeys[] = {kMode,
                                               kStartTruckLevel,
                                               kParking,
                                               kTruckNo,
                                               kDaynight,
                                               kTruckLevelCompleted,
                                               kTimeModeLevelCompleted,
                                               kParkingUnlock,
                                               kCoins,
                                               kBuyTruck1,
                                               kBuyTruck2,
                                               kBuyTruck3,
                                               kFreeModeBuy,
                                               kTimeModeBuy,
                                               kParkingModeBuy,
                                               kRewardedTruck1,
                                               kRewardedTruck2,
                                               kRewardedParking,
                                               kRewardedTimeTrial,
                                               kRewardedFreeMode,
                                               kRewardedNightMode,
                                               kOpenNightMode,
                                               kControl,
                                               kMusicToggle,
                                               kSoundToggle,
                                               kSound,
                                               kMusicVolume,
                                               kEffectsVolume,
                                               kInterfaceVolume,
                                               kGraphics,
                                               kGhostToggle,
                                               kGiveReward,
                                               kTruckPanel,
                                               kUpgradePanel};
inline constexpr const char* kTextKeys[] = {kTruckLevelsPanel, kParkingLevelsPanel};

}  // namespace keys
