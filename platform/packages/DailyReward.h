#pragma once
// The daily reward: a seven-day calendar of prizes, one claim per local
// calendar day. Claiming on the day after the last claim moves on to the
// next day of the calendar (after day 7, day 1 again); missing a day starts
// over at day 1. A clock set back before the last claim pays nothing until
// that day has passed again.
//
// Store keys (its own, namespaced): "DailyReward.lastClaimDay" (the local
// date of the last claim, as days since 1970-01-01) and "DailyReward.day"
// (the calendar day, 1-7, that it paid).
//
// Prizes come from assets/daily_rewards.json:
//   {"days": [{"unit": "Coins", "amount": 100}, ... seven entries]}
// A missing or broken file gives one error line and the built-in prizes.
//
// Claiming notifies the prize-claimed handlers (on the main thread, during
// the claim) with the day's prize; the game's handler pays it.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hv {

struct CalendarDate {
    int year = 1970, month = 1, day = 1;
    // The device's local date now.
    static CalendarDate today();
    // Days since 1970-01-01 (proleptic Gregorian), negative before it.
    long dayNumber() const;
    bool valid() const;
};

struct DailyPrize {
    int day = 0;  // 1-7
    std::string unit;
    int amount = 0;
};

class DailyReward : public ComponentOf<DailyReward> {
public:
    static constexpr const char* kTypeName = "DailyReward";
    static constexpr int kDays = 7;
    static constexpr const char* kLastClaimDayKey = "DailyReward.lastClaimDay";
    static constexpr const char* kDayKey = "DailyReward.day";

    DailyReward();
    // Configuration only: a copy starts without handlers.
    DailyReward(const DailyReward& o)
        : ComponentOf<DailyReward>(o), m_clock(o.m_clock), m_prizes(o.m_prizes) {}

    // The date source; tests set a fixed date. nullptr: the device's date.
    void setClock(std::function<CalendarDate()> clock) { m_clock = std::move(clock); }
    // Prizes from a file (the shared asset file by default).
    void loadPrizes(const std::filesystem::path& file);
    void setPrizes(std::vector<DailyPrize> prizes);

    bool canClaim() const;
    // The calendar day (1-7) that a claim today pays.
    int currentDay() const;
    // The prize of calendar day 1-7; days out of range give day 1's.
    const DailyPrize& reward(int day) const;
    // Claims today's prize: nullopt (with a log line) when already claimed
    // today. The store is written before the handlers hear of it.
    std::optional<DailyPrize> claim();
    void Claim() { claim(); }

    using Handler = std::function<void(const DailyPrize&)>;
    int addPrizeClaimedHandler(Handler h);
    void removePrizeClaimedHandler(int id);

    static std::vector<DailyPrize> builtInPrizes();
    static std::filesystem::path defaultFile();
    // Parses a prize file's text; an empty result (with `error` set) when
    // it does not hold seven valid entries.
    static std::vector<DailyPrize> parsePrizes(const std::string& json, std::string& error);

    void reflect(Reflector& r) override;

private:
    long todayNumber() const;

    std::function<CalendarDate()> m_clock;
    std::vector<DailyPrize> m_prizes;
    std::vector<std::pair<int, Handler>> m_handlers;
    int m_nextHandler = 1;
};

}  // namespace hv
