#pragma once
// Prepares the analytics service when the game starts: on its first frame it
// starts the service's dependency check and returns at once; when the check
// reports back (on the main thread, a few frames later) the outcome is
// logged and, if the service is available, its default handle is kept in
// `app`. Events never wait for this.
#include <memory>

#include "platform/core/Component.h"

namespace hv {
struct AnalyticsApp;
}

class AnalyticsInitialization : public hv::ComponentOf<AnalyticsInitialization> {
public:
    static constexpr const char* kTypeName = "AnalyticsInitialization";

    // The service's default application handle; nullptr until the check
    // has reported the service available.
    const hv::AnalyticsApp* app = nullptr;

    void start() override;
    void reflect(hv::Reflector& r) override;

    // The service's predefined level-start / level-end event with the level
    // parameter set to 1.
    void LevelStart();
    void LevelEnd();

private:
    // Lets a late continuation see whether this component still exists.
    std::shared_ptr<char> m_alive;
};
