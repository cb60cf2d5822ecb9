#pragma once
// The splash screen: shows its logo for `duration` seconds of unscaled time,
// then loads scene `nextScene` (1, the main menu). A press of the pointer,
// the back key, Enter or Space skips what is left of it. The logo object,
// when set, is switched on at the start; it goes with the scene.
#include <functional>

#include "platform/core/Component.h"

namespace hv {

class SplashScreen : public ComponentOf<SplashScreen> {
public:
    static constexpr const char* kTypeName = "SplashScreen";
    // Long enough to be seen, short enough that nobody waits for it.
    float duration = 0.2f;
    int nextScene = 1;
    bool skippable = true;
    GameObject* logo = nullptr;

    void start() override;
    void update() override;
    void reflect(Reflector& r) override { r.field("duration", duration); }
    void remapReferences(const std::function<GameObject*(GameObject*)>& map) override { logo = map(logo); }

    // Seconds of the splash shown so far.
    float elapsed() const { return m_elapsed; }
    bool done() const { return m_done; }

private:
    float m_elapsed = 0;
    bool m_done = false;
};

}  // namespace hv
