/*
 * Builds the popup for a lost level, charges its cost while being built, and sends the player on
 * after one button press. init runs in two halves: node lookups that may fail, then changes to
 * lives, stars, quest, analytics and the saved board. onTouch then picks backToMap or tryAgain,
 * and both leave the dialog up for a third of a second while its closing frames play. The play
 * layer has to set totalTileCount beforehand, since the share of tiles left is measured against
 * it.
 */
#include "game/puzzle/layer_level_lose.h"

#include <algorithm>
#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "game/inventory/item_star_progress.h"
#include "game/inventory/layer_lives.h"
#include "game/map/main_map_scene.h"
#include "game/map/play_scene.h"
#include "game/map/quest_icon.h"
#include "game/puzzle/layer_level_bar.h"
#include "game/puzzle/layer_level_start.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/puzzle/level_coin_group.h"
#include "game/puzzle/level_store.h"
#include "game/puzzle/mahjong_config.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/platform_bridge.h"
#include "game/services/text_service.h"

int LayerLevelLose::totalTileCount = 0;

namespace {

// Name ids of the dialog's nodes.
constexpr int kContentId = 3;
constexpr int kPanelId = 4;
constexpr int kCloseButtonId = 5;
constexpr int kTitleId = 8;
constexpr int kHomeButtonId = 752;
constexpr int kRetryButtonId = 753;
// Text ids.
constexpr int kHomeText = 78;
constexpr int kRetryText = 77;
constexpr int kTitleText = 83;

std::string name(int id) { return getNameTableString(id); }

// Passes null through, so that init can test a button and its title in one step.
engine::Text* buttonText(engine::Button* button) { return button ? button->getTitleRenderer() : nullptr; }

// Gives 0 when no play layer exists, which leftTenths then turns into 0 tenths.
int tilesLeftOnBoard() {
    return LayerMahjongGame::instance ? static_cast<int>(LayerMahjongGame::instance->tiles().size()) : 0;
}

}  // namespace

// The fraction is cut off, not rounded: 37 tiles of 144 give 370 / 144 = 2.57, so 2. The result
// stays within 10 as long as tilesLeft does not exceed total.
int LayerLevelLose::leftTenths(int tilesLeft, int total) {
    if (total <= 0 || tilesLeft <= 0) return 0;
    const float tenths = static_cast<float>(tilesLeft) * 10.0f / static_cast<float>(total);
    return static_cast<int>(tenths);
}

// Integer division groups the levels by fifties: level 49 gets the suffix 0, level 137 the suffix
// 2.
std::string LayerLevelLose::analyticsName(int level) {
    std::string event = kAnalyticsEvent;
    event += std::to_string(level / 50);
    return event;
}

// Level 7 lost with 37 of 144 tiles left gives "007@2".
std::string LayerLevelLose::analyticsParams(int level, int tilesLeft, int total) {
    return engine::formatText("%03d@%d", level, leftTenths(tilesLeft, total));
}

void LayerLevelLose::invalidateSavedBoard() {
    SavedBoard empty;
    empty.level = LevelStore::currentLevel();
    engine::SettingsStore::instance().setString(kSavedBoardKey, encodeSavedBoard(empty));
}

bool LayerLevelLose::init() {
    if (!Layer::init()) return false;
    level_ = LevelStore::currentLevel();

    PopupLayout popup;
    if (!loadPopupLayout(name(kLayoutId), "level-lost dialog", popup)) return false;
    engine::Node* content = engine::Layout::child(popup.root, name(kContentId));
    panel_ = content ? engine::Layout::child(content, name(kPanelId)) : nullptr;
    if (panel_) {
        closeButton_ = engine::Layout::child<engine::Button>(panel_, name(kCloseButtonId));
        homeButton_ = engine::Layout::child<engine::Button>(panel_, name(kHomeButtonId));
        retryButton_ = engine::Layout::child<engine::Button>(panel_, name(kRetryButtonId));
        if (engine::Node* titleNode = engine::Layout::child(panel_, name(kTitleId)))
            title_ = engine::Layout::child<engine::Text>(titleNode, "Text");
    }
    const LevelCoinGroup coins = LevelCoinGroup::find(panel_);
    totalLabel_ = coins.total;
    levelCoinsLabel_ = coins.levelCoins;
    wonCoinsLabel_ = coins.wonCoins;
    // A missing content node or panel leaves the buttons null, so this one test catches those
    // cases too. Below it the pointers are used without further checks.
    if (!closeButton_ || !buttonText(homeButton_) || !buttonText(retryButton_) || !title_ || !coins.complete()) {
        TC_ERROR("level-lost dialog: \"%s\" lacks a child it needs", engine::printable(name(kLayoutId)).c_str());
        return false;
    }

    root_ = popup.root;
    timeline_ = popup.timeline;
    addChild(root_);
    root_->setPositionY(isTallScreen() ? 80.0f : 0.0f);
    const engine::Size dim = popup.background->getContentSize();
    popup.background->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), dim.width, dim.height));
    root_->runAction(timeline_.get());
    timeline_->gotoFrameAndPlay(0, 20, false);

    // The tag is what onTouch tells the buttons apart by, so each button needs its own.
    auto bind = [this](engine::Button* button, int tag) {
        button->setTag(tag);
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onTouch(w, t); });
    };
    bind(closeButton_, kCloseTag);
    bind(homeButton_, kHomeTag);
    bind(retryButton_, kRetryTag);
    setLabelTextById(buttonText(homeButton_), kHomeText);
    setLabelTextById(buttonText(retryButton_), kRetryText);
    setLabelTextById(title_, kTitleText);

    // No failure return follows, so this and the changes below happen once for each dialog made.
    LayerLives::setCount(LayerLives::count() - 1);

    // A negative count is shown as 0. The lost level wins nothing, so the total equals the level's
    // coins.
    levelCoins_ = std::max(0, LayerLevelBar::coinsCount);
    setLabelText(levelCoinsLabel_, std::to_string(levelCoins_));
    setLabelText(wonCoinsLabel_, "0");
    setLabelText(totalLabel_, std::to_string(levelCoins_));
    playSoundEffect("aad_par_declaration");

    const int left = tilesLeftOnBoard();
    // The limit of 500 keeps the event suffix to one digit, as 499 / 50 is 9.
    if (level_ < kFirstUnloggedLevel)
        logAnalyticsEvent(analyticsName(level_), analyticsParams(level_, left, totalTileCount));

    // Nothing of the lost level goes to the map, and the level is not resumed.
    ItemStarProgress::starsCount = 0;
    QuestIcon::setPending(0);
    invalidateSavedBoard();
    TC_INFO("level %d: lost with %d of %d tiles left, %d lives now", level_, left, totalTileCount, LayerLives::count());
    return true;
}

void LayerLevelLose::onTouch(engine::Widget* sender, engine::TouchEventType type) {
    // One press decides where the player goes.
    if (acted_ || !sender || !buttonReleased(sender, type)) return;
    // Set before anything else, because the buttons stay on screen during the closing delay and a
    // second press would leave twice.
    acted_ = true;
    playSoundEffect("itemtaped");
    timeline_->gotoFrameAndPlay(80, 100, false);
    // Home and close share the other branch; both lead to the map.
    if (sender->getTag() == kRetryTag)
        tryAgain();
    else
        backToMap();
}

void LayerLevelLose::backToMap() {
    runAfterDelay(
        this,
        [this] {
            sendMessageToJava(kMessageInterstitial);
            // The play layer may have saved its board again since the dialog opened (a match ending).
            invalidateSavedBoard();
            // Set ahead of the post, so that an observer of "go_to_level" finds the reason for the
            // return in place.
            MainMapScene::fromType = kEnterAfterLoss;
            engine::NotificationCenter::instance().post("go_to_level");
            removeFromParent();
        },
        1.0f / 3.0f);
}

void LayerLevelLose::tryAgain() {
    // Queued first, so that the dialog goes away whichever of the returns below is taken.
    runAfterDelay(this, [this] { removeFromParent(); }, 1.0f / 3.0f);
    sendMessageToJava(kMessageInterstitial);
    invalidateSavedBoard();
    // The level-start popup opens over the lost board, with its own lives check; no map is shown.
    engine::Node* host = getParent();
    const std::string name = getNameTableString(MainMapScene::kLevelStartNameId);
    // With a level-start popup of this name already open, a second one is not added.
    if (!host || host->getChildByName(name)) return;
    LayerLevelStart* start = LayerLevelStart::create();
    // Without the popup the player would be left on the lost board, so this path returns to the
    // map as backToMap does.
    if (!start) {
        TC_WARN("level-lost dialog: the level-start popup could not be made; back to the main map");
        MainMapScene::fromType = kEnterAfterLoss;
        engine::NotificationCenter::instance().post("go_to_level");
        return;
    }
    // Early enough after create, since the popup reads the flag when it closes.
    start->setRetry(true);
    host->addChild(start, 0, name);
    TC_INFO("level-lost dialog: level %d is tried again", level_);
}
