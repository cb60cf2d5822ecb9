/*
 * Packs one UTF-8 text between a fixed header and an end byte, and unpacks it again. encode()
 * writes the fields in the order in which decode() expects them. decode() moves one position
 * through the bytes, checks what is left before it reads, and returns a reason at the first
 * mismatch. Integers are put together by shifts, so the machine's own byte order does not matter.
 */
#include "decor/NrbfString.h"

namespace {

void putInt32(std::string& out, std::int32_t v) {
    // Shifting is done on the unsigned value: -1 becomes 0xFFFFFFFF and is written as four FF
    // bytes.
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

std::int32_t getInt32(std::string_view bytes, std::size_t at) {
    std::uint32_t u = 0;
    // The cast to uint8_t comes first because char may be signed, and a byte such as FF would then
    // spread ones over the higher bits. The caller must ensure that four bytes exist from `at`.
    for (int i = 0; i < 4; ++i) u |= std::uint32_t(std::uint8_t(bytes[at + i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

}  // namespace

std::string NrbfString::encodeLength(std::uint32_t length) {
    std::string out;
    // The test comes last so that length 0 still writes one byte. Length 300 writes AC (low bits
    // 2C plus the continuation bit), then 02.
    do {
        std::uint8_t b = length & 0x7F;
        length >>= 7;
        if (length) b |= 0x80;
        out.push_back(static_cast<char>(b));
    } while (length);
    return out;
}

std::optional<std::string> NrbfString::encode(std::string_view utf8) {
    if (utf8.size() > kMaxLength || !isValidUtf8(utf8)) return std::nullopt;
    std::string out;
    // Header, then 5 bytes of record type and object id, at most 5 length bytes, the text and the
    // end byte.
    out.reserve(kHeaderSize + 5 + 5 + utf8.size() + 1);
    out.push_back(static_cast<char>(kHeaderRecord));
    putInt32(out, kObjectId);  // root id: the string below
    putInt32(out, -1);         // header id
    putInt32(out, 1);          // major version
    putInt32(out, 0);          // minor version
    out.push_back(static_cast<char>(kStringRecord));
    putInt32(out, kObjectId);
    out += encodeLength(static_cast<std::uint32_t>(utf8.size()));
    out += utf8;
    out.push_back(static_cast<char>(kMessageEnd));
    return out;
}

NrbfString::Decoded NrbfString::decode(std::string_view bytes) {
    auto fail = [](std::string why) { return Decoded{{}, std::move(why)}; };
    if (bytes.empty()) return fail("the file is empty");
    if (std::uint8_t(bytes[0]) != kHeaderRecord) return fail("it does not start with a header record");
    // Needed before the reads below, the last of which takes bytes 13 to 16.
    if (bytes.size() < kHeaderSize) return fail("the header record is cut short");
    std::int32_t rootId = getInt32(bytes, 1), headerId = getInt32(bytes, 5);
    std::int32_t major = getInt32(bytes, 9), minor = getInt32(bytes, 13);
    if (rootId != kObjectId || headerId != -1) return fail("the header names another root object");
    if (major != 1 || minor != 0) return fail("the format version is not 1.0");

    std::size_t at = kHeaderSize;
    if (at >= bytes.size()) return fail("the string record is missing");
    if (std::uint8_t(bytes[at]) != kStringRecord) return fail("the record after the header is not a string");
    ++at;
    if (bytes.size() - at < 4) return fail("the string record is cut short");
    if (getInt32(bytes, at) != rootId) return fail("the string is not the root object");
    at += 4;

    // Five groups of 7 bits make 35, more than 32 bits hold, so the sum is 64 bits wide and an
    // oversized length is seen instead of cut off.
    std::uint64_t length = 0;
    for (int i = 0;; ++i) {
        if (i == 5) return fail("the length prefix is longer than 5 bytes");
        if (at >= bytes.size()) return fail("the length prefix is cut short");
        std::uint8_t b = std::uint8_t(bytes[at++]);
        length |= std::uint64_t(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) break;
    }
    if (length > kMaxLength) return fail("the length is out of range");
    // Compares with the bytes left rather than adding to `at`. `at` never exceeds the size here,
    // so the subtraction cannot wrap.
    if (length > bytes.size() - at) return fail("the length runs past the end of the file");
    std::string_view text = bytes.substr(at, std::size_t(length));
    at += std::size_t(length);
    if (at >= bytes.size()) return fail("the end record is missing");
    if (std::uint8_t(bytes[at]) != kMessageEnd) return fail("the string is not followed by the end record");
    if (at + 1 != bytes.size()) return fail("there are bytes after the end record");
    if (!isValidUtf8(text)) return fail("the text is not UTF-8");
    return Decoded{std::string(text), {}};
}

bool NrbfString::isValidUtf8(std::string_view text) {
    std::size_t i = 0, n = text.size();
    while (i < n) {
        std::uint8_t c = std::uint8_t(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        // `min` is the smallest code point that needs this many bytes. C0 80 decodes to 0, below
        // 0x80, and is refused as overlong.
        std::uint32_t cp, min;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
            min = 0x10000;
        } else
            return false;
        // n - i counts the lead byte too, so a three-byte form with extra = 2 needs at least 3.
        if (n - i <= std::size_t(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            std::uint8_t cc = std::uint8_t(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each following byte adds 6 bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}
