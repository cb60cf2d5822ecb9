/*
 * On enabling, sends opposite triggers to the two tab buttons, chosen by which list is active in
 * the hierarchy. The banner list is tested first, and with neither active the buttons keep their
 * look.
 */
#include "decor/UpgradeBtnChanges.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

void UpgradeBtnChanges::onEnable() {
    if (BannerPanel && BannerPanel->activeInHierarchy()) {
        hv::Animator::setTriggerOn(btnBanner, "Pressed");
        hv::Animator::setTriggerOn(btnPoetry, "Normal");
        hv::Log::info("BannerPanel");
    } else if (PoetryPanel && PoetryPanel->activeInHierarchy()) {
        hv::Animator::setTriggerOn(btnBanner, "Normal");
        hv::Animator::setTriggerOn(btnPoetry, "Pressed");
        hv::Log::info("PoetryPanel");
    }
}

void UpgradeBtnChanges::remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) {
    // Replaces each pointer in place, nulls included.
    for (hv::GameObject** o : {&btnBanner, &btnPoetry, &BannerPanel, &PoetryPanel}) *o = map(*o);
}
