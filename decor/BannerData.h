#pragma once
// One entry of a decoration catalogue: a banner or a poem the player can buy
// and put on the truck. A plain record: JsonUtility writes its members in
// this order, which is also the order of the stored decoration files.
#include <cstdint>
#include <string>

struct BannerData {
    std::string name;
    bool isLocked = true;    // not bought yet
    bool isUsed = false;     // the equipped entry of its catalogue
    std::int32_t price = 0;  // coins

    template <class V>
    void visitFields(V& v) {
        v("name", name);
        v("isLocked", isLocked);
        v("isUsed", isUsed);
        v("price", price);
    }
    friend bool operator==(const BannerData&, const BannerData&) = default;
};
