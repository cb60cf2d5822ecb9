#pragma once
// Tells the player once per run, as a notice over the menu, that progress
// cannot be saved right now (the store's file is read-only, on a full disk
// or out of reach): what they earn is kept while the game runs and saved
// when the file can be written again, but is lost if the game closes first.
// Watches the store every frame, so a store that stops saving while the
// menu is open is told too.
#include <cstdint>

#include "platform/core/Component.h"

class SaveWarning : public hv::ComponentOf<SaveWarning> {
public:
    static constexpr const char* kTypeName = "SaveWarning";
    static constexpr const char* kText =
        "Progress cannot be saved right now. What you earn is kept while the game runs and saved as soon as "
        "it can be.";
    static constexpr float kSeconds = 6;

    void update() override;
};
