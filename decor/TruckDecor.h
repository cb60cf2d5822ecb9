#pragma once
// The surfaces of the four trucks that the decoration shop dresses: one
// banner and one poetry material per truck, shared by the showroom's trucks
// and the trucks of a run and kept for as long as the engine runs, so that a
// truck drives out wearing the artwork last put on it in the shop. Each
// starts as a plain factory board (a cream field in a thin dark frame) until
// the shop puts artwork on it.
#include <array>
#include <memory>

namespace hv {
class Material;
class Texture;
}  // namespace hv

class TruckDecor {
public:
    static constexpr int kTrucks = 4;

    // The materials of the running engine; a new engine (a test) starts
    // with factory boards again.
    static TruckDecor& shared();

    // Truck index 0..3 (the showroom's); others are clamped into it.
    const std::shared_ptr<hv::Material>& banner(int index) const;
    const std::shared_ptr<hv::Material>& poetry(int index) const;
    const std::shared_ptr<hv::Texture>& factoryBoard() const { return m_board; }

private:
    TruckDecor();

    std::shared_ptr<hv::Texture> m_board;
    std::array<std::shared_ptr<hv::Material>, kTrucks> m_banners, m_poetry;
};
