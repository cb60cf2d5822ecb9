/*
 * Holds the process-wide application state and hands addresses to the desktop. An address is
 * checked first, then goes to a replacement opener, to the log in a headless run, or to a child
 * process running xdg-open. That child's result is known only later, so its pid is kept until
 * polling collects it; early and late failures end alike, with the address on the clipboard and a
 * notice.
 */
#include "platform/core/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/Notice.h"

extern char** environ;

namespace hv {

// Built on first use, so it is ready even for callers that run during static initialisation.
Application::State& Application::s() {
    static State st;
    return st;
}

void Application::quit() {
    if (!s().quitRequested) Log::info("application quit requested");
    s().quitRequested = true;
}

void Application::reset() {
    // The headless flag and the data path are left as they were.
    auto& st = s();
    st.quitRequested = false;
    st.openers.clear();
    st.opener = nullptr;
    st.clipboard.clear();
    st.clipboardSink = nullptr;
}

std::string Application::whyRefused(const std::string& url) {
    // Read as unsigned so that UTF-8 bytes from 0x80 up are not negative and mistaken for control
    // characters.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return "it holds a control character";
    for (const char* scheme : {"https://", "http://", "mailto:"}) {
        // Matches only at the start and in lower case; a bare "mailto:" gets past this line but is
        // refused below for its length.
        if (url.rfind(scheme, 0) != 0) continue;
        if (url.size() > std::char_traits<char>::length(scheme)) return {};
        return "nothing follows its scheme";
    }
    return "its scheme is not https, http or mailto";
}

bool Application::openURL(const std::string& url) {
    if (std::string why = whyRefused(url); !why.empty()) {
        Log::warning("refused to open the address " + Log::quoted(Log::escaped(url)) + ": " + why);
        return false;
    }
    bool started = false;
    // Asked before the headless check, so a replacement opener receives addresses in headless runs
    // too.
    if (s().opener) {
        started = s().opener(url);
    } else if (s().headless) {
        Log::info("open address (headless, not started): " + url);
        return true;
    } else {
        // argv without a shell: the address cannot change what runs.
        const char* argv[] = {"xdg-open", url.c_str(), nullptr};
        pid_t pid;
        started = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) == 0;
        if (started) {
            Log::info("opening address: " + url);
            s().openers.push_back({int(pid), url});
        } else {
            Log::error("cannot start xdg-open to open " + url);
        }
    }
    if (!started) couldNotOpen(url);
    return started;
}

void Application::pollOpeners() {
    // xdg-open returns once it has handed the address on, or failed to.
    std::erase_if(s().openers, [](const Opener& o) {
        int status = 0;
        // WNOHANG keeps the frame from waiting: a child still running yields 0 and stays listed.
        // One that has ended is reaped by this call and must then leave the list.
        if (waitpid(pid_t(o.pid), &status, WNOHANG) != pid_t(o.pid)) return false;
        // Death by a signal counts as a failure, like a non-zero exit code.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            Log::error("xdg-open found no program to open " + o.url);
            couldNotOpen(o.url);
        }
        return true;
    });
}

void Application::couldNotOpen(const std::string& url) {
    setClipboardText(url);
    Notice::post("No program could open " + url + ". The address is on the clipboard.");
}

std::filesystem::path Application::defaultDataPath() {
    // A variable that is set but empty counts as unset, here and for HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "haulvarn";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/haulvarn";
    return std::filesystem::temp_directory_path() / "haulvarn";
}

void Application::setClipboardText(const std::string& text) {
    s().clipboard = text;
    if (s().clipboardSink) s().clipboardSink(text);
}

}  // namespace hv
