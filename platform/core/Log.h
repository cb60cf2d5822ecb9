#pragma once
// The engine's log: information, warning and error lines go to standard error,
// to a rolling file in the data folder (once one is set) and to an in-memory
// tail that the scenario runner reads. Thread-safe; lines are whole.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);
    // A name as log lines show it: in double quotes.
    static std::string quoted(std::string_view text) { return '"' + std::string(text) + '"'; }
    // `text` with control characters written out (\n, \r, \t, \xHH) and
    // backslashes doubled. write() does this to any text holding a control
    // character, so that every write is one whole line.
    static std::string escaped(std::string_view text);

    // Starts writing to DIR/haulvarn.log; the file rolls over to
    // haulvarn.log.1 once it passes kMaxFileBytes. An empty path stops it.
    static void setFile(const std::filesystem::path& file);
    // Standard-error echo (on by default); tests and benchmarks turn it off.
    static void setEcho(bool on);

    struct Line {
        std::uint64_t seq;  // 0-based number of the line since the process started
        LogLevel level;
        std::string text;
    };
    // Lines with seq >= from that are still in the tail (the last kTailLines).
    static std::vector<Line> since(std::uint64_t from);
    // The seq the next line will get.
    static std::uint64_t nextSeq();

    static constexpr std::size_t kTailLines = 8192;
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
};

const char* toString(LogLevel level);

}  // namespace hv
