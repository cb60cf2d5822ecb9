#pragma once
// Little-endian byte layouts for the game's small binary files, with a CRC-32
// (the zlib/PNG polynomial) to tell a damaged file from a good one.
// ByteWriter appends; ByteReader reads from a view and turns every read past
// the end into a failed reader (ok() false, zeros read) instead of running
// over, so a decoder checks ok() once at the end.
#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

std::uint32_t crc32(std::string_view bytes);

class ByteWriter {
public:
    void u8(std::uint8_t v) { m_bytes.push_back(char(v)); }
    void u32(std::uint32_t v);
    void u64(std::uint64_t v);
    void f32(float v);
    void f64(double v);
    // The length as u32, then the bytes.
    void text(std::string_view s);
    void raw(std::string_view s) { m_bytes.append(s); }
    // Appends the CRC-32 of everything written so far.
    void seal() { u32(crc32(m_bytes)); }

    const std::string& bytes() const { return m_bytes; }
    std::string take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : m_bytes(bytes) {}

    std::uint8_t u8();
    std::uint32_t u32();
    std::uint64_t u64();
    float f32();
    double f64();
    // A text written by ByteWriter::text, at most `maxLength` bytes long.
    std::string text(std::size_t maxLength);
    std::string_view raw(std::size_t n);

    bool ok() const { return m_ok; }
    std::size_t left() const { return m_bytes.size() - m_at; }
    bool atEnd() const { return m_at == m_bytes.size(); }

    // Whether `bytes` ends in the CRC-32 of what comes before it.
    static bool sealed(std::string_view bytes);
    // `bytes` without its trailing CRC-32.
    static std::string_view unsealed(std::string_view bytes) {
        return bytes.substr(0, bytes.size() < 4 ? 0 : bytes.size() - 4);
    }

private:
    bool take(std::size_t n);

    std::string_view m_bytes;
    std::size_t m_at = 0;
    bool m_ok = true;
};

}  // namespace hv
