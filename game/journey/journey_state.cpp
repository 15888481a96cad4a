/*
 * Keeps the journey's progress in one stored list of ints, a slot for each number. The list is
 * loaded on first use and saved after a change. Counts and positions are brought into range when
 * they are read, without being written back, so a bad stored value still reads as a usable one.
 * Timers are stored as the second at which they end, and the time left is worked out from the
 * clock at each call.
 */
#include "game/journey/journey_state.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/services/coin_store.h"
#include "game/services/event_clock.h"
#include "game/services/game_clock.h"
#include "game/services/stored_int_list.h"

namespace {

using J = JourneyState;

constexpr const char* kConfigKey = "asiajourney_config";

// Slots already logged as out of range since the list was loaded.
uint32_t warnedSlots = 0;

void loadIfEmpty() {
    // A list shorter than its slots (only a caller that replaced it can make one) is read again.
    if (J::configs.size() < static_cast<std::size_t>(J::kSlotCount)) J::load();
}

// The reference points into configs, so it holds only until load, reset or resetCache replaces or
// empties the list.
int& slotRef(int slot) {
    loadIfEmpty();
    return J::configs[static_cast<std::size_t>(slot)];
}

int slotInRange(int slot, int lo, int hi, const char* what) {
    const int stored = slotRef(slot);
    const int value = std::clamp(stored, lo, hi);
    // One bit per slot, so a bad value is logged once per load and not at each read; slot numbers
    // must stay below 32. Pieces stored as -3 read 0.
    if (value != stored && !(warnedSlots & (1u << slot))) {
        warnedSlots |= 1u << slot;
        TC_WARN("journey: the stored %s (slot %d) is %d, outside %d..%d; it reads %d", what, slot, stored, lo, hi,
                value);
    }
    return value;
}

void setSlot(int slot, int value) {
    slotRef(slot) = value;
    J::save();
}

int clampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// end - now of a stored end while it lies in 1..limit - 1, else 0.
int endSecondsLeft(int slot, int limit) {
    // Taken in 64 bits so that far-apart values cannot overflow. An end too far ahead, as after
    // the clock was set back, reads 0: with a limit of 100, 99 s ahead gives 99 and 100 s ahead
    // gives 0.
    const int64_t d = static_cast<int64_t>(slotRef(slot)) - secondsNow();
    return d > 0 && d < limit ? static_cast<int>(d) : 0;
}

bool isBuilding(int i, const char* what) {
    if (i >= 0 && i < J::kBuildingCount) return true;
    TC_WARN("journey: %s of building %d, which does not exist (0..%d)", what, i, J::kBuildingCount - 1);
    return false;
}

int buildingTopLevel(int i) { return i == J::kFinalBuilding ? J::kFinalBuildingTopLevel : J::kBuildingTopLevel; }

}  // namespace

std::vector<int> JourneyState::configs;
bool JourneyState::isRunning = false;

void JourneyState::load() {
    configs = loadStoredIntList(kConfigKey, kSlotCount);
    warnedSlots = 0;
}

void JourneyState::save() { saveStoredIntList(kConfigKey, configs); }

// A negative n takes dice away and the count stops at 0: 3 held and -5 leaves 0. The new count is
// in the list before the notice goes out, so a listener that calls dice() gets it.
void JourneyState::addDice(int n) {
    loadIfEmpty();
    int held = std::max(0, configs[kDiceSlot]);
    configs[kDiceSlot] = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(held) + n, 0, INT_MAX));
    engine::NotificationCenter::instance().post("aisa_dice_changed");
    save();
}

// Drops only the copy in memory; the next access loads the stored list again.
void JourneyState::resetCache() {
    configs.clear();
    warnedSlots = 0;
}

int JourneyState::superDiceSecondsLeft() { return endSecondsLeft(kSuperDiceEndSlot, kSuperDiceWindow); }

// --- pieces and dice

int JourneyState::pieces() { return slotInRange(kPiecesSlot, 0, INT_MAX, "pieces"); }

void JourneyState::addPieces(int n) { setSlot(kPiecesSlot, clampToInt(std::max<int64_t>(0, int64_t{pieces()} + n))); }

int JourneyState::dice() { return slotInRange(kDiceSlot, 0, INT_MAX, "dice"); }

// --- the die and the token

int JourneyState::lastFace() { return slotInRange(kLastFaceSlot, 0, kFaceCount, "last face"); }

void JourneyState::setLastFace(int face) {
    loadIfEmpty();
    if (face >= 0 && face < kFaceCount)
        configs[kLastFaceSlot] = face;
    else
        TC_WARN("journey: face %d is not a face of the die; the last face stays", face);
    save();
}

// The same face can be worth something else once the super die's time runs out. A face off the
// die, such as the kFaceCount that lastFace() lets through, counts 1.
int JourneyState::facePoints(int face) {
    if (face < 0 || face >= kFaceCount) return 1;
    const auto& sides = superDiceSecondsLeft() > 0 ? superDiceSides : diceSides;
    return sides[static_cast<std::size_t>(face)];
}

int JourneyState::tokenCell() { return slotInRange(kTokenCellSlot, 0, kLastCell, "token cell"); }

void JourneyState::setTokenCell(int cell) { setSlot(kTokenCellSlot, cell); }

// --- the boosts

namespace {

int boostEndSlot(J::Boost boost) { return boost == J::Boost::SuperDice ? J::kSuperDiceEndSlot : J::kExtraCoinsEndSlot; }

// The largest time left at which the boost still reads as running.
int boostWindow(J::Boost boost) { return boost == J::Boost::SuperDice ? J::kSuperDiceWindow - 1 : J::kExtraCoinsWindow; }

void extendBoost(J::Boost boost) {
    const int slot = boostEndSlot(boost);
    const int64_t now = secondsNow();
    const int64_t end = slotRef(slot);
    // Time still running is kept: with 600 s left, 1800 more make 2400, while a boost that has
    // ended starts from now. The window is not checked here; canBuyBoost does that before the
    // purchase.
    setSlot(slot, clampToInt((now < end ? end : now) + J::kBoostSeconds));
}

}  // namespace

// The + 1 lets exactly kExtraCoinsWindow seconds still count as running. The super die's limit has
// no + 1, and boostWindow must match both.
int JourneyState::extraCoinsSecondsLeft() { return endSecondsLeft(kExtraCoinsEndSlot, kExtraCoinsWindow + 1); }

void JourneyState::addExtraCoinsTime() { extendBoost(Boost::ExtraCoins); }

void JourneyState::addSuperDiceTime() { extendBoost(Boost::SuperDice); }

bool JourneyState::boostTimeFits(Boost boost, int purchases) {
    const int64_t now = secondsNow();
    // Reads the raw end, since endSecondsLeft answers 0 for one past the window and would make a
    // full boost look empty. With 600 s left, two purchases make 600 + 3600 = 4200 s; past the
    // window the boost would read as not running.
    const int64_t end = slotRef(boostEndSlot(boost));
    const int64_t after = std::max(end, now) + int64_t{kBoostSeconds} * std::max(0, purchases);
    return after - now <= boostWindow(boost);
}

// Purchases not yet delivered will still add their time, so those of all the boost's slots count,
// up to kMaxPending.
int JourneyState::pendingBoostPurchases(Boost boost) {
    const int first = boost == Boost::SuperDice ? kFirstSuperDiceStoreSlot : kFirstExtraCoinsStoreSlot;
    int pending = 0;
    for (int slot = first; slot < first + kBoostStoreSlots; ++slot)
        pending = std::min(pending + CoinStore::pendingCount(slot), CoinStore::kMaxPending);
    return pending;
}

bool JourneyState::canBuyBoost(Boost boost) { return boostTimeFits(boost, pendingBoostPurchases(boost) + 1); }

// --- the buildings

int JourneyState::buildingLevel(int i) {
    if (!isBuilding(i, "the level")) return 0;
    return slotInRange(kFirstBuildingLevelSlot + i, 0, buildingTopLevel(i), "building level");
}

void JourneyState::setBuildingLevel(int i, int level) {
    loadIfEmpty();
    if (isBuilding(i, "a new level"))
        configs[static_cast<std::size_t>(kFirstBuildingLevelSlot + i)] = std::clamp(level, 0, buildingTopLevel(i));
    save();
}

int JourneyState::buildingTimerLeft(int i) {
    if (!isBuilding(i, "the reward window")) return 0;
    return endSecondsLeft(kFirstBuildingTimerSlot + i, kBuildingTimerSeconds);
}

void JourneyState::startBuildingTimer(int i) {
    if (!isBuilding(i, "a reward window")) return;
    setSlot(kFirstBuildingTimerSlot + i, clampToInt(int64_t{secondsNow()} + kBuildingTimerSeconds));
}

// --- journey coins

int JourneyState::journeyCoins() { return slotInRange(kJourneyCoinsSlot, 0, INT_MAX, "journey coins"); }

void JourneyState::setJourneyCoins(int n) { setSlot(kJourneyCoinsSlot, n); }

void JourneyState::addJourneyCoins(int n) {
    setSlot(kJourneyCoinsSlot, clampToInt(std::max<int64_t>(0, int64_t{journeyCoins()} + n)));
}

// --- the task

void JourneyState::addTaskProgress(EAsiaJourneyTaskType type, int n) {
    // Progress of another type is dropped without a save or a notice, so a caller need not ask
    // which task runs.
    if (static_cast<int>(type) != taskType()) return;
    // Progress past the target counts from the target.
    const int64_t progress = taskProgress();
    // With a target of 30 and 34 stored, adding 2 starts from 30 and stores 32, which still reads
    // 30.
    setSlot(kTaskProgressSlot, clampToInt(std::max<int64_t>(0, progress + n)));
    engine::NotificationCenter::instance().post("aisa_task_changed");
}

int JourneyState::taskType() { return slotInRange(kTaskTypeSlot, 0, kTaskTypeCount - 1, "task type"); }

// A stored 0, as in a new list, reads 2, so a progress of 0 cannot already meet the target.
int JourneyState::taskTarget() {
    const int target = slotRef(kTaskTargetSlot);
    return target < 1 ? 2 : target;
}

int JourneyState::taskProgress() { return std::min(slotInRange(kTaskProgressSlot, 0, INT_MAX, "task progress"), taskTarget()); }

void JourneyState::setTaskProgress(int n) { setSlot(kTaskProgressSlot, n); }

// rollTask sets the end exactly kTaskSeconds ahead; without the + 1 that first second would read
// 0.
int JourneyState::taskSecondsLeft() { return endSecondsLeft(kTaskExpirySlot, kTaskSeconds + 1); }

int JourneyState::finishedTasks() { return slotInRange(kFinishedTasksSlot, 0, INT_MAX, "finished tasks"); }

void JourneyState::setFinishedTasks(int n) { setSlot(kFinishedTasksSlot, n); }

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

// The guides' steps and the boosts' ends survive; the other slots go to 0, among them the
// last-shown time, so the show interval no longer holds the board back. rollTask must come after
// the new list is in place, or its task would be wiped.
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
    // The remainder picks within a type's span: type 0 gives 30..49, so r = 47 makes 37; type 3
    // goes from 11000 to 16000 in thousands, so r = 10 makes 15000.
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
    const int64_t since = static_cast<int64_t>(secondsNow()) - slotRef(kLastShownSlot);
    // The division comes first, so only whole dozens count: 30 pieces give 2 * 3 = 6 and 11 give
    // 0. The class name is needed because the new local hides the method.
    const int64_t dice = int64_t{pieces()} / 12 * 3 + JourneyState::dice();
    return since > kShowIntervalSeconds && dice >= 2;
}

// shouldAutoShow records nothing itself, so without this call the interval would not start again.
void JourneyState::markShown() {
    loadIfEmpty();
    configs[kLastShownSlot] = secondsNow();
    save();
}
