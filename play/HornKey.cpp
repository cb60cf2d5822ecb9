#include "play/HornKey.h"

#include "platform/core/GameObject.h"
#include "platform/vehicle/VehicleController.h"
#include "play/GameManager.h"

void HornKey::update() {
    // The truck driven can change while the scene sets up: look again while
    // the one found is not on.
    if (!m_truck || !m_truck->isActiveAndEnabled()) m_truck = hv::VehicleController::findPlayer(scene());
    bool held = m_truck && m_truck->hornPressed();
    if (held && !m_held && GameManager::gm) {
        GameManager::gm->hornplay();
        ++m_presses;
    }
    m_held = held;
}

void HornKey::reflect(hv::Reflector& r) {
    r.field("presses", [this] { return hv::FieldValue{m_presses}; });
}
