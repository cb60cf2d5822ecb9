#pragma once
// The truck's fuel tank, kept as the HUD gauge: the gauge image's fill (0 to
// 1) is the tank level, there is no other number. One per scene, on the
// gauge's object; `fl` reaches it.
//
// Every frame, with dt the frame's game time (0 while paused or after the
// run has ended):
//   consuming  fill -= speed x dt; consumption does not depend on driving
//   dry offer  (fill <= 0, askForRefill) the offer panel is shown and the
//              truck and its cargo are frozen until a refill completes
//   refilling  (refil) fill += 0.2 x dt with the truck frozen; at exactly 1
//              the truck is released and consumption resumes
//   fuel-out   (fill <= 0, offer declined) the screen darkens through the
//              fade overlay; at an opacity of 0.6 the run fails, once, as
//              every run ends (RunEnder)
// A refill costs kRefillPrice coins, at the offer and at a pump. The truck
// is frozen and released through the controller (`gameManager`).
#include "play/RunEnder.h"

namespace hv {
class GameObject;
class Image;
}  // namespace hv

class Fuel : public hv::ComponentOf<Fuel, RunEnder> {
public:
    static constexpr const char* kTypeName = "Fuel";
    static constexpr int kRefillPrice = 100;     // coins
    static constexpr float kRefillRate = 0.2f;   // gauge fractions per second
    static constexpr float kFailOpacity = 0.6f;  // overlay alpha that ends the run

    // The instance of the current scene, set when it is created.
    static inline Fuel* fl = nullptr;

    Fuel() : ComponentOf(RunEnd::OutOfFuel) {}

    float speed = 0.005f;                  // gauge fractions per second of game time
    hv::Image* fuel = nullptr;             // the gauge: the image on this object, taken on the first frame
    hv::Image* fuelimage = nullptr;        // refill indicator, shown only while refilling
    hv::GameObject* refillFuel = nullptr;  // the refill offer panel
    hv::GameObject* controller = nullptr;  // HUD part hidden when the tank is out
    bool refil = false;                    // a refill is running
    bool askForRefill = true;              // a dry tank offers a refill (else the run fails)

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // The offer's "pay" button: with at least kRefillPrice coins, takes them
    // and starts a refill (whether or not the tank is dry).
    void FuelFill();
    // The offer's "decline" button: from now on a dry tank fails the run.
    void no();
    void show_Rewarded_Video_AD(int SceneIndex);
    void onRewardedVideoCompletedNew();

    // A pump has filled the tank. If the dry-tank offer is up, it is taken
    // down and the truck released, as a paid refill would end.
    void pumpFilled();
    // The dry-tank offer is on screen.
    bool offerShown() const;

    void reflect(hv::Reflector& r) override;

private:
    void consume(float dt);
    void refill(float dt);
    void offer();
    void fuelOut();
    void freezeTruck();
};
