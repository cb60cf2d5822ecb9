/*
 * Keeps the stored music flag and the mute state of this object's audio source in step: start()
 * finds the source and applies the flag, and the toggles change the source and then store the new
 * flag. The operations reach the source through haveSource(), so without one, or before start()
 * has run, a toggle logs a warning and still stores the flag.
 */
#include "menu/musiccontrol.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "play/PrefKeys.h"

namespace {
void show(hv::Button* b, bool on) {
    if (b) b->gameObject().setActive(on);
}
}  // namespace

void musiccontrol::start() {
    src = gameObject().getComponent<hv::AudioSource>();
    // A missing entry reads as 0, music on. A value other than 0 or 1 leaves the buttons and the
    // mute state as they were.
    int flag = hv::Prefs::instance()->GetInt(keys::kMusicToggle, 0);
    if (flag == 1) {
        show(musicOff, true);
        show(musicOn, false);
        if (haveSource("mute")) src->setMute(true);
    } else if (flag == 0) {
        show(musicOff, false);
        show(musicOn, true);
        if (haveSource("unmute")) src->setMute(false);
    }
}

bool musiccontrol::haveSource(const char* what) const {
    if (src) return true;
    hv::Log::warning(std::string("musiccontrol on ") + gameObject().name() + ": no audio source to " + what);
    return false;
}

void musiccontrol::musicToggleOn() {
    if (haveSource("unmute")) src->setMute(false);
    // A run played with the music off leaves the master volume at 0; the
    // player asking for music again must hear it.
    hv::AudioListener::setVolume(1);
    hv::Prefs::instance()->SetInt(keys::kMusicToggle, 0);
}

void musiccontrol::musicToggleOff() {
    // Mutes this one source; the listener's volume, which affects other sounds too, is left alone.
    if (haveSource("mute")) src->setMute(true);
    hv::Prefs::instance()->SetInt(keys::kMusicToggle, 1);
}

void musiccontrol::PlaySoundButton1() {
    if (haveSource("play")) src->play();
}

void musiccontrol::remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) {
    auto remap = [&](hv::Button*& b) {
        if (!b) return;
        // `map` works on game objects, so a button is mapped through its owner. If that has no
        // counterpart, or the counterpart has no Button, the reference becomes null, which show()
        // accepts.
        hv::GameObject* o = map(&b->gameObject());
        b = o ? o->getComponent<hv::Button>() : nullptr;
    };
    remap(musicOn);
    remap(musicOff);
    src = nullptr;  // found again on the copy's first frame
}

void musiccontrol::reflect(hv::Reflector& r) {
    // The source's state, read through `src`, for scripts.
    r.field("srcMute", [this] { return hv::FieldValue{src && src->mute()}; });
    r.field("srcVolume", [this] { return hv::FieldValue{src ? src->volume() : 0.f}; });
    auto op = r.ops(*this);
    op("musicToggleOn", &musiccontrol::musicToggleOn);
    op("musicToggleOff", &musiccontrol::musicToggleOff);
    op("PlaySoundButton1", &musiccontrol::PlaySoundButton1);
}
