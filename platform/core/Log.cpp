/*
 * Sends each log line to standard error, an optional file and a bounded in-memory tail, numbering
 * lines as they enter the tail. One mutex guards the shared state and is held for a whole write,
 * so lines from several threads have the same order in all three outputs. Control characters are
 * escaped before the lock is taken.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>

namespace hv {
namespace {

struct LogState {
    std::mutex mutex;
    std::deque<Log::Line> tail;
    std::uint64_t next = 0;
    bool echo = true;
    std::filesystem::path file;
    std::ofstream out;
};

LogState& state() {
    static LogState s;
    return s;
}

// Runs with the mutex held, so it must not call Log::write(), which would lock the same mutex
// again. The stream is closed before the rename and reopened in append mode: if the rename fails,
// writing goes on in the same file.
void rollIfNeeded(LogState& s) {
    std::error_code ec;
    auto size = std::filesystem::file_size(s.file, ec);
    if (ec || size < Log::kMaxFileBytes) return;
    s.out.close();
    auto old = s.file;
    old += ".1";
    std::filesystem::rename(s.file, old, ec);
    s.out.open(s.file, std::ios::app);
}

}  // namespace

const char* toString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

std::string Log::escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Unsigned, so that UTF-8 bytes from 0x80 up cannot turn negative and pass for control
    // characters below 0x20.
    for (unsigned char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", unsigned(c));
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out;
}

void Log::write(LogLevel level, std::string_view raw) {
    // One line per write, whatever the text holds (a file name, an address
    // from a file): a raw line break would let it pass for lines of its own.
    std::string safe;
    std::string_view text = raw;
    // Text without control characters goes out untouched, so a backslash is doubled only when
    // something else in the text needs escaping.
    for (unsigned char c : raw) {
        if (c < 0x20 || c == 0x7f) {
            safe = escaped(raw);
            text = safe;
            break;
        }
    }
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", toString(level), int(text.size()), text.data());
    if (s.out.is_open()) {
        s.out << '[' << toString(level) << "] " << text << '\n';
        s.out.flush();
        rollIfNeeded(s);
    }
    s.tail.push_back({s.next++, level, std::string(text)});
    // Numbers keep rising as old lines leave: after 8193 writes the tail holds seq 1 to 8192.
    if (s.tail.size() > kTailLines) s.tail.pop_front();
}

void Log::setFile(const std::filesystem::path& file) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.out.close();
    s.file = file;
    if (file.empty()) return;
    s.out.open(file, std::ios::app);
    if (!s.out) std::fprintf(stderr, "[error] cannot open log file %s\n", file.c_str());
}

void Log::setEcho(bool on) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = on;
}

std::vector<Log::Line> Log::since(std::uint64_t from) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<Line> out;
    for (const auto& line : s.tail)
        if (line.seq >= from) out.push_back(line);
    return out;
}

std::uint64_t Log::nextSeq() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.next;
}

}  // namespace hv
