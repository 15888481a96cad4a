#include "game/journey/journey_state.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/notification_center.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/services/event_clock.h"
#include "game/services/game_clock.h"
#include "game/services/stored_int_list.h"

namespace {

constexpr const char* kConfigKey = "asiajourney_config";

void loadIfEmpty() {
    if (JourneyState::configs.empty()) JourneyState::load();
}

}  // namespace

std::vector<int> JourneyState::configs;

void JourneyState::load() { configs = loadStoredIntList(kConfigKey, kSlotCount); }

void JourneyState::save() { saveStoredIntList(kConfigKey, configs); }

void JourneyState::addDice(int n) {
    loadIfEmpty();
    int held = std::max(0, configs[kDiceSlot]);
    configs[kDiceSlot] = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(held) + n, 0, INT_MAX));
    engine::NotificationCenter::instance().post("aisa_dice_changed");
    save();
}

void JourneyState::resetCache() { configs.clear(); }

int JourneyState::superDiceSecondsLeft() {
    loadIfEmpty();
    const int64_t d = static_cast<int64_t>(configs[kSuperDiceEndSlot]) - secondsNow();
    return d > 0 && d < kSuperDiceWindow ? static_cast<int>(d) : 0;
}

// --- the guides' steps

namespace {

int guideSlot(int slot) {
    loadIfEmpty();
    return JourneyState::configs[static_cast<std::size_t>(slot)];
}

void setGuideSlot(int slot, int value) {
    loadIfEmpty();
    JourneyState::configs[static_cast<std::size_t>(slot)] = value;
    JourneyState::save();
}

}  // namespace

int JourneyState::guideStep() { return guideSlot(kGuideStepSlot); }
void JourneyState::setGuideStep(int step) { setGuideSlot(kGuideStepSlot, step); }
int JourneyState::taskGuideIndex() { return guideSlot(kTaskGuideSlot); }
void JourneyState::setTaskGuideIndex(int value) { setGuideSlot(kTaskGuideSlot, value); }
int JourneyState::extraGuideIndex() { return guideSlot(kExtraGuideSlot); }
void JourneyState::setExtraGuideIndex(int value) { setGuideSlot(kExtraGuideSlot, value); }

// --- the run's clock, its reset and the auto-popup gate

int32_t JourneyState::endTime = -1;

int JourneyState::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

void JourneyState::reset() {
    loadIfEmpty();
    const int kept[] = {kGuideStepSlot, kExtraCoinsEndSlot, kSuperDiceEndSlot, kTaskGuideSlot, kExtraGuideSlot};
    std::vector<int> fresh(kSlotCount, 0);
    for (const int slot : kept) fresh[static_cast<std::size_t>(slot)] = configs[static_cast<std::size_t>(slot)];
    configs = fresh;
    configs[kDiceSlot] = kStartDice;
    configs[kLastFaceSlot] = kStartFace;
    rollTask();
    save();
}

void JourneyState::rollTask() {
    loadIfEmpty();
    const int type = engine::Random::cRand() % 5;
    configs[kTaskTypeSlot] = type;
    configs[kTaskExpirySlot] = static_cast<int>(
        std::min<int64_t>(static_cast<int64_t>(secondsNow()) + kTaskSeconds, INT_MAX));
    configs[kTaskProgressSlot] = 0;
    const int r = engine::Random::cRand();
    int target = 2;
    switch (type) {
        case 0: target = 30 + r % 20; break;
        case 1: target = 10 + r % 10; break;
        case 2: target = 80 + r % 30; break;
        case 3: target = 11000 + 1000 * (r % 6); break;
        default: target = 2 + r % 4; break;
    }
    configs[kTaskTargetSlot] = target;
    save();
    engine::NotificationCenter::instance().post("aisa_task_changed");
}

bool JourneyState::shouldAutoShow() {
    // An ended journey does not open its board by itself.
    if (secondsLeft() < 1) return false;
    loadIfEmpty();
    const int64_t since = static_cast<int64_t>(secondsNow()) - configs[kLastShownSlot];
    const int64_t dice = static_cast<int64_t>(std::max(0, configs[kPiecesSlot])) / 12 * 3 +
                         std::max(0, configs[kDiceSlot]);
    return since > kShowIntervalSeconds && dice >= 2;
}

void JourneyState::markShown() {
    loadIfEmpty();
    configs[kLastShownSlot] = secondsNow();
    save();
}
