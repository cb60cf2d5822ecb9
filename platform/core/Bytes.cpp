/*
 * Encodes numbers byte by byte with shifts, so the layout does not depend on the machine's byte
 * order, and carries floating-point values as their exact bit patterns. Reads pass through take(),
 * where the first failure sticks and makes later reads fail too.
 */
#include "platform/core/Bytes.h"

#include <array>
#include <bit>
#include <cstring>

namespace hv {

namespace {

// Entry i is the CRC register after the eight bit steps for byte i, worked out at compile time, so
// crc32 needs one lookup per byte.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}();

}  // namespace

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (char b : bytes) c = kCrcTable[(c ^ std::uint8_t(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void ByteWriter::u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(std::uint8_t(v >> (8 * i)));
}

void ByteWriter::u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) u8(std::uint8_t(v >> (8 * i)));
}

void ByteWriter::f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }

void ByteWriter::f64(double v) { u64(std::bit_cast<std::uint64_t>(v)); }

void ByteWriter::text(std::string_view s) {
    u32(std::uint32_t(s.size()));
    raw(s);
}

bool ByteReader::take(std::size_t n) {
    // Compares with left() rather than adding n to m_at, so a huge n cannot wrap around and pass.
    if (!m_ok || left() < n) {
        m_ok = false;
        return false;
    }
    return true;
}

std::uint8_t ByteReader::u8() {
    if (!take(1)) return 0;
    return std::uint8_t(m_bytes[m_at++]);
}

std::uint32_t ByteReader::u32() {
    if (!take(4)) return 0;
    std::uint32_t v = 0;
    // The uint8_t cast keeps a byte of 0x80 or more from being sign-extended where char is signed,
    // which would set the higher bits of the result.
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(std::uint8_t(m_bytes[m_at++])) << (8 * i);
    return v;
}

std::uint64_t ByteReader::u64() {
    if (!take(8)) return 0;
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t(std::uint8_t(m_bytes[m_at++])) << (8 * i);
    return v;
}

float ByteReader::f32() { return std::bit_cast<float>(u32()); }

double ByteReader::f64() { return std::bit_cast<double>(u64()); }

std::string_view ByteReader::raw(std::size_t n) {
    if (!take(n)) return {};
    auto v = m_bytes.substr(m_at, n);
    m_at += n;
    return v;
}

std::string ByteReader::text(std::size_t maxLength) {
    std::uint32_t n = u32();
    // An over-long length fails the reader for good rather than cutting the text short.
    if (n > maxLength) {
        m_ok = false;
        return {};
    }
    return std::string(raw(n));
}

bool ByteReader::sealed(std::string_view bytes) {
    if (bytes.size() < 4) return false;
    ByteReader tail(bytes.substr(bytes.size() - 4));
    return tail.u32() == crc32(unsealed(bytes));
}

}  // namespace hv
