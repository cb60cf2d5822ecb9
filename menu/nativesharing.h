#pragma once
// The main panel's share button: hands a short message about the game to
// the platform's share sheet (on a desktop, the clipboard).
#include <string>

#include "platform/core/Component.h"

namespace hv {
class ShareIntent;
}

class nativesharing : public hv::ComponentOf<nativesharing> {
public:
    static constexpr const char* kTypeName = "nativesharing";
    static constexpr const char* kDefaultSubject = "Haulvarn";

    std::string subject = kDefaultSubject;  // the shared message's subject line
    std::string body;                       // its text: the game's store page address

    nativesharing() = default;
    explicit nativesharing(std::string storeAddress) : body(std::move(storeAddress)) {}

    // The send intent of the message: type "text/plain", subject and text.
    hv::ShareIntent buildIntent() const;
    void shareText();

    void reflect(hv::Reflector& r) override;
};
