/*
 * Runs the merge event's time window and the scene it is played in. secondsLeft is both query and
 * trigger: once the rest is over it opens a new window and clears the event's progress, but not
 * while a scene is open. init loads the layout, makes the board and hands it to the chests, the
 * item panel and the storage button, so they all work on one board. instance marks the open scene
 * from init until onExit. Closing plays the way out and leaves the removal to
 * closeChainPopupAfter.
 */
#include "game/map/main_map_scene.h"
#include "game/merge/scene_merge.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/merge/item_button_storage.h"
#include "game/merge/item_merge_build_icon.h"
#include "game/merge/item_order_icon.h"
#include "game/merge/item_tips.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/layer_merge_build.h"
#include "game/merge/layer_merge_help.h"
#include "game/merge/layer_merge_order.h"
#include "game/merge/layer_merge_set.h"
#include "game/merge/layer_merge_storage.h"
#include "game/merge/layer_merge_store.h"
#include "game/merge/node_merge_chest.h"
#include "game/merge/node_merge_item_panel.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/event_clock.h"
#include "game/services/game_clock.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"

namespace {
constexpr int kLayoutId = 3259;
constexpr int kBackdropId = 1;
constexpr int kContentId = 3;
constexpr int kBoardHolderId = 3263;
constexpr int kTopGroupId = 1168;
constexpr int kBottomGroupId = 1039;
constexpr int kFurtherGroupId = 1136;
constexpr int kBuildHolderId = 3268;
constexpr int kBuildIconId = 3269;
constexpr int kChestIds[3] = {3270, 3233, 3234};
constexpr int kItemPanelId = 3273;
constexpr int kFurtherNodeId = 3274;
constexpr int kStorageId = 3275;
constexpr int kTipsId = 3276;
constexpr int kSetIconId = 3277;
constexpr int kOrderIconId = 3278;
constexpr int kCoinCounterId = 545;
constexpr int kCloseId = 5;
constexpr int kHelpId = 1170;
constexpr int kShopId = 3281;
constexpr int kOpenTo = 60;
constexpr int kCloseFrom = 100;
constexpr int kCloseTo = 140;
constexpr float kTallShift = 80;
constexpr float kPanelTallDrop = 40;
constexpr float kPanelScaleSeconds = 0.5f;
constexpr float kCloseSeconds = 0.6666667f;
constexpr int kAutoShowChests = 4;
constexpr int64_t kAutoShowInterval = 540;
constexpr const char* kCue = "aad_met_back";

engine::Node* childOf(engine::Node* parent, int id) {
    return parent ? engine::Layout::child(parent, getNameTableString(id)) : nullptr;
}
}  // namespace

// Answers -1 below the minimum level, during the rest and, when a new window is due, while a scene
// is open. Calling it can store a new end time and wipe progress, so it is no plain getter.
int SceneMerge::secondsLeft() {
    if (LevelStore::currentLevel() < kMinimumLevel) return -1;
    const int64_t end = readStoredEndTime(kEndTimeKey);
    const int64_t now = secondsNow();
    // True for a running window, where now - end is negative, and for the rest after it. An end of
    // 0 means no window is stored, and one is opened below.
    if (end != 0 && now - end < kRestSeconds) {
        if (now >= end) return -1;
        // An end further off than a whole window, as after the clock was set back, is not
        // accepted, and a new window is opened.
        if (end - now <= kWindowSeconds) return static_cast<int>(end - now);
    }
    // A window opened under an open scene would clear the board it shows: it waits for the close.
    if (instance) return -1;
    engine::SettingsStore::instance().setDouble(kEndTimeKey, static_cast<double>(now + kWindowSeconds));
    TC_INFO("merge event: a new window opens until %lld", static_cast<long long>(now + kWindowSeconds));
    resetProgress();
    return kWindowSeconds;
}

void SceneMerge::resetProgress() {
    LayerMergeBoard::reset();
    LayerMergeBuild::resetProgress();
    LayerMergeOrder::resetProgress();
    LayerMergeSet::reset();
    LayerMergeStorage::resetProgress();
    NodeMergeChest::resetProgress();
}

bool SceneMerge::shouldAutoShow() {
    const int64_t last = engine::SettingsStore::instance().getInt(kShowTimeKey, 0);
    const int64_t now = secondsNow();
    // Asked before the counts are read, since it may open a new window that sets the kind 0 chests
    // back to 2.
    if (secondsLeft() <= 0) return false;
    // Tickets count as the chests they will become: 3 chests and 29 tickets make 4, which is too
    // few, while 30 tickets make 5.
    if (NodeMergeChest::count(0) + NodeMergeChest::ticketCount() / NodeMergeChest::kTicketsPerChest <= kAutoShowChests)
        return false;
    // init stores the time at each opening, so a scene opened by hand also holds back the next
    // automatic one.
    return last == 0 || now - last > kAutoShowInterval;
}

SceneMerge* SceneMerge::openOn(engine::Node* parent) {
    if (!parent) return nullptr;
    if (auto* open = parent->getChildByName<SceneMerge>(kNodeName)) return open;
    // An open scene is returned even if it hangs on another parent, so no second one is made here.
    if (instance) return instance;
    SceneMerge* scene = create();
    if (!scene) {
        TC_ERROR("merge scene: cannot be made");
        return nullptr;
    }
    parent->addChild(scene, 0, kNodeName);
    return scene;
}

SceneMerge::~SceneMerge() {
    // Covers a scene destroyed without passing onExit; the test spares the pointer of a newer
    // scene.
    if (instance == this) instance = nullptr;
}

bool SceneMerge::init() {
    if (!engine::Layer::init()) return false;
    const std::string file = getNameTableString(kLayoutId);
    engine::Node* root = engine::Layout::loadNode(file);
    engine::Timeline* timeline = root ? engine::Layout::loadTimeline(file) : nullptr;
    engine::Node* backdrop = childOf(root, kBackdropId);
    engine::Node* content = childOf(root, kContentId);
    engine::Node* holder = childOf(content, kBoardHolderId);
    engine::Node* top = childOf(content, kTopGroupId);
    engine::Node* bottom = childOf(content, kBottomGroupId);
    engine::Node* further = childOf(content, kFurtherGroupId);
    // Tested before anything is changed, so a failure here leaves instance, the stored showing
    // time and the chest offsets untouched.
    if (!timeline || !backdrop || !holder || !top || !bottom || !further) {
        TC_ERROR("merge scene: layout \"%s\" cannot be used", engine::printable(file).c_str());
        return false;
    }
    instance = this;
    // Must come before the chests are bound: binding kind 0 may convert tickets and lower its
    // offset, which a later reset would lose.
    NodeMergeChest::shownOffset = {};
    playSoundEffect(kCue);
    engine::SettingsStore::instance().setInt(kShowTimeKey, static_cast<int>(std::clamp<int64_t>(secondsNow(), 0, INT_MAX)));

    root_ = root;
    addChild(root);
    const engine::Size size = backdrop->getContentSize();
    backdrop->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), size.width, size.height));
    timeline_ = timeline;
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, kOpenTo, false);

    const bool tall = isTallScreen();
    // The groups sit inside the root and move with it: on tall screens the top's -80 offsets the
    // root's +80, while the bottom rises by both shifts.
    root->setPositionY(tall ? kTallShift : 0);
    further->setPositionY(tall ? kTallShift : 0);
    if (tall) {
        bottom->setPositionY(bottom->getPositionY() + kTallShift);
        top->setPositionY(top->getPositionY() - kTallShift);
    }

    ItemMergeBuildIcon::attach(childOf(childOf(top, kBuildHolderId), kBuildIconId), this);

    // Made before the chests and the panel, which receive it below. Both cope with a null board,
    // so the scene still opens without one.
    board_ = LayerMergeBoard::create();
    if (board_) {
        board_->setPosition({0, 0});
        holder->addChild(board_);
        board_->setScene(this);
    } else {
        TC_ERROR("merge scene: no board");
    }

    constexpr int kKindOrder[3] = {0, 2, 1};
    for (int kind : kKindOrder) {
        engine::Node* node = childOf(holder, kChestIds[kind]);
        NodeMergeChest* chest = NodeMergeChest::bind(node, this, kind);
        chests_[kind] = chest;
        // bind gives null for a missing node, so past this test the node can be used.
        if (!chest) continue;
        chest->setBoard(board_);
        node->setLocalZOrder(2);
    }

    itemPanelNode_ = childOf(bottom, kItemPanelId);
    itemPanel_ = NodeMergeItemPanel::bind(itemPanelNode_, this);
    if (itemPanel_) {
        itemPanel_->setBoard(board_);
        if (board_) board_->setItemPanel(itemPanel_);
        if (tall) itemPanelNode_->setPositionY(itemPanelNode_->getPositionY() - kPanelTallDrop);
        // The panel grows in from nothing; onButton shrinks it again on close.
        itemPanelNode_->setScale(0);
        itemPanelNode_->runAction(engine::ScaleTo::create(kPanelScaleSeconds, 1));
    }

    if (tall) {
        if (engine::Node* node = childOf(further, kFurtherNodeId)) node->setPositionY(node->getPositionY() + kTallShift);
    }

    storageButton_ = ItemButtonStorage::bind(childOf(top, kStorageId), content);
    if (board_) board_->setStorageButton(storageButton_);

    ItemTips::bind(childOf(content, kTipsId), this);
    ItemSetIcon::attach(childOf(top, kSetIconId), content);
    ItemOrderIcon::attach(childOf(top, kOrderIconId), content);

    if (engine::Node* coins = childOf(bottom, kCoinCounterId)) {
        CoinWallet* wallet = CoinWallet::create();
        // Set only once the wallet is attached; the item panel aims a sold item's coins at it.
        if (wallet && wallet->attach(coins, this)) coinCounter_ = coins;
    }

    // The tags 0, 1 and 2 given below are the cases onButton handles: close, help and shop.
    const auto bindButton = [this](engine::Node* group, int id, int tag) -> engine::Widget* {
        auto* button = group ? engine::Layout::child<engine::Widget>(group, getNameTableString(id)) : nullptr;
        if (!button) return nullptr;
        button->setTag(tag);
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButton(w, static_cast<int>(t)); });
        return button;
    };
    closeButton_ = bindButton(bottom, kCloseId, 0);
    helpButton_ = bindButton(bottom, kHelpId, 1);
    shopButton_ = bindButton(top, kShopId, 2);

    // A stored 1 becomes 2, so this step opens the help once and not at the next opening.
    if (readStoredIntInRange(kGuideKey, 0, 0, 3) == 1) {
        openHelp();
        writeStoredInt(kGuideKey, 2);
    }
    TC_INFO("merge scene: opened");
    return true;
}

void SceneMerge::onEnter() {
    engine::Layer::onEnter();
    // The flag pairs each hold with one release, even if entering or leaving is reported twice.
    if (!holdingRoom_) MainMapScene::holdRoomTouches(true);
    holdingRoom_ = true;
}

void SceneMerge::onExit() {
    if (holdingRoom_) MainMapScene::holdRoomTouches(false);
    holdingRoom_ = false;
    // Cleared here and not just in the destructor, so a scene that is still referenced after
    // leaving no longer blocks a new window or a new scene.
    if (instance == this) instance = nullptr;
    engine::Layer::onExit();
}

void SceneMerge::openHelp() {
    if (getChildByName(LayerMergeHelp::kNodeName)) return;
    if (LayerMergeHelp* help = LayerMergeHelp::create()) addChild(help, 0, LayerMergeHelp::kNodeName);
}

void SceneMerge::onButton(engine::Widget* sender, int type) {
    if (!buttonReleased(sender, static_cast<engine::TouchEventType>(type)) || closing_) return;
    playSoundEffect("aad_far_if");
    switch (sender->getTag()) {
        case 2: LayerMergeStore::openOn(this); break;
        case 1: openHelp(); break;
        case 0:
            // The chest's own show runs to its end first; what it shows is stored already.
            if (NodeMergeChest::isAnimating()) return;
            // From here on the test at the top ignores all three buttons, so the close cannot
            // start twice.
            closing_ = true;
            if (itemPanelNode_) itemPanelNode_->runAction(engine::ScaleTo::create(kPanelScaleSeconds, 0));
            if (timeline_) timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
            // Frames 100 to 140 at 60 a second take 0.667 seconds, so the delay matches the way
            // out.
            closeChainPopupAfter(this, kCloseSeconds);
            playSoundEffect(kCue);
            break;
        default: break;
    }
}

NodeMergeChest* SceneMerge::chest(int kind) const { return kind >= 0 && kind < 3 ? chests_[kind] : nullptr; }
