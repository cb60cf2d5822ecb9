#pragma once
// The four trucks of the gameplay scene (jeep1 to jeep4, built by the
// vehicle package, inactive until the controller picks one), each with its
// horn, its extra camera and its cargo pose; and the cargo holder with the
// cargo sets of assets/gameplay/cargo.json (cargoObjects[0..], inactive).
struct BuildContext;

class TruckYard {
public:
    static void build(BuildContext& b);
};
