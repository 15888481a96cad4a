/*
 * Decides when the popup chain makes the video offer, builds the popup from its layout and handles
 * its two buttons. The chain step first asks shouldShow, which also moves a stored counter on, and
 * then adds the layer to the map unless one is there already. init checks the nodes it needs
 * before it opens the layout, so a broken layout shows nothing. Both buttons report to onTouch:
 * one asks for a video and leaves the offer open, the other plays the closing frames and hands the
 * layer to the chain's closing helper.
 */
#include "game/map/layer_double_reward_video.h"

#include <climits>
#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/map/layer_watch_video_x2_complete.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/rewarded_video_bridge.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

// Frames run at 60 a second. The opening's 305 frames take kLoopAfterSeconds (305 / 60 = 5.0833)
// and the closing's 20 take kCloseSeconds (20 / 60 = 0.3333), so a range and its time have to
// change together.
constexpr int kOpenFrom = 0;
constexpr int kOpenTo = 305;
constexpr int kLoopFrom = 65;
constexpr int kCloseFrom = 400;
constexpr int kCloseTo = 420;

std::string name(int id) { return getNameTableString(id); }

}  // namespace

// Calling this has a side effect: from kMinLevel on, each call counts as one asking, so an extra
// call elsewhere would bring the next offer forward.
bool LayerDoubleRewardVideo::shouldShow() {
    if (LevelStore::currentLevel() < kMinLevel) return false;
    engine::SettingsStore& store = engine::SettingsStore::instance();
    const int n = store.getIntInRange(kAskedKey, 0, 0, INT_MAX);
    store.setInt(kAskedKey, n < INT_MAX ? n + 1 : n);
    // n is the count before this asking, so 12, 25 and 38 give true: the 13th, 26th and 39th
    // askings.
    return n % kEvery == kEvery - 1;
}

bool LayerDoubleRewardVideo::init() {
    if (!Layer::init()) return false;
    const std::string file = name(kLayoutId);
    PopupLayout layout;
    if (!loadPopupLayout(file, "video offer", layout)) return false;
    // Each lookup passes a null parent on as a null result, so the one test below covers a missing
    // node at any depth.
    engine::Node* content = engine::Layout::child(layout.root, name(kContentId));
    closeButton_ = content ? engine::Layout::child<engine::Button>(content, name(kCloseButtonId)) : nullptr;
    auto* message = content ? engine::Layout::child<engine::Text>(content, name(kMessageId)) : nullptr;
    watchButton_ = content ? engine::Layout::child<engine::Button>(content, name(kWatchButtonId)) : nullptr;
    auto* watchLabel = watchButton_ ? engine::Layout::child<engine::Text>(watchButton_, name(kWatchLabelId)) : nullptr;
    if (!closeButton_ || !message || !watchButton_ || !watchLabel) {
        TC_ERROR("video offer: \"%s\" lacks a node it needs", engine::printable(file).c_str());
        return false;
    }
    timeline_ = layout.timeline;
    openPopupLayout(this, layout, 200, kOpenFrom, kOpenTo);
    // An action of the layer, so that closing stops it.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kLoopAfterSeconds),
        engine::CallFunc::create([this] { timeline_->gotoFrameAndPlay(kLoopFrom, kOpenTo, true); }),
    }));

    auto touch = [this](engine::Widget* w, engine::TouchEventType type) { onTouch(w, type); };
    closeButton_->setTag(kCloseTag);
    closeButton_->setTouchEnabled(true);
    closeButton_->addTouchEventListener(touch);
    watchButton_->setTag(kWatchTag);
    watchButton_->setTouchEnabled(true);
    watchButton_->addTouchEventListener(touch);
    setLabelText(message, TextFormatter::getCsvString(kTextTable, kMessageRow));
    setLabelText(watchLabel, TextFormatter::getCsvString(kTextTable, kWatchRow));
    return true;
}

void LayerDoubleRewardVideo::onTouch(engine::Widget* sender, engine::TouchEventType type) {
    // Once closing_ is set, later presses do nothing, so the closing runs once.
    if (!sender || !buttonReleased(sender, type) || closing_) return;
    if (sender->getTag() == kWatchTag) {
        // The offer stays open; the map replaces it once the video is watched. It asks once.
        if (videoAsked_) return;
        videoAsked_ = true;
        playSoundEffect("aad_far_if");
        RewardedVideoBridge::request(kVideoDoubleReward, &LayerWatchVideoX2Complete::creditWithoutPopup);
    } else if (sender->getTag() == kCloseTag) {
        close();
    }
}

void LayerDoubleRewardVideo::close() {
    closing_ = true;
    // The pending switch to the loop has to go before the closing frames start; otherwise a close
    // during the opening would be pulled back to frame 65.
    stopAllActions();
    timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
    playSoundEffect("aad_abs_ghost");
    closeChainPopupAfter(this, kCloseSeconds);
}

void registerDoubleRewardVideoChainStep() {
    // The chain gets true when an offer is on the map and false when none could be made. The
    // asking has been counted by then in either case.
    addPopupChainStep({.order = 22,
                       .due = [] { return LayerDoubleRewardVideo::shouldShow(); },
                       .show = [](MainMapScene& map) {
                           const std::string nodeName = name(LayerDoubleRewardVideo::kNameId);
                           // An offer already open counts as shown; its close lets the chain go on.
                           if (map.getChildByName(nodeName)) return true;
                           LayerDoubleRewardVideo* offer = LayerDoubleRewardVideo::create();
                           if (!offer) {
                               TC_WARN("video offer: the offer could not be made");
                               return false;
                           }
                           map.addChild(offer, 0, nodeName);
                           return true;
                       }});
}
