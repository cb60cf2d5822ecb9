/*
 * Paints one shared palette texture and then drives a vehicle's lamps by moving its lens
 * material's offset from row to row. palette, lensUv and rowOffset must agree on the layout: the
 * lens kind picks the column, and the state bits 1 (on), 2 (brake) and 4 (reverse) pick the row.
 * lateUpdate takes the state from the controller, or from the public flags when there is none, and
 * the darkness from the scene.
 */
#include "platform/vehicle/VehicleLights.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/vehicle/VehicleController.h"

namespace hv {

namespace {

using Lens = VehicleLights::Lens;

// A lens's colour in a state: glass by day, glowing when lit.
Color lensColor(Lens lens, bool on, bool brake, bool reverse) {
    switch (lens) {
        case Lens::Head: return on ? Color{1, 0.96f, 0.82f, 1} : Color{0.7f, 0.73f, 0.77f, 1};
        case Lens::Tail:
            if (brake) return on ? Color{1, 0.32f, 0.26f, 1} : Color{1, 0.16f, 0.12f, 1};
            return on ? Color{0.78f, 0.07f, 0.05f, 1} : Color{0.45f, 0.06f, 0.05f, 1};
        case Lens::Indicator: return on ? Color{1, 0.62f, 0.15f, 1} : Color{0.85f, 0.5f, 0.12f, 1};
        case Lens::Reverse: return reverse ? Color{1, 1, 0.95f, 1} : Color{0.72f, 0.72f, 0.74f, 1};
        case Lens::Marker: return on ? Color{1, 0.7f, 0.2f, 1} : Color{0.8f, 0.48f, 0.12f, 1};
        case Lens::Glass:
        case Lens::kCount: break;
    }
    // Glass looks the same in every state, so its column holds one colour in all eight rows.
    return {0.6f, 0.65f, 0.7f, 1};
}

float luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

}  // namespace

std::shared_ptr<Texture> VehicleLights::palette() {
    // Built on the first call and then shared, so a later call costs no painting.
    static const std::shared_ptr<Texture> texture = [] {
        auto t = std::make_shared<Texture>("lamp palette", kColumns, kRows);
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < int(Lens::kCount); ++col)
                t->setPixel(col, row, lensColor(Lens(col), row & 1, row & 2, row & 4));
        // Point filtering keeps neighbouring cells from blending into each other.
        t->setFilter(Texture::Filter::Point);
        t->setWrap(Texture::Wrap::Clamp);
        return t;
    }();
    return texture;
}

Vec2 VehicleLights::lensUv(Lens kind) {
    // The half steps aim at the centre of a cell. With row 3 (on and braking) the offset is 0.375,
    // and 0.0625 + 0.375 = 0.4375 is the centre of that row.
    return {(float(int(kind)) + 0.5f) / float(kColumns), 0.5f / float(kRows)};
}

Vec2 VehicleLights::rowOffset(bool on, bool brake, bool reverse) {
    int row = (on ? 1 : 0) | (brake ? 2 : 0) | (reverse ? 4 : 0);
    return {0, float(row) / float(kRows)};
}

bool VehicleLights::sceneIsDark(const Scene& scene) {
    const RenderSettings* rs = scene.findSystem<RenderSettings>();
    // A scene without render settings counts as bright.
    return rs && luminance(rs->ambientSkyColor()) < kDarkAmbient;
}

void VehicleLights::start() {
    if (auto* r = gameObject().getComponent<MeshRenderer>(); r && r->material()) m_lens = &r->ownMaterial();
    m_controller = gameObject().root()->getComponent<VehicleController>();
}

void VehicleLights::lateUpdate() {
    if (m_controller) {
        const DrivingInput& in = m_controller->input();
        float v = m_controller->forwardSpeed();
        // The two speed limits leave a gap: with the pedal held back at 0.3 m/s neither lamp
        // lights unless the brake is also pressed.
        braking = in.brake > 0 || (in.throttle < 0 && v > kBrakingSpeed);
        reversing = in.throttle < 0 && v < 0.1f;
    }
    m_on = sceneIsDark(scene());
    if (m_lens) m_lens->setMainTextureOffset(rowOffset(m_on, braking, reversing));
    // The beams are switched only when the state changes; the initial -1 matches neither 0 nor 1,
    // so the first frame sets them in either case.
    if (m_beamsShown != int(m_on)) {
        m_beamsShown = int(m_on);
        for (GameObject* b : beams)
            if (b) b->setActive(m_on);
    }
}

void VehicleLights::remapReferences(const std::function<GameObject*(GameObject*)>& map) {
    for (GameObject*& b : beams) b = map(b);
}

void VehicleLights::reflect(Reflector& r) {
    r.field("braking", braking);
    r.field("reversing", reversing);
    r.field("lampsOn", [this] { return FieldValue{m_on}; });
}

}  // namespace hv
