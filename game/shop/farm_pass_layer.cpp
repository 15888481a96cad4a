#include "game/shop/farm_pass_layer.h"

#include <algorithm>
#include <climits>

#include "engine/settings_store.h"
#include "engine/log.h"
#include "game/map/purchase_delivery.h"
#include "game/puzzle/level_store.h"
#include "game/services/stored_settings.h"

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

std::string deliverVip(engine::Scene& scene, int slot) {
    FarmPassLayer::setVip();
    delivery::removeScreen(scene, FarmPassLayer::kVipOfferNameId);
    delivery::popupNotBuilt(slot, "season pass purchase-complete popup");
    std::string text = "the paid track of season ";
    text += std::to_string(FarmPassLayer::season());
    return text;
}

}  // namespace

const std::array<int, FarmPassLayer::kSteps> FarmPassLayer::noramlRewards = {
    3, -1, 4, -1, 6, -1, 5, -1, 3, -1, 4, -1, 5, -1, 6, -1, 3, 6, 1, 0};
const std::array<int, FarmPassLayer::kSteps> FarmPassLayer::vipRewards = {
    3, 5, 4, 4, 6, 0, 5, 2, 3, 3, 4, 1, 5, 4, 6, 5, 3, 6, 1, 0};

int FarmPassLayer::season() { return store().getIntInRange(kSeasonKey, 0, 0, INT_MAX); }

int FarmPassLayer::collectIndex() { return store().getIntInRange(kCollectKey, 0, 0, kSteps); }

int FarmPassLayer::vipCollectIndex() { return store().getIntInRange(kVipCollectKey, -1, -1, kSteps); }

bool FarmPassLayer::resetPending() { return store().getIntInRange(kResetKey, 0, 0, 1) == 1; }

std::string FarmPassLayer::vipKey(int season) { return numberedKey(kVipKeyPrefix, season); }

bool FarmPassLayer::isVip() { return store().getInt(vipKey(season()), 0) == 1; }

void FarmPassLayer::setVip() { store().setInt(vipKey(season()), 1); }

int FarmPassLayer::progress() {
    // In 64 bits: a damaged season far out must not overflow.
    const long long p = static_cast<long long>(LevelStore::currentLevel()) -
                        static_cast<long long>(kLevelsPerSeason) * season() - 1;
    return static_cast<int>(std::clamp<long long>(p, INT_MIN, INT_MAX));
}

int FarmPassLayer::reachedSteps() { return std::clamp(progress() / kLevelsPerStep, 0, kSteps); }

bool FarmPassLayer::seasonComplete() { return progress() >= kLevelsPerSeason; }

int FarmPassLayer::claimableCount() {
    if (progress() < kLevelsPerStep) return 0;
    const int k = reachedSteps();
    int count = 0;
    for (int i = collectIndex(); i < k; ++i) {
        if (noramlRewards[static_cast<size_t>(i)] != -1) ++count;
    }
    if (isVip()) {
        for (int i = std::max(vipCollectIndex(), 0); i < k; ++i) {
            if (vipRewards[static_cast<size_t>(i)] != -1) ++count;
        }
    }
    return count;
}

bool FarmPassLayer::hasUnclaimedReward(bool anyVip) {
    const int k = reachedSteps();
    for (int i = collectIndex(); i < k; ++i) {
        if (noramlRewards[static_cast<size_t>(i)] != -1) return true;
    }
    return vipCollectIndex() < k && (anyVip || isVip());
}

bool FarmPassLayer::shouldShowClaim() { return seasonComplete(); }

bool FarmPassLayer::shouldShow() { return LevelStore::currentLevel() > kLastClosedLevel; }

int FarmPassLayer::blockProgress() {
    const int level = LevelStore::currentLevel();
    const int c = (level - 1) % kLevelsPerStep;
    if (c != 0) return c;
    return level % kLevelsPerSeason == 1 ? 0 : kLevelsPerStep;
}

bool FarmPassLayer::advanceSeasonIfDue() {
    if (!resetPending()) return false;
    // A season is never left with a reward the player reached and did not take; the reminder comes
    // again at the next map entry.
    if (hasUnclaimedReward(false)) {
        engine::Log::write(engine::LogLevel::Info, "season pass: advance kept back, season " +
                                                       std::to_string(season()) + " has rewards unclaimed");
        return false;
    }
    const int next = season() + 1;
    store().setInt(kResetKey, 0);
    store().setInt(kSeasonKey, next);
    store().setInt(kCollectKey, 0);
    store().setInt(kVipCollectKey, 0);
    engine::Log::write(engine::LogLevel::Info, "season pass: season " + std::to_string(next) + " starts");
    return true;
}

void registerFarmPassDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::SeasonPass;
    entry.slots = {FarmPassLayer::kStoreSlot};
    entry.deliver = deliverVip;
    addPurchaseDelivery(entry);
}
