/*
 * Builds the bar by finding named nodes in one layout and attaching a driver to each. A missing
 * node is tolerated: its member stays null and the methods that use it test for that, while the
 * coin and tile counts are kept regardless. Event counters come from a shared table, are bound
 * once during setup and can be restacked whenever their visibility may have changed. The coin
 * count is static, so it passes from one bar to the next, and setup decides whether to keep it or
 * start again at 0.
 */
#include "game/puzzle/layer_level_bar.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "engine/timeline.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/item_star_progress.h"
#include "game/inventory/node_booster_slot.h"
#include "game/puzzle/level_bar_counters.h"
#include "game/puzzle/level_store.h"
#include "game/puzzle/node_combo_meter.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/settings_popup.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

int LayerLevelBar::coinsCount = 0;
void (*LayerLevelBar::textGuide)(engine::Node*, int, int) = nullptr;

namespace {

// Name ids of the bar's nodes.
constexpr int kTopPanelId = 1039;
constexpr int kCoinCounterId = 545;
constexpr int kStarBarId = 2683;
constexpr int kTilesPanelId = 1127;
constexpr int kTilesIcon1Id = 2695;
constexpr int kTilesIcon2Id = 2696;
constexpr int kTilesTextId = 2697;
constexpr int kLevelCoinsPanelId = 872;
constexpr int kLevelCoinIconId = 1133;
constexpr int kLevelCoinsTextId = 2445;
constexpr int kBottomPanelId = 2680;
constexpr int kComboMeterId = 2688;
constexpr int kSettingsButtonId = 105;
// Runs parallel to kSlotItems: index 1, node 2685, belongs to kItemShuffle. Reorder both lists
// together, or a booster lands in another's place.
constexpr int kSlotNodeIds[4] = {2684, 2685, 2686, 2687};
constexpr int kBadgeId = 17;
constexpr const char* kSettingsName = "LayerSetting";

struct BoosterGuide {
    GameItem item;
    int textId;
    int lines;
};
// Guides are shown in this order, which differs from the slots' order, so each slot is looked up
// by item and not by index.
constexpr BoosterGuide kGuides[] = {
    {kItemShuffle, 159, 2},
    {kItemFlash, 157, 4},
    {kItemHint, 154, 2},
    {kItemRocket, 156, 2},
};

std::string name(int id) { return getNameTableString(id); }

// The layout may hold an icon as a sprite or as an image widget, and each takes a frame through
// its own call. A node of another type keeps its picture.
void setIconFrame(engine::Node* icon) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(icon)) {
        sprite->setSpriteFrame(LayerLevelBar::kTilesIconFrame);
    } else if (auto* image = dynamic_cast<engine::ImageView*>(icon)) {
        image->loadTexture(LayerLevelBar::kTilesIconFrame, engine::TextureSource::Frame);
    }
}

}  // namespace

bool LayerLevelBar::init(bool resumesSavedBoard) {
    if (!Layer::init()) return false;
    // A resumed board's count must be in the static before the bar is created: 35 then stays 35
    // and -3 becomes 0. A fresh level discards whatever the last one left.
    coinsCount = resumesSavedBoard ? std::max(0, coinsCount) : 0;
    resumes_ = resumesSavedBoard;
    level_ = LevelStore::currentLevel();

    const std::string file = name(kLayoutId);
    engine::Node* root = engine::Layout::loadNode(file);
    if (!root) {
        // The play layer still runs without its bar's looks; the counts are kept all the same.
        TC_ERROR("level bar: layout \"%s\" cannot be read", engine::printable(file).c_str());
        return true;
    }
    root_ = root;
    addChild(root);
    if (engine::Timeline* timeline = engine::Layout::loadTimeline(file)) {
        root->runAction(timeline);
        timeline->gotoFrameAndPause(0);
    }

    if (engine::Node* top = engine::Layout::child(root, name(kTopPanelId))) {
        top->setPositionY(isTallScreen() ? 160.0f : 0.0f);
        top->setVisible(true);
        if (engine::Node* coins = engine::Layout::child(top, name(kCoinCounterId))) {
            CoinWallet* wallet = CoinWallet::create();
            // The pointer is kept only when attach succeeds, so a non-null member is a driver
            // bound to its node. The star bar, the slots and the combo meter follow the same rule.
            if (wallet && wallet->attach(coins, this)) wallet_ = wallet;
        }
        if (engine::Node* stars = engine::Layout::child(top, name(kStarBarId))) {
            ItemStarProgress* progress = ItemStarProgress::create();
            if (progress && progress->attach(stars, this)) starProgress_ = progress;
        }
        if (engine::Node* tiles = engine::Layout::child(top, name(kTilesPanelId))) {
            engine::Node* icon1 = engine::Layout::child(tiles, name(kTilesIcon1Id));
            engine::Node* icon2 = engine::Layout::child(tiles, name(kTilesIcon2Id));
            tilesLeftText_ = engine::Layout::child<engine::Text>(tiles, name(kTilesTextId));
            if (icon1) {
                icon1->setVisible(true);
                setIconFrame(icon1);
            }
            // The second icon gets the frame but keeps the visibility the layout gave it, unlike
            // the first.
            if (icon2) setIconFrame(icon2);
        }
        if (engine::Node* levelCoins = engine::Layout::child(top, name(kLevelCoinsPanelId))) {
            levelCoinIcon_ = engine::Layout::child(levelCoins, name(kLevelCoinIconId));
            levelCoinsText_ = engine::Layout::child<engine::Text>(levelCoins, name(kLevelCoinsTextId));
        }
    }

    if (engine::Node* bottom = engine::Layout::child(root, name(kBottomPanelId))) {
        for (std::size_t i = 0; i < kSlotItems.size(); ++i) {
            engine::Node* node = engine::Layout::child(bottom, name(kSlotNodeIds[i]));
            NodeBoosterSlot* slot = node ? NodeBoosterSlot::create() : nullptr;
            if (slot && slot->attach(node, this, kSlotItems[i])) slots_[i] = slot;
        }
        if (engine::Node* meterNode = engine::Layout::child(bottom, name(kComboMeterId))) {
            NodeComboMeter* meter = NodeComboMeter::create();
            if (meter && meter->attach(meterNode, this)) comboMeter_ = meter;
        }
    }

    bindCounters();
    // These two calls write the starting values into labels found above, so they have to follow
    // the lookups.
    showLevelCoins();
    setTilesLeft(tilesLeft_);

    settingsButton_ = engine::Layout::child<engine::Button>(root, name(kSettingsButtonId));
    if (settingsButton_) {
        // settingsPressed opens the popup only for a widget that carries this tag.
        settingsButton_->setTag(kSettingsTag);
        settingsButton_->setTouchEnabled(true);
        settingsButton_->addTouchEventListener(
            [this](engine::Widget* w, engine::TouchEventType type) { settingsPressed(w, type); });
    }
    arrangeEventCounters();
    return true;
}

// Needs root_, which init guarantees by returning early without a layout. An entry without a node
// in this layout or without an attach function is passed over silently, and a failed attach is
// logged; the remaining entries are bound in either case.
void LayerLevelBar::bindCounters() {
    for (const LevelBarCounter& entry : levelBarCounters()) {
        engine::Node* layoutNode = engine::Layout::child(root_, name(entry.nodeNameId));
        if (!layoutNode || !entry.attach) continue;
        engine::Node* counter = entry.attach(layoutNode, *this);
        if (!counter) {
            TC_WARN("level bar: the counter of node %d could not be made", entry.nodeNameId);
            continue;
        }
        counters_.push_back({counter, entry.nodeNameId, entry.ticket, entry.refreshVisibility});
    }
}

// Each counter's hook runs before its visibility is read, because the hook may change it; a
// counter without one keeps its state. Hidden counters take no place: with the first and third of
// three visible, they stand at y 160 and 240. Counting restarts at 0 on each call, so repeated
// calls do not shift the stack.
void LayerLevelBar::arrangeEventCounters() {
    // The kept counters are in the table's order, which is by place.
    int k = 0;
    for (const BoundCounter& c : counters_) {
        if (c.refreshVisibility) c.refreshVisibility(c.node);
        if (!c.node->isVisible()) continue;
        c.node->setPosition(kCounterX, kCounterFirstY + kCounterStepY * static_cast<float>(k));
        ++k;
    }
}

engine::Node* LayerLevelBar::counterForTicket(int ticket) const {
    // Refused before the search, so a table entry with a negative ticket is never returned. If two
    // entries share a ticket, the first one bound wins.
    if (ticket < 0) return nullptr;
    for (const BoundCounter& c : counters_)
        if (c.ticket == ticket) return c.node;
    return nullptr;
}

// Null also when the item has a slot in the list but its node was missing or could not be
// attached.
NodeBoosterSlot* LayerLevelBar::slot(GameItem id) const {
    for (std::size_t i = 0; i < kSlotItems.size(); ++i)
        if (kSlotItems[i] == id) return slots_[i];
    return nullptr;
}

void LayerLevelBar::setLevelEnded() {
    for (NodeBoosterSlot* s : slots_)
        if (s) s->setLevelEnded();
}

void LayerLevelBar::addLevelCoins(int delta) {
    // The sum is made in 64 bits so it cannot overflow before the clamp: 2147483600 + 100 gives
    // 2147483700 and is cut to 2147483647, while 5 - 8 gives -3 and becomes 0.
    coinsCount = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(coinsCount) + delta, 0, INT_MAX));
    showLevelCoins();
}

void LayerLevelBar::showLevelCoins() {
    if (levelCoinsText_) setLabelText(levelCoinsText_, TextFormatter::formatNumber(coinsCount));
}

void LayerLevelBar::setTilesLeft(int n) {
    // Stored even when the label is missing, so tilesLeft() does not depend on the layout.
    tilesLeft_ = std::max(0, n);
    if (tilesLeftText_) setLabelText(tilesLeftText_, std::to_string(tilesLeft_));
}

void LayerLevelBar::showBoosterGuides() {
    for (const BoosterGuide& guide : kGuides) {
        // A booster gets its guide only while the inventory reports it as unlimited, so one call
        // may show several guides or none.
        if (!ItemInventory::isUnlimitedNow(guide.item)) continue;
        NodeBoosterSlot* s = slot(guide.item);
        if (!s || !s->layoutNode()) continue;
        // The badge would show through the guide's mask.
        engine::Node* badge = s->layoutNode()->getChildByName(name(kBadgeId));
        if (badge) badge->setVisible(false);
        if (textGuide) {
            textGuide(s->layoutNode(), guide.textId, guide.lines);
        } else {
            TC_INFO("level bar: no guide overlay to show text %d", guide.textId);
        }
        if (badge) badge->setVisible(true);
    }
}

void LayerLevelBar::settingsPressed(engine::Widget* w, engine::TouchEventType type) {
    if (!buttonReleased(w, type)) return;
    // Played before the checks below, so a press is heard even when the popup is already open.
    playSoundEffect("aad_far_if");
    if (w->getTag() != kSettingsTag) return;
    engine::Node* host = getParent();
    if (!host) {
        TC_WARN("level bar: no screen to open the settings on");
        return;
    }
    // One settings popup at a time.
    if (host->getChildByName(kSettingsName)) return;
    // The popup reads where it was opened from while it builds.
    SettingsPopup::type = 1;
    if (SettingsPopup* popup = SettingsPopup::create()) {
        // The name given here is the one the check above searches for; without it a second press
        // would stack another popup.
        host->addChild(popup, 0, kSettingsName);
    } else {
        TC_WARN("level bar: the settings popup could not be made");
    }
}
