#pragma once
// Opacity and input switches for a whole user-interface subtree. Nested
// groups multiply their alphas and AND their flags. A group that is not
// interactable, or whose combined alpha is 0, keeps its buttons from being
// clicked; one that does not block raycasts lets clicks pass through its
// elements to whatever lies below. A disabled group has no effect.
#include "platform/core/Component.h"

namespace hv {

class CanvasGroup : public ComponentOf<CanvasGroup> {
public:
    static constexpr const char* kTypeName = "CanvasGroup";

    CanvasGroup() = default;
    explicit CanvasGroup(float alpha) { setAlpha(alpha); }

    // Always within 0..1; a non-number leaves it unchanged.
    float alpha() const { return m_alpha; }
    void setAlpha(float a);
    bool interactable() const { return m_interactable; }
    void setInteractable(bool on) { m_interactable = on; }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void setBlocksRaycasts(bool on) { m_blocksRaycasts = on; }

    void reflect(Reflector& r) override;

private:
    float m_alpha = 1;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
};

}  // namespace hv
