#include "game/services/native_callbacks.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/services/coin_store.h"
#include "game/services/platform_bridge.h"
#include "game/services/rewarded_video_bridge.h"
#include "platform/device.h"

namespace {

struct AwaitedCommit {
    std::string token;
    uint64_t commitsWhenCounted;  // the store's successful commits when the token was counted
};

std::vector<AwaitedCommit>& awaiting() {
    static std::vector<AwaitedCommit> list;
    return list;
}
bool pollQueued = false;

void pollAcknowledgements();

void queuePoll() {
    if (pollQueued) return;
    pollQueued = true;
    // Posted from the game thread, it runs at the start of the next frame: after this frame's commit.
    engine::Director::instance().postToGameThread(pollAcknowledgements);
}

void pollAcknowledgements() {
    pollQueued = false;
    auto& store = engine::SettingsStore::instance();
    if (!store.hasBackend()) {
        if (!awaiting().empty())
            TC_INFO("purchase: the settings are not kept on disk; %zu purchases stay unacknowledged and come again "
                    "at the next start",
                    awaiting().size());
        awaiting().clear();
        return;
    }
    // Read before any token is forgotten below (forgetting is a change of its own).
    const uint64_t commits = store.successfulCommits();
    const bool nothingPending = store.pendingChangeCount() == 0;
    std::vector<AwaitedCommit> still;
    for (AwaitedCommit& a : awaiting()) {
        // A commit since the count, or nothing left to commit: the count is on disk.
        const bool committed = commits != a.commitsWhenCounted || nothingPending;
        if (!committed) {
            still.push_back(std::move(a));
            continue;
        }
        if (acknowledgePurchase(a.token)) {
            // Told; the token's key is not needed for another report.
            CoinStore::forgetCountedToken(a.token);
        } else {
            TC_WARN("purchase: cannot acknowledge %s (no bridge); it is reported again at the next start",
                    engine::printable(a.token, 40).c_str());
        }
    }
    awaiting() = std::move(still);
    if (!awaiting().empty()) queuePoll();
}

void acknowledgeAfterCommit(const std::string& token) {
    const bool known = std::any_of(awaiting().begin(), awaiting().end(),
                                   [&](const AwaitedCommit& a) { return a.token == token; });
    if (!known) awaiting().push_back({token, engine::SettingsStore::instance().successfulCommits()});
    queuePoll();
}

}  // namespace

void sendVideoWatched() { RewardedVideoBridge::reportWatched(); }

void sendVideoStatus(int status) { RewardedVideoBridge::isReady = status == 1; }

void notifyItemBought(int slot, const std::string& token) {
    if (!CoinStore::isValidSlot(slot)) {
        // Not acknowledged either: nothing can deliver it, and a store refunds what is never acknowledged.
        TC_WARN("purchase: the phone's side reported store slot %d, which nothing sells; dropped", slot);
        return;
    }
    if (!CoinStore::isSafeToken(token))
        TC_WARN("purchase: store slot %d came with a purchase token that is not a short plain name (%s); it is "
                "remembered by a digest",
                slot, engine::printable(token, 40).c_str());
    if (CoinStore::countPurchase(slot, token)) {
        TC_INFO("purchase: store slot %d paid (%s)", slot, engine::printable(token, 40).c_str());
    } else {
        TC_INFO("purchase: store slot %d reported again (%s), already counted; acknowledged, not counted", slot,
                engine::printable(token, 40).c_str());
    }
    acknowledgeAfterCommit(token);
}

int purchasesAwaitingAcknowledgement() { return static_cast<int>(awaiting().size()); }

void resetPurchaseAcknowledgements() {
    awaiting().clear();
    pollQueued = false;
}

void registerNativeCallbacks() {
    // A new start: the phone's side reports again whatever was not acknowledged.
    resetPurchaseAcknowledgements();
    auto queue = [](std::function<void()> fn) { engine::Director::instance().postToGameThread(std::move(fn)); };
    platform::NativeCallbacks cb;
    cb.videoWatched = [queue] { queue([] { sendVideoWatched(); }); };
    cb.videoStatus = [queue](int status) { queue([status] { sendVideoStatus(status); }); };
    cb.itemBought = [queue](int slot, const std::string& token) {
        queue([slot, token] { notifyItemBought(slot, token); });
    };
    // The offer wall and the house advertisement ask nothing of the game.
    cb.offerwallStatus = [] {};
    cb.ownBigAd = [] {};
    platform::Device::instance().setCallbacks(std::move(cb));
}
