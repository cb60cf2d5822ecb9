#pragma once
// The game's icon, painted in code so that every size is sharp: a loaded
// cargo truck on a road under a blue sky, in a rounded square with clear
// corners. The window shows it and the install ships it at 48, 128 and 256
// pixels (packaging/).
#include <cstdint>
#include <vector>

struct GameIcon {
    int size = 0;                    // pixels, square
    std::vector<std::uint8_t> rgba;  // RGBA8, straight alpha, rows from the top

    static GameIcon paint(int size);
};
