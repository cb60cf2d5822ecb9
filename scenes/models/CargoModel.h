#pragma once
// How the loads look, each exactly the shape its collider has (CargoPieces),
// so that what is seen is what rides, tips and rolls: wooden crates with
// their battens, pallets of cardboard boxes under straps (both boxes), steel
// drums with rolling hoops and bungs (standing cylinders), gas bottles with
// their domes and guard collars (standing, the hull of that), logs with
// bark and end grain and steel pipes with their open bore (cylinders lying
// along the truck), and the bunks that hold those: a timber beam with a
// steel stake at each end (boxes). `variant` picks a colour or a kind of
// crate, so that a load is not one piece repeated.
// Pieces of the same size and variant share one deferred mesh.
#include <memory>

#include "platform/core/Math.h"

namespace hv {
class GameObject;
class Mesh;
}  // namespace hv

class CargoModel {
public:
    static void crate(hv::GameObject& piece, hv::Vec3 size, int variant);
    static void barrel(hv::GameObject& piece, float radius, float height, int variant);
    static void bottle(hv::GameObject& piece, float radius, float height, int variant);
    static void log(hv::GameObject& piece, float radius, float length, int variant);
    static void bunk(hv::GameObject& piece, hv::Vec3 size, float stakeHeight);
    static void pipe(hv::GameObject& piece, float radius, float length, int variant);
    static constexpr float kBore = 0.84f;  // of a pipe's radius

    static std::shared_ptr<hv::Mesh> crateMesh(hv::Vec3 size, int variant);
    static std::shared_ptr<hv::Mesh> barrelMesh(float radius, float height, int variant);
    static std::shared_ptr<hv::Mesh> bottleMesh(float radius, float height, int variant);
    static std::shared_ptr<hv::Mesh> logMesh(float radius, float length, int variant);
    static std::shared_ptr<hv::Mesh> bunkMesh(hv::Vec3 size, float stakeHeight);
    static std::shared_ptr<hv::Mesh> pipeMesh(float radius, float length, int variant);
};
