#include "game/services/rewarded_video_bridge.h"

#include "engine/log.h"
#include "engine/notification_center.h"
#include "game/services/platform_bridge.h"

void RewardedVideoBridge::request(int kind) {
    type = kind;
    TC_INFO("video: asked for one (reason %d)", kind);
    sendMessageToJava(kMessageRewardedVideo);
}

bool RewardedVideoBridge::init() {
    if (!Node::init()) return false;
    schedule([](float) { poll(); }, kPollSeconds, "video_poll");
    return true;
}

void RewardedVideoBridge::poll() {
    if (!isWatchFinish) return;
    isWatchFinish = false;
    TC_INFO("video: watched to the end (reason %d)", type);
    engine::NotificationCenter::instance().post(kWatchedNotification);
}
