// The soundfont cut down to the music's instruments: a well-formed font that
// keeps exactly the presets asked for, whole, and refuses what is not a font.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "TestEngine.h"
#include "platform/audio/SoundFontTrim.h"

namespace hv {
namespace soundfonttrimtest {

// Read from the system's soundfont folder, so the trimming test skips where that file is absent.
const char* kFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Soundfont numbers are little-endian. Putting them together byte by byte works on any host and at
// any alignment: bytes 0x21 0x00 give 33.
std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t u32(const std::uint8_t* p) {
    // The top byte is widened to unsigned before its shift, because a byte promotes to int and a
    // value of 0x80 or more would run into the sign bit.
    return std::uint32_t(p[0] | p[1] << 8 | p[2] << 16) | std::uint32_t(p[3]) << 24;
}

// The pdta tables of a font file, by tag.
std::map<std::string, std::vector<std::uint8_t>> tables(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::map<std::string, std::vector<std::uint8_t>> out;
    // The walk begins after the 12-byte RIFF header. Each chunk then has a 4-byte tag and a 4-byte
    // length, and a list has its kind at offset 8. A file that can't be read gives no bytes and so
    // an empty map.
    for (std::size_t at = 12; at + 12 <= f.size();) {
        std::uint32_t n = u32(&f[at + 4]);
        if (std::memcmp(&f[at + 8], "pdta", 4) == 0)
            for (std::size_t s = at + 12; s + 8 <= at + 8 + n;) {
                std::uint32_t m = u32(&f[s + 4]);
                out[std::string(reinterpret_cast<const char*>(&f[s]), 4)].assign(&f[s + 8], &f[s + 8] + m);
                // Chunks are padded to an even length that the length field leaves out: m = 5
                // moves on by 8 + 5 + 1 = 14 bytes.
                s += 8 + m + (m & 1);
            }
        at += 8 + n + (n & 1);
    }
    return out;
}

TEST(SoundFontTrim, KeepsThePresetsAskedForAndWhatTheyPlay) {
    if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "timgm6mb-soundfont is not installed";
    auto dir = hvtest::freshDir("trim");
    std::string out = (dir / "trimmed.sf2").string(), error;
    // The pairs are bank and preset number. 5:5 is asked for although the font lacks it, which
    // must not make the write fail.
    ASSERT_TRUE(SoundFontTrim::write(kFont, out, {{0, 33}, {0, 80}, {128, 0}, {5, 5}}, error)) << error;
    EXPECT_LT(std::filesystem::file_size(out), std::filesystem::file_size(kFont));

    auto whole = tables(kFont), cut = tables(out);
    ASSERT_EQ(cut["phdr"].size(), 4u * 38) << "three presets (5:5 is not in the font) and the terminal one";
    std::set<std::pair<int, int>> kept;
    // The strict comparison leaves out the terminal record: with 4 records (152 bytes) p takes 0,
    // 38 and 76, and stops at 114.
    for (std::size_t p = 0; p + 38 < cut["phdr"].size(); p += 38)
        kept.insert({u16(&cut["phdr"][p + 22]), u16(&cut["phdr"][p + 20])});
    EXPECT_EQ(kept, (std::set<std::pair<int, int>>{{0, 33}, {0, 80}, {128, 0}}));
    EXPECT_LT(cut["inst"].size(), whole["inst"].size());
    EXPECT_EQ(cut["shdr"], whole["shdr"]) << "the samples are kept whole";

    // Every reference stays inside its table: instruments of the presets,
    // samples of the instruments, zones of both.
    const std::size_t instruments = cut["inst"].size() / 22 - 1, samples = cut["shdr"].size() / 46 - 1;
    // Generator records are 4 bytes, an operator and then its amount. For operator 41 the amount
    // is an instrument index, which has to be renumbered once instruments are dropped.
    for (std::size_t g = 0; g + 4 <= cut["pgen"].size(); g += 4)
        if (u16(&cut["pgen"][g]) == 41) {
            EXPECT_LT(u16(&cut["pgen"][g + 2]), instruments);
        }
    for (std::size_t g = 0; g + 4 <= cut["igen"].size(); g += 4)
        if (u16(&cut["igen"][g]) == 53) {
            EXPECT_LT(u16(&cut["igen"][g + 2]), samples);
        }
    // The terminal preset's zone index must equal the count of real zones, since a preset's zones
    // end where the next record's begin. The instruments' terminal record is held to the same rule
    // below.
    EXPECT_EQ(u16(&cut["phdr"][cut["phdr"].size() - 38 + 24]), cut["pbag"].size() / 4 - 1);
    EXPECT_EQ(u16(&cut["inst"][cut["inst"].size() - 22 + 20]), cut["ibag"].size() / 4 - 1);

    // Written again over a link planted where the copy goes: the link is
    // replaced, what it points at is not written.
    const auto victim = hvtest::freshDir("trim-victim") / "victim";
    std::ofstream(victim) << "precious";
    // The first copy still stands at this name, and a symlink can't be created over an existing
    // file.
    std::filesystem::remove(out);
    std::filesystem::create_symlink(victim, out);
    ASSERT_TRUE(SoundFontTrim::write(kFont, out, {{0, 33}}, error)) << error;
    EXPECT_FALSE(std::filesystem::is_symlink(out));
    std::ifstream untouched(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(untouched), {}), "precious");
}

TEST(SoundFontTrim, RefusesWhatIsNotASoundfont) {
    auto dir = hvtest::freshDir("trimbad");
    std::string notFont = (dir / "notes.txt").string(), error;
    // The text starts with a real RIFF tag, so looking at the first four bytes alone would not be
    // enough to refuse it.
    std::ofstream(notFont) << "RIFF but not a font";
    EXPECT_FALSE(SoundFontTrim::write(notFont, (dir / "out.sf2").string(), {{0, 0}}, error));
    EXPECT_NE(error.find("not an SF2 soundfont"), std::string::npos) << error;
    EXPECT_FALSE(
        SoundFontTrim::write((dir / "missing.sf2").string(), (dir / "out.sf2").string(), {{0, 0}}, error));
}

}  // namespace soundfonttrimtest
}  // namespace hv
