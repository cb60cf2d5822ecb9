#pragma once
// The application as the game sees it: quitting, opening an address, the data
// folder, the platform's name and the clipboard.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace hv {

class Application {
public:
    // Asks the main loop to stop after this frame; logs "application quit requested".
    static void quit();
    static bool quitRequested() { return s().quitRequested; }

    // Opens http, https or mailto addresses with the system's opener
    // (xdg-open), started directly without a shell. Other schemes, and text
    // with control characters, are refused with a log line. Returns whether
    // the opener was started. Headless runs only log the address. When no
    // program can open it (the opener does not start, or ends with a
    // failure, which pollOpeners() hears later) the address goes to the
    // clipboard and a notice says so.
    static bool openURL(const std::string& url);
    // Once a frame (the engine's input step): hears how started openers ended.
    static void pollOpeners();
    static bool isAllowedURL(const std::string& url) { return whyRefused(url).empty(); }
    // Why openURL refuses `url` ("" when it would open it).
    static std::string whyRefused(const std::string& url);
    // Replaces how addresses are opened (tests); nullptr restores the default.
    static void setOpener(std::function<bool(const std::string&)> opener) { s().opener = std::move(opener); }

    static const std::filesystem::path& dataPath() { return s().dataPath; }
    static void setDataPath(std::filesystem::path p) { s().dataPath = std::move(p); }
    // --data-dir, else $XDG_DATA_HOME/haulvarn, else ~/.local/share/haulvarn.
    static std::filesystem::path defaultDataPath();

    static std::string platform() { return "LinuxDesktop"; }
    static bool isHeadless() { return s().headless; }
    static void setHeadless(bool h) { s().headless = h; }

    // Text put on the desktop clipboard by the windowed backend; headless
    // runs keep it here so that it can be read back.
    static void setClipboardText(const std::string& text);
    static const std::string& clipboardText() { return s().clipboard; }
    static void setClipboardSink(std::function<void(const std::string&)> sink) {
        s().clipboardSink = std::move(sink);
    }

    static void reset();  // a fresh state for a new engine

private:
    static void couldNotOpen(const std::string& url);

    struct Opener {
        int pid;
        std::string url;
    };
    struct State {
        std::vector<Opener> openers;
        bool quitRequested = false;
        bool headless = true;
        std::filesystem::path dataPath;
        std::function<bool(const std::string&)> opener;
        std::string clipboard;
        std::function<void(const std::string&)> clipboardSink;
    };
    static State& s();
};

}  // namespace hv
