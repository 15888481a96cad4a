#pragma once
// The rewarded videos: a feature records why it asks (VideoRequestType) and sends message 8; when the
// phone's side reports a video watched to the end, the first bridge node that polls turns the report
// into one "msg_video_watched" on the game thread. Every scene that offers videos adds a node.
#include "engine/node.h"
#include "engine/object.h"

enum VideoRequestType {
    kVideoFreeCoins = 0,
    kVideoJackpotDrop = 1,
    kVideoLevelStart = 4,
    kVideoDoubleReward = 6,
};

class RewardedVideoBridge : public engine::Node {
public:
    static constexpr float kPollSeconds = 1.0f;
    static constexpr const char* kWatchedNotification = "msg_video_watched";

    // Why the last video was asked for; 0 before any request.
    static inline int type = 0;
    // Set by the native callback (on the game thread, where the callback's effect is applied).
    static inline bool isWatchFinish = false;
    // Whether a video can be shown now; false until the phone's side reports a status.
    static inline bool isReady = false;

    static void request(int kind);
    static void resetStatics() {
        type = 0;
        isWatchFinish = false;
        isReady = false;
    }

    static RewardedVideoBridge* create() { return engine::makeObject<RewardedVideoBridge>(); }
    bool init() override;
    const char* typeName() const override { return "RewardedVideoBridge"; }
    // Posts "msg_video_watched" once for a report, whichever node sees it first.
    static void poll();
};
