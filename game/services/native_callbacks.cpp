#include "game/services/native_callbacks.h"

#include "engine/director.h"
#include "engine/log.h"
#include "game/services/coin_store.h"
#include "game/services/rewarded_video_bridge.h"
#include "platform/device.h"

void sendVideoWatched() { RewardedVideoBridge::reportWatched(); }

void sendVideoStatus(int status) { RewardedVideoBridge::isReady = status == 1; }

void notifyItemBought(int slot) {
    if (!CoinStore::isValidSlot(slot)) {
        TC_WARN("purchase: the phone's side reported store slot %d, which nothing sells; dropped", slot);
        return;
    }
    TC_INFO("purchase: store slot %d paid", slot);
    CoinStore::setItemBought(slot, true);
}

void registerNativeCallbacks() {
    auto queue = [](std::function<void()> fn) { engine::Director::instance().postToGameThread(std::move(fn)); };
    platform::NativeCallbacks cb;
    cb.videoWatched = [queue] { queue([] { sendVideoWatched(); }); };
    cb.videoStatus = [queue](int status) { queue([status] { sendVideoStatus(status); }); };
    cb.itemBought = [queue](int slot) { queue([slot] { notifyItemBought(slot); }); };
    // The offer wall and the house advertisement ask nothing of the game.
    cb.offerwallStatus = [] {};
    cb.ownBigAd = [] {};
    platform::Device::instance().setCallbacks(std::move(cb));
}
