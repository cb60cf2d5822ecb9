#pragma once
// Writes RGBA8 pixels (rows from the top) as a PNG file through
// stb_image_write. The folder is made if missing; the image goes to a
// temporary file renamed into place, so a reader never sees half a file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hv {

class PngWriter {
public:
    // False, with the reason in `error`, when the file cannot be written.
    static bool write(const std::filesystem::path& file, int width, int height,
                      const std::vector<std::uint8_t>& rgba, std::string& error);
};

}  // namespace hv
