#pragma once
// Read-only access to a component's own fields and its public operations by
// name, for the scenario runner ("expect field", "call") and for buttons.
// A component lists them in reflect(); nothing is registered globally.
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace hv {

using FieldValue = std::variant<int, float, bool, std::string>;

// The argument of an operation called by name: none, an int, a bool or a text
// (enum arguments arrive as their names in text).
using OpArg = std::variant<std::monostate, int, bool, std::string>;

class Reflector {
public:
    virtual ~Reflector() = default;
    virtual void field(std::string_view name, std::function<FieldValue()> read) = 0;
    virtual void op(std::string_view name, std::function<void(const OpArg&)> call) = 0;

    // Conveniences for the common shapes.
    void field(std::string_view name, const int& v) {
        field(name, [&v] { return FieldValue{v}; });
    }
    void field(std::string_view name, const float& v) {
        field(name, [&v] { return FieldValue{v}; });
    }
    void field(std::string_view name, const bool& v) {
        field(name, [&v] { return FieldValue{v}; });
    }
    void field(std::string_view name, const std::string& v) {
        field(name, [&v] { return FieldValue{v}; });
    }
    void op(std::string_view name, std::function<void()> call) {
        op(name, [call = std::move(call)](const OpArg&) { call(); });
    }
    void opInt(std::string_view name, std::function<void(int)> call);
    void opBool(std::string_view name, std::function<void(bool)> call);
    void opText(std::string_view name, std::function<void(const std::string&)> call);
};

// Finds one field or operation by name.
class ReflectLookup : public Reflector {
public:
    explicit ReflectLookup(std::string_view want) : m_want(want) {}
    using Reflector::field;
    using Reflector::op;
    void field(std::string_view name, std::function<FieldValue()> read) override {
        if (name == m_want && !m_read) m_read = std::move(read);
    }
    void op(std::string_view name, std::function<void(const OpArg&)> call) override {
        if (name == m_want && !m_call) m_call = std::move(call);
    }
    std::function<FieldValue()> m_read;
    std::function<void(const OpArg&)> m_call;

private:
    std::string m_want;
};

std::string toText(const FieldValue& v);

}  // namespace hv
