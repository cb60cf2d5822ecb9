#pragma once
// Timed routines as C++20 coroutines.
//
//   Routine Blink() { for (;;) { show(); co_await WaitForSeconds{0.5f}; hide(); co_await NextFrame{}; } }
//   startRoutine(Blink());
//
// A started routine runs at once up to its first co_await, then resumes from
// the scene's scheduler (after the every-frame steps). Waits count game time
// and stand still while the time scale is 0; WaitForRealSeconds counts
// unscaled time. A routine ends when the object that started it is
// deactivated or destroyed, or with stopRoutines().
#include <coroutine>
#include <exception>
#include <utility>

namespace hv {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double amount = 0;  // seconds to wait, read by the scheduler
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(m_handle, {}); }
    bool valid() const { return bool(m_handle); }

private:
    void reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

namespace detail {
template <WaitKind K>
struct WaitAwaiter {
    double amount = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = K;
        h.promise().amount = amount;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct WaitForSeconds {
    float seconds;
    auto operator co_await() const { return detail::WaitAwaiter<WaitKind::GameSeconds>{seconds}; }
};
struct WaitForRealSeconds {
    float seconds;
    auto operator co_await() const { return detail::WaitAwaiter<WaitKind::RealSeconds>{seconds}; }
};
struct NextFrame {
    auto operator co_await() const { return detail::WaitAwaiter<WaitKind::NextFrame>{0}; }
};

}  // namespace hv
