#include "platform/render/gl/PngWriter.h"

#include <stb_image_write.h>

#include "platform/core/AtomicFile.h"

namespace hv {

bool PngWriter::write(const std::filesystem::path& file, int width, int height,
                      const std::vector<std::uint8_t>& rgba, std::string& error) {
    if (width < 1 || height < 1 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        error = "no image to write";
        return false;
    }
    // Encoded in memory, then replaced whole like every other file the game
    // writes: a reader never sees half an image, and nothing at the
    // temporary name is written through.
    std::string png;
    auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), std::size_t(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = "cannot encode the image for " + file.string();
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    error = AtomicFile::write(file, png);
    return error.empty();
}

}  // namespace hv
