/*
 * Carries a video from request to payment through static state that all bridge nodes share. A
 * request fills the open slot, a report raises a flag, and the next poll empties the slot, posts
 * the notification and runs the credit if no observer took the report.
 */
#include "game/services/rewarded_video_bridge.h"

#include "engine/log.h"
#include "engine/notification_center.h"
#include "game/services/platform_bridge.h"

void RewardedVideoBridge::request(int kind, Credit credit) {
    type = kind;
    if (openKind_ >= 0) TC_INFO("video: the open request (reason %d) gives way to a new one", openKind_);
    openKind_ = kind;
    openCredit_ = credit;
    TC_INFO("video: asked for one (reason %d)", kind);
    sendMessageToJava(kMessageRewardedVideo);
}

void RewardedVideoBridge::reportWatched() {
    if (openKind_ < 0) {
        TC_WARN("video: a watched report that no open request asked for; ignored");
        return;
    }
    isWatchFinish = true;
}

bool RewardedVideoBridge::takeWatched(int kind) {
    // Clearing postedKind_ is also the signal to poll, once its post returns, that the credit must
    // not run.
    if (postedKind_ < 0 || postedKind_ != kind) return false;
    postedKind_ = -1;
    return true;
}

bool RewardedVideoBridge::init() {
    if (!Node::init()) return false;
    schedule([](float) { poll(); }, kPollSeconds, "video_poll");
    return true;
}

void RewardedVideoBridge::poll() {
    if (!isWatchFinish) return;
    isWatchFinish = false;
    if (openKind_ < 0) {
        TC_WARN("video: a watched report that no open request asked for; ignored");
        return;
    }
    // The report settles the request: a later report finds nothing open.
    const int kind = openKind_;
    const Credit credit = openCredit_;
    // Emptied before the post, so that a request opened by an observer during the post is not
    // wiped afterwards.
    openKind_ = -1;
    openCredit_ = nullptr;
    type = kind;
    TC_INFO("video: watched to the end (reason %d)", kind);
    postedKind_ = kind;
    engine::NotificationCenter::instance().post(kWatchedNotification);
    if (postedKind_ < 0) return;
    postedKind_ = -1;
    if (credit) {
        TC_WARN("video: no screen took the watched video (reason %d); its reward is credited", kind);
        credit();
    } else {
        TC_WARN("video: no screen took the watched video (reason %d), and nothing credits it", kind);
    }
}
