#include "platform/core/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "platform/core/Log.h"

extern char** environ;

namespace hv {

Application::State& Application::s() {
    static State st;
    return st;
}

void Application::quit() {
    if (!s().quitRequested) Log::info("application quit requested");
    s().quitRequested = true;
}

void Application::reset() {
    auto& st = s();
    st.quitRequested = false;
    st.opener = nullptr;
    st.clipboard.clear();
    st.clipboardSink = nullptr;
}

bool Application::isAllowedURL(const std::string& url) {
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    for (const char* scheme : {"https://", "http://", "mailto:"})
        if (url.rfind(scheme, 0) == 0 && url.size() > std::char_traits<char>::length(scheme)) return true;
    return false;
}

bool Application::openURL(const std::string& url) {
    if (!isAllowedURL(url)) {
        Log::warning("refused to open address with a scheme that is not allowed: " + url);
        return false;
    }
    if (s().opener) return s().opener(url);
    if (s().headless) {
        Log::info("open address (headless, not started): " + url);
        return true;
    }
    // argv without a shell: the address cannot change what runs.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ);
    if (rc != 0) {
        Log::error("cannot start xdg-open to open " + url);
        return false;
    }
    Log::info("opening address: " + url);
    // xdg-open returns quickly; reap it without blocking the frame for long.
    waitpid(pid, nullptr, WNOHANG);
    return true;
}

std::filesystem::path Application::defaultDataPath() {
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
