#pragma once
// Read-only access to a component's own fields and its public operations by
// name, for the scenario runner ("expect field", "call") and for buttons.
// A component lists them in reflect(); nothing is registered globally.
//
// Operations are bound by member pointer, so that each is named once and a
// button, a scenario's `call` and a reward's receiver all reach the same
// binding:
//
//   void GameManager::reflect(hv::Reflector& r) {
//       auto op = r.ops(*this);
//       op("Paused", &GameManager::Paused);
//       op("cargoSpawnWait", &GameManager::cargoSpawnWait);  // int; the routine is started
//   }
//
// Arguments arrive as an OpArg: an int, a bool or a text, converted to what
// the operation takes (an int accepts a bool, a bool a non-zero int, a text
// an int in decimal, an enumeration its names through the parser given and
// its numbers as they are). A wrong argument throws std::invalid_argument
// saying what was needed.
#include <concepts>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace hv {

class Component;
template <class C>
class OpBinder;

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
    void opFloat(std::string_view name, std::function<void(float)> call);
    void opText(std::string_view name, std::function<void(const std::string&)> call);

    // Binds the operations of `self` by member pointer (see above).
    template <class C>
    OpBinder<C> ops(C& self) {
        return OpBinder<C>(*this, self);
    }
};

template <class C>
class OpBinder {
public:
    OpBinder(Reflector& r, C& self) : m_r(r), m_self(self) {}

    void operator()(std::string_view name, void (C::*fn)()) const {
        C* self = &m_self;
        m_r.op(name, [self, fn] { (self->*fn)(); });
    }
    void operator()(std::string_view name, void (C::*fn)(int)) const {
        C* self = &m_self;
        m_r.opInt(name, [self, fn](int v) { (self->*fn)(v); });
    }
    void operator()(std::string_view name, void (C::*fn)(bool)) const {
        C* self = &m_self;
        m_r.opBool(name, [self, fn](bool v) { (self->*fn)(v); });
    }
    void operator()(std::string_view name, void (C::*fn)(float)) const {
        C* self = &m_self;
        m_r.opFloat(name, [self, fn](float v) { (self->*fn)(v); });
    }
    void operator()(std::string_view name, void (C::*fn)(const std::string&)) const {
        C* self = &m_self;
        m_r.opText(name, [self, fn](const std::string& v) { (self->*fn)(v); });
    }
    // A routine taking an int: calling the operation starts it on `self`.
    template <class R>
    requires(!std::is_void_v<R>) void operator()(std::string_view name, R (C::*fn)(int)) const {
        C* self = &m_self;
        m_r.opInt(name, [self, fn](int v) { self->startRoutine((self->*fn)(v)); });
    }
    // An enumeration: names through `parse`, numbers as they are. `expected`
    // says what a wrong text should have been ("a camera position: ...").
    template <class E>
    requires std::is_enum_v<E>
    void operator()(std::string_view name, void (C::*fn)(E), std::optional<E> (*parse)(std::string_view),
                    const char* expected) const {
        C* self = &m_self;
        m_r.op(name, [self, fn, parse, expected](const OpArg& a) {
            if (auto* i = std::get_if<int>(&a)) return (self->*fn)(static_cast<E>(*i));
            auto* s = std::get_if<std::string>(&a);
            std::optional<E> e = s ? parse(*s) : std::nullopt;
            if (!e) throw std::invalid_argument(std::string("needs ") + expected);
            (self->*fn)(*e);
        });
    }

private:
    Reflector& m_r;
    C& m_self;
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

// One operation of a component reached through its reflect() binding, as a
// button or toggle of a scene calls it. A button named after the operation it
// calls carries the argument in parentheses: "PlayLevel(3)" calls PlayLevel
// with 3. The binding is looked up when the call is made, so a scene wired
// to an operation that does not exist fails while it is being built.
class OpCall {
public:
    // `call`: "NAME" or "NAME(ARG)", ARG an integer, true, false or a text.
    // Throws std::logic_error naming the type and the operation when `target`
    // binds no operation of that name.
    OpCall(Component& target, std::string_view call);

    // With the argument of the call (none, or the one in parentheses).
    void operator()() const { (*this)(m_arg); }
    // With another argument: a toggle passes its new state. Through OpCalls.
    void operator()(const OpArg& arg) const;

    const std::string& name() const { return m_name; }
    const OpArg& argument() const { return m_arg; }

    // "PlayLevel(3)" as the operation's name and its argument.
    static std::pair<std::string, OpArg> parse(std::string_view call);

private:
    Component* m_target = nullptr;
    std::function<void(const OpArg&)> m_call;
    std::string m_name;
    OpArg m_arg;
};

}  // namespace hv
