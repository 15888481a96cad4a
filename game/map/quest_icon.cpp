#include "game/map/quest_icon.h"

#include <algorithm>

#include "engine/log.h"
#include "game/puzzle/level_store.h"
#include "game/services/stored_settings.h"

namespace {

struct KindImages {
    const char* first;
    const char* second;
};

constexpr KindImages kImages[QuestIcon::kGroupCount] = {
    {"template/french/holiday/cont_smtp.png", "template/french/holiday/cont_practice.png"},
    {"template/french/holiday/cont_brightly.png", "template/french/holiday/cont_bb.png"},
    {"template/french/holiday/may_twostory.png", "template/french/holiday/may_son.png"},
    {"template/french/holiday/may_ring.png", "template/french/holiday/may_breakpoint.png"},
};

int clampPending(long long n) {
    return static_cast<int>(std::clamp<long long>(n, QuestIcon::kMinPending, QuestIcon::kMaxPending));
}

}  // namespace

void QuestIcon::addPending(int n) { setPending(clampPending(static_cast<long long>(tempCount) + n)); }

void QuestIcon::setPending(int n) {
    tempCount = clampPending(n);
    writeStoredInt(kPendingKey, tempCount);
}

void QuestIcon::loadPending() {
    const int stored = readStoredInt(kPendingKey, 0);
    tempCount = clampPending(stored);
    if (tempCount != stored) TC_WARN("quest: stored pending count %d read as %d", stored, tempCount);
}

bool QuestIcon::isAvailable() { return LevelStore::currentLevel() >= kFirstLevel; }

int QuestIcon::questType() {
    const int stored = readStoredInt(kTypeKey, -1);
    const int type = std::clamp(stored, -1, kGroupCount - 1);
    if (type != stored) TC_WARN("quest: stored kind group %d read as %d", stored, type);
    return type;
}

bool QuestIcon::countsKind(int kind) {
    const int type = questType();
    return type >= 0 && kind >= 0 && kind / kKindsPerGroup == type;
}

std::string QuestIcon::questFrameName() {
    const int type = questType();
    return type < 0 ? std::string() : kImages[type].first;
}

std::string QuestIcon::questFrameName2() {
    const int type = questType();
    return type < 0 ? std::string() : kImages[type].second;
}

void QuestIcon::resetStatics() {
    tempCount = 0;
    willReward = false;
}
