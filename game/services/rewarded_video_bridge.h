#pragma once
// The rewarded videos: a feature records why it asks (VideoRequestType) and sends message 8; when the
// phone's side reports a video watched to the end, the first bridge node that polls turns the report
// into one "msg_video_watched" on the game thread. Every scene that offers videos adds a node.
//
// A report pays only a request that is open, and only once. A request stays open until a report
// settles it; a report with no open request (a late second one, one nobody asked for) is logged and
// ignored. The screen that pays takes the report while it is posted (takeWatched); a report that no
// screen takes then (its screen went with a scene change) is paid by the credit its request named, in
// that frame, with a log line.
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

    // Pays a watched video of a request when no screen can show its reward any more.
    using Credit = void (*)();

    // Why the last video was asked for; 0 before any request.
    static inline int type = 0;
    // Set by the native callback (on the game thread, where the callback's effect is applied) when a
    // request is open.
    static inline bool isWatchFinish = false;
    // Whether a video can be shown now; false until the phone's side reports a status.
    static inline bool isReady = false;

    // Opens a request of kind (a later request takes the place of an earlier open one) and sends
    // message 8.
    static void request(int kind, Credit credit = nullptr);
    // The native callback's report of a video watched to the end.
    static void reportWatched();
    // Whether a request waits for its report.
    static bool hasOpenRequest() { return openKind_ >= 0; }
    static int openRequest() { return openKind_; }
    // While "msg_video_watched" is posted: true once, for the observer of the report's own kind, which
    // then pays it. False for any other kind, a second time, and outside the post.
    static bool takeWatched(int kind);

    static void resetStatics() {
        type = 0;
        isWatchFinish = false;
        isReady = false;
        openKind_ = -1;
        openCredit_ = nullptr;
        postedKind_ = -1;
    }

    static RewardedVideoBridge* create() { return engine::makeObject<RewardedVideoBridge>(); }
    bool init() override;
    const char* typeName() const override { return "RewardedVideoBridge"; }
    // Posts "msg_video_watched" once for a report, whichever node sees it first.
    static void poll();

private:
    static inline int openKind_ = -1;
    static inline Credit openCredit_ = nullptr;
    // The kind of the report being posted, until a screen takes it; -1 otherwise.
    static inline int postedKind_ = -1;
};
