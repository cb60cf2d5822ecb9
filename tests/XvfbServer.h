#pragma once
// An X server of the test's own (Xvfb), on the first display number from
// `first` up that nobody uses, stopped when it goes out of scope. Tests
// that open windows give each their own `first`, so that two of them run at
// once never meet on one display.
#include <string>

#include <sys/types.h>

namespace hvtest {

class XvfbServer {
public:
    explicit XvfbServer(int first);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool up() const { return m_pid > 0; }
    const std::string& display() const { return m_display; }

private:
    void stop();
    pid_t m_pid = -1;
    std::string m_display;
};

}  // namespace hvtest
