/*
 * Finds the GNU build ID by walking the note segments of the running program in memory, without
 * opening the executable file, and keeps the hex text for the life of the process.
 */
#include "platform/core/BuildId.h"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace hv {

namespace {

// The first object dl_iterate_phdr reports is the program itself.
int readNotes(dl_phdr_info* info, std::size_t, void* out) {
    auto& id = *static_cast<std::string*>(out);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        auto* p = reinterpret_cast<const std::uint8_t*>(info->dlpi_addr + ph.p_vaddr);
        const std::uint8_t* end = p + ph.p_memsz;
        while (p + sizeof(ElfW(Nhdr)) <= end) {
            auto* note = reinterpret_cast<const ElfW(Nhdr)*>(p);
            const std::uint8_t* name = p + sizeof(ElfW(Nhdr));
            // Name and descriptor are each padded to a multiple of four bytes, so a length of 5
            // takes up 8; an unpadded step would misread the next note's header.
            const std::uint8_t* desc = name + ((note->n_namesz + 3u) & ~3u);
            if (desc + note->n_descsz > end) break;
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::equal(name, name + 4, "GNU")) {
                for (std::uint32_t k = 0; k < note->n_descsz; ++k) {
                    char hex[3];
                    std::snprintf(hex, sizeof hex, "%02x", desc[k]);
                    id += hex;
                }
                return 1;
            }
            p = desc + ((note->n_descsz + 3u) & ~3u);
        }
    }
    // Nonzero ends the iteration even without a match, so a shared library's ID is never taken for
    // the program's.
    return 1;
}

}  // namespace

const std::string& BuildId::ofThisProgram() {
    static const std::string id = [] {
        std::string found;
        dl_iterate_phdr(readNotes, &found);
        return found;
    }();
    return id;
}

}  // namespace hv
