/*
 * Re-reads the best time and the button's state every frame, then brings the label's text and
 * visibility into line with them.
 */
#include "menu/LevelBestTime.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

void LevelBestTime::update() {
    if (!label) return;
    auto* button = gameObject().getComponent<hv::Button>();
    auto best = BestTimes::read(level);
    bool shown = button && button->interactable() && best;
    if (shown) label->setText("best " + BestTimes::format(*best));
    // setActive is called only on a change, not every frame.
    if (label->gameObject().activeSelf() != shown) label->gameObject().setActive(shown);
}

void LevelBestTime::reflect(hv::Reflector& r) {
    r.field("level", level.number);
    r.field("career", [this] { return hv::FieldValue{level.kind == BestTimes::Kind::Career}; });
}
