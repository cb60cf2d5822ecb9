#include "decor/UpgradeBtnChanges.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace {

void trigger(hv::GameObject* button, const char* name) {
    if (!button) return;
    if (auto* a = button->getComponent<hv::Animator>()) a->setTrigger(name);
}

}  // namespace

void UpgradeBtnChanges::onEnable() {
    if (BannerPanel && BannerPanel->activeInHierarchy()) {
        trigger(btnBanner, "Pressed");
        trigger(btnPoetry, "Normal");
        hv::Log::info("BannerPanel");
    } else if (PoetryPanel && PoetryPanel->activeInHierarchy()) {
        trigger(btnBanner, "Normal");
        trigger(btnPoetry, "Pressed");
        hv::Log::info("PoetryPanel");
    }
}

void UpgradeBtnChanges::remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) {
    for (hv::GameObject** o : {&btnBanner, &btnPoetry, &BannerPanel, &PoetryPanel}) *o = map(*o);
}
