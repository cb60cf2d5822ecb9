/*
 * Packs `subject` and `body` into a plain-text send intent for the share sheet; the intent is
 * built anew for each share, so it carries the values the fields have at that moment.
 */
#include "menu/nativesharing.h"

#include "platform/share/ShareIntent.h"
#include "platform/share/ShareSheet.h"

hv::ShareIntent nativesharing::buildIntent() const {
    hv::ShareIntent intent;
    intent.setAction(hv::ShareIntent::kActionSend);
    intent.setType("text/plain");
    intent.putExtra(hv::ShareIntent::kExtraSubject, subject);
    intent.putExtra(hv::ShareIntent::kExtraText, body);
    return intent;
}

void nativesharing::shareText() { hv::ShareSheet::start(buildIntent()); }

void nativesharing::reflect(hv::Reflector& r) {
    r.field("subject", subject);
    r.field("body", body);
    auto op = r.ops(*this);
    op("shareText", &nativesharing::shareText);
}
