/*
 * Turns a send intent into a clipboard copy, one log line and one notice. Both checks come before
 * the first side effect, so a refused intent leaves the clipboard as it was.
 */
#include "platform/share/ShareSheet.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Notice.h"
#include "platform/share/ShareIntent.h"

namespace hv {

bool ShareSheet::start(const ShareIntent& intent) {
    if (intent.action() != ShareIntent::kActionSend) {
        Log::warning("share sheet: cannot handle the action \"" + intent.action() + "\", only " +
                     ShareIntent::kActionSend);
        return false;
    }
    const std::string* text = intent.extra(ShareIntent::kExtraText);
    // Only an absent extra is refused; an empty text that was put is still copied and returns
    // true.
    if (!text) {
        Log::warning("share sheet: a send intent without EXTRA_TEXT has nothing to share");
        return false;
    }
    Application::setClipboardText(*text);
    // The subject is optional and reaches only the log line.
    const std::string* subject = intent.extra(ShareIntent::kExtraSubject);
    Log::info("share sheet: no share sheet on " + Application::platform() + "; copied the " +
              (subject ? "\"" + *subject + "\" " : std::string()) + "message (" + intent.type() +
              ") to the clipboard: " + *text);
    Notice::post("Copied for sharing: " + *text);
    return true;
}

}  // namespace hv
