/*
 * Runs the loading panel as a chain of routines: start launches DotsLoading, which launches
 * LoadGameScene after its pause, which calls HeyLoadMySceneAsync a frame later and keeps the
 * running load in m_load.
 */
#include "menu/Loadiing.h"

#include "menu/MenuServices.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

void Loadiing::start() {
    menuservices::showRectBanner();
    menuservices::logEvent("in_loadingpanel");
    startRoutine(DotsLoading());
}

hv::Routine Loadiing::DotsLoading() {
    for (auto* dot : dots) {
        co_await hv::WaitForSeconds{kDotDelay};
        // An empty entry still costs its delay and still counts in m_dotsShown, so the timing
        // depends on the list's length alone: five entries take 5 x 0.3 = 1.5 s before the pause.
        if (dot) dot->setActive(true);
        ++m_dotsShown;
    }
    co_await hv::WaitForSeconds{kPauseAfterDots};
    startRoutine(LoadGameScene());
}

hv::Routine Loadiing::LoadGameScene() {
    co_await hv::NextFrame{};
    HeyLoadMySceneAsync();
}

void Loadiing::HeyLoadMySceneAsync() {
    m_load = hv::Engine::current().scenes().loadAsync(kGamePlaySceneIndex);
    if (!m_load) {
        // The scene list refused the load and said why; nothing more to do.
        return;
    }
    if (m_load->progress() < 1.f) {
        menuservices::hideRectBanner();
        menuservices::showAnyInterstitial();
    }
}

void Loadiing::remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) {
    for (auto*& d : dots) d = map(d);
}

void Loadiing::reflect(hv::Reflector& r) {
    r.field("dotsShown", m_dotsShown);
    r.field("loadStarted", [this] { return hv::FieldValue{m_load != nullptr}; });
    r.field("progress", [this] { return hv::FieldValue{m_load ? m_load->progress() : 0.f}; });
}
