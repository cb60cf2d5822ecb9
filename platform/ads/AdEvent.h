#pragma once
// A notification of an ad object that any number of handlers can be attached
// to. Every attached handler runs once per notification, in the order
// attached: attaching the same handler twice makes it run twice, which is why
// callers attach theirs once. Main thread only.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace hv {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    // Returns a token for detach().
    Token attach(Handler handler) {
        m_handlers.push_back({++m_lastToken, std::move(handler)});
        return m_lastToken;
    }
    void detach(Token token) {
        std::erase_if(m_handlers, [token](const Slot& s) { return s.token == token; });
    }
    std::size_t handlerCount() const { return m_handlers.size(); }

    // Handlers detached by an earlier handler of the same notification do
    // not run; handlers attached during it run from the next one on.
    void emit(Args... args) {
        auto snapshot = m_handlers;
        for (auto& slot : snapshot) {
            bool stillAttached = std::any_of(m_handlers.begin(), m_handlers.end(),
                                             [&](const Slot& s) { return s.token == slot.token; });
            if (stillAttached) slot.handler(args...);
        }
    }

private:
    struct Slot {
        Token token;
        Handler handler;
    };
    std::vector<Slot> m_handlers;
    Token m_lastToken = 0;
};

}  // namespace hv
