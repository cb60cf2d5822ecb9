#pragma once
// The splash screen: shows its logo for `duration` seconds of unscaled time,
// then loads scene 1 (the main menu).
#include "platform/core/Component.h"

namespace hv {

class SplashScreen : public ComponentOf<SplashScreen> {
public:
    static constexpr const char* kTypeName = "SplashScreen";
    float duration = 1.5f;
    int nextScene = 1;

    void update() override;
    void reflect(Reflector& r) override { r.field("duration", duration); }

private:
    float m_elapsed = 0;
    bool m_done = false;
};

}  // namespace hv
