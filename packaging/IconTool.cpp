// Writes the game's icon as DIR/haulvarn-N.png for each size N given:
//   haulvarn_icons DIR 48 128 256
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameIcon.h"
#include "platform/render/gl/PngWriter.h"

// Returns 2 for bad arguments and 1 when a file cannot be written. Sizes are handled one by one,
// so with `DIR 48 8` the 48 pixel icon is already written when 8 is refused.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: haulvarn_icons DIR SIZE...\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    for (int i = 2; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        // atoi() gives 0 for text that does not start with a number, so such an argument is
        // refused here too.
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "haulvarn_icons: a size is 16 to 1024 pixels, got %s\n", argv[i]);
            return 2;
        }
        GameIcon icon = GameIcon::paint(size);
        std::string error;
        auto file = dir / ("haulvarn-" + std::to_string(size) + ".png");
        if (!hv::PngWriter::write(file, size, size, icon.rgba, error)) {
            std::fprintf(stderr, "haulvarn_icons: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
