#pragma once
// The second ad network: placements by id, one of them the default. After
// initialize() every placement loads, and a placement loads its next ad on
// its own once a shown ad has finished. The test game id and the two
// placements below are served by the house units second.default and
// second.rewarded. One per engine, owned by the house server.
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"
#include "platform/ads/AdUnitListener.h"

namespace hv {

class AdUnit;
class HouseAdServer;
class SecondAdNetworkListener;

class SecondAdNetwork : private AdUnitListener {
public:
    static constexpr const char* kTestGameId = "house-game-test";
    static constexpr const char* kDefaultPlacement = "video";
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    explicit SecondAdNetwork(HouseAdServer& server);
    ~SecondAdNetwork() override;
    SecondAdNetwork(const SecondAdNetwork&) = delete;
    SecondAdNetwork& operator=(const SecondAdNetwork&) = delete;

    // The network of the current engine.
    static SecondAdNetwork& current();

    // Non-owning; a listener removes itself before it goes.
    void addListener(SecondAdNetworkListener* listener);
    void removeListener(SecondAdNetworkListener* listener);

    // An empty game id is refused with an error line. Test mode is kept as
    // given: house ads are test ads either way.
    void initialize(const std::string& gameId, bool testMode);
    bool isInitialized() const { return !m_gameId.empty(); }
    const std::string& gameId() const { return m_gameId; }
    bool testMode() const { return m_testMode; }
    int initializeCount() const { return m_initializeCount; }

    // Whether the default placement, or the named one, holds an ad.
    bool isReady() const { return isReady(kDefaultPlacement); }
    bool isReady(const std::string& placementId) const;
    // A show that cannot start finishes with ShowResult::Failed.
    void show() { show(kDefaultPlacement); }
    void show(const std::string& placementId);

    // Serves `placementId` from the house unit `unitName`; false for an unknown unit.
    bool bindPlacement(const std::string& placementId, const std::string& unitName);

private:
    struct Placement {
        std::string id;
        AdUnit* unit;
    };
    AdUnit* unitOf(const std::string& placementId) const;
    const std::string& placementOf(const AdUnit& unit) const;
    template <class Fn>
    void tell(Fn fn);

    void adLoaded(AdUnit& unit) override;
    void adFailedToLoad(AdUnit& unit, const std::string& message) override;
    void adStarted(AdUnit& unit) override;
    void adFinished(AdUnit& unit, AdFinish result) override;

    HouseAdServer& m_server;
    std::vector<Placement> m_placements;
    std::vector<SecondAdNetworkListener*> m_listeners;
    std::string m_gameId;
    bool m_testMode = false;
    int m_initializeCount = 0;
    std::string m_shownPlacement;  // the id the ad on screen was shown for
};

}  // namespace hv
