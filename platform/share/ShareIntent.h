#pragma once
// A share request as data, shaped like the phone's share intent: the intent
// class, an action, a MIME type and named text extras. Building one does
// nothing; ShareSheet hands it to the platform.
#include <string>
#include <utility>
#include <vector>

namespace hv {

class ShareIntent {
public:
    static constexpr const char* kIntentClass = "android.content.Intent";
    static constexpr const char* kActionSend = "ACTION_SEND";
    static constexpr const char* kExtraSubject = "EXTRA_SUBJECT";
    static constexpr const char* kExtraText = "EXTRA_TEXT";

    const std::string& intentClass() const { return m_class; }
    const std::string& action() const { return m_action; }
    void setAction(std::string action) { m_action = std::move(action); }
    const std::string& type() const { return m_type; }
    void setType(std::string type) { m_type = std::move(type); }

    // A second put of the same name replaces the first value.
    void putExtra(const std::string& name, std::string value);
    // nullptr when the extra was never put.
    const std::string* extra(const std::string& name) const;
    const std::vector<std::pair<std::string, std::string>>& extras() const { return m_extras; }

private:
    std::string m_class = kIntentClass;
    std::string m_action;
    std::string m_type;
    std::vector<std::pair<std::string, std::string>> m_extras;
};

}  // namespace hv
