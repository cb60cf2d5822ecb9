#include "platform/core/Reflect.h"

#include <cstdio>
#include <stdexcept>

namespace hv {

void Reflector::opInt(std::string_view name, std::function<void(int)> call) {
    op(name, [call = std::move(call)](const OpArg& a) {
        if (auto* i = std::get_if<int>(&a)) return call(*i);
        if (auto* b = std::get_if<bool>(&a)) return call(*b ? 1 : 0);
        throw std::invalid_argument("needs an integer argument");
    });
}

void Reflector::opBool(std::string_view name, std::function<void(bool)> call) {
    op(name, [call = std::move(call)](const OpArg& a) {
        if (auto* b = std::get_if<bool>(&a)) return call(*b);
        if (auto* i = std::get_if<int>(&a)) return call(*i != 0);
        throw std::invalid_argument("needs a bool argument");
    });
}

void Reflector::opText(std::string_view name, std::function<void(const std::string&)> call) {
    op(name, [call = std::move(call)](const OpArg& a) {
        if (auto* s = std::get_if<std::string>(&a)) return call(*s);
        if (auto* i = std::get_if<int>(&a)) return call(std::to_string(*i));
        throw std::invalid_argument("needs a text argument");
    });
}

std::string toText(const FieldValue& v) {
    struct {
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", f);
            return buf;
        }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const std::string& s) const { return s; }
    } visit;
    return std::visit(visit, v);
}

}  // namespace hv
