#pragma once
// Hands a share intent to the platform. A desktop has no share sheet: a
// send intent's text goes to the clipboard (Application::setClipboardText)
// and one information line and a notice say so. Main thread only.
namespace hv {

class ShareIntent;

class ShareSheet {
public:
    // Returns whether the intent was handed on. Refused with a warning line:
    // an action other than send, or a send without a text extra.
    static bool start(const ShareIntent& intent);
};

}  // namespace hv
