#include "game/services/activity_schedule_loader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/services/current_level.h"
#include "game/services/event_clock.h"
#include "game/services/game_clock.h"
#include "game/services/utility_helpers.h"

namespace {

using T = EActivitiesType;

// The rows by type, as the events added them.
struct Rows {
    ActivityRow row[ActivityScheduleLoader::kTypeCount];
    bool added[ActivityScheduleLoader::kTypeCount] = {};
};

Rows& rows() {
    static Rows r;
    return r;
}

// The type of each slot of the walk, which is also the order in which running activities are noted;
// slot 0 is the tournament's own start.
constexpr EActivitiesType kSlots[ActivityScheduleLoader::kTypeCount] = {
    T::Tournament,  T::TreasureWheel, T::TicketRun, T::MagicPair, T::ShellEvent,
    T::DiceBoard,   T::JackpotDrop,   T::DreamDash, T::WishWheel, T::TreasureExpress,
    T::MagicalSale, T::FlowerSale,    T::Jigsaw,    T::Journey,   T::WonderDeals};

int indexOf(EActivitiesType type) { return static_cast<int>(type); }

bool knownType(EActivitiesType type) { return indexOf(type) >= 0 && indexOf(type) < ActivityScheduleLoader::kTypeCount; }

// The row of type; null when no event added one.
const ActivityRow* activity(EActivitiesType type) {
    if (!knownType(type)) return nullptr;
    const Rows& r = rows();
    return r.added[indexOf(type)] ? &r.row[indexOf(type)] : nullptr;
}

// A count's piece: empty, or digits.
bool isCountPiece(std::string_view piece) {
    for (std::size_t i = 0; i < piece.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(piece[i]))) return false;
    return true;
}

// A valid piece as a count: empty reads 0, a huge one saturates.
int countOf(std::string_view piece) {
    int64_t v = 0;
    for (char c : piece) v = std::min<int64_t>(v * 10 + (c - '0'), INT_MAX);
    return static_cast<int>(v);
}

// The stored counts as last parsed. The text is read on every start check, and a huge text split
// again each time stalls the map (a 10 MB text took seconds), so it is parsed once per text.
struct ParsedCounts {
    bool parsed = false;
    std::string text;
    std::vector<int> counts = std::vector<int>(ActivityScheduleLoader::kTypeCount, 0);
    // How many of the fifteen pieces the text holds (an empty text holds one).
    std::size_t pieces = 0;
};

ParsedCounts& cache() {
    static ParsedCounts c;
    return c;
}

// Piece by piece: a piece that is not a count reads 0 and the others are kept; pieces past the
// fifteen counts are dropped with a warning.
void parse(ParsedCounts& into, std::string text) {
    const std::string_view all = text;
    into.counts.assign(ActivityScheduleLoader::kTypeCount, 0);
    into.pieces = 0;
    int bad = 0;
    std::size_t start = 0;
    while (into.pieces < into.counts.size()) {
        const std::size_t end = all.find('*', start);
        const std::string_view piece = all.substr(start, end == std::string_view::npos ? end : end - start);
        if (isCountPiece(piece))
            into.counts[into.pieces] = countOf(piece);
        else
            ++bad;
        ++into.pieces;
        start = end == std::string_view::npos ? all.size() + 1 : end + 1;
        if (start > all.size()) break;
    }
    if (bad)
        TC_WARN("activity schedule: %d of the stored start counts in \"%s\" are not counts; each counts 0", bad,
                engine::printable(all).c_str());
    if (start <= all.size())
        TC_WARN("activity schedule: the stored start counts hold %zu pieces; only the first %d are read",
                static_cast<std::size_t>(std::count(all.begin(), all.end(), '*')) + 1,
                ActivityScheduleLoader::kTypeCount);
    into.text = std::move(text);
    into.parsed = true;
}

// The counts of the stored text, parsed again only when the text is not the one last parsed.
const ParsedCounts& parsedCounts() {
    ParsedCounts& c = cache();
    std::string text = engine::SettingsStore::instance().getString(ActivityScheduleLoader::kCountsKey, "");
    if (!c.parsed || text != c.text) parse(c, std::move(text));
    return c;
}

bool levelReached(EActivitiesType type) {
    if (type == T::Tournament) return true;
    const ActivityRow* a = activity(type);
    return a && storedCurrentLevel() >= a->minLevel;
}

void logStart(const ActivityRow& a) {
    const int64_t left = (a.endTime ? static_cast<int64_t>(*a.endTime) : 0) - secondsNow();
    TC_INFO("activity: %s starts, ends in %lld s", a.name, static_cast<long long>(left));
}

}  // namespace

void addActivity(const ActivityRow& row) {
    if (!knownType(row.type)) {
        TC_WARN("activity schedule: no slot for type %d; its row is not added", indexOf(row.type));
        return;
    }
    Rows& r = rows();
    r.row[indexOf(row.type)] = row;
    r.added[indexOf(row.type)] = true;
}

void clearActivities() { rows() = Rows{}; }

std::vector<int> ActivityScheduleLoader::storedCounts() { return parsedCounts().counts; }

void ActivityScheduleLoader::init() {
    actives.clear();
    const ParsedCounts& stored = parsedCounts();
    // Only activities that the player's level lets start count, or one that cannot start yet would
    // hold every other one back.
    bool any = false;
    int smallest = 0;
    for (int i = 0; i < kCountedTypes && i < static_cast<int>(stored.pieces); ++i) {
        const auto type = static_cast<EActivitiesType>(i);
        if (!levelReached(type)) continue;
        const int c = stored.counts[static_cast<std::size_t>(i)];
        smallest = any ? std::min(smallest, c) : c;
        any = true;
    }
    min = any ? smallest : 0;
    registerRunning();
    startNewActivities();
}

bool ActivityScheduleLoader::tryStart(EActivitiesType type, int minLevel, int duration, int coolDown) {
    if (!knownType(type) || type == T::Tournament) {
        TC_WARN("activity schedule: type %d has no start of its own; refused", indexOf(type));
        return false;
    }
    const ActivityRow* row = activity(type);
    if (!row || !row->key || !row->endTime) {
        TC_WARN("activity schedule: no event added a row for %d; not started", indexOf(type));
        return false;
    }
    if (static_cast<int64_t>(startCount(type)) - min > kMaxLead) return false;
    if (storedCurrentLevel() < minLevel) return false;
    if (!hasRoom()) return false;
    const ActivityRow& a = *row;
    const int64_t e = readStoredEndTime(a.key);
    const int64_t now = secondsNow();
    if (e != 0) {
        if (now >= e && now - e < coolDown) return false;
        // An end further ahead than the cooling down is stale (a clock set back) and does not hold.
        if (now < e && e - now <= coolDown) return false;
    }
    openEventWindow(*a.endTime, a.key, duration);
    countStart(type);
    return true;
}

int ActivityScheduleLoader::startCount(EActivitiesType type) {
    if (!knownType(type)) {
        TC_WARN("activity schedule: no start count for type %d", indexOf(type));
        return 0;
    }
    return parsedCounts().counts[static_cast<std::size_t>(indexOf(type))];
}

void ActivityScheduleLoader::countStart(EActivitiesType type) {
    if (!knownType(type)) {
        TC_WARN("activity schedule: type %d is not counted", indexOf(type));
        return;
    }
    std::vector<int> counts = parsedCounts().counts;
    int& c = counts[static_cast<std::size_t>(indexOf(type))];
    if (c < INT_MAX) ++c;
    std::string text;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (i) text += '*';
        text += std::to_string(counts[i]);
    }
    engine::SettingsStore::instance().setString(kCountsKey, text);
    // What was written is what the next read parses: keep it as parsed.
    ParsedCounts& cached = cache();
    cached.text = std::move(text);
    cached.counts = std::move(counts);
    cached.pieces = cached.counts.size();
    cached.parsed = true;
}

bool ActivityScheduleLoader::hasRoom() { return actives.size() < static_cast<std::size_t>(kMaxRunning); }

void ActivityScheduleLoader::markActive(EActivitiesType type) {
    if (std::find(actives.begin(), actives.end(), type) == actives.end()) actives.push_back(type);
}

void ActivityScheduleLoader::registerRunning() {
    for (const EActivitiesType type : kSlots) {
        const ActivityRow* a = activity(type);
        if (a && a->secondsLeft && a->secondsLeft() >= 1) markActive(type);
    }
}

void ActivityScheduleLoader::startNewActivities() {
    // Read once: a second that ticks during the walk would skip one slot and visit another twice.
    const int second = currentSecond();
    for (int i = 0; i < kTypeCount; ++i) {
        const EActivitiesType type = kSlots[(i + second) % kTypeCount];
        const ActivityRow* row = activity(type);
        if (!row) continue;
        const ActivityRow& a = *row;
        if (type == T::Tournament) {
            if (!a.needsNew || !a.startNew || !a.needsNew()) continue;
            countStart(type);
            markActive(type);
            a.startNew();
            logStart(a);
            continue;
        }
        if (!tryStart(type, a.minLevel, a.duration, a.coolDown)) continue;
        markActive(type);
        if (a.reset) a.reset();
        logStart(a);
    }
}

const char* ActivityScheduleLoader::endTimeKey(EActivitiesType type) {
    if (!knownType(type) || type == T::Tournament) return "error";
    const ActivityRow* a = activity(type);
    return a && a->key ? a->key : "error";
}

const char* ActivityScheduleLoader::activityName(EActivitiesType type) {
    const ActivityRow* a = activity(type);
    return a ? a->name : "unknown activity";
}

void ActivityScheduleLoader::resetStatics() {
    actives.clear();
    min = 0;
    cache() = ParsedCounts{};
}
