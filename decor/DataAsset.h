#pragma once
// A data asset that PersistableSO keeps on disk as one JSON text. The asset
// lives for the whole run of the application; the keeper only points to it.
#include <string>

class DataAsset {
public:
    virtual ~DataAsset() = default;

    // Compact JSON of the asset's fields, in field order. May throw what the
    // JSON library throws (a text that is not UTF-8).
    virtual std::string toJson() const = 0;
    // Replaces the fields present in `json` (JsonUtility's overwrite rules).
    // Returns an empty text on success; otherwise says what was wrong and
    // leaves the asset exactly as it was.
    virtual std::string overwriteFromJson(const std::string& json) = 0;
};
