#pragma once
// The loading panel's component. On its first frame (the panel's first
// showing) it asks for the rectangle banner and logs "in_loadingpanel", then
// reveals its dots one every 0.3 s, waits 1 s and a frame, and starts the
// background load of scene 2 ("GamePlay"); right after starting it, while the
// load's progress is still below 1, it hides the banner and asks for an
// interstitial. The load never waits for the ad layer. Nothing stops the
// sequence once the panel is shown; the scene switch ends it.
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace hv {
class GameObject;
class LoadOperation;
}  // namespace hv

class Loadiing : public hv::ComponentOf<Loadiing> {
public:
    static constexpr const char* kTypeName = "Loadiing";
    static constexpr int kGamePlaySceneIndex = 2;
    static constexpr float kDotDelay = 0.3f;
    static constexpr float kPauseAfterDots = 1.f;

    std::vector<hv::GameObject*> dots;  // shown one by one, in list order; start hidden

    void start() override;

    void HeyLoadMySceneAsync();

    // The load started by HeyLoadMySceneAsync, or nullptr before it.
    const std::shared_ptr<hv::LoadOperation>& loadOperation() const { return m_load; }

    void remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) override;
    void reflect(hv::Reflector& r) override;

private:
    hv::Routine DotsLoading();
    hv::Routine LoadGameScene();

    std::shared_ptr<hv::LoadOperation> m_load;
    int m_dotsShown = 0;
};
