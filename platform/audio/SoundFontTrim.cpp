/*
 * Reads a whole soundfont into memory, picks the wanted presets and writes a smaller font with its
 * index tables renumbered. Presets point to zones, zones to generators and modulators, and a
 * preset's generators to instruments, which have zones of their own; each of these links is an
 * index that shifts when records are dropped. So the instruments in use are collected and numbered
 * first, then the presets and instruments are copied with new indexes, and terminal records close
 * each table. Samples and their headers keep their places, so references to them stay valid.
 */
#include "platform/audio/SoundFontTrim.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>
#include <vector>

#include "platform/core/AtomicFile.h"

namespace hv {
namespace {

using Bytes = std::vector<std::uint8_t>;

// RIFF numbers are little-endian; putting them together byte by byte works at odd addresses and on
// any host byte order.
std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t u32(const std::uint8_t* p) {
    // The top byte is widened before its shift because bytes promote to int, where a shift by 24
    // would reach the sign bit.
    return std::uint32_t(p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24);
}
void put16(std::uint8_t* p, unsigned v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
void append32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void appendTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

struct Chunk {
    const std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
};

// The sub-chunks of a LIST body by their tags.
std::map<std::string, Chunk> subChunks(const std::uint8_t* p, std::uint32_t size) {
    std::map<std::string, Chunk> out;
    // A chunk that claims to run past the end stops the walk and the ones before it are kept; if a
    // tag comes twice, the later chunk wins.
    for (std::uint32_t at = 0; at + 8 <= size;) {
        std::uint32_t n = u32(p + at + 4);
        if (at + 8 + n > size) break;
        out[std::string(reinterpret_cast<const char*>(p + at), 4)] = {p + at + 8, n};
        // Chunks start at even offsets and the padding byte is not counted in the size: a body of
        // 5 bytes advances by 14, header included.
        at += 8 + n + (n & 1);
    }
    return out;
}

// A table of fixed-size records; the last one is the terminal record.
struct Table {
    const std::uint8_t* data;
    std::size_t size, count;
    // Points into the caller's bytes without owning them. The count rounds down, so a partial
    // record at the end is ignored.
    Table(const Chunk& c, std::size_t recordSize)
        : data(c.data), size(recordSize), count(c.size / recordSize) {}
    const std::uint8_t* at(std::size_t i) const { return data + i * size; }
};

void appendChunk(Bytes& out, const char* tag, const Bytes& body) {
    appendTag(out, tag);
    // The size written is the one before padding, matching how subChunks() steps over the extra
    // byte.
    append32(out, std::uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1) out.push_back(0);
}

// Copies zones [from, to) of a bag table with their generators and
// modulators, giving each kept zone its new generator and modulator
// indexes. `remap` may change a generator (the instrument a preset uses).
template <class Remap>
void copyZones(const Table& bags, const Table& gens, const Table& mods, std::size_t from, std::size_t to,
               Bytes& bagOut, Bytes& genOut, Bytes& modOut, Remap remap) {
    // A zone's generators and modulators end where those of the next zone begin, so a zone can be
    // read only if another bag record follows it.
    for (std::size_t z = from; z < to && z + 1 < bags.count; ++z) {
        std::uint8_t bag[4];
        // Taken before the zone's own records are appended, so it is the index of the first of
        // them: with 12 bytes of generators already out, the zone starts at generator 3.
        put16(bag, unsigned(genOut.size() / 4));
        put16(bag + 2, unsigned(modOut.size() / 10));
        bagOut.insert(bagOut.end(), bag, bag + 4);
        for (std::size_t g = u16(bags.at(z)); g < u16(bags.at(z + 1)) && g < gens.count; ++g) {
            std::uint8_t gen[4];
            std::memcpy(gen, gens.at(g), 4);
            remap(gen);
            genOut.insert(genOut.end(), gen, gen + 4);
        }
        for (std::size_t m = u16(bags.at(z) + 2); m < u16(bags.at(z + 1) + 2) && m < mods.count; ++m)
            modOut.insert(modOut.end(), mods.at(m), mods.at(m) + 10);
    }
}

// A list's terminal records: a bag pointing past the last generator and
// modulator, and an all-zero generator and modulator.
void terminate(Bytes& bags, Bytes& gens, Bytes& mods) {
    std::uint8_t bag[4];
    // Computed before the zero records are added, so the last bag points at them and thereby ends
    // the last real zone.
    put16(bag, unsigned(gens.size() / 4));
    put16(bag + 2, unsigned(mods.size() / 10));
    bags.insert(bags.end(), bag, bag + 4);
    gens.insert(gens.end(), 4, 0);
    mods.insert(mods.end(), 10, 0);
}

// The generator whose amount is an instrument's index, the one value in a preset's zones that must
// be renumbered.
constexpr unsigned kInstrumentGenerator = 41;

}  // namespace

bool SoundFontTrim::write(const std::string& from, const std::string& to, const std::set<Preset>& keep,
                          std::string& error) {
    // Every Chunk and Table below points into `file`, so it must stay alive and unchanged until
    // the output is built.
    std::ifstream in(from, std::ios::binary);
    Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
        std::memcmp(file.data() + 8, "sfbk", 4) != 0) {
        error = from + " is not an SF2 soundfont";
        return false;
    }
    // The top-level lists: INFO and sdta are copied, pdta rebuilt.
    std::map<std::string, Chunk> lists;
    // The smaller of the declared and the actual size, so a cut-off file is not read past its end
    // and bytes after the RIFF chunk are ignored.
    const std::uint32_t riffSize =
        std::min<std::uint32_t>(u32(file.data() + 4), std::uint32_t(file.size() - 8));
    for (std::uint32_t at = 12; at + 12 <= riffSize + 8;) {
        std::uint32_t n = u32(file.data() + at + 4);
        if (at + 8 + n > file.size()) break;
        // A LIST's size includes its four-byte type, which becomes the map's key here; the stored
        // body therefore starts at 12 and is 4 bytes shorter.
        if (std::memcmp(file.data() + at, "LIST", 4) == 0)
            lists[std::string(reinterpret_cast<const char*>(file.data() + at + 8), 4)] = {file.data() + at +
                                                                                              12,
                                                                                          n - 4};
        at += 8 + n + (n & 1);
    }
    if (!lists.count("INFO") || !lists.count("sdta") || !lists.count("pdta")) {
        error = from + " lacks a part of an SF2 soundfont";
        return false;
    }
    auto pd = subChunks(lists["pdta"].data, lists["pdta"].size);
    for (const char* t : {"phdr", "pbag", "pmod", "pgen", "inst", "ibag", "imod", "igen", "shdr"})
        if (!pd.count(t)) {
            error = from + " lacks its " + t + " table";
            return false;
        }
    Table phdr(pd["phdr"], 38), pbag(pd["pbag"], 4), pmod(pd["pmod"], 10), pgen(pd["pgen"], 4);
    Table inst(pd["inst"], 22), ibag(pd["ibag"], 4), imod(pd["imod"], 10), igen(pd["igen"], 4);
    // The terminal record counts too, so two records are the least that hold one real entry.
    if (phdr.count < 2 || inst.count < 2) {
        error = from + " holds no presets";
        return false;
    }

    // The presets kept, and the instruments they play (old index -> new).
    std::vector<std::size_t> presets;
    // Ordered by old index and free of duplicates: presets that share an instrument share its
    // single copy.
    std::map<unsigned, unsigned> instruments;
    for (std::size_t p = 0; p + 1 < phdr.count; ++p) {
        // Bank and program sit at offsets 22 and 20 of the record. A wanted preset that the font
        // lacks is passed over without an error.
        if (!keep.count({u16(phdr.at(p) + 22), u16(phdr.at(p) + 20)})) continue;
        presets.push_back(p);
        // Offset 24 holds the preset's first zone, and the next record's value ends the range;
        // this is why the loop over presets stops before the terminal one.
        for (std::size_t z = u16(phdr.at(p) + 24); z < u16(phdr.at(p + 1) + 24) && z + 1 < pbag.count; ++z)
            for (std::size_t g = u16(pbag.at(z)); g < u16(pbag.at(z + 1)) && g < pgen.count; ++g)
                if (u16(pgen.at(g)) == kInstrumentGenerator && u16(pgen.at(g) + 2) + 1u < inst.count)
                    instruments.emplace(u16(pgen.at(g) + 2), 0);
    }
    unsigned next = 0;
    // Numbering waits until all instruments are known: old indexes 3, 17 and 40 become 0, 1 and 2.
    for (auto& [old, now] : instruments) now = next++;

    Bytes phdrOut, pbagOut, pgenOut, pmodOut, instOut, ibagOut, igenOut, imodOut;
    for (std::size_t p : presets) {
        std::size_t start = phdrOut.size();
        phdrOut.insert(phdrOut.end(), phdr.at(p), phdr.at(p) + 38);
        // The copied record still holds the old first zone; it is replaced by the place where the
        // zones copied next will start.
        put16(phdrOut.data() + start + 24, unsigned(pbagOut.size() / 4));
        copyZones(pbag, pgen, pmod, u16(phdr.at(p) + 24), u16(phdr.at(p + 1) + 24), pbagOut, pgenOut, pmodOut,
                  [&](std::uint8_t* gen) {
                      if (u16(gen) == kInstrumentGenerator) {
                          auto it = instruments.find(u16(gen + 2));
                          put16(gen + 2, it != instruments.end() ? it->second : 0);
                      }
                  });
    }
    // Walks the map in the order that numbered it, so each record lands at the index the presets
    // were given.
    for (const auto& [old, now] : instruments) {
        std::size_t start = instOut.size();
        instOut.insert(instOut.end(), inst.at(old), inst.at(old) + 22);
        put16(instOut.data() + start + 20, unsigned(ibagOut.size() / 4));
        // Nothing is remapped here: sample numbers in these generators stay right because the
        // sample headers are copied whole.
        copyZones(ibag, igen, imod, u16(inst.at(old) + 20), u16(inst.at(old + 1) + 20), ibagOut, igenOut,
                  imodOut, [](std::uint8_t*) {});
    }
    // Terminal records: "EOP" and "EOI" point past the last zone.
    std::uint8_t eop[38] = {'E', 'O', 'P'};
    // Must come before terminate(), which adds one more bag; the index taken here is that of the
    // terminal bag.
    put16(eop + 24, unsigned(pbagOut.size() / 4));
    phdrOut.insert(phdrOut.end(), eop, eop + 38);
    std::uint8_t eoi[22] = {'E', 'O', 'I'};
    put16(eoi + 20, unsigned(ibagOut.size() / 4));
    instOut.insert(instOut.end(), eoi, eoi + 22);
    terminate(pbagOut, pgenOut, pmodOut);
    terminate(ibagOut, igenOut, imodOut);

    Bytes pdta;
    appendTag(pdta, "pdta");
    appendChunk(pdta, "phdr", phdrOut);
    appendChunk(pdta, "pbag", pbagOut);
    appendChunk(pdta, "pmod", pmodOut);
    appendChunk(pdta, "pgen", pgenOut);
    appendChunk(pdta, "inst", instOut);
    appendChunk(pdta, "ibag", ibagOut);
    appendChunk(pdta, "imod", imodOut);
    appendChunk(pdta, "igen", igenOut);
    appendChunk(pdta, "shdr", Bytes(pd["shdr"].data, pd["shdr"].data + pd["shdr"].size));

    Bytes body;
    appendTag(body, "sfbk");
    for (const char* list : {"INFO", "sdta"}) {
        Bytes l;
        appendTag(l, list);
        l.insert(l.end(), lists[list].data, lists[list].data + lists[list].size);
        appendChunk(body, "LIST", l);
    }
    appendChunk(body, "LIST", pdta);
    Bytes out;
    appendChunk(out, "RIFF", body);

    // Replaced whole, as every file the game writes: a reader never sees
    // half a font, and nothing standing at `to` is written through.
    error = AtomicFile::write(to, std::string_view(reinterpret_cast<const char*>(out.data()), out.size()));
    return error.empty();
}

}  // namespace hv
