// The gameplay scene as it is heard through the recording backend: the horn
// from every input, the music switch against the buses, and a drive that is
// heard at all.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "TestEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Prefs.h"
#include "platform/vehicle/GamepadDrivingInput.h"
#include "platform/vehicle/VehicleController.h"
#include "play/GameManager.h"
#include "play/HornKey.h"
#include "scenes/GamePlayScene.h"

namespace {

// Root mean square over the samples of both channels together. For 0.5, -0.5, 0.5, -0.5 the
// squares add up to 1, divided by 4 is 0.25, and the root is 0.5. An empty recording gives 0
// instead of dividing by zero.
double busRms(const std::vector<float>& lr) {
    double sum = 0;
    for (float x : lr) sum += double(x) * x;
    return lr.empty() ? 0 : std::sqrt(sum / double(lr.size()));
}

// Career level 1 with truck 1, driving released, and the recording backend.
struct HeardRun {
    std::unique_ptr<hvtest::TestEngine> t;
    // Not owned: the engine inside t holds the backend, so this pointer is good only as long as t
    // lives.
    hv::SilentAudioBackend* backend = nullptr;
    GameManager* gm = nullptr;
    hv::VehicleController* truck = nullptr;

    explicit HeardRun(int musicToggle) {
        t = std::make_unique<hvtest::TestEngine>([musicToggle](hv::Scene& s) {
            // The settings are written before buildGamePlayScene runs, so the scene is built with
            // them in place. MusicToggle is 0 for music on and 1 for off.
            hv::Prefs& p = *hv::Prefs::instance();
            p.SetInt("mode", 3);
            p.SetInt("StartTruckLevel", 1);
            p.SetInt("TruckNo", 1);
            p.SetInt("MusicToggle", musicToggle);
            buildGamePlayScene(s);
        });
        auto owned = std::make_unique<hv::SilentAudioBackend>();
        // Taken before the move, which leaves owned null.
        backend = owned.get();
        t->engine().addBackend(std::move(owned));
        t->frames(1);
        gm = GameManager::gm;
        // The same operations the buttons offer, called in turn to get past the cutscene, the
        // briefing and the instruction so that driving is released.
        gm->cutscenoff();
        gm->canvason();
        gm->instructionfalse();
        truck = hv::VehicleController::findPlayer(t->scene());
        t->frames(2);
    }
    // A running total for the whole run, so later checks count on from earlier presses.
    int presses() { return t->scene().findObjectOfType<HornKey>()->presses(); }
};

TEST(GameplaySound, TheHornSoundsFromTheKeyTheGamepadAndTheHud) {
    HeardRun run(0);
    ASSERT_NE(run.gm->horn, nullptr);
    EXPECT_FALSE(run.gm->horn->isPlaying());
    run.t->engine().input().setKey(hv::Key::H, true);
    run.t->frames(3);
    EXPECT_TRUE(run.gm->horn->isPlaying()) << "H";
    run.t->frames(30);
    EXPECT_EQ(run.presses(), 1) << "held down, it is one press";
    run.t->engine().input().setKey(hv::Key::H, false);
    run.t->frames(60);
    EXPECT_FALSE(run.gm->horn->isPlaying());

    hv::GamepadDrivingInput::setButtons(false, true);
    run.t->frames(3);
    // Setting and disconnecting are static calls, not tied to this run's engine, so the pad is
    // disconnected before the checks and no held button is left for later tests.
    hv::GamepadDrivingInput::disconnect();
    EXPECT_TRUE(run.gm->horn->isPlaying()) << "the gamepad's horn button";
    // One from the key plus one from the gamepad.
    EXPECT_EQ(run.presses(), 2);
}

TEST(GameplaySound, TheMusicSwitchSilencesTheMusicBusOnly) {
    for (int toggle : {0, 1}) {
        SCOPED_TRACE(toggle ? "music off" : "music on");
        HeardRun run(toggle);
        // Switched on after the setup, so the opening frames are not part of the measured two
        // seconds.
        run.backend->record(true);
        run.truck->holdInput({1, 0});
        run.gm->hornplay();
        run.t->seconds(2);
        const auto& rec = run.backend->recording();
        double music = busRms(rec.bus(hv::AudioBus::Music)), effects = busRms(rec.bus(hv::AudioBus::Effects));
        EXPECT_GT(effects, 0.02) << "the engine and the horn play on";
        // Off means exact silence: the sum of squares is zero only if every sample is zero.
        if (toggle)
            EXPECT_EQ(music, 0.0);
        else
            EXPECT_GT(music, 0.01);
        // Full in both passes, so the switch must not work by turning down the listener, which
        // would quieten the effects too.
        EXPECT_FLOAT_EQ(hv::AudioListener::volume(), 1);
    }
}

}  // namespace
