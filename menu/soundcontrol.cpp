/*
 * Mutes or unmutes a list of audio sources gathered once in start(), following the stored sound
 * flag. The first frame and both toggles go through applyToAll(), which checks the list against
 * the live scene before touching it. The toggles then store the flag and call
 * AudioSettings::apply() last, so that the new value is already in the store when it runs.
 */
#include "menu/soundcontrol.h"

#include "menu/AudioSettings.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "play/PrefKeys.h"

#include <unordered_set>

namespace {
void showButton(hv::Button* b, bool on) {
    if (b) b->gameObject().setActive(on);
}
}  // namespace

void soundcontrol::start() {
    src = gameObject().getComponent<hv::AudioSource>();
    if (!src) hv::Log::warning("soundcontrol on " + gameObject().name() + ": no audio source of its own");
    adSource = scene().findObjectsOfType<hv::AudioSource>();
    AudioSettings::apply();
    // A missing entry reads as 0, sounds on; a value other than 0 or 1 takes neither branch.
    int flag = hv::Prefs::instance()->GetInt(keys::kSoundToggle, 0);
    if (flag == 1) {
        showButton(soundOff, true);
        showButton(soundOn, false);
        applyToAll(true);
    } else if (flag == 0) {
        showButton(soundOff, false);
        showButton(soundOn, true);
        applyToAll(false);
    }
}

void soundcontrol::applyToAll(bool mute) {
    if (src) src->setMute(mute);
    // A source of the list may have been destroyed since the first frame:
    // only those still in the scene are touched.
    std::unordered_set<const hv::AudioSource*> alive;
    scene().forEachObject([&](hv::GameObject& o) {
        for (auto& c : o.components())
            if (auto* s = dynamic_cast<const hv::AudioSource*>(c.get())) alive.insert(s);
    });
    for (auto* s : adSource) {
        // A stale pointer is only compared by address, never followed: if one of three collected
        // sources was destroyed, `alive` lacks it and just the other two are set.
        if (!alive.count(s)) continue;
        s->setMute(mute);
        s->setVolume(mute ? 0.f : 1.f);
    }
}

void soundcontrol::SoundToggleOn() {
    applyToAll(false);
    hv::Prefs::instance()->SetInt(keys::kSoundToggle, 0);
    AudioSettings::apply();
}

void soundcontrol::SoundToggleOff() {
    applyToAll(true);
    hv::Prefs::instance()->SetInt(keys::kSoundToggle, 1);
    AudioSettings::apply();
}

void soundcontrol::remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) {
    auto remap = [&](hv::Button*& b) {
        if (!b) return;
        hv::GameObject* o = map(&b->gameObject());
        b = o ? o->getComponent<hv::Button>() : nullptr;
    };
    remap(soundOn);
    remap(soundOff);
    // Both still refer to the original's sources; start() fills them again, and until then
    // applyToAll() changes nothing.
    src = nullptr;
    adSource.clear();
}

void soundcontrol::reflect(hv::Reflector& r) {
    r.field("srcMute", [this] { return hv::FieldValue{src && src->mute()}; });
    r.field("srcVolume", [this] { return hv::FieldValue{src ? src->volume() : 0.f}; });
    // Counts what start() collected, including sources destroyed since, because the list is not
    // pruned.
    r.field("adSourceCount", [this] { return hv::FieldValue{int(adSource.size())}; });
    auto op = r.ops(*this);
    op("SoundToggleOn", &soundcontrol::SoundToggleOn);
    op("SoundToggleOff", &soundcontrol::SoundToggleOff);
}
