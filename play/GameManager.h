#pragma once
// The controller of the gameplay scene "GamePlay": turns the selection the
// menu left in Prefs into a run (mode, level, truck, day or night, music),
// runs the opening sequence, loads the cargo, ends the run in completion or
// failure, and owns the environment presets, the night offer, pause, replay
// and the in-game music. One per scene; `gm` reaches it once its first frame
// has run.
//
// Every reference below is set by the scene builder (scenes/gameplay/); an
// object a field refers to is named after the field. Per-level and per-truck
// arrays are indexed by the number minus 1. Stored numbers outside an
// array are passed over with a log line.
//
// Public operations are bound to buttons named after them and reachable by
// name through reflect() (the scenario runner, the ad layer's rewards).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <optional>

#include "platform/core/Component.h"
#include "play/Progression.h"
#include "play/RunControl.h"

namespace hv {
class AudioClip;
class AudioSource;
class GameObject;
class Rigidbody;
class Scrollbar;
struct Sky;
class Text;
}  // namespace hv

class Fuel;
class LevelInfo;
enum class RunMode;
class RunClock;

class GameManager : public hv::ComponentOf<GameManager>, public RunControl {
public:
    static constexpr const char* kTypeName = "GameManager";
    static constexpr int kLevels = Progression::kCareerLevels;
    static constexpr int kParkingLevels = Progression::kParkingLevels;
    static constexpr int kTrucks = 4;
    static constexpr int kCoinsPerLevel = 250;

    // The controller of the current scene, set on its first frame.
    static inline GameManager* gm = nullptr;

    // --- Level content ---------------------------------------------------
    std::vector<hv::GameObject*> level;              // 15 roots
    std::vector<hv::GameObject*> spawnPoint;         // 15 start poses
    std::vector<hv::GameObject*> greenmark;          // 15 markers
    std::vector<hv::GameObject*> instruction;        // 15 instruction panels
    std::vector<hv::GameObject*> timerr;             // 15 countdown objects
    hv::GameObject* tym = nullptr;                   // the time-trial clock display
    std::vector<hv::GameObject*> parking_levels;     // 12 roots
    std::vector<hv::GameObject*> spawnPointparking;  // 12 start poses
    hv::GameObject* Env = nullptr;                   // may be absent
    hv::GameObject* parkingEnv = nullptr;
    std::shared_ptr<hv::Sky> parkingSkyBox;

    // --- Trucks ----------------------------------------------------------
    hv::GameObject* jeep1 = nullptr;
    hv::GameObject* jeep2 = nullptr;
    hv::GameObject* jeep3 = nullptr;
    hv::GameObject* jeep4 = nullptr;
    hv::GameObject* finalJeep = nullptr;
    hv::AudioSource* horn = nullptr;
    hv::AudioSource* horn1 = nullptr;
    hv::AudioSource* horn2 = nullptr;
    hv::AudioSource* horn3 = nullptr;
    hv::AudioSource* horn4 = nullptr;
    std::vector<hv::GameObject*> uicamera;  // 4
    hv::Scrollbar* scrol = nullptr;
    Fuel* _fuel = nullptr;
    hv::GameObject* MinimapObj = nullptr;
    hv::GameObject* minimaps = nullptr;
    RunClock* runClock = nullptr;  // the run's time and the ghost's samples

    // --- Cargo -----------------------------------------------------------
    hv::GameObject* cargoSpwanPoint1 = nullptr;
    hv::GameObject* cargoSpwanPoint2 = nullptr;
    hv::GameObject* cargoSpwanPoint3 = nullptr;
    hv::GameObject* finalCargoSpwanPoint = nullptr;
    hv::GameObject* cargo = nullptr;
    std::vector<hv::GameObject*> cargoObjects;
    std::vector<hv::Rigidbody*> attachRigidBodies;
    int cargoObjectNumber = 0;

    // --- Canvases, cameras and panels ------------------------------------
    hv::GameObject* Canvas1 = nullptr;
    hv::GameObject* Canvas2 = nullptr;
    hv::GameObject* Tutorial_FreeMode = nullptr;
    hv::GameObject* cutscne = nullptr;
    hv::GameObject* cutbtn = nullptr;
    hv::GameObject* vehiclecamera = nullptr;
    hv::GameObject* startengineimage = nullptr;
    hv::GameObject* arrowoff = nullptr;
    hv::GameObject* gamePausedPanel = nullptr;
    hv::GameObject* gameOverPanel = nullptr;
    hv::GameObject* levelCompletePanel = nullptr;
    hv::GameObject* rewardAchievedPanel = nullptr;
    hv::GameObject* nightModePanel = nullptr;
    hv::GameObject* NightModeWarningDlg = nullptr;
    hv::GameObject* achievedNightMode = nullptr;
    hv::GameObject* euroTruck_Upgrade_Panel = nullptr;
    // The result panels' own lines: why the run failed ("Cargo lost"), and
    // the time-trial countdown's time left at the goal.
    hv::Text* failureReason = nullptr;
    hv::Text* timeLeftLine = nullptr;

    // --- Environment -----------------------------------------------------
    std::array<std::shared_ptr<hv::Sky>, 6> skybox;  // day sunny, rain, snow; night clear, rain, snow
    hv::GameObject* directionallight = nullptr;
    hv::GameObject* rain = nullptr;
    hv::GameObject* snow = nullptr;
    std::vector<hv::GameObject*> lights;
    hv::GameObject* mode_ = nullptr;

    // --- Audio -----------------------------------------------------------
    hv::AudioSource* musicplayer = nullptr;
    std::vector<std::shared_ptr<hv::AudioClip>> clip_;
    hv::GameObject* music_ = nullptr;
    hv::AudioSource* src = nullptr;

    // Store pages of the maker's other games, opened by OtherGame1..3.
    std::array<std::string, 3> otherGameLinks;

    // --- Run state, written on the first frame ----------------------------
    int n = 0;               // career / time-trial level
    int fJeep = 0;           // truck number
    int sjl = 0;             // "StartTruckLevel" at the start: career progress base
    int timeModeUnlock = 0;  // "TimeModeLevelCompleted" at the start
    int par = 0;             // parking level
    int m = 0;               // current music track in clip_

    // --- Lifecycle -------------------------------------------------------
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // --- Opening sequence -------------------------------------------------
    void cutscenoff();
    void canvason();
    void instructionfalse();
    void startengineanim();

    // --- Cargo -----------------------------------------------------------
    // Places cargo set `k` on the truck half a second of game time later.
    hv::Routine cargoSpawnWait(int k);
    void ActivateRigidbodies() override;
    void DeactivateRigidbodies() override;
    bool SpawnCargo() const { return spawnCargo; }
    void SpawnCargo(bool on) { spawnCargo = on; }

    // --- Completion and failure ------------------------------------------
    void LevelComplete();
    void GameOver();
    // The end of the run as a run-ending component reports it: completion
    // or a failure with its reason (kept in `runEnd`).
    void endRun(RunEnd end) override;
    std::optional<RunEnd> runEnd;
    void NextLevel();
    void NextLevel8();
    void Reward_Double_Coins();
    void Got_Double_Coins();

    // --- Environment and the night offer ---------------------------------
    void daymode_on();
    void nightmode_on();
    void day_sunny();
    void day_rain();
    void day_snow();
    void night_normal();
    void night_rain();
    void night_snow();
    void modeselection_on();
    void OnClick_NightMode();
    void OnClick_DayMode();
    void Skip_Night_Mode();
    void RewardNightMode();
    void Got_Reward_NightMode();

    // --- Pause, replay, music --------------------------------------------
    void Paused();
    void Resume();
    void Replay();
    void Home();
    void musicplayer_on();
    void nextplay();
    void previusplay();
    void playmusic();
    void stopmusic();
    void soundplay();
    void hornplay();

    // --- Store links -----------------------------------------------------
    void OtherGame1();
    void OtherGame2();
    void OtherGame3();

    // The level of this run: the career/time-trial level n, or parking level
    // par in parking; nullptr in free mode, with no mode or when the scene
    // holds no such level. Its route and goal are what the autopilot drives.
    LevelInfo* currentLevel() const;

    void reflect(hv::Reflector& r) override;

private:
    void reflectState(hv::Reflector& r);
    void bindOperations(hv::Reflector& r);
    void AwakeCamera();
    void Attach_All_RigidBodies();
    void Next_Button_Hierarchy(bool openTruckPanel, bool openUpgradePanel, bool openNextLevel,
                               const std::string& sceneName);

    void setUpAudio();
    void chooseTruck();
    void setUpMode(RunMode mode);
    void recordProgress(RunMode mode);
    void showTimeLeft(RunMode mode);
    void placeTruck(hv::GameObject* pose);
    void applyPreset(int sky, int lamps, int sun, int rainOn, int snowOn, bool day);
    void setLamps(bool on);
    void playTrack(int index);
    void openLink(int index);

    bool spawnCargo = false;  // the body list is rebuilt on the next frame
};
