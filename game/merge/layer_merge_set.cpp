/*
 * Keeps two static flag lists, one for discovered items and one for claimed rewards, and shows
 * them as a scrolling book with a row for each chain and a cell for each level. Both lists place a
 * flag at chain * 17 + level, are read from the settings store on first use and are written back
 * whole. Opening the book stacks its rows and then fills the cells, adding a reward button where
 * the level pays one. A press on that button hands out the reward, sets the claim flag and posts
 * the change notification. The icon on the merge scene listens for that notification, which a
 * changed unlock flag posts too, and recounts its badge.
 */
#include "game/merge/layer_merge_set.h"

#include <string>

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/sprites.h"
#include "engine/settings_store.h"
#include "game/merge/item_merge_cell.h"
#include "game/merge/layer_merge_build.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/item_reward_popup.h"
#include "game/merge/node_merge_chest.h"
#include "game/merge/scene_merge.h"
#include "game/services/label_setters.h"
#include "game/services/stored_int_list.h"
#include "game/services/text_service.h"

namespace {

constexpr int kChains = 15;
// Chains count from 1, so 15 chains take 16 blocks of 17 flags, 272 in all. The last place in use
// is chain 15, level 16: 15 * 17 + 16 = 271.
constexpr int kLevelsPerChain = 17;

// The flag's place in its list, or -1 outside the book.
int flagIndex(int chain, int level) {
    // Just the combined index is checked, so the level itself must stay within 0 to 16: (2, 17)
    // gives 51, which is also the place of (3, 0).
    const int index = chain * kLevelsPerChain + level;
    return index >= 0 && index < LayerMergeSet::kFlagCount ? index : -1;
}

// A list is read on first use; only a piece that reads 1 is a set flag.
std::vector<bool>& loaded(std::vector<bool>& flags, const char* key) {
    // A list shorter than the full count is taken as not yet read, which is why clearing it is
    // enough to force a new read at the next query.
    if (flags.size() < static_cast<std::size_t>(LayerMergeSet::kFlagCount)) {
        const std::vector<int> values = loadStoredIntList(key, LayerMergeSet::kFlagCount);
        flags.assign(values.size(), false);
        for (std::size_t i = 0; i < values.size(); ++i) flags[i] = values[i] == 1;
    }
    return flags;
}

// The whole list is rewritten as ones and zeros, so a stored piece that was neither becomes 0 with
// the first save after it was read.
void save(const std::vector<bool>& flags, const char* key) {
    std::vector<int> values(flags.size());
    for (std::size_t i = 0; i < flags.size(); ++i) values[i] = flags[i] ? 1 : 0;
    saveStoredIntList(key, values);
}

}  // namespace

bool LayerMergeSet::isUnlocked(int chain, int level) {
    const int i = flagIndex(chain, level);
    // The test for -1 has to come first: cast to an unsigned index, it would point far past the
    // end of the list.
    return i >= 0 && loaded(unlocks, kUnlockKey)[static_cast<std::size_t>(i)];
}

void LayerMergeSet::setUnlocked(int chain, int level, bool on) {
    const int i = flagIndex(chain, level);
    if (i < 0) return;
    std::vector<bool>& flags = loaded(unlocks, kUnlockKey);
    // An unchanged flag costs no write and posts nothing, so discovering the same item again does
    // not make the listeners recount.
    if (flags[static_cast<std::size_t>(i)] == on) return;
    flags[static_cast<std::size_t>(i)] = on;
    save(flags, kUnlockKey);
    engine::NotificationCenter::instance().post(kChangedNotification);
}

bool LayerMergeSet::isClaimed(int chain, int level) {
    const int i = flagIndex(chain, level);
    return i >= 0 && loaded(claims, kClaimKey)[static_cast<std::size_t>(i)];
}

// Saves but posts nothing, unlike setUnlocked(). A caller that wants the badge to follow must post
// kChangedNotification itself afterwards, as the reward button does.
void LayerMergeSet::setClaimed(int chain, int level, bool on) {
    const int i = flagIndex(chain, level);
    if (i < 0) return;
    std::vector<bool>& flags = loaded(claims, kClaimKey);
    flags[static_cast<std::size_t>(i)] = on;
    save(flags, kClaimKey);
}

// Levels 3 and 5 to 16: the rows of the reward table (no chain reaches a level 17).
bool LayerMergeSet::hasReward(int level) { return level == 3 || (level >= 5 && level <= 16); }

int LayerMergeSet::rewardCoins(int level) {
    // The table starts at level 6 and ends at level 16, so level 9 reads entry 3 and pays 8000.
    // Level 3 stands apart because level 4 has no reward, and level 5 falls through to 0.
    static constexpr int kCoins[] = {1800, 2500, 5000, 8000, 12000, 22000, 45000, 80000, 150000, 280000, 600000};
    if (level == 3) return 500;
    if (level >= 6 && level <= 16) return kCoins[level - 6];
    return 0;
}

int LayerMergeSet::unclaimedCount() {
    int n = 0;
    for (int chain = 1; chain <= kChains; ++chain) {
        // Each condition adds 0 or 1 to the count. The loops start at 1 because chains and levels
        // do, and each chain stops at its own highest level.
        for (int level = 1; level <= ItemMergeCell::maxLevels[static_cast<std::size_t>(chain)]; ++level)
            n += hasReward(level) && isUnlocked(chain, level) && !isClaimed(chain, level);
    }
    return n;
}

// Both the store and the held lists have to go. If the lists stayed, queries would still answer
// from the old flags and the next save would write them back.
void LayerMergeSet::reset() {
    auto& store = engine::SettingsStore::instance();
    store.setString(kUnlockKey, "");
    store.setString(kClaimKey, "");
    // Read afresh: the held lists belong to the old window.
    unlocks.clear();
    claims.clear();
}

// Drops the copies in memory and leaves the store alone, so the next query reads the saved flags
// again. Use reset() to lose the progress itself.
void LayerMergeSet::resetStatics() {
    unlocks.clear();
    claims.clear();
}

int LayerMergeSet::viewHeight() {
    static constexpr int kHeights[] = {3699, 4694, 5687, 6806};
    const int build = LayerMergeBuild::currentBuild();
    // Builds 0, 1 and 2 have their own heights and all later ones share the last, 6806. The build
    // is used directly as an index, so it must not be negative.
    return kHeights[build < 3 ? build : 3];
}

// --- the book popup

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr int kLayoutId = 3301;
constexpr int kContentId = 3;
constexpr int kPanelId = 4;
constexpr int kCloseId = 5;
constexpr int kTitleTextId = 221;
constexpr int kTitlePictureId = 8;
constexpr int kScrollId = 246;
constexpr int kRowPrefixId = 4;
constexpr int kCellPrefixId = 3212;
constexpr int kLevelLabelId = 3139;
constexpr int kPictureId = 89;
constexpr int kLockId = 3138;
constexpr int kRewardLayoutId = 3316;
constexpr int kGreyIconId = 1501;
constexpr int kButtonId = 10;
constexpr int kBadgeId = 3217;
constexpr int kIconLayoutId = 3318;
constexpr int kTitleText = 389;
constexpr int kFirstRowText = 450;
constexpr float kViewWidth = 760;
// A row: its title, then its cells five to a line.
constexpr float kRowsTop = 60;
constexpr float kRowsBottom = 40;
constexpr float kRowTitle = 100;
constexpr float kCellLine = 170;
constexpr int kCellsPerLine = 5;

float rowSpan(int chain) {
    // Rounds up to whole lines: 11 levels give (11 + 4) / 5 = 3 lines and a span of 100 + 3 * 170
    // = 610, while 10 levels fit in 2 lines.
    const int lines = (ItemMergeCell::maxLevels[static_cast<std::size_t>(chain)] + kCellsPerLine - 1) / kCellsPerLine;
    return kRowTitle + kCellLine * static_cast<float>(lines);
}

// The first build track index that shows rows 9..14 (1-based), two by two.
int firstBuildOfRow(int row) { return row >= 9 && row <= 14 ? (row - 7) / 2 : 0; }

// Where a claimed item flies: the merge scene's coin counter, moved as the book's counter art wants.
engine::Vec2 claimTarget(engine::Node* scene) {
    SceneMerge* merge = SceneMerge::instance;
    engine::Node* counter = merge ? merge->coinCounter() : nullptr;
    // Without a scene or a placed counter there is nothing to convert between, so the caller gets
    // (-1, -1) in place of a position.
    if (!counter || !counter->getParent() || !scene) {
        TC_WARN("merge book: no coin counter on the merge scene; the reward flies to the corner");
        return {-1, -1};
    }
    // The counter's position is relative to its own parent, so it goes through world space into
    // the scene's space, where the popup is added.
    engine::Vec2 at = scene->convertToNodeSpace(counter->getParent()->convertToWorldSpace(counter->getPosition()));
    at.x -= 84;
    at.y -= 22;
    if (isTallScreen()) at.y += 160;
    return at;
}

}  // namespace

LayerMergeSet* LayerMergeSet::openOn(engine::Node* parent) {
    if (!parent) return nullptr;
    // The node name keeps the book single on its parent: a second press on the icon returns the
    // open book and does not stack another on it.
    if (auto* shown = parent->getChildByName<LayerMergeSet>(kNodeName)) return shown;
    LayerMergeSet* book = create();
    if (book) parent->addChild(book, 0, kNodeName);
    return book;
}

bool LayerMergeSet::init() {
    if (!Layer::init()) return false;
    OwnLayout how;
    how.openTo = 20;
    how.tallLift = 80;
    how.cue = "aad_met_back";
    // A missing layout still counts as a successful init. The book then has no rows, so row(),
    // cell() and reward() answer null.
    if (!openOwnLayout(kLayoutId, kContentId, how, "merge book")) return true;
    engine::Node* panel = engine::Layout::child(panel_, name(kPanelId));
    if (!panel) return true;
    // From here on panel_ is the inner panel and no longer the node it was after openOwnLayout().
    panel_ = panel;
    if (auto* close = engine::Layout::child<engine::Button>(panel, name(kCloseId))) {
        close->setTag(0);
        close->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onClose(w, t); });
        closeButton_ = close;
    }
    const bool english = currentLanguageIndex() == 0;
    if (auto* title = engine::Layout::child<engine::Text>(panel, name(kTitleTextId))) {
        // Other languages show the title as text; English has its own picture.
        if (!english) setLabelTextById(title, kTitleText);
        title->setVisible(!english);
    }
    if (engine::Node* picture = engine::Layout::child(panel, name(kTitlePictureId))) picture->setVisible(english);

    auto* scroll = engine::Layout::child<engine::ScrollView>(panel, name(kScrollId));
    scroll_ = scroll;
    if (scroll) {
        scroll->setScrollBarWidth(0);
        const int build = LayerMergeBuild::currentBuild();
        // The rows are measured in a first pass and placed in a second, because positions are
        // counted from the bottom and the top row cannot be placed until the full height is known.
        float needed = kRowsTop;
        for (int r = 1; r <= kChains; ++r) {
            engine::Node* rowNode = engine::Layout::child(scroll->getInnerContainer(), getNumberedName(kRowPrefixId, r));
            // A missing row is stored as null too, so that chain n stays at index n - 1 for row()
            // and for the placing pass.
            rows_.push_back(rowNode);
            if (!rowNode) continue;
            if (auto* label = engine::Layout::child<engine::Text>(rowNode, "Text"))
                setLabelTextById(label, kFirstRowText + r - 1);
            // Rows 9 and 10 appear from build 1, rows 11 and 12 from build 2, rows 13 and 14 from
            // build 3. The others need build 0, so they show from the start.
            rowNode->setVisible(build >= firstBuildOfRow(r));
            if (rowNode->isVisible()) needed += rowSpan(r);
        }
        // The rows stack from the top, the hidden ones taking no room; the book is as tall as the
        // build track makes it, or as the rows need where they need more.
        const float height = std::max(static_cast<float>(viewHeight()), needed + kRowsBottom);
        scroll->setInnerContainerSize(engine::Size(kViewWidth, height));
        float top = height - kRowsTop;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            engine::Node* rowNode = rows_[i];
            if (!rowNode || !rowNode->isVisible()) continue;
            // Only y is changed, so the layout's own x is kept. The first row sits at height - 60
            // and each shown row pushes the next one down by its own span.
            rowNode->setPosition({rowNode->getPosition().x, top});
            top -= rowSpan(static_cast<int>(i) + 1);
        }
        // Lines the container's top edge up with the top of the view, so the book opens at its
        // first row. With a view 800 high and a height of 3699, y is -2899.
        scroll->setInnerContainerPosition({0, scroll->getContentSize().height - height});
    }
    refresh();
    return true;
}

engine::Node* LayerMergeSet::row(int chain) const {
    return chain >= 1 && chain <= static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(chain - 1)] : nullptr;
}

engine::Node* LayerMergeSet::cell(int chain, int level) const {
    engine::Node* r = row(chain);
    // Levels count from 1 but the cells' numbered names count from 0, so level 1 is the cell
    // numbered 0.
    return r && level >= 1 ? r->getChildByName(getNumberedName(kCellPrefixId, level - 1)) : nullptr;
}

NodeMergeSetReward* LayerMergeSet::reward(int chain, int level) const {
    engine::Node* c = cell(chain, level);
    // The button's tag is its level, given by refresh() when it adds the button. The cast gives
    // null if some other node carries that tag.
    return c ? dynamic_cast<NodeMergeSetReward*>(c->getChildByTag(level)) : nullptr;
}

// Can be run again at any time: labels, pictures and locks are set anew from the flags, and a
// reward button is created just the first time its cell is drawn.
void LayerMergeSet::refresh() {
    for (int chain = 1; chain <= kChains; ++chain) {
        engine::Node* rowNode = row(chain);
        if (!rowNode) continue;
        for (int level = 1; level <= ItemMergeCell::maxLevels[static_cast<std::size_t>(chain)]; ++level) {
            engine::Node* c = engine::Layout::child(rowNode, getNumberedName(kCellPrefixId, level - 1));
            if (!c) continue;
            if (engine::Node* holder = engine::Layout::child(c, name(kLevelLabelId)))
                if (auto* label = engine::Layout::child<engine::Text>(holder, "Text")) label->setString(std::to_string(level));
            const bool found = isUnlocked(chain, level);
            if (auto* picture = engine::Layout::child<engine::Sprite>(c, name(kPictureId))) {
                picture->setVisible(found);
                if (found) picture->setSpriteFrame(ItemMergeCell::spriteName(chain, level));
            }
            if (engine::Node* lock = engine::Layout::child(c, name(kLockId))) lock->setVisible(!found);
            if (!hasReward(level)) continue;
            auto* button = dynamic_cast<NodeMergeSetReward*>(c->getChildByTag(level));
            if (!button) {
                button = NodeMergeSetReward::create();
                // A button whose layout fails to load is not added to the cell, so the next
                // refresh() finds no child with that tag and tries again.
                if (!button || !button->initFor(chain, level)) continue;
                button->setPosition(engine::Vec2(5, 95));
                c->addChild(button, 0, level);
            }
            button->refresh();
        }
    }
}

void LayerMergeSet::onClose(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    closePopup();
    playSoundEffect("aad_met_back");
}

// --- a cell's reward button

bool NodeMergeSetReward::initFor(int chain, int level) {
    if (!Node::init()) return false;
    chain_ = chain;
    level_ = level;
    const std::string file = name(kRewardLayoutId);
    engine::Node* root = engine::Layout::loadNode(file);
    timeline_ = engine::Layout::loadTimeline(file);
    if (!root || !timeline_) {
        TC_ERROR("merge book: reward layout \"%s\" is missing", file.c_str());
        return false;
    }
    addChild(root);
    root->runAction(timeline_.get());
    grey_ = engine::Layout::child(root, name(kGreyIconId));
    if (auto* b = engine::Layout::child<engine::Button>(root, name(kButtonId))) {
        b->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButton(w, t); });
        button_ = b;
    }
    return true;
}

void NodeMergeSetReward::refresh() {
    const bool found = LayerMergeSet::isUnlocked(chain_, level_);
    claimed_ = LayerMergeSet::isClaimed(chain_, level_);
    // Three states come out of two flags. Not found shows the grey icon, open loops frames 10 to
    // 60, and claimed shows neither; the last two resting states share frame 1 and a disabled
    // button.
    const bool open = found && !claimed_;
    if (grey_) grey_->setVisible(!found);
    if (timeline_) {
        if (open)
            timeline_->gotoFrameAndPlay(10, 60, true);
        else
            timeline_->gotoFrameAndPause(1);
    }
    if (button_) button_->setEnabled(open);
}

void NodeMergeSetReward::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (!buttonReleased(sender, type)) return;
    // Once only, and only for a found item.
    if (claimed_ || !LayerMergeSet::hasReward(level_) || !LayerMergeSet::isUnlocked(chain_, level_) ||
        LayerMergeSet::isClaimed(chain_, level_))
        return;
    // Set before anything is handed out, so another press reaching this button is turned away by
    // the check above even while the stored flag is not yet written.
    claimed_ = true;
    playSoundEffect("aad_far_if");
    const bool chestLevel = level_ == 5;
    // Level 5 shows one piece of kShownItem and gets its chest further down. The other rewarded
    // levels pay coins, for example 1800 at level 6.
    const GameItem item = chestLevel ? LayerMergeSet::kShownItem : kItemCoins;
    const int count = chestLevel ? 1 : LayerMergeSet::rewardCoins(level_);
    engine::Node* scene = SceneMerge::instance;
    if (!scene) scene = engine::Director::instance().getRunningScene();
    ItemRewardPopup* popup = nullptr;
    // One reward popup at a time: if the scene still holds one under this name, none is created
    // and the reward goes straight to the inventory below.
    if (scene && !scene->getChildByName(kRewardPopupName)) popup = ItemRewardPopup::create();
    if (popup) {
        popup->addMessage(item, count);
        popup->target = claimTarget(scene);
        scene->addChild(popup, 0, kRewardPopupName);
    } else {
        TC_WARN("merge book: no reward popup for chain %d level %d; credited at once", chain_, level_);
        ItemInventory::grant(item, count);
    }
    // The item of level 5 is only shown; the chest is the grant.
    if (chestLevel) NodeMergeChest::addChests(1, 0);
    // The claim has to be stored before the notification goes out, because the badge recounts from
    // the claim list while it is handled.
    LayerMergeSet::setClaimed(chain_, level_, true);
    engine::NotificationCenter::instance().post(LayerMergeSet::kChangedNotification);
    refresh();
}

// --- the book's button on the merge scene

ItemSetIcon* ItemSetIcon::attach(engine::Node* iconNode, engine::Node* scene) {
    if (!iconNode || !scene) return nullptr;
    ItemSetIcon* icon = create();
    if (!icon) return nullptr;
    icon->node_ = iconNode;
    icon->scene_ = scene;
    // The icon is a child of the scene with nothing of its own to show. It drives the button and
    // badge found under iconNode, and its destructor ends the observing.
    scene->addChild(icon, 0, "ItemSetIcon");
    icon->timeline_ = engine::Layout::loadTimeline(name(kIconLayoutId));
    if (icon->timeline_) {
        iconNode->runAction(icon->timeline_.get());
        icon->timeline_->gotoFrameAndPlay(0, true);
    }
    if (auto* b = engine::Layout::child<engine::Button>(iconNode, name(kButtonId))) {
        icon->button_ = b;
        // The button lives in the scene's own tree, so the scene outlives it.
        b->addTouchEventListener([scene](engine::Widget* w, engine::TouchEventType t) {
            if (!buttonReleased(w, t)) return;
            playSoundEffect("aad_far_if");
            LayerMergeSet::openOn(scene);
        });
    }
    icon->badge_ = engine::Layout::child(iconNode, name(kBadgeId));
    if (icon->badge_) icon->badgeLabel_ = engine::Layout::child<engine::Text>(icon->badge_, "Text");
    engine::NotificationCenter::instance().addObserver(icon, LayerMergeSet::kChangedNotification,
                                                       [icon](engine::Object*) { icon->refresh(); });
    // The notification comes only with a change, so the badge is filled once here to show rewards
    // that were already waiting.
    icon->refresh();
    return icon;
}

// The observer's callback holds a bare pointer to the icon, so it must be removed before the icon
// is gone.
ItemSetIcon::~ItemSetIcon() { engine::NotificationCenter::instance().removeAllObservers(this); }

void ItemSetIcon::refresh() {
    const int n = LayerMergeSet::unclaimedCount();
    if (badgeLabel_) badgeLabel_->setString(std::to_string(n));
    if (badge_) badge_->setVisible(n > 0);
}

void registerMergeBookItem() {
    // The item of a level-5 reward is only shown: the kind-0 chest that comes with it is the grant.
    EventItem entry;
    entry.item = LayerMergeSet::kShownItem;
    // The callback ignores its count on purpose, so adding the shown item through this entry
    // leaves the player's holdings as they were.
    entry.add = [](int) {};
    addEventItem(entry);
}
