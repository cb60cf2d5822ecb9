#pragma once
// Plain data shared by the two offline ad networks and their house ad server.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

// What a house ad unit serves.
enum class AdFormat { Banner, Interstitial, RewardedVideo };

// How the scenario runner sets a unit: Ready gives it a loaded ad at once and
// makes its later loads fill; Empty takes its ad away and makes them fail.
enum class AdFill { Ready, Empty };

// How the ad on screen ended.
enum class AdFinish { Completed, Skipped, Failed };

// The second network's result of a shown ad.
enum class ShowResult { Failed, Skipped, Finished };

// Where the first network's banner sits on screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Width and height in density-independent pixels.
struct AdSize {
    int width = 0;
    int height = 0;
    static constexpr AdSize mediumRectangle() { return {300, 250}; }
    friend bool operator==(const AdSize&, const AdSize&) = default;
};

// Targeting for a load. The house server serves every request alike; the
// fields exist so that callers say explicitly that they ask for nothing.
struct AdRequest {
    std::vector<std::string> keywords;
    std::vector<std::string> testDevices;
};

// What a completed rewarded video pays, as the network reports it.
struct Reward {
    std::string type;
    double amount = 0;
};

enum class AdPanelKind { Interstitial, RewardedVideo };

// The full-screen ad on screen, as model state for whoever draws it. An
// interstitial has only a close button; a rewarded video counts down, can be
// skipped while it runs and closed (finished) once the countdown is over.
struct AdPanelState {
    AdPanelKind kind = AdPanelKind::Interstitial;
    std::string unit;       // house unit name, e.g. "first.rewarded"
    float secondsLeft = 0;  // of the video, unscaled seconds
    bool canSkip = false;   // skip button shown
    bool canClose = false;  // close (interstitial) or finish (video) button shown
};

// A visible, loaded banner.
struct BannerState {
    std::string adUnitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
};

const char* toString(AdFormat f);
const char* toString(AdFinish f);
const char* toString(ShowResult r);
// "top", "bottom", "top-left", "top-right", "bottom-left", "bottom-right", "centre".
const char* toString(AdPosition p);
std::optional<AdPosition> parseAdPosition(std::string_view text);
// "ready" / "empty", as the scenario language spells them.
std::optional<AdFill> parseAdFill(std::string_view text);
// "completed" / "skipped" / "failed".
std::optional<AdFinish> parseAdFinish(std::string_view text);

}  // namespace hv
