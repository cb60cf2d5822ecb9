/*
 * Turns a text such as "PlayLevel(3)" into a call on a component. OpCall parses the text, looks
 * the name up once through the target's reflect() and keeps the binding, whose wrapper converts
 * the OpArg to the type the operation takes. Later calls go through OpCalls::run, where the
 * observer can refuse them.
 */
#include "platform/core/Reflect.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "platform/core/Component.h"
#include "platform/core/OpCalls.h"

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

void Reflector::opFloat(std::string_view name, std::function<void(float)> call) {
    // parse() makes an int only of whole numbers, so "2.5" arrives as text and is read here by
    // std::stof, which itself throws when the text does not begin with a number. A bool is
    // refused.
    op(name, [call = std::move(call)](const OpArg& a) {
        if (auto* i = std::get_if<int>(&a)) return call(float(*i));
        if (auto* s = std::get_if<std::string>(&a)) return call(std::stof(*s));
        throw std::invalid_argument("needs a number argument");
    });
}

void Reflector::opText(std::string_view name, std::function<void(const std::string&)> call) {
    op(name, [call = std::move(call)](const OpArg& a) {
        if (auto* s = std::get_if<std::string>(&a)) return call(*s);
        if (auto* i = std::get_if<int>(&a)) return call(std::to_string(*i));
        throw std::invalid_argument("needs a text argument");
    });
}

std::pair<std::string, OpArg> OpCall::parse(std::string_view call) {
    auto open = call.find('(');
    // Without a "(" or a closing ")" the whole text is the name and the argument stays empty. The
    // npos test comes first, so back() is not reached on an empty text.
    if (open == std::string_view::npos || call.back() != ')') return {std::string(call), OpArg{}};
    std::string_view name = call.substr(0, open);
    std::string_view arg = call.substr(open + 1, call.size() - open - 2);
    if (arg == "true") return {std::string(name), OpArg{true}};
    if (arg == "false") return {std::string(name), OpArg{false}};
    int n = 0;
    auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), n);
    // The number must use up the whole text: "3" becomes an int, while "3a", an empty argument and
    // a value beyond int's range stay text.
    if (!arg.empty() && ec == std::errc() && end == arg.data() + arg.size())
        return {std::string(name), OpArg{n}};
    return {std::string(name), OpArg{std::string(arg)}};
}

OpCall::OpCall(Component& target, std::string_view call) {
    auto [name, arg] = parse(call);
    ReflectLookup lookup(name);
    target.reflect(lookup);
    if (!lookup.m_call)
        throw std::logic_error(std::string(target.typeName()) + " has no operation \"" + name +
                               "\" to call: bind it in its reflect() or name the button after one it has");
    // The target is kept as a plain pointer, so it must outlive this OpCall.
    m_target = &target;
    m_call = std::move(lookup.m_call);
    m_name = std::move(name);
    m_arg = std::move(arg);
}

void OpCall::operator()(const OpArg& arg) const { OpCalls::run(*m_target, m_name, arg, m_call); }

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
