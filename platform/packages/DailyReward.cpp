/*
 * Decides from two stored numbers, the day number of the last claim and the calendar day it paid,
 * whether a claim is due and which of seven prizes it pays. Dates are reduced to a count of days,
 * so "the next day" is a plain difference of one across months and years. Prize files are accepted
 * whole or not at all, with the built-in prizes as the fallback. claim() goes through canClaim()
 * and currentDay(), writes the store, and then calls the handlers.
 */
#include "platform/packages/DailyReward.h"

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace hv {

// std::tm counts years from 1900 and months from 0, hence the two offsets.
CalendarDate CalendarDate::today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// The month is tested first because it indexes kLen. February gets its extra day in 2000
// (divisible by 400) but not in 1900.
bool CalendarDate::valid() const {
    static const int kLen[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kLen[month - 1] + (month == 2 && leap ? 1 : 0);
}

long CalendarDate::dayNumber() const {
    // Days from civil (Howard Hinnant's algorithm).
    long y = year - (month <= 2 ? 1 : 0);
    // Rounds down for negative years, where plain division would round towards zero: y = -1 gives
    // (-1 - 399) / 400 = -1, which keeps yoe within 0..399.
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    // Months count from March (0) to February (11), which puts the leap day at the very end of the
    // shifted year.
    long mp = (month + 9) % 12;
    long doy = (153 * mp + 2) / 5 + day - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01: y = 1969, era = 4, yoe = 369, doy = 306, doe = 135080, and 584388 + 135080 -
    // 719468 = 0.
    return era * 146097 + doe - 719468;
}

std::vector<DailyPrize> DailyReward::builtInPrizes() {
    return {{1, "Coins", 50},  {2, "Coins", 100}, {3, "Coins", 150}, {4, "Coins", 200},
            {5, "Coins", 250}, {6, "Coins", 300}, {7, "Coins", 500}};
}

std::filesystem::path DailyReward::defaultFile() { return Assets::file("daily_rewards.json"); }

std::vector<DailyPrize> DailyReward::parsePrizes(const std::string& json, std::string& error) {
    // With exceptions switched off, bad text comes back as a discarded value.
    auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return {};
    }
    if (!doc.is_object() || !doc.contains("days") || !doc["days"].is_array()) {
        error = "no \"days\" array";
        return {};
    }
    const auto& days = doc["days"];
    if (days.size() != std::size_t(kDays)) {
        error = "\"days\" has " + std::to_string(days.size()) + " entries, not " + std::to_string(kDays);
        return {};
    }
    std::vector<DailyPrize> out;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const auto& d = days[i];
        std::string at = "days[" + std::to_string(i) + "]";
        if (!d.is_object() || !d.contains("unit") || !d["unit"].is_string() ||
            d["unit"].get<std::string>().empty()) {
            error = at + ".unit is not a text";
            return {};
        }
        // The range is checked as long long, so the later cast to int cannot cut the number short.
        if (!d.contains("amount") || !d["amount"].is_number_integer() || d["amount"].get<long long>() < 0 ||
            d["amount"].get<long long>() > 1000000) {
            error = at + ".amount is not a whole number from 0 to 1000000";
            return {};
        }
        // The day comes from the position in the array, so the first entry is day 1; a "day" key
        // in the file would have no effect.
        out.push_back({int(i) + 1, d["unit"].get<std::string>(), int(d["amount"].get<long long>())});
    }
    return out;
}

namespace {
std::vector<DailyPrize> readPrizes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string error;
    std::vector<DailyPrize> prizes;
    if (!in) {
        error = "cannot be read";
    } else {
        std::stringstream text;
        text << in.rdbuf();
        prizes = DailyReward::parsePrizes(text.str(), error);
    }
    // A successful parse has kDays entries, so an empty list means failure and `error` holds the
    // reason.
    if (prizes.empty()) {
        Log::error("DailyReward: " + file.string() + " " + error + "; using the built-in prizes");
        return DailyReward::builtInPrizes();
    }
    return prizes;
}
}  // namespace

DailyReward::DailyReward() {
    // Read once, when the first DailyReward is built, and copied into the others; a later change
    // to the file is not seen here.
    static const std::vector<DailyPrize> shared = readPrizes(defaultFile());
    m_prizes = shared;
}

// A file that fails replaces the present prizes with the built-in ones, whereas setPrizes() keeps
// the present ones when it refuses a list.
void DailyReward::loadPrizes(const std::filesystem::path& file) { m_prizes = readPrizes(file); }

void DailyReward::setPrizes(std::vector<DailyPrize> prizes) {
    if (prizes.size() != std::size_t(kDays)) {
        Log::error("DailyReward: " + std::to_string(prizes.size()) + " prizes given, " +
                   std::to_string(kDays) + " needed; prizes not changed");
        return;
    }
    // Day numbers given by the caller are overwritten by position, which reward() relies on when
    // it indexes by day.
    for (int i = 0; i < kDays; ++i) prizes[std::size_t(i)].day = i + 1;
    m_prizes = std::move(prizes);
}

long DailyReward::todayNumber() const {
    CalendarDate d = m_clock ? m_clock() : CalendarDate::today();
    return d.dayNumber();
}

bool DailyReward::canClaim() const {
    Prefs& p = *Prefs::instance();
    if (!p.HasKey(kLastClaimDayKey)) return true;
    // Strictly later: after a claim on day number 100, both 99 and 100 refuse and 101 allows.
    return todayNumber() > long(p.GetInt(kLastClaimDayKey, 0));
}

int DailyReward::currentDay() const {
    Prefs& p = *Prefs::instance();
    if (!p.HasKey(kLastClaimDayKey)) return 1;
    long last = p.GetInt(kLastClaimDayKey, 0);
    long today = todayNumber();
    // The clamp keeps a stored value outside the calendar from reaching the sums below.
    int lastDay = std::clamp(p.GetInt(kDayKey, 0), 0, kDays);
    if (today <= last) return lastDay >= 1 ? lastDay : 1;  // already claimed: the day it paid
    // Day 3 leads to 3 % 7 + 1 = 4, and day 7 wraps to 7 % 7 + 1 = 1.
    if (today == last + 1) return lastDay % kDays + 1;
    return 1;  // a day was missed: the calendar starts over
}

// front() needs a non-empty list, which the constructor, loadPrizes() and setPrizes() maintain.
// The reference points into m_prizes, so it does not outlive a change of prizes.
const DailyPrize& DailyReward::reward(int day) const {
    if (day < 1 || day > int(m_prizes.size())) return m_prizes.front();
    return m_prizes[std::size_t(day - 1)];
}

std::optional<DailyPrize> DailyReward::claim() {
    Prefs& p = *Prefs::instance();
    long today = todayNumber();
    if (!canClaim()) {
        long last = p.GetInt(kLastClaimDayKey, 0);
        Log::info(today < last ? "DailyReward: the date is before the last claim; nothing to claim"
                               : "DailyReward: already claimed today");
        return std::nullopt;
    }
    // Must be worked out before the store is written: once the last claim reads as today,
    // currentDay() would return the old stored day.
    int day = currentDay();
    DailyPrize prize = reward(day);
    // Stored first: a handler that fails or reloads the scene cannot give a
    // second claim on the same day.
    p.SetInt(kLastClaimDayKey, int(today));
    p.SetInt(kDayKey, day);
    auto handlers = m_handlers;  // a handler may remove itself
    for (auto& [id, h] : handlers)
        if (h) h(prize);
    return prize;
}

// Ids count up and are not reused, so a stale id cannot remove a newer handler.
int DailyReward::addPrizeClaimedHandler(Handler h) {
    int id = m_nextHandler++;
    m_handlers.emplace_back(id, std::move(h));
    return id;
}

// An unknown id removes nothing. A handler removed during a claim is still called in that round,
// because claim() walks a copy.
void DailyReward::removePrizeClaimedHandler(int id) {
    std::erase_if(m_handlers, [id](const auto& e) { return e.first == id; });
}

void DailyReward::reflect(Reflector& r) {
    r.field("currentDay", [this] { return FieldValue{currentDay()}; });
    r.field("canClaim", [this] { return FieldValue{canClaim()}; });
    auto op = r.ops(*this);
    op("Claim", &DailyReward::Claim);
}

}  // namespace hv
