#pragma once
// One text stored the way a .NET binary formatter stores a lone string
// ([MS-NRBF] records), which is the layout of the decoration files:
//
//   00                    serialisation header record
//   01 00 00 00           root id 1
//   FF FF FF FF           header id -1
//   01 00 00 00           major version 1
//   00 00 00 00           minor version 0
//   06                    string object record
//   01 00 00 00           object id 1
//   LL [LL ...]           length of the text in UTF-8 bytes, 7 bits a byte,
//                         low bits first, high bit set on all but the last
//   ...                   the UTF-8 bytes, no byte-order mark
//   0B                    message end record
//
// Integers are little-endian.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class NrbfString {
public:
    static constexpr std::size_t kHeaderSize = 17;
    static constexpr std::uint8_t kHeaderRecord = 0x00;
    static constexpr std::uint8_t kStringRecord = 0x06;
    static constexpr std::uint8_t kMessageEnd = 0x0B;
    static constexpr std::int32_t kObjectId = 1;
    // The format's lengths are signed 32-bit values.
    static constexpr std::uint32_t kMaxLength = 0x7FFFFFFF;

    // The whole file for `utf8`; nothing when the text is too long for the
    // format or not UTF-8.
    static std::optional<std::string> encode(std::string_view utf8);
    // The 1 to 5 length bytes of a text of `length` bytes.
    static std::string encodeLength(std::uint32_t length);

    struct Decoded {
        std::string text;
        std::string error;  // empty when `text` holds the stored string
        bool ok() const { return error.empty(); }
    };
    // Accepts exactly one header, one string record and the end record,
    // nothing before or after.
    static Decoded decode(std::string_view bytes);

    // Well-formed UTF-8: no overlong forms, no surrogates, nothing past
    // U+10FFFF.
    static bool isValidUtf8(std::string_view text);
};
