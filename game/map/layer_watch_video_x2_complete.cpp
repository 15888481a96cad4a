/*
 * Thanks the player for a watched bonus video and pays its coins. showAfterVideo removes the offer
 * from the map and adds one popup in its place; init puts the coins into a claim, and close hands
 * that claim to the coin flight. When the popup cannot be made, creditWithoutPopup adds the coins
 * straight to the wallet, so each watched video takes just one of the two ways.
 */
#include "game/map/layer_watch_video_x2_complete.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/reward_popup.h"
#include "game/map/layer_double_reward_video.h"
#include "game/map/main_map_scene.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

constexpr int kOpenFrom = 0;
// Opening and closing are two stretches of the same timeline: frames 0 to 20, and 80 to 100.
constexpr int kOpenTo = 20;
constexpr int kCloseFrom = 80;
constexpr int kCloseTo = 100;
constexpr engine::Vec2 kCoinsFrom{360, 640};
constexpr engine::Vec2 kCoinsFromTall{360, 720};

std::string name(int id) { return getNameTableString(id); }

}  // namespace

void LayerWatchVideoX2Complete::showAfterVideo(MainMapScene& map) {
    // The offer goes even when a thank-you popup is already open and nothing else is added.
    if (engine::Node* offer = map.getChildByName(name(LayerDoubleRewardVideo::kNameId))) offer->removeFromParent();
    if (map.getChildByName(kNodeName)) {
        TC_INFO("video offer: the thank-you popup is open already");
        return;
    }
    LayerWatchVideoX2Complete* popup = create();
    if (!popup) {
        TC_WARN("video offer: the thank-you popup could not be made");
        creditWithoutPopup();
        // No popup will close and carry the map's popup chain on, so the chain is told here to
        // look for its next step.
        engine::NotificationCenter::instance().post("check_show_layer");
        return;
    }
    // The name is the one tested above, which is what keeps a second popup out.
    map.addChild(popup, 1, kNodeName);
}

void LayerWatchVideoX2Complete::creditWithoutPopup() {
    // The video was watched: the coins are the player's even without the popup.
    TC_INFO("video offer: %d coins of a watched video credited without the thank-you popup", kCoins);
    CoinWallet::add(kCoins);
}

bool LayerWatchVideoX2Complete::init() {
    if (!Layer::init()) return false;
    const std::string file = name(kLayoutId);
    PopupLayout layout;
    if (!loadPopupLayout(file, "video thank-you popup", layout)) return false;
    engine::Node* panel = engine::Layout::childByPath(layout.root, name(kContentId) + "/" + name(kPanelId));
    engine::Node* title = panel ? engine::Layout::child(panel, name(kTitleId)) : nullptr;
    auto* titleText = title ? engine::Layout::child<engine::Text>(title, "Text") : nullptr;
    auto* message = panel ? engine::Layout::child<engine::Text>(panel, name(kMessageId)) : nullptr;
    collectButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(kCollectButtonId)) : nullptr;
    closeButton_ = panel ? engine::Layout::child<engine::Button>(panel, name(kCloseButtonId)) : nullptr;
    engine::Text* collectText = collectButton_ ? collectButton_->getTitleRenderer() : nullptr;
    // Each failure returns before the claim is made below. A popup that fails in init therefore
    // leaves no claim behind, and the credit in showAfterVideo does not pay a second time.
    if (!titleText || !message || !collectText || !closeButton_) {
        TC_ERROR("video thank-you popup: \"%s\" lacks a node it needs", engine::printable(file).c_str());
        return false;
    }
    timeline_ = layout.timeline;
    openPopupLayout(this, layout, 200, kOpenFrom, kOpenTo);

    // The watched video earned the coins: claimed now, paid by the flight of the close.
    claim_ = PendingRewardNode::create(kItemCoins, kCoins);
    // Without a claim the popup still opens; close then skips the flight.
    if (claim_) addChild(claim_.get());

    auto touch = [this](engine::Widget* w, engine::TouchEventType type) { onTouch(w, type); };
    // Both buttons share one tag and one handler because either of them closes and collects.
    for (engine::Button* button : {collectButton_, closeButton_}) {
        button->setTag(0);
        button->setTouchEnabled(true);
        button->addTouchEventListener(touch);
    }
    const char* table = LayerDoubleRewardVideo::kTextTable;
    setLabelText(titleText, TextFormatter::getCsvString(table, kTitleRow));
    setLabelText(message, TextFormatter::getCsvString(table, kMessageRow));
    setLabelText(collectText, TextFormatter::getCsvString(table, kCollectRow));
    TC_INFO("video offer: the video was watched; %d coins wait in the thank-you popup", kCoins);
    return true;
}

void LayerWatchVideoX2Complete::onTouch(engine::Widget* sender, engine::TouchEventType type) {
    // closing_ drops a second tap while the popup is still on screen.
    if (!sender || !buttonReleased(sender, type) || closing_) return;
    close();
}

void LayerWatchVideoX2Complete::close() {
    // Set before anything else, so the claim is handed over once.
    closing_ = true;
    timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
    // It stands in for the offer the map took away, so the chain goes on from here.
    closeChainPopupAfter(this, kCloseSeconds);
    playSoundEffect("aad_abs_ghost");
    // The closing is already under way at this point, so a missing claim costs the flight but not
    // the close.
    if (!claim_) return;
    engine::Node* parent = getParent();
    const engine::Vec2 from = isTallScreen() ? kCoinsFromTall : kCoinsFrom;
    const engine::Vec2 to = coinCounterTarget(parent, "video thank-you popup");
    CoinWallet::flyClaimedCoins(parent, from, to, claim_.get());
    // The flight has the claim now; letting go of it makes claimEntry report 0.
    claim_.reset();
}
