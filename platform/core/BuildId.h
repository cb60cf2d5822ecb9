#pragma once
// The identity of the running program's build: the GNU build ID the linker
// writes into the executable (a hash of its linked contents), in hex. Two
// builds from different sources or with other options differ; a stripped
// copy of the same build keeps it. Records that only replay exactly on the
// build that made them (recorded runs) carry it.
#include <string>

namespace hv {

class BuildId {
public:
    // Empty when the program has no build ID note.
    static const std::string& ofThisProgram();
};

}  // namespace hv
