/*
 * Draws and animates one board cell, keeps the shared list of bubble end times, and reports
 * touches to the board. A cell stays at its column and row for life; items move by changing type
 * and level, so the board swaps or clears values and never relocates cells. Bubble records are
 * matched to cells by column and row, and a bubble needs both the cell's flag and a live record:
 * the one-second tick runs refresh(), which pops a bubble whose record has run out. Call
 * initCell() before any refresh or touch, since it gives the cell its board, place and sprite.
 * Changes to the item are not stored here; the board's save() does that.
 */
#include "game/merge/item_merge_cell.h"

#include <algorithm>
#include <cstdlib>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "engine/timeline.h"
#include "engine/touch.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/layer_merge_build.h"
#include "game/services/game_clock.h"
#include "game/services/stored_int_list.h"
#include "game/services/text_service.h"

namespace {

constexpr int kRotatingLightLayoutId = 3066;
constexpr int kHighlightNameId = 3068;
constexpr int kHighlightLayoutId = 3069;
constexpr int kBubbleLayoutId = 3072;
constexpr const char* kBubbleNodeName = "NodeBubble";
constexpr const char* kLightNodeName = "nodeRotateLight";
constexpr const char* kCheckNodeName = "buildCheck";
constexpr float kItemScale = 0.59f;
constexpr float kTouchHalf = 40.0f;  // the 80 x 80 square a cell answers

struct BubbleSource {
    int type;
    int level;
};
// The {type, level} results that earn a bubble copy. The board asks after the level-up, so {2, 5}
// answers for two level-4 chairs that have just become a level-5 one.
constexpr std::array<BubbleSource, 27> kMergeBubbleDatas{{
    {1, 5},  {2, 5},  {2, 8},  {3, 6},  {3, 9},  {4, 6},  {4, 9},  {5, 7},  {5, 9},
    {6, 5},  {6, 8},  {6, 10}, {9, 6},  {9, 8},  {10, 6}, {10, 9}, {10, 11}, {11, 7},
    {12, 7}, {12, 10}, {13, 5}, {13, 8}, {13, 11}, {13, 14}, {14, 6}, {14, 9}, {14, 12},
}};

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// A stored number as the C library reads it, kept within 32 bits.

// A layout by name id with its own timeline looping from..to; a plain node when the file is missing, so
// the cell still works without its decoration.
engine::Node* loadLoopingLayout(int nameId, int from, int to) {
    const std::string file = getNameTableString(nameId);
    engine::Node* node = engine::Layout::loadNode(file);
    if (!node) {
        TC_ERROR("merge cell: layout %d could not be loaded", nameId);
        return engine::Node::create();
    }
    // The timeline is optional: without it the layout is still returned and simply stands still.
    if (engine::Timeline* timeline = engine::Layout::loadTimeline(file)) {
        node->runAction(timeline);
        timeline->gotoFrameAndPlay(from, to, true);
    }
    return node;
}

// Kept in 64 bits, so that subtracting it from a 32-bit end time cannot overflow.
int64_t bubbleNow() { return secondsNow(); }

}  // namespace

// Indexed by chain type, as names is; the two must keep the same order, because spriteName() and
// addSpriteFrames() combine them. Entry 0 is the empty cell.
const std::array<int, ItemMergeCell::kTypeCount> ItemMergeCell::maxLevels{0, 7,  8,  10, 10, 11, 12, 14,
                                                                         14, 11, 13, 9,  14, 15, 16, 3};
const std::array<const char*, ItemMergeCell::kTypeCount> ItemMergeCell::names{
    "",      "sand",     "chair",   "coconut", "flower",  "food",     "building",  "vacation",
    "tasty", "shell",    "apparel", "swimring", "seaside", "treasure", "adventure", "magicstone"};
// Indexed by level, not by chain. Levels 0 to 4 cost 0, and no entry of the bubble table lies
// below level 5, whose price is 4000.
const std::array<int, ItemMergeCell::kLevelCount> ItemMergeCell::buyPrices{
    0, 0, 0, 0, 0, 4000, 7500, 14500, 28000, 55000, 100000, 190000, 375000, 800000, 1500000, 3200000, 6400000};
const std::array<int, ItemMergeCell::kLevelCount> ItemMergeCell::sellPrices{
    0, 20, 40, 80, 160, 320, 600, 1000, 2000, 3000, 5000, 7000, 12000, 18000, 25000, 35000, 50000};

std::string ItemMergeCell::spriteName(int type, int level) {
    // The level is not checked against the chain's top, so a level beyond it yields a name that
    // addSpriteFrames() does not register. Type 2 with level 3 gives "odbc/hey/2_chair3.png".
    if (type <= 0 || type >= kTypeCount || level <= 0) return kNullFrame;
    std::string name = "odbc/hey/";
    name += std::to_string(type);
    name += '_';
    name += names[static_cast<size_t>(type)];
    name += std::to_string(level);
    name += ".png";
    return name;
}

bool ItemMergeCell::isBubbleSource(int type, int level) {
    return std::any_of(kMergeBubbleDatas.begin(), kMergeBubbleDatas.end(),
                       [&](const BubbleSource& s) { return s.type == type && s.level == level; });
}

void ItemMergeCell::addSpriteFrames() {
    auto& cache = engine::SpriteFrameCache::instance();
    // Both tests must pass: the list file may count as loaded while the empty picture is absent
    // from the cache.
    if (cache.isSpriteFramesWithFileLoaded(kFrameList) && cache.hasSpriteFrame(kNullFrame)) return;
    cache.addSpriteFramesWithFile(kFrameList);
    const engine::Rect rect(0, 0, 128, 128);
    auto add = [&](const std::string& name) {
        // Adds a plain 128 x 128 frame only for names the list did not supply, so real frames are
        // not overwritten and later lookups still find something.
        if (!cache.hasSpriteFrame(name)) cache.addSpriteFrame(engine::SpriteFrame::create(name, "odbc/hey.png", rect), name);
    };
    add(kNullFrame);
    add(kBuildCheckFrame);
    for (int type = 1; type < kTypeCount; ++type) {
        for (int level = 1; level <= maxLevels[static_cast<size_t>(type)]; ++level) add(spriteName(type, level));
    }
}

int ItemMergeCell::openChainCount() { return LayerMergeBuild::unlockedChainCount(); }

// The result is an inclusive limit: a level-2 stone copies a level-10 item but not a level-11 one.
// Items start at level 1, so the 0 of the default case refuses them all.
int ItemMergeCell::stoneCopyLimit(int stoneLevel) {
    switch (stoneLevel) {
        case 1: return 8;
        case 2: return 10;
        case 3: return 12;
        default: return 0;
    }
}

// --- bubble records

void ItemMergeCell::loadBubbles() {
    // Cleared before reading, so a missing or too short text leaves no records from an earlier
    // load.
    bubblesEndTime.clear();
    const std::string text = store().getString(kBubblesKey);
    const std::vector<int> pieces = readIntFields(text);
    if (pieces.size() < 3) return;
    bool clamped = false;
    // Fields come in threes, and an incomplete tail is ignored: seven fields give two records.
    // Expired records are read as well; the board's load() needs them to know which cells lost
    // their item.
    for (size_t i = 0; i + 2 < pieces.size(); i += 3) {
        BubbleRecord r{pieces[i], pieces[i + 1], pieces[i + 2]};
        const BubbleRecord kept{std::clamp(r.col, 0, LayerMergeBoard::kCols - 1),
                                std::clamp(r.row, 0, LayerMergeBoard::kRows - 1), r.end};
        if (kept.col != r.col || kept.row != r.row) clamped = true;
        bubblesEndTime.push_back(kept);
    }
    if (clamped) TC_WARN("merge: \"%s\" held a cell off the board; it was kept on the board's edge", kBubblesKey);
}

void ItemMergeCell::saveBubbles() {
    const int64_t now = bubbleNow();
    std::string text;
    for (const BubbleRecord& r : bubblesEndTime) {
        // Expired records are left out of the text but stay in memory until something removes
        // them.
        if (!(now < r.end)) continue;
        if (!text.empty()) text += '*';
        text += std::to_string(r.col);
        text += '*';
        text += std::to_string(r.row);
        text += '*';
        text += std::to_string(r.end);
    }
    store().setString(kBubblesKey, text);
}

void ItemMergeCell::addBubbleRecord(int col, int row, int seconds) {
    // One record per cell: a second call for the same cell keeps the first end time and does not
    // extend it.
    for (const BubbleRecord& r : bubblesEndTime) {
        if (r.col == col && r.row == row) return;
    }
    const int64_t end = bubbleNow() + seconds;
    // The sum is made in 64 bits and then limited, because the stored end is a 32-bit number.
    bubblesEndTime.push_back({col, row, static_cast<int32_t>(std::clamp<int64_t>(end, INT32_MIN, INT32_MAX))});
}

void ItemMergeCell::removeBubbleRecord(int col, int row) {
    bubblesEndTime.erase(std::remove_if(bubblesEndTime.begin(), bubblesEndTime.end(),
                                        [&](const BubbleRecord& r) { return r.col == col && r.row == row; }),
                         bubblesEndTime.end());
}

void ItemMergeCell::dropExpiredBubbles() {
    const int64_t now = bubbleNow();
    bubblesEndTime.erase(std::remove_if(bubblesEndTime.begin(), bubblesEndTime.end(),
                                        [&](const BubbleRecord& r) {
                                            const int64_t left = r.end - now;
                                            // Live means 1 to 60 seconds left. More than 60 can
                                            // appear when the clock has been set back, and such a
                                            // record goes too, or its bubble would outlast its
                                            // minute.
                                            return !(left > 0 && left <= kBubbleSeconds);
                                        }),
                         bubblesEndTime.end());
    saveBubbles();
}

int ItemMergeCell::bubbleSecondsLeft(int col, int row) {
    const int64_t now = bubbleNow();
    for (const BubbleRecord& r : bubblesEndTime) {
        if (r.col != col || r.row != row) continue;
        const int64_t left = r.end - now;
        // No record, an expired one and one too far ahead all give 0. The board uses the figure to
        // carry the remaining time over when a bubble changes cells.
        return (left >= 0 && left <= kBubbleSeconds) ? static_cast<int>(left) : 0;
    }
    return 0;
}

bool ItemMergeCell::hasLiveBubbleRecord(int col, int row) {
    const int64_t now = bubbleNow();
    for (const BubbleRecord& r : bubblesEndTime) {
        // Unlike bubbleSecondsLeft(), the search goes on past a dead record, so a later live one
        // for the same cell still counts. Exactly 0 seconds left is no longer live.
        if (r.col != col || r.row != row) continue;
        const int64_t left = r.end - now;
        if (left > 0 && left <= kBubbleSeconds) return true;
    }
    return false;
}

void ItemMergeCell::moveBubbleRecord(int fromCol, int fromRow, int toCol, int toRow) {
    // Changes memory only, and does not look for a record already at the destination; saving and a
    // free destination are up to the caller.
    for (BubbleRecord& r : bubblesEndTime) {
        if (r.col == fromCol && r.row == fromRow) {
            r.col = toCol;
            r.row = toRow;
        }
    }
}

// --- the cell

bool ItemMergeCell::init() {
    if (!engine::Node::init()) return false;
    // The listener is only prepared here; onEnter() registers it and onExit() takes it away, so a
    // cell outside the running scene gets no touches.
    touch_ = engine::TouchListener::create();
    touch_->swallowTouches = true;
    touch_->onBegan = [this](const engine::Touch& t) { return onTouchBegan(const_cast<engine::Touch*>(&t), nullptr); };
    touch_->onMoved = [this](const engine::Touch& t) { onTouchMoved(const_cast<engine::Touch*>(&t), nullptr); };
    touch_->onEnded = [this](const engine::Touch& t) { onTouchEnded(const_cast<engine::Touch*>(&t), nullptr); };
    // A cancelled drag reaches no drop handler, so the item must go home from here or it would
    // hang where the finger left it.
    touch_->onCancelled = [this](const engine::Touch&) {
        if (!isEmpty()) returnToCell();
    };
    bubble_ = false;
    schedule([this](float dt) { onTick(dt); }, 1.0f, "mergeCellTick");
    return true;
}

ItemMergeCell::~ItemMergeCell() {
    // The callbacks hold a bare pointer to this cell, so the dispatcher must not keep the listener
    // after the cell is gone.
    if (touch_) engine::TouchDispatcher::instance().removeListener(touch_.get());
}

void ItemMergeCell::onEnter() {
    engine::Node::onEnter();
    auto& dispatcher = engine::TouchDispatcher::instance();
    // The check keeps a cell that enters again from being registered twice and answering each
    // touch twice.
    if (touch_ && !dispatcher.hasListener(touch_.get())) dispatcher.addListenerWithSceneGraphPriority(touch_.get(), this);
}

void ItemMergeCell::onExit() {
    if (touch_) engine::TouchDispatcher::instance().removeListener(touch_.get());
    engine::Node::onExit();
}

engine::Vec2 ItemMergeCell::boardPosition() const { return LayerMergeBoard::cellPosition(col_, row_); }

void ItemMergeCell::initCell(int type, int level, LayerMergeBoard* board, int col, int row) {
    type_ = type;
    level_ = level;
    board_ = board;
    col_ = col;
    row_ = row;
    if (sprite_) sprite_->removeFromParent();
    sprite_ = type != kMergeEmpty ? engine::Sprite::createWithSpriteFrameName(spriteName(type, level))
                                  : engine::Sprite::create();
    // A missing picture falls back to a blank sprite, so the lines below and later refreshes have
    // a sprite to work on.
    if (!sprite_) sprite_ = engine::Sprite::create();
    sprite_->setScale(kItemScale);
    addChild(sprite_);
}

void ItemMergeCell::set(int type, int level) {
    // Only the item changes: bubble, record and position stay. For a floating bubble the record
    // must already be live, or the refresh below pops it and clears the new item.
    type_ = type;
    level_ = level;
    refresh();
}

void ItemMergeCell::refresh() {
    if (sprite_) sprite_->setSpriteFrame(spriteName(type_, level_));
    if (!hasLiveBubbleRecord(col_, row_) && bubble_) {
        // The bubble ran out unbought: the copy is lost.
        popBubble();
        // popBubble() went first so that the bubble fades; clear() alone would remove it at once.
        // The refresh nested in clear() skips this branch because the flag is already off.
        clear();
        // Without this the selection frame and the item panel would stay on a cell that is now
        // empty.
        if (board_ && board_->selection() == std::make_pair(col_, row_)) {
            board_->setSelection(-1, -1);
            board_->refresh();
        }
    }
    engine::Node* light = getChildByName(kLightNodeName);
    if (type_ == kMergeVacation || type_ == kMergeTasty) {
        // Decorations are looked up by name before they are added, so the refresh each second does
        // not stack copies. Depth -1 puts the light behind the item.
        if (!light) addChild(loadLoopingLayout(kRotatingLightLayoutId, 0, 80), -1, kLightNodeName);
    } else if (light) {
        light->removeFromParent();
    }
    engine::Node* check = getChildByName(kCheckNodeName);
    // Asked again on every refresh, because the answer can change while the item stays the same.
    if (type_ != kMergeEmpty && LayerMergeBuild::isOpenBuildItem(type_, level_)) {
        if (!check) {
            engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName(kBuildCheckFrame);
            if (!mark) mark = engine::Sprite::create();
            mark->setPosition(20, -25);
            addChild(mark, 2, kCheckNodeName);
        }
    } else if (check) {
        check->removeFromParent();
    }
}

void ItemMergeCell::clear() {
    // An emptied cell floats no bubble.
    if (bubble_) setBubble(false, true, 0);
    // The level keeps its old value; emptiness is judged by type alone, and the board saves level
    // 0 for an empty cell.
    type_ = kMergeEmpty;
    refresh();
    hideMergeHighlight();
    // After a drag the node still sits under the finger, so it goes back to its own place for the
    // next item.
    setPosition(boardPosition());
    setLocalZOrder(0);
}

void ItemMergeCell::setBubble(bool on, bool keepRecord, int seconds) {
    engine::Node* node = getChildByName(kBubbleNodeName);
    if (on) {
        // A bubble already floating is kept with its record, so its time does not start again.
        if (node) return;
        bubble_ = true;
        addChild(loadLoopingLayout(kBubbleLayoutId, 0, 9), 1, kBubbleNodeName);
        // keepRecord decides whether the stored text is written. The board's load() passes false,
        // since the record it acts on is already in the list.
        if (keepRecord) {
            addBubbleRecord(col_, row_, seconds);
            saveBubbles();
        }
        return;
    }
    bubble_ = false;
    if (node) {
        // The record goes together with the node, whatever keepRecord says; otherwise the next
        // item in this cell could pass for a bubble.
        removeBubbleRecord(col_, row_);
        node->removeFromParent();
    }
    if (keepRecord) saveBubbles();
}

void ItemMergeCell::popBubble() {
    // The item itself stays in the cell; refresh() is what clears it when the time has run out.
    if (!bubble_) return;
    if (engine::Node* node = getChildByName(kBubbleNodeName)) {
        // Renamed so that a new bubble may come while this one fades.
        node->setName("NodeBubblePopping");
        node->runAction(engine::Sequence::create({engine::FadeOut::create(0.3f), engine::RemoveSelf::create()}));
    }
    bubble_ = false;
    removeBubbleRecord(col_, row_);
    saveBubbles();
}

void ItemMergeCell::showMergeHighlight() {
    const std::string name = getNameTableString(kHighlightNameId);
    // The node is made once and afterwards only shown or hidden, because a drag calls this on
    // every move.
    engine::Node* highlight = getChildByName(name);
    if (!highlight) {
        highlight = loadLoopingLayout(kHighlightLayoutId, 0, 100);
        addChild(highlight, -2, name);
    }
    highlight->setVisible(true);
}

void ItemMergeCell::hideMergeHighlight() {
    if (engine::Node* highlight = getChildByName(getNameTableString(kHighlightNameId))) highlight->setVisible(false);
}

void ItemMergeCell::returnToCell() {
    // Stops a running fly-in, pulse or level-up, which would fight over scale and position. The
    // sequence takes 0.6 s and ends at scale 1 and depth 0, undoing the raise made by the drag.
    stopAllActions();
    runAction(engine::Sequence::create({
        engine::Spawn::create({engine::MoveTo::create(0.3f, boardPosition()), engine::ScaleTo::create(0.2f, 0.7f)}),
        engine::ScaleTo::create(0.2f, 1.2f),
        engine::ScaleTo::create(0.1f, 1.0f),
        engine::CallFunc::create([this] { setLocalZOrder(0); }),
    }));
}

void ItemMergeCell::pulseHint() {
    runAction(engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0.2f, 1.0f),
                                        engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0.2f, 1.0f)}));
}

bool ItemMergeCell::levelUp() {
    if (type_ <= kMergeEmpty || type_ >= kTypeCount) return false;
    const int top = maxLevels[static_cast<size_t>(type_)];
    int newType = type_;
    if (level_ >= top) {
        // At its top level an item can only continue in an open chain with a higher top.
        const int chains = std::min(openChainCount(), kTypeCount - 1);
        if (chains < 1) return false;
        const int r = engine::Random::cRand();
        newType = kMergeEmpty;
        for (int i = 0; i < chains; ++i) {
            // Starts at a random chain and tries each open one once. Two level-7 sands with 5 open
            // chains and a roll of 12 try 12 % 5 + 1 = 3 first; coconut reaches 10, so the result
            // is a level-8 coconut.
            const int k = static_cast<int>((static_cast<long long>(r) + i) % chains) + 1;
            if (maxLevels[static_cast<size_t>(k)] > top) {
                newType = k;
                break;
            }
        }
        // Nothing has changed yet, so the caller can still send the dragged item back.
        if (newType == kMergeEmpty) return false;
    }
    // Type and level change at once so the board can read and save the result straight away; the
    // picture changes when the sprite has shrunk to nothing.
    type_ = newType;
    level_ = level_ + 1;
    runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 0.0f),
                                        engine::CallFunc::create([this] { refresh(); }),
                                        engine::ScaleTo::create(0.2f, 1.0f)}));
    return true;
}

bool ItemMergeCell::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Items waiting to fly in are hidden, and this keeps them from being grabbed.
    if (!touch || !isVisibleInTree()) return false;
    const engine::Vec2 local = convertToNodeSpace(touch->location);
    if (std::abs(local.x) > kTouchHalf || std::abs(local.y) > kTouchHalf) return false;
    touchStart_ = touch->location;
    // The frame is hidden for the drag; after a drop the board's refresh() decides where it shows.
    if (board_ && board_->selectionFrame()) board_->selectionFrame()->setVisible(false);
    return true;
}

void ItemMergeCell::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!touch || isEmpty()) return;
    const engine::Vec2 offset = touch->location - touchStart_;
    // Moves by the distance from the first touch, so an item grabbed off-centre does not jump
    // under the finger.
    setPosition(boardPosition() + offset);
    setLocalZOrder(1);
    if (board_) board_->onItemDragged(col_, row_, touch->location);
}

void ItemMergeCell::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || isEmpty()) return;
    if (board_) board_->onItemDropped(col_, row_, touch->location);
}

void ItemMergeCell::onTick(float) {
    ++ticks_;
    refresh();
}
