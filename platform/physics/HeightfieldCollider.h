#pragma once
// A static height field (terrain): a grid of `columns` x `rows` heights in
// metres, row by row (row = z index, column = x index), `cellSize` metres
// apart. The grid is centred on the object in x and z; heights are the
// object-local y of each sample.
#include <vector>

#include "platform/physics/Collider.h"

namespace hv {

class HeightfieldCollider : public ComponentOf<HeightfieldCollider, Collider> {
public:
    static constexpr const char* kTypeName = "HeightfieldCollider";
    HeightfieldCollider() = default;

    // A grid smaller than 2 x 2 or a height count that does not match is
    // refused with a log line; the collider keeps its previous field.
    bool setHeights(int columns, int rows, std::vector<float> heights, float cellSize);
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    float cellSize() const { return m_cellSize; }

    ColliderShape createShape(Vec3 scale) const override;
    float volume(Vec3 scale) const override;
    bool concave() const override { return true; }

private:
    int m_columns = 0, m_rows = 0;
    float m_cellSize = 1.f;
    std::shared_ptr<std::vector<float>> m_heights;  // Bullet reads it in place
    float m_min = 0, m_max = 0;
};

}  // namespace hv
