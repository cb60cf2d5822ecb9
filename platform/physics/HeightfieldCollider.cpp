/*
 * Holds a grid of heights and wraps it as a Bullet terrain shape. setHeights() checks and stores
 * the grid with its lowest and highest value, and createShape() uses that range to place the
 * field.
 */
#include "platform/physics/HeightfieldCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace hv {

bool HeightfieldCollider::setHeights(int columns, int rows, std::vector<float> heights, float cellSize) {
    // Written as a negation so that a NaN cell size is refused too.
    if (columns < 2 || rows < 2 || heights.size() != std::size_t(columns) * std::size_t(rows) ||
        !(cellSize > 0)) {
        Log::warning("HeightfieldCollider: " + std::to_string(heights.size()) + " heights do not make a " +
                     std::to_string(columns) + " x " + std::to_string(rows) +
                     " grid with a positive cell size; field not changed");
        return false;
    }
    m_columns = columns;
    m_rows = rows;
    m_cellSize = cellSize;
    auto [mn, mx] = std::minmax_element(heights.begin(), heights.end());
    m_min = *mn;
    m_max = *mx;
    if (m_max - m_min < 1e-3f) m_max = m_min + 1e-3f;  // Bullet needs a height range
    // A new array replaces the old one instead of overwriting it, since shapes made earlier may
    // still read theirs.
    m_heights = std::make_shared<std::vector<float>>(std::move(heights));
    shapeChanged();
    return true;
}

ColliderShape HeightfieldCollider::createShape(Vec3 scale) const {
    if (!m_heights) return {};
    auto field = std::make_shared<btHeightfieldTerrainShape>(m_columns, m_rows, m_heights->data(), m_min,
                                                             m_max, 1, false);
    field->setLocalScaling(btVector3(m_cellSize * scale.x, scale.y, m_cellSize * scale.z));
    // Bullet centres the field between its lowest and highest sample; shift
    // it back so that a height h sits at local y = h.
    auto compound = std::make_shared<btCompoundShape>(false);
    btTransform shift = btTransform::getIdentity();
    // With heights from 2 to 10 at scale 1, Bullet puts the lowest sample at -4; the shift of 6
    // brings it back to 2.
    shift.setOrigin(btVector3(0, 0.5f * (m_min + m_max) * scale.y, 0));
    compound->addChildShape(shift, field.get());
    // The compound does not own its child, nor the field its heights, so both are handed out with
    // the shape.
    auto keep = std::make_shared<std::pair<std::shared_ptr<btHeightfieldTerrainShape>,
                                           std::shared_ptr<std::vector<float>>>>(field, m_heights);
    return {compound, keep};
}

float HeightfieldCollider::volume(Vec3 scale) const {
    return std::abs((m_columns - 1) * m_cellSize * scale.x * (m_rows - 1) * m_cellSize * scale.z *
                    (m_max - m_min) * scale.y);
}

}  // namespace hv
