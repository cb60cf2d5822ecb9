/*
 * Pins down the byte layout of a decoration file: a fixed 22-byte lead, the text's length in
 * seven-bit groups, the UTF-8 text and one end byte. Encoding is compared with bytes written out
 * by hand, so an error made alike in encode and decode cannot hide behind a round trip. Decoding
 * is then fed damaged variants of a good file and must refuse each one.
 */
#include "decor/NrbfString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decor/ScriptableInt.h"

namespace {

// Built byte by byte because the data holds zeros, at which a string made from a plain literal
// would end, and values above 0x7F, which need the cast to char.
std::string bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list) out.push_back(static_cast<char>(b));
    return out;
}

// Header record, then the string record's type and object id: the 22 bytes
// before the length prefix of every decoration file.
const std::string kLead = bytes({0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00,
                                 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x00, 0x00, 0x00});

// Spelled out by hand, not taken from toJson, so that key order and spacing are part of what is
// checked.
constexpr char kKnownJson[] = R"({"bannerData":[{"name":"Red","isLocked":false,"isUsed":true,"price":0},)"
                              R"({"name":"Blue","isLocked":true,"isUsed":false,"price":250}]})";
// 131 = 0b1'0000011: low seven bits 3 with the high bit set, then 1.
static_assert(sizeof(kKnownJson) - 1 == 131);

TEST(NrbfString, KnownCatalogueIsStoredByteForByte) {
    ScriptableInt c({{"Red", false, true, 0}, {"Blue", true, false, 250}});
    const std::string expected = kLead + bytes({0x83, 0x01}) + kKnownJson + bytes({0x0B});

    auto file = NrbfString::encode(c.toJson());
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, expected);
    // 17 header bytes, 5 for record type and object id, 2 for the length, 131 of text and 1 end
    // byte: 156.
    EXPECT_EQ(file->size(), 17u + 5u + 2u + 131u + 1u);
}

TEST(NrbfString, LengthPrefixUsesSevenBitsPerByte) {
    struct Case {
        std::uint32_t length;
        std::string prefix;
    };
    // Lengths on both sides of each step to a longer prefix. The lowest seven bits come first, and
    // the high bit says that more follow: 20000 = 1 * 16384 + 28 * 128 + 32 gives 0x20 | 0x80 =
    // 0xA0, 0x1C | 0x80 = 0x9C, then 0x01.
    const Case cases[] = {
        {0, bytes({0x00})},
        {100, bytes({0x64})},
        {127, bytes({0x7F})},
        {128, bytes({0x80, 0x01})},
        {200, bytes({0xC8, 0x01})},
        {16383, bytes({0xFF, 0x7F})},
        {16384, bytes({0x80, 0x80, 0x01})},
        {20000, bytes({0xA0, 0x9C, 0x01})},
        {2097152, bytes({0x80, 0x80, 0x80, 0x01})},
        {0x7FFFFFFF, bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07})},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.length);
        EXPECT_EQ(NrbfString::encodeLength(k.length), k.prefix);
    }
}

// Texts of 100, 200 and 20000 bytes take one, two and three prefix bytes, so decode must find
// where the text starts from the prefix itself.
TEST(NrbfString, WholeFilesCarryThePrefixOfTheirTextAndReadBack) {
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    const Case cases[] = {{100, bytes({0x64})},
                          {200, bytes({0xC8, 0x01})},
                          {20000, bytes({0xA0, 0x9C, 0x01})}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.length);
        const std::string text(k.length, 'x');
        auto file = NrbfString::encode(text);
        ASSERT_TRUE(file);
        EXPECT_EQ(*file, kLead + k.prefix + text + bytes({0x0B}));
        auto back = NrbfString::decode(*file);
        EXPECT_TRUE(back.ok()) << back.error;
        EXPECT_EQ(back.text, text);
    }
}

TEST(NrbfString, LengthCountsUtf8BytesNotCharacters) {
    const std::string text = "\xC3\xA9t\xC3\xA9";  // "été": 3 characters, 5 bytes
    auto file = NrbfString::encode(text);
    ASSERT_TRUE(file);
    // Offset 22 is the first byte after the lead, where the length starts.
    EXPECT_EQ(file->substr(22, 1), bytes({0x05}));
    EXPECT_EQ(NrbfString::decode(*file).text, text);
}

// 0xC3 opens a two-byte character, but 0x28 is no continuation byte.
TEST(NrbfString, RefusesToEncodeTextThatIsNotUtf8) { EXPECT_FALSE(NrbfString::encode("bad \xC3\x28 text")); }

TEST(NrbfString, DecodeRejectsAnythingButOneStringRecord) {
    const std::string good = *NrbfString::encode(R"({"bannerData":[]})");
    // Changes one byte of the good file. Offsets count from the start: 0 to 16 are the header, 17
    // the record type, 18 to 21 the object id and 22 the length, a single byte here because the
    // text has 17.
    auto with = [&](std::size_t at, int value) {
        std::string b = good;
        b[at] = static_cast<char>(value);
        return b;
    };
    struct Case {
        std::string file;
        const char* why;
    };
    const Case cases[] = {
        {"", "empty"},
        {good.substr(0, 10), "cut inside the header"},
        {good.substr(0, 17), "header only"},
        {good.substr(0, 20), "cut inside the object id"},
        {good.substr(0, 22), "no length prefix"},
        {good.substr(0, good.size() - 5), "cut inside the text"},
        {good.substr(0, good.size() - 1), "no end record"},
        {good + bytes({0x00}), "bytes after the end record"},
        {with(0, 0x01), "first record is not the header"},
        {with(17, 0x0C), "a library record where the string should be"},
        {with(17, 0x10), "an array record where the string should be"},
        {with(18, 0x02), "the string is not the root object"},
        {with(5, 0x00), "header id is not -1"},
        {with(9, 0x02), "major version 2"},
        {with(22, 0x7F), "a length past the end"},
        {kLead + bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}) + "{}" + bytes({0x0B}), "a six-byte length"},
        {kLead + bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}) + "{}" + bytes({0x0B}), "a length beyond 31 bits"},
        {kLead + bytes({0x04}) + "\xC3\x28{}" + bytes({0x0B}), "not UTF-8"},
        {kLead + bytes({0x03}) + "\xED\xA0\x80" + bytes({0x0B}), "an encoded surrogate"},
        {kLead + bytes({0x02}) + "\xC0\xAF" + bytes({0x0B}), "an overlong form"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.why);
        auto d = NrbfString::decode(k.file);
        EXPECT_FALSE(d.ok());
        // A refused file must not hand out part of its text either.
        EXPECT_TRUE(d.text.empty());
    }
}

}  // namespace
