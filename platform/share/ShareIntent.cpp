#include "platform/share/ShareIntent.h"

namespace hv {

void ShareIntent::putExtra(const std::string& name, std::string value) {
    for (auto& [key, v] : m_extras)
        if (key == name) {
            v = std::move(value);
            return;
        }
    m_extras.emplace_back(name, std::move(value));
}

const std::string* ShareIntent::extra(const std::string& name) const {
    for (const auto& [key, v] : m_extras)
        if (key == name) return &v;
    return nullptr;
}

}  // namespace hv
