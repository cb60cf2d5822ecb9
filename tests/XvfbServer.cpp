/*
 * Tries up to 30 display numbers, starting Xvfb on one whose socket and lock file are both absent,
 * and moves on when that server does not come up.
 */
#include "XvfbServer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace hvtest {

XvfbServer::XvfbServer(int first) {
    for (int n = first; n < first + 30 && m_pid <= 0; ++n) {
        char socket[64], lock[64], display[16];
        std::snprintf(socket, sizeof socket, "/tmp/.X11-unix/X%d", n);
        std::snprintf(lock, sizeof lock, "/tmp/.X%d-lock", n);
        std::snprintf(display, sizeof display, ":%d", n);
        if (fs::exists(socket) || fs::exists(lock)) continue;
        m_display = std::string(display);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::execlp("Xvfb", "Xvfb", m_display.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fs::exists(socket) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // No socket after 10 s: the child is ended and reaped, m_pid returns to -1, and the loop
        // tries the next number.
        if (!fs::exists(socket)) stop();
    }
}

XvfbServer::~XvfbServer() { stop(); }

void XvfbServer::stop() {
    // Lets the destructor follow an earlier stop(), and keeps -1 from kill, which would take it to
    // mean every process it may signal.
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

}  // namespace hvtest
