/*
 * Lets keys, gamepad buttons and loss of focus work the on-screen controls by clicking them, so a
 * shortcut acts only where a tap would land. The controls are looked up once at the start, and
 * each frame the pause state then decides whether the player's hands are on the truck.
 */
#include "play/RunKeys.h"

#include "platform/ads/HouseAdServer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiLayout.h"
#include "platform/vehicle/VehicleController.h"

void RunKeys::start() {
    m_paused = scene().find("Paused");
    m_pauseButton = m_paused ? m_paused->getComponent<hv::Button>() : nullptr;
    m_resume = scene().find("gamePausedPanel/Resume");
    m_camera = scene().find("scrol");
}

// Hit-tests the control's centre: if something else is on top there, the hit differs and the key
// does nothing.
hv::GameObject* RunKeys::reachable(hv::GameObject* o) const {
    if (!o || !o->activeInHierarchy()) return nullptr;
    hv::Selectable* hit = hv::UiEvents::hitTest(scene(), hv::UiLayout::rectOf(*o).center());
    return hit && &hit->gameObject() == o ? o : nullptr;
}

void RunKeys::update() {
    hv::Input& in = hv::Engine::current().input();
    bool pause = in.keyDown(hv::Key::P) || in.padDown(hv::PadButton::Start) || in.backPressed();
    if (pause) {
        // Resume is tried first, and the else keeps one press from resuming and pausing again.
        if (hv::GameObject* resume = reachable(m_resume)) {
            resume->getComponent<hv::Button>()->click();
        } else if (hv::GameObject* paused = reachable(m_paused)) {
            paused->getComponent<hv::Button>()->click();
        }
    } else if (in.focusLost()) {
        // Losing focus can only pause, never resume.
        if (hv::GameObject* paused = reachable(m_paused)) paused->getComponent<hv::Button>()->click();
    }
    if (in.keyDown(hv::Key::C) || in.padDown(hv::PadButton::Y))
        if (hv::GameObject* camera = reachable(m_camera)) {
            auto* bar = camera->getComponent<hv::Scrollbar>();
            // Jumps to the opposite end: 0.3 becomes 1, and 0.5 becomes 0.
            bar->setValue(bar->value() < 0.5f ? 1.f : 0.f);
        }
    // After the keys, so that a pause takes the truck out of hand at once.
    auto* ads = hv::Engine::current().findBackend<hv::HouseAdServer>();
    if (auto* truck = hv::VehicleController::findPlayer(scene())) {
        // Driving needs a clickable pause button, no open panel and no advert; without a pause
        // button in the scene it stays off.
        truck->handsEnabled = !(ads && ads->panel()) && m_pauseButton &&
                              hv::UiEvents::isClickable(*m_pauseButton) &&
                              !hv::UiEvents::anyPanelShown(scene());
    }
}
