/*
 * Takes one snapshot of the interface in draw order and tests it for layout faults, adding a line
 * of text for each one found. The controls a player can reach are picked from that snapshot first,
 * and the checks for overlaps, the banner, corner views and the notice all share that list.
 * Rectangles are compared in canvas units, while texts are measured in display pixels through the
 * canvas scale. The lists hold plain pointers into the scene, so the scene must stay unchanged
 * while a check runs.
 */
#include "scenes/LayoutCheck.h"

#include <optional>
#include <set>

#include "platform/ads/HouseAdServer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/AdLayout.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/NoticeLayout.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/gl/UiFonts.h"
#include "platform/ui/gl/UiPainter.h"
#include "platform/vehicle/TouchControls.h"

namespace layoutcheck {

namespace {

using hv::UiRect;

// The rectangles must cut into each other by more than `by` on both axes, so neighbours that touch
// or miss by a rounding error pass. If a ends at x = 100, a b starting at 99.6 is clear of it and
// one starting at 99.4 overlaps.
bool overlap(const UiRect& a, const UiRect& b, float by = 0.5f) {
    return a.x + by < b.x + b.width && b.x + by < a.x + a.width && a.y + by < b.y + b.height &&
           b.y + by < a.y + a.height;
}

// Allows half a unit over each edge for rounding: on a canvas 1280 wide a right edge at 1280.4 is
// inside, one at 1281 is not.
bool inside(const UiRect& r, hv::Vec2 canvas) {
    return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= canvas.x + 0.5f &&
           r.y + r.height <= canvas.y + 0.5f;
}

// True if one object is the other or an ancestor of it, at any depth. Such a pair shares its place
// by design, while siblings do not count as related.
bool related(const hv::GameObject& a, const hv::GameObject& b) {
    for (const hv::GameObject* p = &a; p; p = p->parent())
        if (p == &b) return true;
    for (const hv::GameObject* p = &b; p; p = p->parent())
        if (p == &a) return true;
    return false;
}

std::string name(const hv::GameObject& o) { return o.path(); }

struct Control {
    const hv::GameObject* object;
    UiRect rect;
};

// The font is loaded at the first call and kept for the later ones, as the checks run after every
// line of a script.
const hv::UiFonts& fonts() {
    static std::unique_ptr<hv::UiFonts> f = [] {
        auto made = std::make_unique<hv::UiFonts>();
        made->load(HAULVARN_FONT_FILE);
        return made;
    }();
    return *f;
}

// What a player could press now: the controls over the topmost modal panel,
// and the on-screen driving controls (pads take the pointer, not clicks).
std::vector<Control> reachable(const hv::Scene& scene, const std::vector<hv::UiElement>& elements) {
    std::vector<Control> out;
    // An index into the draw order: what comes before it lies under the modal panel. It is 0 when
    // nothing is covered.
    std::size_t floor = hv::UiEvents::modalFloor(elements);
    std::set<const hv::GameObject*> pads;
    for (const hv::TouchControls* t : scene.findObjectsOfType<hv::TouchControls>()) {
        if (!t->isActiveAndEnabled()) continue;
        for (const auto& pad : t->pads) pads.insert(pad.object);
        pads.insert(t->wheel);
    }
    for (std::size_t i = floor; i < elements.size(); ++i) {
        const hv::UiElement& e = elements[i];
        auto* s = e.object->getComponent<hv::Selectable>();
        // The Selectable and its element in the draw order must both allow a press; an invisible
        // element does not count.
        bool control =
            s && s->enabled() && s->interactable() && e.interactable && e.blocksRaycasts && e.alpha > 0;
        // A pad or the wheel needs no Selectable and skips the tests above; it only has to be
        // drawn at or above the floor.
        if (control || pads.count(e.object)) out.push_back({e.object, e.rect});
    }
    return out;
}

}  // namespace

std::vector<std::string> check(const hv::Scene& scene) {
    std::vector<std::string> issues;
    const hv::Vec2 canvas = hv::UiLayout::canvasSize();
    const hv::Vec2 display{float(hv::Screen::width()), float(hv::Screen::height())};
    // Display pixels per canvas unit.
    const float k = hv::UiLayout::canvasScale(display);
    std::vector<hv::UiElement> elements = hv::UiLayout::drawOrder(scene);
    std::vector<Control> controls = reachable(scene, elements);

    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (!inside(controls[i].rect, canvas))
            issues.push_back("off the screen: " + name(*controls[i].object));
        // Starting at i + 1 reports each pair once, with the one drawn first named first.
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            if (!related(*controls[i].object, *controls[j].object) &&
                overlap(controls[i].rect, controls[j].rect))
                issues.push_back("overlap: " + name(*controls[i].object) + " x " + name(*controls[j].object));
    }

    // Goes through all elements, so texts under a dialog are measured as well.
    for (const hv::UiElement& e : elements) {
        auto* t = e.object->getComponent<hv::Text>();
        if (!t || !t->enabled() || t->text().empty() || e.alpha <= 0) continue;
        // Measures the text as shown, which may be in capitals and so wider than the text set. At
        // a scale of 1.5, size 24 is measured at 36 pixels and a box of 200 x 40 becomes 300 x 60,
        // with one pixel to spare.
        hv::Vec2 size = fonts().measure(t->shown(), float(t->fontSize()) * k, e.rect.width * k);
        if (size.x > e.rect.width * k + 1 || size.y > e.rect.height * k + 1)
            issues.push_back("text overflows: " + name(*e.object) + " \"" + t->text() + "\"");
    }

    std::optional<UiRect> banner = hv::AdLayout::bannerOnScreen(canvas);
    const std::size_t floor = hv::UiEvents::modalFloor(elements);
    if (banner) {
        // Keeps 8 units free on either side of the banner and 8 beyond its y + height: one of 320
        // x 50 at x = 480 gives a strip 336 x 58 from x = 472.
        UiRect strip{banner->x - 8, banner->y, banner->width + 16, banner->height + 8};
        for (std::size_t i = floor; i < elements.size(); ++i) {
            const hv::UiElement& e = elements[i];
            auto* t = e.object->getComponent<hv::Text>();
            bool text = t && t->enabled() && !t->text().empty() && e.alpha > 0;
            bool control = false;
            for (const Control& c : controls) control = control || c.object == e.object;
            // Plain pictures may enter the strip; only visible texts and reachable controls are
            // reported.
            if ((text || control) && overlap(e.rect, strip))
                issues.push_back("in the banner's strip: " + name(*e.object));
        }
    }

    // Corner views are drawn under the interface: they matter while nothing
    // modal covers the screen (a dialog dims them with everything else).
    for (const hv::Camera* cam :
         floor > 0 ? std::vector<hv::Camera*>{} : scene.findObjectsOfType<hv::Camera>()) {
        hv::Camera::Viewport v = cam->viewport();
        // A camera that fills the whole screen is the main view, not a corner one.
        if (!cam->isActiveAndEnabled() || (v.width >= 1 && v.height >= 1)) continue;
        // The viewport is in fractions of the screen: a width of 0.25 on a canvas 1280 wide is 320
        // units.
        UiRect view{v.x * canvas.x, v.y * canvas.y, v.width * canvas.x, v.height * canvas.y};
        for (const Control& c : controls)
            if (overlap(view, c.rect))
                issues.push_back("a corner view covers " + name(*c.object) + ": " + name(cam->gameObject()));
    }

    // A notice as long as the ones the game gives must find a free place.
    hv::Vec2 notice =
        hv::UiPainter::noticeSize(fonts(), "No program could open https://play.google.com/store");
    // The placing is given the elements and the banner to avoid; a control still under the result
    // means it found no free place.
    UiRect at = hv::NoticeLayout::place(elements, banner, notice, canvas);
    for (const Control& c : controls)
        if (overlap(at, c.rect)) issues.push_back("a notice would cover " + name(*c.object));

    std::size_t index = 0;
    if (const hv::UiPanel* panel = hv::UiEvents::topPanel(elements, &index)) {
        std::vector<hv::Selectable*> focusable = hv::EventSystem::focusable(elements, index);
        if (!focusable.empty()) {
            // Walks from the first focusable control over all four directions, as a player
            // pressing arrows would. What the walk never meets is reported.
            std::set<hv::Selectable*> seen{focusable.front()};
            std::vector<hv::Selectable*> todo{focusable.front()};
            while (!todo.empty()) {
                hv::Selectable* s = todo.back();
                todo.pop_back();
                for (auto d : {hv::NavDirection::Up, hv::NavDirection::Down, hv::NavDirection::Left,
                               hv::NavDirection::Right})
                    if (hv::Selectable* n = hv::EventSystem::neighbour(focusable, *s, d);
                        n && seen.insert(n).second)
                        todo.push_back(n);
            }
            for (hv::Selectable* s : focusable)
                if (!seen.count(s))
                    issues.push_back("the arrow keys cannot reach " + name(s->gameObject()) + " on " +
                                     name(panel->gameObject()));
        }
    }

    hv::Engine* engine = hv::Engine::currentOrNull();
    hv::HouseAdServer* ads = engine ? engine->findBackend<hv::HouseAdServer>() : nullptr;
    // Checked only while an ad is up; without an engine or this ad backend the step is skipped.
    if (ads && ads->panel()) {
        hv::AdLayout::Panel l = hv::AdLayout::panel(*ads->panel(), canvas);
        for (const UiRect* r : {&l.card, &l.skip, &l.close})
            if (r->width > 0 && !inside(*r, canvas)) issues.push_back("the ad screen leaves the screen");
        // A button of width 0 is not on show and is passed over.
        for (const UiRect* r : {&l.skip, &l.close})
            if (r->width > 0 && overlap(*r, l.card)) issues.push_back("an ad button covers the ad");
        // The bytes C2 B7 are a middle dot in UTF-8. The label must fit the card's width less 32
        // units, both taken to display pixels.
        hv::Vec2 label = fonts().measure("Ad \xC2\xB7 " + ads->panel()->unit, 18 * k, 0);
        if (label.x > (l.card.width - 32) * k + 1) issues.push_back("the ad's label overflows");
    }
    return issues;
}

}  // namespace layoutcheck
