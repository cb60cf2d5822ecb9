/*
 * Carries one run from the stored selection to its result. awake sets the environment and camera;
 * start copies the selection into number fields and picks truck, light, music and start pose;
 * instructionfalse then frees the truck and begins clock and cargo. The cargo routine raises
 * spawnCargo, and the next update gathers the bodies. endRun leads to LevelComplete or GameOver,
 * which stop time and open a panel. Some methods read the selection afresh from the store, while
 * others use the copies made in start.
 */
#include "play/GameManager.h"

#include <cmath>

#include "menu/AudioSettings.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Saturating.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Sky.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "play/BestTimes.h"
#include "play/LevelInfo.h"
#include "play/PrefKeys.h"
#include "play/Progression.h"
#include "play/RunClock.h"
#include "play/RunReport.h"
#include "play/RunSelection.h"
#include "play/RunServices.h"
#include "play/SceneRefs.h"
#include "play/Timer.h"
#include "services/LevelEvents.h"
#include "world/Fuel.h"
#include "world/initialscript.h"

namespace {

hv::Prefs& prefs() { return *hv::Prefs::instance(); }
const Progression& rules() { return Progression::shipped(); }

}  // namespace

// ---------------------------------------------------------------------------
// Creation and the first frame

void GameManager::awake() {
    // The environment is chosen before start runs, so the light preset applied there can replace
    // the skybox set here.
    auto& settings = scene().system<hv::RenderSettings>();
    bool parking = RunSelection::readMode() == RunMode::Parking;
    if (parking) {
        settings.setSkybox(parkingSkyBox);
        refs::setActive(parkingEnv, true);
    } else if (Env) {
        Env->setActive(true);
        settings.setSkybox(skybox[0]);
    }

    // Parking has no opening: the vehicle camera is on from the start.
    refs::setActive(cutscne, !parking);
    // The opening and its button go together, and the vehicle camera is their opposite: exactly
    // one side is switched on here, depending on whether the mode is parking.
    refs::setActive(cutbtn, !parking);
    refs::setActive(vehiclecamera, parking);

    // A night grant lasts for one entry into the scene.
    if (prefs().GetInt(keys::kOpenNightMode, 0) == 1) {
        // OnClick_NightMode lets the player through only while this is 1, so clearing it here
        // makes the next night need a new grant.
        prefs().SetInt(keys::kOpenNightMode, 0);
        // Got_Reward_NightMode grants the night when it finds 1 here, so the next reward is enough
        // by itself.
        prefs().SetInt(keys::kRewardedNightMode, 1);
    }
}

void GameManager::start() {
    const RunSelection run = RunSelection::read();
    if (run.mode != RunMode::Parking) {
        // The opening ends by itself after 25 seconds unless cutscenoff is called sooner. Parking
        // has no opening and schedules neither call.
        Invoke(&GameManager::AwakeCamera, 0.2f);
        Invoke(&GameManager::cutscenoff, 25.f);
    }
    // Pausing and both ends of a run set the scale to 0, and Replay and the next-level buttons
    // load a scene without restoring it, so it is restored here.
    hv::Time::setTimeScale(1);
    gm = this;

    setUpAudio();

    // A selection without a level plays level 1. sjl and n get the same value: sjl is used for
    // recording progress, n for picking the level's objects.
    sjl = run.level.value_or(1);
    timeModeUnlock = prefs().GetInt(keys::kTimeModeLevelCompleted, 1);
    par = run.parkingLevel;

    // Without a stored truck the horn stays as it was, whereas fJeep below falls back to truck 1.
    switch (run.truck.value_or(0)) {
        case 1: horn = horn1; break;
        case 2: horn = horn2; break;
        case 3: horn = horn3; break;
        case 4: horn = horn4; break;
        default: break;
    }

    switch (run.light) {
        case DayNight::Day: daymode_on(); break;
        case DayNight::Night: nightmode_on(); break;
        case DayNight::Neither: break;
    }

    // The track number outlives the run: nextplay and previusplay store it, and the next run
    // resumes with that track from its beginning.
    m = prefs().GetInt(keys::kSound, 0);
    playTrack(m);

    fJeep = run.truck.value_or(1);
    n = run.level.value_or(1);
    // The truck must be chosen before the minimap and setUpMode, since both work on finalJeep and
    // placeTruck does nothing without it.
    chooseTruck();
    refs::setActive(finalJeep, true);
    RunServices::followOnMinimap(MinimapObj, finalJeep);
    // The camera switch reads uicamera[fJeep - 1] every frame; a truck number
    // without one is named here once and passed over from then on.
    refs::numbered(uicamera, fJeep, "uicamera");

    setUpMode(run.mode);

    RunServices::logLevelEvent(LevelEvents::kStart);
}

// Both toggles store 1 for off, so a player who never touched them, with no key stored, hears
// everything.
void GameManager::setUpAudio() {
    // The music switch silences the gameplay music alone: the horn, the sound
    // effects and the menu after the run keep their sound.
    if (prefs().GetInt(keys::kMusicToggle, 0) == 1) {
        if (musicplayer) musicplayer->setMute(true);
    } else if (src) {
        src->setVolume(1);
    }
    AudioSettings::apply();
    // The source on this object follows the sound toggle, not the music toggle, so either can be
    // off while the other plays.
    if (auto* own = gameObject().getComponent<hv::AudioSource>()) {
        if (prefs().GetInt(keys::kSoundToggle, 0) == 1)
            own->setMute(true);
        else
            own->setVolume(1);
    }
}

// Truck 4 keeps the scene's cargo pose; a number without a truck keeps both.
void GameManager::chooseTruck() {
    switch (fJeep) {
        case 1:
            finalJeep = jeep1;
            finalCargoSpwanPoint = cargoSpwanPoint1;
            break;
        case 2:
            finalJeep = jeep2;
            finalCargoSpwanPoint = cargoSpwanPoint2;
            break;
        case 3:
            finalJeep = jeep3;
            finalCargoSpwanPoint = cargoSpwanPoint3;
            break;
        case 4: finalJeep = jeep4; break;
        default: break;
    }
}

// Shows what the mode needs and puts the truck at its start pose. It relies on par, n and
// finalJeep, which start has set by now; free mode leaves the truck where it stands in the scene.
void GameManager::setUpMode(RunMode mode) {
    switch (mode) {
        case RunMode::Parking:
            hv::Log::info("Parking" + std::to_string(par));
            refs::setActive(minimaps, false);
            refs::setActive(refs::numbered(parking_levels, par, "parking_levels"), true);
            refs::setActive(finalJeep, true);
            refs::setActive(Canvas1, true);
            // A parking number outside the range still gets its canvas and truck, but the truck is
            // not moved.
            if (par >= 1 && par <= kParkingLevels) {
                placeTruck(refs::numbered(spawnPointparking, par, "spawnPointparking"));
                hv::Log::info("yaha aa gyea ha");
            }
            break;
        case RunMode::Career:
        case RunMode::TimeTrial: {
            // This check also protects the fuel line below, which dereferences the level's rules
            // without testing them for null.
            if (n < 1 || n > kLevels) {
                // Nothing to set up; the lines name what would have been read.
                refs::numbered(greenmark, n, "greenmark");
                refs::numbered(spawnPoint, n, "spawnPoint");
                break;
            }
            hv::GameObject* mark = refs::numbered(greenmark, n, "greenmark");
            refs::setActive(mark, true);
            // The marker's zone is the first place the run sends the player.
            RunServices::showOnMinimap(MinimapObj, mark);
            // Level 1 starts where the trucks stand in the scene.
            if (n >= 2) placeTruck(refs::numbered(spawnPoint, n, "spawnPoint"));
            // A rate of 0 means the level has no rate of its own, and the fuel keeps the speed it
            // had.
            if (float rate = rules().level(n)->fuelRate; rate > 0 && _fuel) _fuel->speed = rate;
            if (n >= 13) hv::Log::info("Here Level " + std::to_string(n));
            break;
        }
        case RunMode::Free:
            refs::setActive(Canvas2, false);
            refs::setActive(Canvas1, false);
            refs::setActive(Tutorial_FreeMode, false);
            break;
        case RunMode::None: break;
    }
}

void GameManager::placeTruck(hv::GameObject* pose) {
    // A missing pose is no error here: the truck simply starts from where it stands.
    if (!pose || !finalJeep) return;
    hv::PhysicsWorld::teleport(*finalJeep, pose->transform().position(), pose->transform().rotation());
}

// The cargo check comes first because the camera part may return early, and a raised spawnCargo
// has to be handled whatever the scrollbar or truck number is.
void GameManager::update() {
    Attach_All_RigidBodies();
    // A truck number without an extra camera is passed over quietly: this
    // runs every frame.
    if (!scrol || fJeep < 1 || fJeep > int(uicamera.size())) return;
    hv::GameObject* extra = uicamera[std::size_t(fJeep - 1)];
    // Only the two ends of the scrollbar switch the camera. Anywhere between, such as 0.5, it
    // stays as it was, so dragging does not make it flicker.
    if (scrol->value() == 1.f)
        refs::setActive(extra, true);
    else if (scrol->value() == 0.f)
        refs::setActive(extra, false);
}

void GameManager::onDestroy() {
    // The pointer is cleared only if it still names this object; a manager started in the meantime
    // has put itself there and must stay.
    if (gm == this) gm = nullptr;
}

// ---------------------------------------------------------------------------
// The opening sequence

void GameManager::AwakeCamera() {
    if (refs::activeInHierarchy(vehiclecamera)) vehiclecamera->setActive(false);
}

// Ends the opening, either from the 25 second timer or when called earlier as a skip, and hands
// the view to the vehicle camera.
void GameManager::cutscenoff() {
    refs::setActive(cutscne, false);
    refs::setActive(cutbtn, false);
    refs::setActive(vehiclecamera, true);
    // A skip within the first 0.2 s must not be undone by AwakeCamera, which
    // would leave the run without any camera.
    CancelInvoke(&GameManager::AwakeCamera);
    RunMode mode = RunSelection::readMode();
    if (drivesCareerLevels(mode)) {
        refs::setActive(Canvas2, true);
    } else if (mode == RunMode::Free) {
        refs::setActive(Tutorial_FreeMode, true);
    } else {
        return;
    }
    // After a skip the timed call is still pending. Left standing, it would open Canvas2 or the
    // tutorial again after canvason had closed them.
    CancelInvoke(&GameManager::cutscenoff);
}

void GameManager::canvason() {
    refs::setActive(Canvas1, true);
    refs::setActive(Canvas2, false);
    refs::setActive(Tutorial_FreeMode, false);
}

void GameManager::startengineanim() {
    if (startengineimage) startengineimage->setActive(!startengineimage->activeInHierarchy());
}

// Closes the instruction panel and lets the run begin. Until this call the truck may be held by a
// kinematic body, and neither the clock nor the cargo has started.
void GameManager::instructionfalse() {
    hv::GameObject* panel = refs::numbered(instruction, n, "instruction");
    if (refs::activeInHierarchy(panel)) panel->setActive(false);
    if (initialscript::initials) initialscript::initials->gameObject().setActive(false);
    if (hv::GameObject* player = scene().findWithTag("Player"))
        if (auto* body = player->getComponent<hv::Rigidbody>()) body->setKinematic(false);
    RunServices::hideMinimapMarker(scene());
    refs::setActive(arrowoff, true);
    // Started straight after the release, so the clock does not count the time spent reading the
    // instructions.
    if (runClock) runClock->startDriving(finalJeep, fJeep);

    RunMode mode = RunSelection::readMode();
    if (mode == RunMode::TimeTrial) {
        hv::Log::info("Timer Enabled");
        // The object switched on here is the one whose Timer showTimeLeft later reads, found by
        // the same level number.
        refs::setActive(refs::numbered(timerr, n, "timerr"), true);
        refs::setActive(tym, true);
    }
    // start stays null in a mode without career levels and for a number without rules, and then no
    // level object or cargo is set up.
    const Progression::Level* start = drivesCareerLevels(mode) ? rules().level(n) : nullptr;
    if (start) {
        if (n == 1) hv::Log::info("Level: 1");
        if (start->showsSpawnPoint) refs::setActive(refs::numbered(spawnPoint, n, "spawnPoint"), true);
        refs::setActive(refs::numbered(level, n, "level"), true);
        // A negative cargo set means the level carries none, so the routine is not started and
        // spawnCargo is not raised from here.
        if (start->cargoSet >= 0) startRoutine(cargoSpawnWait(start->cargoSet));
    }
}

// ---------------------------------------------------------------------------
// Cargo

hv::Routine GameManager::cargoSpawnWait(int k) {
    // The level's objects are already on during this half second; the cargo follows after it.
    co_await hv::WaitForSeconds{0.5f};
    if (cargo && finalCargoSpwanPoint) {
        // The cargo is moved before its set is switched on, so the set appears at the truck's
        // cargo pose instead of being seen, or simulated, elsewhere first.
        cargo->transform().setPosition(finalCargoSpwanPoint->transform().position());
        cargo->transform().setRotation(finalCargoSpwanPoint->transform().rotation());
    }
    refs::setActive(refs::at(cargoObjects, k, "cargoObjects"), true);
    // The number is stored before the flag is raised, because Attach_All_RigidBodies uses it to
    // find the set once it sees the flag.
    cargoObjectNumber = k;
    spawnCargo = true;
}

// Rebuilds the list that ActivateRigidbodies and DeactivateRigidbodies work on. It is called every
// frame but returns at once unless cargo has just been spawned, so the store and the object tree
// are searched once per spawn.
void GameManager::Attach_All_RigidBodies() {
    if (!finalJeep || !spawnCargo) return;
    attachRigidBodies.clear();
    const RunSelection run = RunSelection::read();
    // An unset truck does not equal 4, so it takes the other branch. Truck 4 collects every body
    // beneath it; the others take the truck's own body and those of the separate cargo set.
    if (run.truck == 4) {
        attachRigidBodies = finalJeep->getComponentsInChildren<hv::Rigidbody>();
    } else {
        if (auto* body = finalJeep->getComponent<hv::Rigidbody>()) attachRigidBodies.push_back(body);
        bool light = rules().lightCargoOn(run.level.value_or(0));
        if (hv::GameObject* set = refs::at(cargoObjects, cargoObjectNumber, "cargoObjects")) {
            for (hv::Rigidbody* body : set->getComponentsInChildren<hv::Rigidbody>()) {
                hv::Log::info("here");
                // The mass is given to each body rather than shared out: a set of four bodies
                // weighs four times this value.
                if (light) body->setMass(rules().lightCargo.mass);
                attachRigidBodies.push_back(body);
            }
        }
    }
    // Lowered even when no body was found, so a truck or set without bodies is not searched again
    // each frame.
    spawnCargo = false;
}

// Freezes truck and load together, as both are in the list. Before the first cargo spawn the list
// is empty and nothing happens.
void GameManager::DeactivateRigidbodies() {
    for (hv::Rigidbody* body : attachRigidBodies) body->setKinematic(true);
}

void GameManager::ActivateRigidbodies() {
    for (hv::Rigidbody* body : attachRigidBodies) body->setKinematic(false);
}

// ---------------------------------------------------------------------------
// Completion and failure

void GameManager::LevelComplete() {
    RunServices::showBanner();
    RunServices::showInterstitial();
    const RunSelection run = RunSelection::read();
    RunServices::sendLevelComplete(run.level.value_or(0));
    // Time stops before the results are written and shown, so the truck does not drive on behind
    // the panel.
    hv::Time::setTimeScale(0);

    // The progress, the coins and a best time reach the store together: a
    // crash keeps the whole completion or none of it.
    prefs().together([&] {
        // Runs before the panel opens and uses the numbers read in start, so it records the level
        // that was played even if the stored selection has changed since.
        recordProgress(run.mode);
        if (runClock) runClock->recordCompletion();
        showTimeLeft(run.mode);

        refs::setActive(levelCompletePanel, true);
        refs::setActive(minimaps, false);
        // The sum stops at the integer limit instead of wrapping, so a very large balance cannot
        // turn negative.
        prefs().SetInt(keys::kCoins, hv::addSaturated(prefs().GetInt(keys::kCoins, 0), kCoinsPerLevel));
    });
    RunServices::logLevelEvent(LevelEvents::kEnd);
    RunReport::report(RunReport::Outcome::Completed);
}

// In time trial, what the countdown had left when the truck reached the goal
// (it stands still from then on); other modes show nothing there.
void GameManager::showTimeLeft(RunMode mode) {
    if (!timeLeftLine) return;
    const Timer* timer = nullptr;
    if (mode == RunMode::TimeTrial && n >= 1 && n <= int(timerr.size()) && timerr[std::size_t(n - 1)])
        timer = timerr[std::size_t(n - 1)]->getComponent<Timer>();
    // Seconds are rounded to whole milliseconds before formatting: 12.34 left gives 12340 and
    // shows "Time left 0:12.34". Without a timer the line is emptied, which clears any text it
    // held.
    timeLeftLine->setText(timer ? "Time left " + BestTimes::format(int(std::lround(timer->timeLeft * 1000)))
                                : std::string());
}

// Progress only grows: replaying an earlier level keeps what was reached.
// Time trial counts one more from where the run started, whichever level was
// played. Each stops at its mode's last level.
void GameManager::recordProgress(RunMode mode) {
    const char* key = Progression::progressKey(mode);
    int last = Progression::lastLevel(mode);
    switch (mode) {
        case RunMode::Career:
            // With 6 stored, finishing level 3 writes max(6, 4) = 6, while finishing level 6
            // writes 7. The last level writes nothing, since there is no level after it to open.
            if (sjl < last) prefs().SetInt(key, std::max(prefs().GetInt(key, 0), sjl + 1));
            break;
        case RunMode::TimeTrial:
            // The sum uses the value read in start, not the stored one, so a second completion
            // call in the same run writes the same number again instead of opening another level.
            if (timeModeUnlock < last) prefs().SetInt(key, timeModeUnlock + 1);
            break;
        case RunMode::Parking:
            if (par < last) prefs().SetInt(key, std::max(prefs().GetInt(key, 0), par + 1));
            break;
        case RunMode::Free:
        case RunMode::None: break;
    }
}

void GameManager::endRun(RunEnd end) {
    // The reason is stored before the branch because GameOver reads it for the failure line.
    runEnd = end;
    hv::Log::info(std::string("run ended: ") + describe(end));
    if (end == RunEnd::Completed)
        LevelComplete();
    else
        GameOver();
}

// Ends a failed run. Unlike LevelComplete it writes no progress, coins or best time itself.
void GameManager::GameOver() {
    RunServices::showBanner();
    RunServices::showInterstitial();
    hv::Time::setTimeScale(0);
    // Why, on a line of its own; a failure called without a reason shows none.
    if (failureReason) failureReason->setText(runEnd ? describe(*runEnd) : "");
    refs::setActive(gameOverPanel, true);
    refs::setActive(minimaps, false);
    RunServices::logLevelEvent(LevelEvents::kFailed);
    RunReport::report(RunReport::Outcome::Failed);
}

// The rules decide what follows the level just played: the next level, the garage, or an upgrade
// offer that only opens a panel and leaves the stored level alone. The banner is hidden in each
// case.
void GameManager::NextLevel() {
    const RunSelection run = RunSelection::read();
    int played = run.level.value_or(0);
    switch (rules().afterwards(played)) {
        case Progression::Afterwards::NextLevel:
            hv::Log::info(std::to_string(played));
            Next_Button_Hierarchy(false, false, true, "GamePlay");
            break;
        case Progression::Afterwards::Garage:
            hv::Log::info(std::to_string(played));
            Next_Button_Hierarchy(true, true, false, "MainMenu");
            break;
        case Progression::Afterwards::UpgradeOffer:
            hv::Log::info(std::to_string(played));
            refs::setActive(euroTruck_Upgrade_Panel, true);
            break;
        case Progression::Afterwards::NextLevelAndGrid:
            hv::Log::info("ELSE");
            // The menu does not open now; the stored request waits there until the player returns
            // to it.
            if (drivesCareerLevels(run.mode))
                prefs().SetString(keys::kTruckLevelsPanel, "On");
            else
                prefs().SetString(keys::kParkingLevelsPanel, "On");
            Next_Button_Hierarchy(false, false, true, "GamePlay");
            break;
    }
    RunServices::hideBanner();
}

// Stores requests for the menu and, if asked, the next level, then moves on. They are written
// before the scene changes, so the new scene can read them.
void GameManager::Next_Button_Hierarchy(bool openTruckPanel, bool openUpgradePanel, bool openNextLevel,
                                        const std::string& sceneName) {
    if (openTruckPanel) prefs().SetInt(keys::kTruckPanel, 1);
    if (openUpgradePanel) prefs().SetInt(keys::kUpgradePanel, 1);
    // Level 4 becomes 5; with no level stored, 0 becomes 1.
    if (openNextLevel) RunSelection::storeLevel(hv::addSaturated(RunSelection::read().level.value_or(0), 1));
    // The gameplay scene is not loaded here. The panel asks for day or night first, and
    // OnClick_DayMode, OnClick_NightMode or Skip_Night_Mode then loads it with the level stored
    // above.
    if (sceneName == "GamePlay")
        refs::setActive(nightModePanel, true);
    else
        hv::Engine::current().scenes().load(sceneName);
}

// Opens only the truck panel in the menu, without the upgrade panel that the garage branch of
// NextLevel also asks for, and leaves the stored level unchanged.
void GameManager::NextLevel8() { Next_Button_Hierarchy(true, false, false, "MainMenu"); }

// Only asks for the video; the coins are added by Got_Double_Coins.
void GameManager::Reward_Double_Coins() { RunServices::showRewardVideo(RunServices::Reward::DoubleCoin); }

void GameManager::Got_Double_Coins() {
    // LevelComplete has already paid kCoinsPerLevel, so adding the same amount once more makes the
    // level's reward double.
    prefs().SetInt(keys::kCoins, hv::addSaturated(prefs().GetInt(keys::kCoins, 0), kCoinsPerLevel));
    refs::setActive(levelCompletePanel, false);
    refs::setActive(rewardAchievedPanel, true);
}

// ---------------------------------------------------------------------------
// Environment presets and the night offer

namespace {
constexpr hv::Color kDaySky{0.6588235f, 0.6588235f, 0.654902f, 1};
constexpr hv::Color kDayEquator{0.6911765f, 0.7029457f, 0.7115052f, 1};
constexpr hv::Color kDayGround{0.6470588f, 0.6502307f, 0.6565744f, 1};
constexpr hv::Color kNight{0.3176471f, 0.3176471f, 0.3176471f, 1};
constexpr int kKeep = -1;  // the preset leaves the object as it is
}  // namespace

// Switches the scene's own lamps. Vehicle lamps do not depend on this list; they follow the
// ambient colour.
void GameManager::setLamps(bool on) {
    for (hv::GameObject* lamp : lights) refs::setActive(lamp, on);
}

// The four switches take 1 for on, 0 for off and kKeep for no change. night_rain passes 4, 1, 0,
// 1, 0, false: sky 4, lamps on, sun off, rain on, snow off, night colours.
void GameManager::applyPreset(int sky, int lamps, int sun, int rainOn, int snowOn, bool day) {
    auto& settings = scene().system<hv::RenderSettings>();
    // For the sky a negative number does not mean keep: it selects the parking sky. Any other
    // number must be a valid index into skybox, as it is not checked here.
    settings.setSkybox(sky < 0 ? parkingSkyBox : skybox[std::size_t(sky)]);
    if (lamps != kKeep) setLamps(lamps == 1);
    if (sun != kKeep) refs::setActive(directionallight, sun == 1);
    if (rainOn != kKeep) refs::setActive(rain, rainOn == 1);
    if (snowOn != kKeep) refs::setActive(snow, snowOn == 1);
    settings.setAmbientMode(hv::RenderSettings::AmbientMode::Trilight);
    // VehicleLights judges darkness by this colour against 0.45: the day sky has a luminance of
    // about 0.66 and the night about 0.32, so changing either across that limit would switch the
    // vehicles' lamps.
    settings.setAmbientSkyColor(day ? kDaySky : kNight);
    settings.setAmbientEquatorColor(day ? kDayEquator : kNight);
    settings.setAmbientGroundColor(day ? kDayGround : kNight);
}

void GameManager::daymode_on() {
    // Parking keeps its own sky by day; nightmode_on uses sky 3 in every mode. Both leave rain and
    // snow as they are, unlike the weather presets below, which set them explicitly.
    int sky = RunSelection::readMode() == RunMode::Parking ? -1 : 0;
    applyPreset(sky, 0, 1, kKeep, kKeep, true);
}
void GameManager::nightmode_on() { applyPreset(3, 1, 0, kKeep, kKeep, false); }
void GameManager::day_sunny() { applyPreset(0, 0, 1, 0, 0, true); }
void GameManager::day_rain() { applyPreset(1, 0, 0, 1, 0, true); }
void GameManager::day_snow() { applyPreset(2, 0, 0, 0, 1, true); }
void GameManager::night_normal() { applyPreset(3, 1, 0, 0, 0, false); }
void GameManager::night_rain() { applyPreset(4, 1, 0, 1, 0, false); }
void GameManager::night_snow() { applyPreset(5, 1, 0, 0, 1, false); }

void GameManager::modeselection_on() {
    if (mode_) mode_->setActive(!mode_->activeInHierarchy());
}

void GameManager::OnClick_NightMode() {
    // Without a grant only the warning opens; the stored light and the current scene stay
    // unchanged.
    if (prefs().GetInt(keys::kOpenNightMode, 0) != 1) {
        refs::setActive(NightModeWarningDlg, true);
        return;
    }
    RunSelection::storeLight(DayNight::Night);
    hv::Engine::current().scenes().load("GamePlay");
}

void GameManager::OnClick_DayMode() {
    RunSelection::storeLight(DayNight::Day);
    hv::Engine::current().scenes().load("GamePlay");
}

// Loads without storing a light, so the new run uses the choice already stored.
void GameManager::Skip_Night_Mode() { hv::Engine::current().scenes().load("GamePlay"); }

void GameManager::RewardNightMode() { RunServices::showRewardVideo(RunServices::Reward::NightModeGamePlay); }

void GameManager::Got_Reward_NightMode() {
    // Counts down the rewards still needed, testing the value from before the subtraction: at 2 it
    // stores 1 and shows nothing, at 1 it stores 0 and grants the night.
    int r = prefs().GetInt(keys::kRewardedNightMode, 0);
    prefs().SetInt(keys::kRewardedNightMode, hv::addSaturated(r, -1));
    if (r == 1) {
        refs::setActive(achievedNightMode, true);
        refs::setActive(NightModeWarningDlg, false);
        // Only the grant is stored here. The player still has to choose night, which
        // OnClick_NightMode now allows.
        prefs().SetInt(keys::kOpenNightMode, 1);
    }
}

// ---------------------------------------------------------------------------
// Pause, replay and the music player

void GameManager::Paused() {
    hv::Time::setTimeScale(0);
    refs::setActive(gamePausedPanel, true);
    refs::setActive(minimaps, false);
    RunServices::showBanner();
    RunServices::showInterstitial();
}

void GameManager::Resume() {
    hv::Time::setTimeScale(1);
    refs::setActive(gamePausedPanel, false);
    refs::setActive(minimaps, true);
    RunServices::hideBanner();
}

void GameManager::Replay() {
    // The stored selection is untouched, so the same level, truck and light are set up again, and
    // start sets time running.
    hv::Engine::current().scenes().load(scene().name());
    RunServices::hideBanner();
}

void GameManager::Home() {
    hv::Engine::current().scenes().load(1);
    RunServices::hideBanner();
}

void GameManager::musicplayer_on() {
    if (music_) music_->setActive(!music_->activeInHierarchy());
}

void GameManager::playTrack(int index) {
    // An index without a clip leaves the current music playing, because the test comes before the
    // player is changed.
    auto clip = refs::at(clip_, index, "clip_");
    if (!musicplayer || !clip) return;
    musicplayer->setClip(clip);
    musicplayer->play();
}

void GameManager::nextplay() {
    int last = int(clip_.size()) - 1;
    // The list does not wrap: with three clips, stepping stops at index 2. An empty list gives
    // last = -1 and returns here for an index of 0.
    if (m >= last) return;
    // A stored track number outside the list steps nowhere.
    if (m < 0 || !musicplayer || musicplayer->clip() != clip_[std::size_t(m)]) return;
    ++m;
    prefs().SetInt(keys::kSound, m);
    playTrack(m);
}

void GameManager::previusplay() {
    if (m <= 0) return;
    // The upper limit is checked here because a stored number may exceed the list, and clip_[m]
    // would then read past its end.
    if (m >= int(clip_.size()) || !musicplayer || musicplayer->clip() != clip_[std::size_t(m)]) return;
    --m;
    prefs().SetInt(keys::kSound, m);
    playTrack(m);
}

void GameManager::playmusic() {
    if (musicplayer) musicplayer->play();
}

void GameManager::stopmusic() {
    if (musicplayer) musicplayer->stop();
}

void GameManager::soundplay() {
    if (src) src->play();
}

void GameManager::hornplay() {
    if (horn) horn->play();
}

// ---------------------------------------------------------------------------
// Store links

void GameManager::openLink(int index) {
    // Takes an index from 0, while the warning names the game from 1, matching OtherGame1 to
    // OtherGame3.
    const std::string& url = otherGameLinks[std::size_t(index)];
    if (url.empty()) {
        hv::Log::warning("no store address configured for other game " + std::to_string(index + 1));
        return;
    }
    hv::Application::openURL(url);
}

void GameManager::OtherGame1() { openLink(0); }
void GameManager::OtherGame2() { openLink(1); }
void GameManager::OtherGame3() { openLink(2); }

// Finds the info of the level being played, or null if the mode has no level object, the number is
// outside the list, the entry is empty or the object has no LevelInfo. The mode is read from the
// store on each call, the number from the fields set in start.
LevelInfo* GameManager::currentLevel() const {
    RunMode mode = RunSelection::readMode();
    hv::GameObject* root = nullptr;
    if (mode == RunMode::Parking && par >= 1 && par <= int(parking_levels.size()))
        root = parking_levels[std::size_t(par - 1)];
    else if (drivesCareerLevels(mode) && n >= 1 && n <= int(level.size()))
        root = level[std::size_t(n - 1)];
    return root ? root->getComponent<LevelInfo>() : nullptr;
}

// ---------------------------------------------------------------------------

void GameManager::reflect(hv::Reflector& r) {
    reflectState(r);
    bindOperations(r);
}

void GameManager::reflectState(hv::Reflector& r) {
    r.field("n", n);
    r.field("fJeep", fJeep);
    r.field("sjl", sjl);
    r.field("timeModeUnlock", timeModeUnlock);
    r.field("par", par);
    r.field("m", m);
    r.field("cargoObjectNumber", cargoObjectNumber);
    r.field("spawnCargo", spawnCargo);
    r.field("SpawnCargo", spawnCargo);
    // These readers run when the value is asked for, so they report the present state. A list is
    // reported as its size and an object by its name, with an empty string for none.
    r.field("attachRigidBodies", [this] { return hv::FieldValue{int(attachRigidBodies.size())}; });
    r.field("finalJeep", [this] { return hv::FieldValue{finalJeep ? finalJeep->name() : std::string()}; });
    r.field("finalCargoSpwanPoint", [this] {
        return hv::FieldValue{finalCargoSpwanPoint ? finalCargoSpwanPoint->name() : std::string()};
    });
    r.field("horn", [this] { return hv::FieldValue{horn ? horn->gameObject().name() : std::string()}; });
    r.field("gm", [this] { return hv::FieldValue{gm == this}; });
    r.field("runEnd",
            [this] { return hv::FieldValue{runEnd ? std::string(describe(*runEnd)) : std::string()}; });
    r.field("musicPlaying", [this] { return hv::FieldValue{musicplayer && musicplayer->isPlaying()}; });
    r.field("musicClip", [this] {
        return hv::FieldValue{musicplayer && musicplayer->clip() ? musicplayer->clip()->name()
                                                                 : std::string()};
    });
    r.field("musicMuted", [this] { return hv::FieldValue{musicplayer && musicplayer->mute()}; });
}

// Every public operation, as buttons, scenarios and the ad layer call it.
void GameManager::bindOperations(hv::Reflector& r) {
    // The strings are the names by which callers outside the code find an operation, so renaming a
    // method must leave its string unchanged.
    auto op = r.ops(*this);
    op("cutscenoff", &GameManager::cutscenoff);
    op("canvason", &GameManager::canvason);
    op("instructionfalse", &GameManager::instructionfalse);
    op("startengineanim", &GameManager::startengineanim);
    op("cargoSpawnWait", &GameManager::cargoSpawnWait);
    op("ActivateRigidbodies", &GameManager::ActivateRigidbodies);
    op("DeactivateRigidbodies", &GameManager::DeactivateRigidbodies);
    op("SpawnCargo", &GameManager::SpawnCargo);
    op("LevelComplete", &GameManager::LevelComplete);
    op("GameOver", &GameManager::GameOver);
    op("NextLevel", &GameManager::NextLevel);
    op("NextLevel8", &GameManager::NextLevel8);
    op("Reward_Double_Coins", &GameManager::Reward_Double_Coins);
    op("Got_Double_Coins", &GameManager::Got_Double_Coins);
    op("daymode_on", &GameManager::daymode_on);
    op("nightmode_on", &GameManager::nightmode_on);
    op("day_sunny", &GameManager::day_sunny);
    op("day_rain", &GameManager::day_rain);
    op("day_snow", &GameManager::day_snow);
    op("night_normal", &GameManager::night_normal);
    op("night_rain", &GameManager::night_rain);
    op("night_snow", &GameManager::night_snow);
    op("modeselection_on", &GameManager::modeselection_on);
    op("OnClick_NightMode", &GameManager::OnClick_NightMode);
    op("OnClick_DayMode", &GameManager::OnClick_DayMode);
    op("Skip_Night_Mode", &GameManager::Skip_Night_Mode);
    op("RewardNightMode", &GameManager::RewardNightMode);
    op("Got_Reward_NightMode", &GameManager::Got_Reward_NightMode);
    op("Paused", &GameManager::Paused);
    op("Resume", &GameManager::Resume);
    op("Replay", &GameManager::Replay);
    op("Home", &GameManager::Home);
    op("musicplayer_on", &GameManager::musicplayer_on);
    op("nextplay", &GameManager::nextplay);
    op("previusplay", &GameManager::previusplay);
    op("playmusic", &GameManager::playmusic);
    op("stopmusic", &GameManager::stopmusic);
    op("soundplay", &GameManager::soundplay);
    op("hornplay", &GameManager::hornplay);
    op("OtherGame1", &GameManager::OtherGame1);
    op("OtherGame2", &GameManager::OtherGame2);
    op("OtherGame3", &GameManager::OtherGame3);
}
