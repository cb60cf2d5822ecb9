#pragma once
// Writes RGBA8 pixels (rows from the top) as a PNG file through
// stb_image_write. The folder is made if missing; the file is replaced
// whole (AtomicFile), so a reader never sees half an image.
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
