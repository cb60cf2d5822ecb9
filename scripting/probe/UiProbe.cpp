// User-interface controls and the sky for the scenario runner. A press goes
// through the pointer routing at the control's centre, so a control hidden
// behind a panel fails as it would for a player.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiLayout.h"
#include "scripting/SceneProbe.h"

namespace probe {

bool shown(const hv::GameObject* o) { return o && o->activeInHierarchy(); }
namespace {

hv::Selectable* control(hv::GameObject& target) {
    if (auto* b = target.getComponent<hv::Button>()) return b;
    if (auto* t = target.getComponent<hv::Toggle>()) return t;
    return nullptr;
}

// Why the pointer cannot operate `c` at its centre, or nothing.
StepResult reachable(hv::Scene& scene, hv::GameObject& target, hv::Selectable& c) {
    if (!target.activeInHierarchy()) return std::string("expected a shown control, got hidden");
    if (!c.enabled()) return std::string("expected an enabled control, got disabled");
    if (!c.interactable()) return std::string("expected an interactable control, got not interactable");
    if (!hv::UiEvents::isClickable(c))
        return std::string(
            "expected a control the pointer can reach, got one shut off by its canvas or group");
    hv::Vec2 at = hv::UiLayout::rectOf(target).center();
    hv::Selectable* hit = hv::UiEvents::hitTest(scene, at);
    if (hit != &c) {
        std::string what = hit ? hit->gameObject().path() : std::string("nothing clickable");
        return "expected " + target.path() + " under the pointer, got " + what;
    }
    return {};
}

}  // namespace

StepResult press(hv::Scene& scene, hv::GameObject& target) {
    hv::Selectable* c = control(target);
    if (!c) return std::string("expected a button, got an object without one");
    if (auto r = reachable(scene, target, *c)) return r;
    c->onPointerClick();
    return {};
}

StepResult toggle(hv::Scene& scene, hv::GameObject& target, bool on) {
    auto* t = target.getComponent<hv::Toggle>();
    if (!t) return std::string("expected a toggle, got an object without one");
    if (auto r = reachable(scene, target, *t)) return r;
    // A player clicks only when the toggle is not already in that state.
    if (t->isOn() != on) t->onPointerClick();
    return {};
}

std::optional<std::string> text(hv::GameObject& target) {
    if (auto* t = target.getComponent<hv::Text>()) return t->text();
    if (auto* t = target.getComponentInChildren<hv::Text>()) return t->text();
    return std::nullopt;
}

std::optional<float> fill(hv::GameObject& target) {
    if (auto* i = target.getComponent<hv::Image>()) return i->fillAmount();
    return std::nullopt;
}

std::optional<bool> interactable(hv::GameObject& target) {
    if (auto* c = control(target)) return c->interactable();
    return std::nullopt;
}

std::string skyName(hv::Scene& scene) {
    auto* rs = scene.findSystem<hv::RenderSettings>();
    std::string name = rs ? rs->skyName() : std::string();
    return name.empty() ? "none" : name;
}

std::string focusPath(hv::Scene& scene) {
    for (hv::EventSystem* es : scene.findObjectsOfType<hv::EventSystem>()) {
        if (!es->isActiveAndEnabled()) continue;
        const hv::Selectable* f = es->focused();
        if (!f) return {};
        // Found again among the live controls before it is read.
        for (hv::Selectable* s : scene.findObjectsOfType<hv::Selectable>())
            if (s == f) return s->gameObject().path();
        return {};
    }
    return {};
}

// Draws the scene as it stands through the windowed backend, or through an
// offscreen one made on first use (headless runs), and writes a PNG.
StepResult screenshot(const std::string& file) {
    hv::Engine* engine = hv::Engine::currentOrNull();
    if (!engine || !engine->scene()) return std::string("expected a loaded scene, got none");
    auto* gl = engine->findBackend<hv::GlRenderBackend>();
    std::string error;
    if (!gl) {
        hv::GlRenderBackend::Options o;
        o.offscreen = true;
        auto made = hv::GlRenderBackend::create(o, error);
        if (!made) return "expected an offscreen GL 3.3 context for the picture, got " + error;
        gl = made.get();
        engine->addBackend(std::move(made));
    }
    if (!gl->screenshot(*engine->scene(), file, error)) return "expected " + file + " written, got " + error;
    return {};
}

}  // namespace probe
