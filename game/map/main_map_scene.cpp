/*
 * Builds the main map and decides what the player sees on arrival. init loads the layout, binds a
 * controller to each icon node that the rows name, and then either flies the won stars into the
 * star chest or goes straight to the popup chain. A touch blocker covers the map until one of
 * these ways opens it. Later events arrive as notifications for layers, watched videos, the next
 * chain step and the language. The static fields fromType, layerToShow and showLayerTimes carry
 * requests and counts between callers and the map.
 */
#include "game/map/main_map_scene.h"

#include <algorithm>
#include <string>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/easing.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "game/building/node_build_button.h"
#include "game/building/scene_build_island.h"
#include "game/building/scene_villa.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/reward_popup.h"
#include "game/inventory/item_star_progress.h"
#include "game/inventory/level_chest_icon.h"
#include "game/inventory/item_tb_icon.h"
#include "game/inventory/item_villa_hint.h"
#include "game/inventory/node_level_coin_button.h"
#include "game/inventory/node_villa_stars.h"
#include "game/inventory/star_chest_icon.h"
#include "game/inventory/villa_icon.h"
#include "game/map/layer_free_coins.h"
#include "game/map/layer_free_coins_reward.h"
#include "game/map/layer_watch_video_x2_complete.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_popups.h"
#include "game/map/node_free_coins_icon.h"
#include "game/map/node_settings_button.h"
#include "game/map/play_scene.h"
#include "game/map/quest_icon.h"
#include "game/map/layer_guide.h"
#include "game/puzzle/layer_level_start.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/puzzle/level_store.h"
#include "game/services/activity_schedule_loader.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/rewarded_video_bridge.h"
#include "game/services/settings_popup.h"
#include "game/services/text_service.h"

namespace {

std::string nameOf(int nameId) { return getNameTableString(nameId); }

// Used for the log line of init.
const char* entryText(int type) {
    switch (type) {
        case kEnterAfterStartUp: return "after start-up";
        case kEnterAfterWin: return "after a win";
        case kEnterAfterLoss: return "after a lost or abandoned level";
        case kEnterFromMiniGame: return "back from a mini-game";
        default: return "from an unknown place";
    }
}

// The way-points of the three won stars, star 0 first.
constexpr engine::Vec2 kStarWayPoints[3] = {{182, 472}, {360, 495}, {520, 474}};
constexpr engine::Vec2 kStarStart{360, 270};
// The rise, the flight and the streak behind a star are timed separately; star and streak share
// kStarFlightSeconds and must, to stay together.
constexpr float kStarRiseSeconds = 1.0f / 6.0f;
constexpr float kStarFlightSeconds = 0.7f;

// The node of the map's settings button in the bottom group.
constexpr int kSettingsButtonId = 2961;
// Nodes of the map's own widgets.
constexpr int kLivesCounterId = 2938;
constexpr int kVillaStarsId = 1040;
constexpr int kVillaHintId = 2940;
constexpr int kLevelCoinId = 2964;
// Row 21, the level quest's icon.
constexpr int kQuestIconId = 2957;
constexpr int kFreeCoinsIconId = 2958;

// The map's own controllers, in the rows of the map's table; the features' icons come from the icon
// table (game/map/map_icons.h) and take a row's place when they bind the same node.
std::vector<MapIconEntry> ownIcons() {
    // Each entry gives row, group, node, place in the column, a bind function and a redraw
    // function. A column order of -1 keeps the node where the layout put it, because layoutColumns
    // takes orders from 0 up. A bind returns null when its controller cannot be made or attached;
    // a null redraw is skipped when the language changes.
    std::vector<MapIconEntry> own;
    own.push_back({1, MapIconGroup::Top, MainMapScene::kCoinCounterId, -1,
                   [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                       CoinWallet* wallet = CoinWallet::create();
                       return wallet && wallet->attach(node, &map) ? wallet : nullptr;
                   },
                   nullptr});
    own.push_back({2, MapIconGroup::Top, kLivesCounterId, -1,
                   [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                       ItemTbIcon* lives = ItemTbIcon::create();
                       return lives && lives->attach(node, &map) ? lives : nullptr;
                   },
                   [](engine::Node* controller) {
                       if (auto* lives = dynamic_cast<ItemTbIcon*>(controller)) lives->refresh();
                   }});
    own.push_back({3, MapIconGroup::Top, kVillaStarsId, -1,
                   [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                       NodeVillaStars* stars = NodeVillaStars::create();
                       return stars && stars->attach(node, &map) ? stars : nullptr;
                   },
                   nullptr});
    own.push_back({4, MapIconGroup::Left, kVillaHintId, -1,
                   [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                       ItemVillaHint* hint = ItemVillaHint::create();
                       return hint && hint->attach(node, &map) ? hint : nullptr;
                   },
                   nullptr});
    own.push_back({21, MapIconGroup::Top, kQuestIconId, -1,
                   [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                       QuestIcon* quest = QuestIcon::create();
                       return quest && quest->attach(node, &map) ? quest : nullptr;
                   },
                   nullptr});
    own.push_back({22, MapIconGroup::Bottom, kFreeCoinsIconId, -1,
                   [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                       NodeFreeCoinsIcon* icon = NodeFreeCoinsIcon::create();
                       return icon && icon->bind(node, &map) ? icon : nullptr;
                   },
                   [](engine::Node* controller) {
                       if (auto* icon = dynamic_cast<NodeFreeCoinsIcon*>(controller)) icon->refresh();
                   }});
    own.push_back({25, MapIconGroup::Bottom, kSettingsButtonId, -1,
                   [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                       NodeSettingsButton* button = NodeSettingsButton::create();
                       return button && button->attach(node, &map) ? button : nullptr;
                   },
                   nullptr});
    // The star and level chests stand at the head of the right column.
    own.push_back({26, MapIconGroup::Right, MainMapScene::kStarChestId, 0,
                   [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                       StarChestIcon* icon = StarChestIcon::create();
                       return icon && icon->attach(node, &map) ? icon : nullptr;
                   },
                   [](engine::Node* controller) {
                       if (auto* icon = dynamic_cast<StarChestIcon*>(controller)) icon->refresh();
                   }});
    own.push_back({27, MapIconGroup::Right, MainMapScene::kLevelChestId, 1,
                   [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                       LevelChestIcon* icon = LevelChestIcon::create();
                       return icon && icon->attach(node, &map) ? icon : nullptr;
                   },
                   [](engine::Node* controller) {
                       if (auto* icon = dynamic_cast<LevelChestIcon*>(controller)) icon->refresh();
                   }});
    own.push_back({28, MapIconGroup::Right, kLevelCoinId, -1,
                   [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                       NodeLevelCoinButton* coin = NodeLevelCoinButton::create();
                       return coin && coin->attach(node, &map) ? coin : nullptr;
                   },
                   nullptr});
    return own;
}

// Row 24, the villa or the island build view, binds node 2960 itself.
constexpr int kVillaOrIslandRow = 24;

}  // namespace

MainMapScene::MainMapScene() = default;

bool MainMapScene::init() {
    if (!PurchaseAwareScene::init()) return false;
    // Set before the controllers are bound, and before the old map is gone when one scene replaces
    // another.
    instance = this;
    SettingsPopup::startMusicIfOn();
    level_ = LevelStore::currentLevel();

    const std::string file = nameOf(kLayoutId);
    layout_ = engine::Layout::loadNode(file);
    if (layout_) {
        addChild(layout_);
        if ((timeline_ = engine::Layout::loadTimeline(file))) {
            layout_->runAction(timeline_.get());
            // The same frames that showVillaView plays; showBankView plays 0 to 20.
            timeline_->gotoFrameAndPlay(20, 40, false);
        }
    } else {
        // Not a failure of init: the lookups that follow accept a null layout and the scene runs
        // without its icons.
        TC_ERROR("main map: the layout \"%s\" cannot be made; the map shows nothing", engine::printable(file).c_str());
    }
    ActivityScheduleLoader::init();

    background_ = layout_ ? engine::Layout::child(layout_, nameOf(kBackgroundId)) : nullptr;
    if (background_) {
        const engine::Size visible = engine::Director::instance().getVisibleSize();
        // The larger of the two ratios is used, so the picture covers both directions: ratios of
        // 1.2 and 1.1 give a scale of 1.2. A picture that is already large enough is not shrunk.
        if (visible.width > kBackgroundWidth || visible.height > kBackgroundHeight)
            background_->setScale(std::max(visible.width / kBackgroundWidth, visible.height / kBackgroundHeight));
    }
    // The groups come first because bindControllers looks up each icon's node inside its group.
    findGroups();
    bindControllers();

    if (LayerGuide* guide = LayerGuide::create()) {
        guide_ = guide;
        addChild(guide, 1);
    } else {
        TC_WARN("main map: the guide overlay could not be made");
    }
    setUpPlayButton();

    auto& center = engine::NotificationCenter::instance();
    // These observers capture this; the destructor removes them all.
    center.addObserver(this, "show_layer", [this](engine::Object*) { onShowLayer(); });
    center.addObserver(this, RewardedVideoBridge::kWatchedNotification, [this](engine::Object*) { onVideoWatched(); });
    center.addObserver(this, "check_show_layer", [this](engine::Object*) { onCheckShowLayer(); });
    center.addObserver(this, "update_language", [this](engine::Object*) { onLanguageChanged(); });

    setUpTouchBlocker();
    // With won stars waiting, finishStarFlight posts this message and runs the chain instead, so
    // that no popup opens over the flight.
    if (ItemStarProgress::stars() < 1) {
        center.post("msg_item_bought");
        scheduleOnce([this](float) { runPopupChain(); }, kChainDelaySeconds, "popup_chain_start");
    }
    // Has to precede the star flight, which aims at the position that the star chest's node has
    // after this.
    layoutColumns();
    startStarFlight();
    setUpVillaTouches();

    TC_INFO("scene: main map, level %d, entered %s", level_, entryText(fromType));
    return true;
}

void MainMapScene::setUpVillaTouches() {
    // Every touch is claimed but none swallowed, and the room hears it before any button: a pan or a
    // pet's drag that starts on a piece still reaches it, and the piece still takes its tap.
    villaTouch_ = engine::TouchListener::create();
    // roomTouchHolds above 0 keeps new touches and moves from the room. The listener still claims
    // the touch, so the room hears its end.
    villaTouch_->onBegan = [](const engine::Touch& t) {
        if (SceneVilla::instance && roomTouchHolds == 0) SceneVilla::instance->onTouchBegan(t.location);
        return true;
    };
    villaTouch_->onMoved = [](const engine::Touch& t) {
        if (SceneVilla::instance && roomTouchHolds == 0) SceneVilla::instance->onTouchMoved(t);
    };
    // Not held back by roomTouchHolds: a touch that began before the hold would otherwise never
    // end for the room.
    villaTouch_->onEnded = [](const engine::Touch& t) {
        if (SceneVilla::instance) SceneVilla::instance->onTouchEnded(t.location);
    };
    villaTouch_->onCancelled = villaTouch_->onEnded;
}

void MainMapScene::onEnter() {
    PurchaseAwareScene::onEnter();
    auto& dispatcher = engine::TouchDispatcher::instance();
    // The check keeps a repeated onEnter from registering the listener twice.
    if (villaTouch_ && !dispatcher.hasListener(villaTouch_.get()))
        dispatcher.addListenerWithFixedPriority(villaTouch_.get(), kVillaTouchPriority);
}

void MainMapScene::onExit() {
    // Off the dispatcher while the scene is not running, so a map on its way out no longer moves
    // the room.
    if (villaTouch_) engine::TouchDispatcher::instance().removeListener(villaTouch_.get());
    PurchaseAwareScene::onExit();
}

MainMapScene::~MainMapScene() {
    // Repeated from onExit for a map that is destroyed without having gone through it.
    if (villaTouch_) engine::TouchDispatcher::instance().removeListener(villaTouch_.get());
    engine::NotificationCenter::instance().removeAllObservers(this);
    unscheduleAllCallbacks();
    // Stars still flying when the map goes are not lost.
    if (starsInFlight_ > 0) {
        TC_INFO("main map: %d stars still flying go into the star chest", starsInFlight_);
        StarChestIcon::addStars(starsInFlight_);
        // The remaining stars have just been added to the chest; left in place, they would fly and
        // count again on the next map.
        ItemStarProgress::setStars(0);
    }
    // enterFrom makes the new map before it replaces the old one, so instance may already point to
    // the new map when this destructor runs.
    if (instance == this) instance = nullptr;
}

void MainMapScene::enterFrom(int type) {
    // Written before create, because init already reads it for its log line and the popup chain
    // reads it later.
    fromType = type;
    if (MainMapScene* map = MainMapScene::create()) engine::Director::instance().replaceScene(map, kFadeSeconds);
}

void MainMapScene::showLayer(int layer) {
    // The notification carries no argument; onShowLayer reads the layer from this field, so it
    // must be set before the post.
    layerToShow = layer;
    engine::NotificationCenter::instance().post("show_layer");
}

engine::Vec2 MainMapScene::columnSlot(MapIconGroup column, int n, float top) {
    // The right group is a single column that grows downwards without limit. The left one wraps:
    // icon number kIconsPerColumn starts a second column at the top row again.
    if (column == MapIconGroup::Right) return {kRightColumnX, top - kRowSpacing * static_cast<float>(n)};
    return {kLeftColumnX + kColumnSpacing * static_cast<float>(n / kIconsPerColumn),
            top - kRowSpacing * static_cast<float>(n % kIconsPerColumn)};
}

engine::Node* MainMapScene::group(MapIconGroup g) const {
    switch (g) {
        case MapIconGroup::Top: return top_;
        case MapIconGroup::Left: return left_;
        case MapIconGroup::Right: return right_;
        case MapIconGroup::Bottom: return bottom_;
    }
    return nullptr;
}

// Null both for a node that is not on the map and for one whose controller could not be made;
// iconNode tells the two apart.
engine::Node* MainMapScene::controllerOf(int nodeNameId) const {
    for (const BoundIcon& icon : icons_)
        if (icon.entry.nodeNameId == nodeNameId) return icon.controller;
    return nullptr;
}

engine::Node* MainMapScene::iconNode(int nodeNameId) const {
    for (const BoundIcon& icon : icons_)
        if (icon.entry.nodeNameId == nodeNameId) return icon.node;
    return nullptr;
}

void MainMapScene::findGroups() {
    engine::Node* panel = layout_ ? engine::Layout::child(layout_, nameOf(kPanelId)) : nullptr;
    groups_ = panel ? engine::Layout::child(panel, nameOf(kGroupsId)) : nullptr;
    top_ = groups_ ? engine::Layout::child(groups_, nameOf(kTopGroupId)) : nullptr;
    right_ = groups_ ? engine::Layout::child(groups_, nameOf(kRightGroupId)) : nullptr;
    left_ = groups_ ? engine::Layout::child(groups_, nameOf(kLeftGroupId)) : nullptr;
    // The bottom group hangs on the panel and not on groups_, so the shift for tall screens below
    // leaves it in place.
    bottom_ = panel ? engine::Layout::child(panel, nameOf(kBottomGroupId)) : nullptr;
    if (groups_) groups_->setPositionY(isTallScreen() ? kTallScreenGroupsY : 0.0f);
}

void MainMapScene::bindControllers() {
    // The map's own rows and the features' icons, in row order; a feature's icon on a node of the
    // map's own rows takes that row's place.
    std::vector<MapIconEntry> rows = mapIcons();
    // rows already holds the features' icons, so comparing node ids here gives them precedence
    // over the map's own entries.
    for (const MapIconEntry& own : ownIcons()) {
        const bool taken = std::any_of(rows.begin(), rows.end(),
                                       [&](const MapIconEntry& e) { return e.nodeNameId == own.nodeNameId; });
        if (!taken) rows.push_back(own);
    }
    MapIconEntry villa;
    villa.row = kVillaOrIslandRow;
    villa.group = MapIconGroup::Bottom;
    villa.nodeNameId = kBuildButtonId;
    villa.bind = [](engine::Node* node, MainMapScene& map) { return map.bindVillaOrIsland(node); };
    rows.push_back(villa);
    // Binding follows the row numbers. The sort is stable, so entries with equal rows keep the
    // order in which they were added, features first.
    std::stable_sort(rows.begin(), rows.end(), [](const MapIconEntry& a, const MapIconEntry& b) { return a.row < b.row; });

    for (const MapIconEntry& entry : rows) {
        engine::Node* parent = group(entry.group);
        engine::Node* node = parent ? engine::Layout::child(parent, nameOf(entry.nodeNameId)) : nullptr;
        // A node that the layout does not have is passed over without a log line and gets no entry
        // in icons_.
        if (!node) continue;
        BoundIcon bound{entry, node, nullptr};
        if (entry.bind) {
            bound.controller = entry.bind(node, *this);
            // A controller that cannot be made is skipped; the map goes on without it.
            if (!bound.controller && entry.nodeNameId != kBuildButtonId)
                TC_WARN("main map: the controller of \"%s\" could not be made", nameOf(entry.nodeNameId).c_str());
        }
        // Stored even without a controller: the node is still on screen and needs its slot in the
        // column. The entry is added after bind returns, so a bind function cannot find its own
        // entry in icons_ yet.
        icons_.push_back(bound);
    }
}

engine::Node* MainMapScene::bindVillaOrIsland(engine::Node* node) {
    // Has to run before isShow is read below, as in showVillaView.
    SceneVilla::prepareVillaData();
    if (background_) background_->setVisible(false);
    // Kept so that showVillaView can bind the same node again later.
    buildButtonNode_ = node;
    if (SceneVilla::isShow) return bindVillaIcon(node);
    if (SceneBuildIsland* island = SceneBuildIsland::create()) {
        buildIsland_ = island;
        addChild(island, -2);
    } else {
        TC_WARN("main map: the island build view could not be made");
    }
    // On this first call the node has no entry in icons_, so the loop inside changes nothing and
    // the returned controller is what bindControllers stores.
    bindBuildButton(node);
    return buildButton_.get();
}

void MainMapScene::bindBuildButton(engine::Node* node) {
    // The old button must let go of the node before a new one attaches to it.
    if (buildButton_) {
        buildButton_->detach();
        buildButton_->removeFromParent();
        buildButton_.reset();
    }
    NodeBuildButton* button = NodeBuildButton::create();
    if (button && button->attach(node, this)) {
        buildButton_ = button;
    } else {
        TC_WARN("main map: the build button could not be made");
    }
    // Keeps the entry in step after a rebind; it becomes null when the new button failed, so no
    // pointer to the removed one stays.
    for (BoundIcon& icon : icons_)
        if (icon.entry.nodeNameId == kBuildButtonId) icon.controller = buildButton_.get();
}

engine::Node* MainMapScene::bindVillaIcon(engine::Node* node) {
    // The view is looked up by name, so binding the icon again does not add a second villa.
    if (!getChildByName(nameOf(kVillaViewId))) {
        if (SceneVilla* villa = SceneVilla::create()) {
            // The touch handlers of setUpVillaTouches reach the room through this pointer.
            SceneVilla::instance = villa;
            addChild(villa, -2, nameOf(kVillaViewId));
        } else {
            TC_WARN("main map: the villa view could not be made");
        }
    }
    // A new icon takes the node from the one before.
    for (BoundIcon& icon : icons_) {
        if (icon.entry.nodeNameId != kBuildButtonId) continue;
        if (auto* old = dynamic_cast<VillaIcon*>(icon.controller)) {
            old->detach();
            old->removeFromParent();
        }
        // Cleared before the new icon is tried, so a failure below leaves null instead of a
        // pointer to the removed icon.
        icon.controller = nullptr;
    }
    VillaIcon* icon = VillaIcon::create();
    if (!icon || !icon->attach(node, SceneVilla::m_petIndex, this)) {
        TC_WARN("main map: the villa icon could not be made");
        return nullptr;
    }
    for (BoundIcon& bound : icons_)
        if (bound.entry.nodeNameId == kBuildButtonId) bound.controller = icon;
    return icon;
}

// A missing button is logged and the map goes on; the code that uses playButton_, playTimeline_
// and levelLabel_ later tests them for null.
void MainMapScene::setUpPlayButton() {
    engine::Node* holder = bottom_ ? engine::Layout::child(bottom_, nameOf(kPlayHolderId)) : nullptr;
    playButton_ = holder ? engine::Layout::child<engine::Button>(holder, nameOf(kPlayButtonId)) : nullptr;
    if (!playButton_) {
        TC_ERROR("main map: no play button");
        return;
    }
    playButton_->setTouchEnabled(true);
    playButton_->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType type) { onButtonTouch(w, type); });
    playButton_->setTag(kPlayButtonTag);
    if ((playTimeline_ = engine::Layout::loadTimeline(nameOf(kPlayButtonTimelineId)))) {
        holder->runAction(playTimeline_.get());
        // Parks the button at frame 0 until finishStarFlight plays frames 10 to 41.
        playTimeline_->gotoFrameAndPlay(0, 0, false);
    }
    levelLabel_ = engine::Layout::child<engine::Text>(playButton_, "Text");
    refreshLevelLabel();
}

void MainMapScene::setUpTouchBlocker() {
    auto* blocker = layout_ ? engine::Layout::child<engine::Widget>(layout_, nameOf(kTouchBlockerId)) : nullptr;
    // Reset before the early return, so every new map starts its count of chain popups at 0 even
    // when the layout has no blocker.
    showLayerTimes = 0;
    if (!blocker) return;
    blocker_ = blocker;
    blocker->setTouchEnabled(true);
    blocker->setSwallowTouches(true);
    blocker->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType type) { onButtonTouch(w, type); });
    blocker->setTag(kTouchBlockerTag);
    // Moved out of the layout to the scene itself at z 1, above the popups that the map adds at z
    // 0.
    blocker->moveToParent(this, 1);
    // The map starts closed to touches; runPopupChain or finishStarFlight opens it.
    setTouchable(false);
}

void MainMapScene::setTouchable(bool touchable) {
    // The sense is reversed: an enabled blocker swallows touches, so a touchable map has a
    // disabled one.
    if (blocker_) blocker_->setEnabled(!touchable);
}

bool MainMapScene::isTouchable() const { return !blocker_ || !blocker_->isEnabled(); }

void MainMapScene::layoutColumns() {
    const float top = QuestIcon::isAvailable() ? kColumnTopWithQuest : kColumnTop;
    for (MapIconGroup column : {MapIconGroup::Left, MapIconGroup::Right}) {
        std::vector<const BoundIcon*> order;
        // Pointers into icons_ are enough here, since nothing is added to it while the columns are
        // laid out.
        for (const BoundIcon& icon : icons_)
            if (icon.entry.group == column && icon.entry.columnOrder >= 0) order.push_back(&icon);
        std::stable_sort(order.begin(), order.end(), [](const BoundIcon* a, const BoundIcon* b) {
            return a->entry.columnOrder < b->entry.columnOrder;
        });
        // A hidden icon takes the slot it would show in, so showing it later moves no other icon.
        int shown = 0;
        for (const BoundIcon* icon : order) {
            icon->node->setPosition(columnSlot(column, shown, top));
            // Visible icons alone advance the count, so a hidden one leaves no gap: visible,
            // hidden, visible get slots 0, 1 and 1.
            if (icon->node->isVisible()) ++shown;
        }
    }
}

void MainMapScene::refreshLevelLabel() {
    if (!levelLabel_) return;
    // While won stars wait for their flight the label still shows the level just won.
    const int shown = ItemStarProgress::stars() != 0 ? level_ - 1 : level_;
    std::string text = getStringById(kLevelTextId);
    text += " ";
    text += std::to_string(shown);
    setLabelText(levelLabel_, text);
}

void MainMapScene::startStarFlight() {
    // A stored count outside 0 to 3 is cut, because there are three nodes and three way-points.
    const int stars = std::clamp(ItemStarProgress::stars(), 0, 3);
    const std::string prefix = nameOf(kFlyStarPrefixId);
    for (int i = 0; i < 3; ++i) {
        // The nodes are numbered from 1 and the array from 0. With two won stars the third node,
        // index 2, is hidden.
        flyStars_[i] = right_ ? engine::Layout::child(right_, prefix + std::to_string(i + 1)) : nullptr;
        if (flyStars_[i] && i >= stars) flyStars_[i]->setVisible(false);
    }
    if (stars == 0) return;
    // Set before the stars are sent off or landed, because onStarArrived counts it down and the
    // destructor credits what is left of it.
    starsInFlight_ = stars;
    bool flyable = right_ != nullptr;
    // Either every won star can fly or none does; one missing node sends them all straight to the
    // chest.
    for (int i = 0; i < stars; ++i) flyable = flyable && flyStars_[i];
    if (!flyable) {
        TC_WARN("main map: the won stars have no nodes to fly; %d go into the star chest at once", stars);
        // Counts down so that star 0 comes last, since its arrival is what finishes the flight.
        for (int i = stars - 1; i >= 0; --i) onStarArrived(i);
        return;
    }
    engine::Vec2 target;
    if (engine::Node* chest = iconNode(kStarChestId)) {
        // Usable as it is, because the chest's node and the flying stars are both children of the
        // right group.
        target = chest->getPosition();
    } else {
        TC_WARN("main map: no star chest on the map; the stars fly to the coin counter");
        target = coinCounterTarget(right_, "won stars");
    }
    for (int i = 0; i < stars; ++i) flyStar(i, stars, target);
}

// Higher stars leave first. With three stars, star 2 waits 0.2 s, rises for a third of a second,
// rests 0.25 s and flies 0.7 s, landing after about 1.48 s. Star 1 lands at about 1.93 s and star
// 0 at about 2.38 s. onStarArrived depends on this order.
void MainMapScene::flyStar(int i, int stars, engine::Vec2 target) {
    engine::Node* star = flyStars_[i];
    const engine::Vec2 way = kStarWayPoints[i];
    // Both control points are worked out once and shared by the star and its streak, so the two
    // follow the same curve.
    const engine::Vec2 c1 = bezierControlPointCounterClockwise(way, target, 0.15f, 0.2f);
    const engine::Vec2 c2 = bezierControlPointCounterClockwise(way, target, 0.15f, 0.7f);
    star->setVisible(true);
    star->setScale(0);
    star->setLocalZOrder(1);
    star->setPosition(kStarStart);
    engine::Node* trailParent = right_;
    star->runAction(engine::Sequence::create({
        engine::DelayTime::create(static_cast<float>(stars - i) * 0.2f),
        engine::CallFunc::create([] { playSoundEffect("aad_gen_her"); }),
        engine::Spawn::create({
            engine::MoveTo::create(kStarRiseSeconds, way),
            engine::Sequence::create({engine::ScaleTo::create(kStarRiseSeconds, 1.3f),
                                      engine::ScaleTo::create(kStarRiseSeconds, 1.0f)}),
        }),
        engine::DelayTime::create(static_cast<float>(3 - i) * 0.25f),
        engine::CallFunc::create([trailParent, way, c1, c2, target] {
            // The streak is an effect of its own on the star's path. It stays for half a second
            // after the landing before it removes itself, which the star, hidden on arrival, does
            // not have to wait for.
            addStreakEffect(trailParent, way,
                            engine::Sequence::create({
                                engine::EaseCubicIn::create(engine::BezierTo::create(kStarFlightSeconds, c1, c2, target)),
                                engine::DelayTime::create(0.5f),
                                engine::RemoveSelf::create(),
                            }));
        }),
        engine::Spawn::create({
            engine::EaseCubicIn::create(engine::BezierTo::create(kStarFlightSeconds, c1, c2, target)),
            engine::EaseCubicIn::create(engine::ScaleTo::create(kStarFlightSeconds, 0.25f)),
            engine::EaseSineOut::create(engine::RotateBy::create(kStarFlightSeconds, 360.0f)),
        }),
        engine::Hide::create(),
        engine::CallFunc::create([this, i] { onStarArrived(i); }),
    }));
}

void MainMapScene::onStarArrived(int i) {
    playSoundEffect("aad_som_compatible");
    // The star is added to the chest before the stored count drops. With three stars the stored
    // count goes 2, 1, 0, so a star that has landed is not flown again.
    StarChestIcon::addOneStar();
    if (starsInFlight_ > 0) --starsInFlight_;
    // Only the stars still in flight wait for a restart's flight.
    ItemStarProgress::setStars(starsInFlight_);
    // Star 0 is the last to land.
    if (i == 0) finishStarFlight();
}

void MainMapScene::finishStarFlight() {
    // Must come before the delayed refreshLevelLabel below, which goes on showing the level just
    // won while the stored count is not 0.
    ItemStarProgress::setStars(0);
    // The label carries the sequence when there is one, and the scene does otherwise, so a missing
    // label does not stop the chain.
    engine::Node* runner = levelLabel_ ? static_cast<engine::Node*>(levelLabel_) : this;
    runner->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.25f),
        engine::CallFunc::create([this] {
            refreshLevelLabel();
            if (playButton_) {
                const std::string effect = kPumpEffect;
                engine::Timeline* length = engine::Layout::loadTimeline(effect);
                // A missing timeline gives the effect a length of 0.
                playLayoutEffectOnce(playButton_, effect, length ? length->getDuration() : 0, {142, 53});
            }
            playSoundEffect("aad_qua_silent");
        }),
        engine::DelayTime::create(5.0f / 12.0f),
        engine::CallFunc::create([this] {
            // Runs two thirds of a second after star 0 has landed: 0.25 s before the label changes
            // and 5/12 s after it.
            runPopupChain();
            engine::NotificationCenter::instance().post("msg_item_bought");
            // Repeated here because runPopupChain returns before its own unlock when the quest has
            // a reward to show.
            setTouchable(true);
        }),
    }));
    if (playTimeline_) playTimeline_->gotoFrameAndPlay(10, 41, false);
}

void MainMapScene::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    // The blocker only swallows touches.
    if (!sender || sender->getTag() == kTouchBlockerTag) return;
    // Tells the play button by its tag, as the blocker shares this handler.
    if (!buttonReleased(sender, type) || sender->getTag() != kPlayButtonTag) return;
    // The quest's reward is shown first; a scene already on its way takes no second press.
    if (QuestIcon::hasReward() || leaving_) return;
    playSoundEffect("aad_far_if");
    openLevelStart();
}

void MainMapScene::openLevelStart() {
    // Tested here as well as in onButtonTouch, because the popup chain, onShowLayer and
    // showVillaView also come this way.
    if (leaving_) return;
    if (LayerMahjongGame::hasSavedBoard()) {
        TC_INFO("main map: level %d resumes its saved board", level_);
        // Set before the scene change is asked for, so a second call cannot start another one.
        leaving_ = true;
        PlayScene::start();
        return;
    }
    const std::string name = nameOf(kLevelStartNameId);
    // One popup at a time, found by the name under which it is added below.
    if (getChildByName(name)) return;
    LayerLevelStart* popup = LayerLevelStart::create();
    if (!popup) {
        TC_WARN("main map: the level-start popup of level %d could not be made", level_);
        return;
    }
    // The guide and the popup are made known to each other before the popup joins the scene.
    popup->setGuide(guide_.get());
    if (guide_) guide_->setBoosterSource(popup);
    addChild(popup, 0, name);
}

void MainMapScene::runPopupChain() {
    // The quest's reward popup runs the chain again when it closes.
    if (QuestIcon::hasReward()) {
        // The chain counts as active although nothing was shown, so that the next
        // "check_show_layer" takes it up again.
        chainActive_ = true;
        return;
    }
    setTouchable(true);
    chainActive_ = true;
    bool shown = false;
    // Counts 0, 1 and 2 pass, so the chain opens up to three counted popups on one map and then
    // ends as if no step were due.
    if (showLayerTimes <= 2) {
        const std::vector<PopupChainStep> steps = popupChainSteps();
        for (const PopupChainStep& step : steps) {
            // After start-up the steps meant for a player who comes back to the map are left out.
            if (popupChainStepIsEnteredOnly(step.order) && fromType == kEnterAfterStartUp) continue;
            if (!step.due || !step.due()) continue;
            // A step that is due but shows nothing lets the next one try; the first that shows
            // something ends the round.
            if (step.show && step.show(*this)) {
                shown = true;
                break;
            }
        }
    }
    if (shown) {
        // Back from a mini-game the chain shows one popup at most.
        if (fromType == kEnterFromMiniGame) {
            // With the chain inactive, the "check_show_layer" that follows the popup's close is
            // ignored.
            chainActive_ = false;
        } else if (chainActive_) {
            ++showLayerTimes;
        }
        return;
    }
    // Reached when no step had anything to show. From here on "check_show_layer" does nothing
    // until the chain is started again.
    chainActive_ = false;
    // After a win the player flows on to the next level, unless a guide is on screen.
    if (fromType == kEnterAfterWin && !(guide_ && guide_->isVisible())) openLevelStart();
}

// Looks for an open screen in two ways, by the names in the layer table and by the names that
// event icons among the map's direct children say they open.
bool MainMapScene::handOverScreenOpen() const {
    for (int layer = 0; layer < kLayerCount; ++layer) {
        const MapLayerEntry* entry = findMapLayer(layer);
        if (entry && entry->nodeNameId && getChildByName(getNameTableString(entry->nodeNameId))) return true;
    }
    for (engine::Node* child : getChildren()) {
        const auto* icon = dynamic_cast<const MapEventIcon*>(child);
        // 0 stands both for a child that is no event icon and for an icon that opens nothing.
        const int opens = icon ? icon->style().opensNameId : 0;
        if (opens && getChildByName(getNameTableString(opens))) return true;
    }
    return false;
}

void MainMapScene::onShowLayer() {
    const int layer = layerToShow;
    // The level-start popup has its own way in, because a saved board may take its place and the
    // guide must be connected to it.
    if (layer == kLayerLevelStart) {
        openLevelStart();
        return;
    }
    if (layer < 0 || layer >= kLayerCount) {
        TC_WARN("layer switch: no layer %d", layer);
        return;
    }
    const MapLayerEntry* entry = findMapLayer(layer);
    if (!entry) {
        TC_INFO("layer switch: layer %d is not built yet", layer);
        return;
    }
    const std::string name = nameOf(entry->nodeNameId);
    // A layer is never open twice.
    if (getChildByName(name)) return;
    engine::Node* node = entry->create ? entry->create() : nullptr;
    if (!node) {
        TC_WARN("layer switch: layer %d could not be made", layer);
        return;
    }
    // Added under the name that was looked up above, so the next request for this layer finds it.
    addChild(node, 0, name);
    TC_INFO("layer switch: layer %d opens", layer);
}

void MainMapScene::onVideoWatched() {
    // A map that has been replaced shows nothing; the report goes to its request's credit.
    if (!isRunning()) return;
    // For the two kinds handled here a report is taken with takeWatched before anything is shown,
    // and a report that cannot be taken shows and pays nothing. When the popup is already open the
    // report is left untaken.
    switch (RewardedVideoBridge::type) {
        case kVideoFreeCoins:
            // The free-coins layer asks for no video while its reward shows; a report then waits for
            // its request's credit.
            if (getChildByName(LayerFreeCoinsReward::kNodeName)) {
                TC_INFO("main map: the free-coins reward shows already");
                break;
            }
            if (!RewardedVideoBridge::takeWatched(kVideoFreeCoins)) break;
            // The popup claims the prizes of the offer shown, so the open layer rolls the next one after it.
            if (LayerFreeCoinsReward* reward = LayerFreeCoinsReward::create()) {
                addChild(reward, 1, LayerFreeCoinsReward::kNodeName);
                if (auto* open = dynamic_cast<LayerFreeCoins*>(getChildByName(nameOf(LayerFreeCoins::kNodeNameId))))
                    open->rollOffer(LayerFreeCoins::kRewardRollDelay);
            } else {
                TC_WARN("main map: the free-coins reward popup could not be made");
                // The report has been taken by now, so without the popup this call has to pay for
                // it.
                LayerFreeCoinsReward::creditWithoutPopup();
            }
            break;
        case kVideoDoubleReward:
            // One thank-you popup at a time; a report then waits for its request's credit.
            if (getChildByName(LayerWatchVideoX2Complete::kNodeName)) {
                TC_INFO("main map: the video thank-you popup is open already");
                break;
            }
            if (RewardedVideoBridge::takeWatched(kVideoDoubleReward)) LayerWatchVideoX2Complete::showAfterVideo(*this);
            break;
        default: break;  // their requesters answer themselves
    }
}

void MainMapScene::onCheckShowLayer() {
    // Ignored outside a chain, so a popup the player opened by hand does not start one when it
    // closes.
    if (chainActive_) runPopupChain();
}

void MainMapScene::onLanguageChanged() {
    refreshLevelLabel();
    // The build button is refreshed directly because bindControllers gives its row no redraw
    // function.
    if (buildButton_) buildButton_->refresh();
    for (const BoundIcon& icon : icons_)
        if (icon.controller && icon.entry.redraw) icon.entry.redraw(icon.controller);
}

void MainMapScene::showBankView() {
    // Plays the opposite stretch to the frames 20 to 40 of showVillaView.
    if (timeline_) timeline_->gotoFrameAndPlay(0, 20, false);
    if (buildIsland_) buildIsland_->showBank();
}

void MainMapScene::showVillaView() {
    if (timeline_) timeline_->gotoFrameAndPlay(20, 40, false);
    if (buildIsland_) buildIsland_->hidePanels();
    if (buildButton_) buildButton_->refresh();
    // isShow is read anew after this, since the node may have to change from the build button to
    // the villa icon since the map was made.
    SceneVilla::prepareVillaData();
    if (SceneVilla::isShow) {
        if (buildButtonNode_) bindVillaIcon(buildButtonNode_);
        return;
    }
    if (buildButtonNode_) bindBuildButton(buildButtonNode_);
    // Up to level 5 the return from the bank leads straight on to the level start, but only while
    // the villa is not shown, as that branch has returned above.
    if (level_ <= 5) openLevelStart();
}
