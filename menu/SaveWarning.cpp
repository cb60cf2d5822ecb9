#include "menu/SaveWarning.h"

#include "platform/core/Engine.h"
#include "platform/core/Notice.h"
#include "platform/store/Prefs.h"

namespace {
// The engine (the run) that has been told: one notice however often the
// menu is visited.
std::uint64_t s_told = 0;
}  // namespace

void SaveWarning::update() {
    const std::uint64_t run = hv::Engine::current().id();
    if (s_told == run || hv::Prefs::instance()->canSave()) return;
    s_told = run;
    hv::Notice::post(kText, kSeconds);
}
