/*
 * Converts ad enumerations to text and scenario words back to values. Positions use one table both
 * ways, so the two directions agree; the finish words are spelled out separately in toString() and
 * parseAdFinish() and must be changed together. Matching is exact, including case, and an unknown
 * word gives nullopt.
 */
#include "platform/ads/AdTypes.h"

#include <array>
#include <utility>

namespace hv {
namespace {

// The count must match the rows: a larger one leaves an entry with a null name, which
// parseAdPosition() would go on to compare.
constexpr std::array<std::pair<AdPosition, const char*>, 7> kPositions{{
    {AdPosition::Top, "top"},
    {AdPosition::Bottom, "bottom"},
    {AdPosition::TopLeft, "top-left"},
    {AdPosition::TopRight, "top-right"},
    {AdPosition::BottomLeft, "bottom-left"},
    {AdPosition::BottomRight, "bottom-right"},
    {AdPosition::Center, "centre"},
}};

}  // namespace

const char* toString(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::RewardedVideo: return "rewarded video";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return "?";
}

const char* toString(AdFinish f) {
    switch (f) {
        case AdFinish::Completed: return "completed";
        case AdFinish::Skipped: return "skipped";
        case AdFinish::Failed: return "failed";
    }
    return "?";
}

const char* toString(ShowResult r) {
    switch (r) {
        case ShowResult::Failed: return "failed";
        case ShowResult::Skipped: return "skipped";
        case ShowResult::Finished: return "finished";
    }
    return "?";
}

const char* toString(AdPosition p) {
    for (auto& [pos, name] : kPositions)
        if (pos == p) return name;
    return "?";
}

std::optional<AdPosition> parseAdPosition(std::string_view text) {
    for (auto& [pos, name] : kPositions)
        if (text == name) return pos;
    return std::nullopt;
}

std::optional<AdFill> parseAdFill(std::string_view text) {
    if (text == "ready") return AdFill::Ready;
    if (text == "empty") return AdFill::Empty;
    return std::nullopt;
}

std::optional<AdFinish> parseAdFinish(std::string_view text) {
    if (text == "completed") return AdFinish::Completed;
    if (text == "skipped") return AdFinish::Skipped;
    if (text == "failed") return AdFinish::Failed;
    return std::nullopt;
}

}  // namespace hv
