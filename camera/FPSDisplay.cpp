/*
 * Keeps a running average of the unscaled frame time and shows it through an ImmediateLabel on the
 * same object. awake must run first, because layOut uses the label without a null test. Each
 * update smooths, then lays out, and only a changed average is formatted again.
 */
#include "camera/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/ImmediateLabel.h"
#include "platform/ui/Screen.h"

void FPSDisplay::awake() {
    m_label = gameObject().getComponent<hv::ImmediateLabel>();
    if (!m_label) m_label = &gameObject().addComponent<hv::ImmediateLabel>();
}

void FPSDisplay::update() {
    // Moves a tenth of the way to the newest frame time. Starting from 0 with steady 16 ms frames
    // it reads 1.6, then 3.04, so the first readings are too low.
    deltaTime += (hv::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    layOut();
}

void FPSDisplay::layOut() {
    int w = hv::Screen::width(), h = hv::Screen::height();
    // Recomputed each frame so the label follows a resized display.
    m_label->setRect({0, 0, float(w), float(h * 2 / 100)});
    m_label->setAlignment(hv::TextAnchor::UpperLeft);
    m_label->setFontSize(h * 4 / 100);
    m_label->setColor({0, 0, 0.5f, 1});
    // m_shown forces the first text even when the average still equals m_shownDelta's initial 0.
    if (!m_shown || deltaTime != m_shownDelta) {
        m_label->setText(readout(deltaTime));
        m_shownDelta = deltaTime;
        m_shown = true;
    }
}

std::string FPSDisplay::readout(float dt) {
    float ms = dt * 1000.f;
    // A frame time of 0 (no frame measured yet) reads as 0 fps rather than
    // an infinite rate.
    float fps = dt > 0 ? 1.f / dt : 0.f;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", ms, fps);
    return buf;
}

void FPSDisplay::reflect(hv::Reflector& r) {
    r.field("deltaTime", deltaTime);
    r.field("text", [this] { return hv::FieldValue{m_label ? m_label->text() : std::string()}; });
}
