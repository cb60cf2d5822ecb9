#pragma once
// `haulvarn --events`: the analytics events stored in a data folder, one a
// line, oldest first and newest last:
//   SEQ TIME SOURCE NAME[ PARAMETERS]
//   7 2026-05-01T10:00:00.123Z game level_start3
//   8 2026-05-01T10:02:10.456Z engine level_complete level_index=3
// Returns the exit status: 0, or 1 (one error line) when the store cannot be
// read. A folder without a store prints nothing.
#include <filesystem>
#include <iosfwd>

namespace hv {

int printEvents(std::ostream& out, const std::filesystem::path& dataDir);

}  // namespace hv
