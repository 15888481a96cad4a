/*
 * Runs the merge grid: it restores or builds the cells, turns drops into swaps, merges, copies or
 * storage moves, and writes the result back. Cells report drags and drops here, the handlers
 * change their items, and save() then stores the plate, rebuilds the shared list of owned items,
 * notifies observers and renews the hint pairs. Every change to the items must therefore end in
 * save(). Bubbles are stored on the plate but not counted as owned, so bubble records have to be
 * settled before items are counted. Cells are children of the board, and the hint pairs point
 * straight at them.
 */
#include "game/merge/layer_merge_board.h"

#include <algorithm>
#include <cmath>

#include "engine/actions.h"
#include "engine/easing.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "engine/timeline.h"
#include "game/map/layer_guide.h"
#include "game/merge/item_button_storage.h"
#include "game/merge/item_merge_build_icon.h"
#include "game/merge/layer_merge_set.h"
#include "game/merge/layer_merge_storage.h"
#include "game/merge/node_merge_item_panel.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/stored_int_list.h"
#include "game/services/text_service.h"

namespace {

constexpr int kSelectionFrameLayoutId = 3246;
constexpr int kPlaceEffectLayoutId = 3248;
constexpr size_t kShortestPlate = 126;
constexpr const char* kTickKey = "mergeBoardTick";

// The area that drops and drags hit, in board space, less its margins.
constexpr float kAreaLeft = 12.0f;
constexpr float kAreaBottom = 16.0f;
constexpr float kAreaWidth = 603.0f;
constexpr float kAreaHeight = 777.0f;
constexpr int kHitPitch = 86;
constexpr float kHalfPi = 1.5707963f;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

int rollRand() { return engine::Random::cRand(); }

// The edges themselves are outside. The area is slightly larger than whole 86-point cells, so an
// accepted point can still divide to a row or column past the last; both callers deal with that.
bool insideArea(engine::Vec2 p) {
    const float x = p.x - kAreaLeft;
    const float y = p.y - kAreaBottom;
    return y > 0 && y < kAreaHeight && x > 0 && x < kAreaWidth;
}

}  // namespace

bool LayerMergeBoard::parsePlate(const std::string& text, PlateRecords& out) {
    // Filled with empty records first, so even after a false return, or with a short text, the
    // caller has one record for every cell.
    out.assign(kCellCount, {0, 0});
    if (text.size() < kShortestPlate) return false;
    const std::vector<int> pieces = readIntFields(text);
    if (pieces.size() < 2) return false;
    int fixed = 0;
    // Records run row by row, the order save() writes. Cells beyond the end of the text stay
    // empty.
    for (size_t i = 0; i < static_cast<size_t>(kCellCount) && 2 * i + 1 < pieces.size(); ++i) {
        int type = pieces[2 * i];
        int level = pieces[2 * i + 1];
        const int col = static_cast<int>(i) % kCols;
        const int row = static_cast<int>(i) / kCols;
        if (type == kMergeEmpty) {
            level = 0;
        } else if (type < 1 || type >= ItemMergeCell::kTypeCount || !isUsableCell(col, row)) {
            ++fixed;
            type = kMergeEmpty;
            level = 0;
        } else {
            // A known item with a wrong level is kept at the nearest valid one, so sand at level 9
            // becomes level 7. An unknown type or a place outside the usable cells empties the
            // record instead.
            const int top = ItemMergeCell::maxLevels[static_cast<size_t>(type)];
            if (level < 1 || level > top) {
                ++fixed;
                level = std::clamp(level, 1, top);
            }
        }
        out[i] = {type, level};
    }
    if (fixed > 0) TC_WARN("merge: \"%s\" held %d records out of range; they were mended", kPlateKey, fixed);
    return true;
}

bool LayerMergeBoard::init() {
    if (!engine::Layer::init()) return false;
    // Frames must be in the cache before any cell looks up its picture.
    ItemMergeCell::addSpriteFrames();
    selCol_ = -1;
    selRow_ = -1;
    const std::string frameFile = getNameTableString(kSelectionFrameLayoutId);
    selectionFrame_ = engine::Layout::loadNode(frameFile);
    if (selectionFrame_) {
        if (engine::Timeline* timeline = engine::Layout::loadTimeline(frameFile)) {
            selectionFrame_->runAction(timeline);
            timeline->gotoFrameAndPlay(0, 60, true);
        }
    } else {
        TC_ERROR("merge board: the selection frame could not be loaded");
        selectionFrame_ = engine::Node::create();
    }
    selectionFrame_->setVisible(false);
    addChild(selectionFrame_, 1);

    cells_.assign(kCols, std::vector<ItemMergeCell*>(kRows, nullptr));
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            ItemMergeCell* c = ItemMergeCell::create();
            c->initCell(kMergeEmpty, 0, this, col, row);
            c->setPosition(cellPosition(col, row));
            addChild(c);
            cells_[static_cast<size_t>(col)][static_cast<size_t>(row)] = c;
        }
    }
    // Saving right after loading writes mended records back and fills the owned items and hint
    // pairs, for a fresh board as well.
    if (!load()) buildFreshBoard();
    save();
    // The list is static and may still hold entries from an earlier board.
    ItemMergeBuildIcon::finishedItems.clear();
    ItemMergeBuildIcon::refreshReadyItems();

    // Set after the save above, so handlers called during that save do not find this board through
    // instance.
    instance = this;
    hintCounter_ = 0;
    hintBudget_ = 0;
    dragSound_ = false;
    schedule([this](float dt) { onTick(dt); }, kTickSeconds, kTickKey);
    return true;
}

void LayerMergeBoard::onExit() { engine::Layer::onExit(); }

LayerMergeBoard::~LayerMergeBoard() {
    unschedule(kTickKey);
    // A newer board may have taken over before this one is destroyed; its pointer must stay.
    if (instance == this) instance = nullptr;
}

bool LayerMergeBoard::isUsableCell(int col, int row) {
    // Row 0 is at the top. From row 7 down only the first five columns can hold items; the cells
    // in the remaining corner exist but stay empty, so searches for a free cell must ask this too.
    return col >= 0 && col < kCols && row >= 0 && row < kRows && (row < 7 || col < 5);
}

engine::Vec2 LayerMergeBoard::cellPosition(int col, int row) {
    // The centre of the cell, with y growing upwards: cell (0, 0) lies at about (53, 745.7), and
    // row 8 at y = 55.
    return {static_cast<float>(col) * 86.14286f + 53.0f, static_cast<float>(8 - row) * 86.333336f + 55.0f};
}

void LayerMergeBoard::reset() {
    // Only the stored texts change; a board on screen keeps its cells and writes them back at its
    // next save().
    store().setString(kPlateKey, "");
    store().setString(ItemMergeCell::kBubblesKey, "");
}

void LayerMergeBoard::checkBuildItems() {
    PlateRecords records;
    // Works from the stored text, so no board needs to exist. An unreadable plate leaves the ready
    // list as it was.
    if (!parsePlate(store().getString(kPlateKey), records)) return;
    // Replaces the shared bubble list with the stored one, which is needed to tell owned items
    // from bubbles below.
    ItemMergeCell::loadBubbles();
    for (int i = 0; i < kCellCount; ++i) {
        const auto [type, level] = records[static_cast<size_t>(i)];
        if (type != kMergeEmpty && !ItemMergeCell::hasLiveBubbleRecord(i % kCols, i / kCols)) {
            ItemMergeBuildIcon::addReadyItem(type, level);
        }
    }
}

engine::Vec2 LayerMergeBoard::curveControlPoint(engine::Vec2 from, engine::Vec2 to) {
    const engine::Vec2 d = to - from;
    // Turns the direction a quarter to the right, so the path bows to that side by an amount that
    // grows with distance. From (0, 0) to (100, 0) the side vector is (0, -50) and the control
    // point (60, -30). Equal points simply give that point back.
    const float theta = std::atan2(d.y, d.x) - kHalfPi;
    const float half = d.length() / 2.0f;
    const engine::Vec2 side(half * std::cos(theta), half * std::sin(theta));
    return from + (d + side) * 0.6f;
}

ItemMergeCell* LayerMergeBoard::cell(int col, int row) const {
    // Gives null off the grid or before the cells exist, but does return the unusable corner
    // cells.
    if (col < 0 || col >= kCols || row < 0 || row >= kRows || cells_.empty()) return nullptr;
    return cells_[static_cast<size_t>(col)][static_cast<size_t>(row)];
}

void LayerMergeBoard::save() {
    std::string text;
    text.reserve(kCellCount * 6);
    itemDatas.clear();
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            const ItemMergeCell* c = cell(col, row);
            const int type = c ? c->type() : 0;
            // clear() leaves the old level in a cell, so an empty one is written as level 0. Each
            // number ends with a star: "0*0*" for an empty cell, "4*1*" for a level-1 flower.
            const int level = (c && type != kMergeEmpty) ? c->level() : 0;
            text += std::to_string(type);
            text += '*';
            text += std::to_string(level);
            text += '*';
            // A bubble is on the plate but does not belong to the player yet, so orders must not
            // count it.
            if (type != kMergeEmpty && !c->isBubble()) itemDatas.push_back({type, level, 1});
        }
    }
    store().setString(kPlateKey, text);
    LayerMergeStorage::appendToBoardItems();
    // Posted only once the owned items are complete, because observers such as the order icon
    // count them at once.
    engine::NotificationCenter::instance().post(kChangedNotification);
    refreshHintPairs();
}

bool LayerMergeBoard::load() {
    itemDatas.clear();
    PlateRecords records;
    const bool read = parsePlate(store().getString(kPlateKey), records);
    if (read) {
        for (int i = 0; i < kCellCount; ++i) {
            const auto [type, level] = records[static_cast<size_t>(i)];
            // At this point a freshly made cell has no bubble flag, so the refresh inside set()
            // cannot clear the item for lack of a record.
            if (ItemMergeCell* c = cell(i % kCols, i / kCols)) c->set(type, level);
        }
    }
    // The bubble records come before the owned items are counted, so that no bubble counts as owned.
    ItemMergeCell::loadBubbles();
    const int64_t now = secondsNow();
    // Walks over a copy, because clear() can erase records from the shared list.
    for (const ItemMergeCell::BubbleRecord& r : std::vector<ItemMergeCell::BubbleRecord>(ItemMergeCell::bubblesEndTime)) {
        ItemMergeCell* c = cell(r.col, r.row);
        if (!c || !isUsableCell(r.col, r.row)) continue;
        const int64_t left = static_cast<int64_t>(r.end) - now;
        if (left <= 0 || left > ItemMergeCell::kBubbleSeconds || c->isEmpty()) {
            // The time ran out while the board was closed, so the unbought item is lost. Being
            // more than 60 seconds ahead counts as run out too.
            c->clear();
        } else {
            // The record already exists, so nothing is added or saved, and the seconds passed here
            // go unused.
            c->setBubble(true, false, ItemMergeCell::kBubbleSeconds);
        }
    }
    // A record whose cell floats no bubble (cleared, empty, or a second record of one cell) is dropped
    // too, so that no later item in that cell counts as a bubble.
    std::vector<ItemMergeCell::BubbleRecord> kept;
    for (const ItemMergeCell::BubbleRecord& r : ItemMergeCell::bubblesEndTime) {
        const ItemMergeCell* c = cell(r.col, r.row);
        const bool seen = std::any_of(kept.begin(), kept.end(), [&](const ItemMergeCell::BubbleRecord& k) {
            return k.col == r.col && k.row == r.row;
        });
        if (c && c->isBubble() && !seen) kept.push_back(r);
    }
    ItemMergeCell::bubblesEndTime = std::move(kept);
    // Also writes the cleaned list back to the settings.
    ItemMergeCell::dropExpiredBubbles();
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            const ItemMergeCell* c = cell(col, row);
            if (c && !c->isEmpty() && !c->isBubble()) itemDatas.push_back({c->type(), c->level(), 1});
        }
    }
    LayerMergeStorage::appendToBoardItems();
    return read;
}

void LayerMergeBoard::buildFreshBoard() {
    // tryShowDragGuide() points at these two cells, so a matching pair has to lie there.
    cell(5, 1)->set(kMergeFlower, 1);
    cell(6, 1)->set(kMergeFlower, 1);
    struct Step {
        int type;
        int count;
        int chance;  // placed when rand() mod 100 is at most this
    };
    // The chance is inclusive: 19 hits for 20 of 100 rolls, 29 for 30. With the two flowers the
    // steps ask for 35 items.
    constexpr Step kSteps[] = {{kMergeFood, 7, 19}, {kMergeChair, 9, 19}, {kMergeVacation, 9, 19}, {kMergeTasty, 8, 29}};
    for (const Step& step : kSteps) {
        int left = step.count;
        int passes = 0;
        // A single pass fills only some of the cells, so passes repeat; the limit ends the loop
        // even if the rolls keep missing.
        while (left > 0 && freeCellCount() > 0 && passes < kMostPasses) {
            ++passes;
            for (int row = 0; row < kRows; ++row) {
                for (int col = 0; col < kCols; ++col) {
                    const bool hit = rollRand() % 100 <= step.chance;
                    ItemMergeCell* c = cell(col, row);
                    if (hit && left > 0 && c->isEmpty() && isUsableCell(col, row)) {
                        c->set(step.type, 1);
                        --left;
                    }
                }
            }
        }
        if (left > 0) TC_WARN("merge board: %d items of chain %d found no cell on the fresh board", left, step.type);
    }
    for (int type : {kMergeFood, kMergeChair, kMergeVacation, kMergeTasty}) LayerMergeSet::setUnlocked(type, 1, true);
}

void LayerMergeBoard::refresh() {
    // A column below 0 means nothing is selected; the row is not looked at then.
    ItemMergeCell* selected = selCol_ >= 0 ? cell(static_cast<int>(selCol_), static_cast<int>(selRow_)) : nullptr;
    if (selCol_ >= 0 && selected && !selected->isEmpty()) {
        selectionFrame_->setPosition(selected->boardPosition());
        selectionFrame_->setVisible(true);
        if (itemPanel_) itemPanel_->select(selected, static_cast<int>(selCol_), static_cast<int>(selRow_));
        return;
    }
    // The selected cell has become empty, so the selection is dropped and the panel is told that
    // nothing is chosen.
    if (selCol_ >= 0) selCol_ = -1;
    selectionFrame_->setVisible(false);
    if (itemPanel_) itemPanel_->select(nullptr, -1, -1);
}

void LayerMergeBoard::onItemDragged(int col, int row, engine::Vec2 world) {
    ItemMergeCell* source = cell(col, row);
    if (!source) return;
    // Moves arrive many times in a drag; the flag lets the sound play once, and the drop resets
    // it.
    if (!dragSound_) {
        playSoundEffect("aad_sos_avenue");
        dragSound_ = true;
    }
    const engine::Vec2 p = convertToNodeSpace(world);
    if (!insideArea(p)) {
        source->hideMergeHighlight();
        // Outside the grid the item may be over the storage button, which follows the drag itself.
        if (storageButton_) storageButton_->onItemDragged(world);
        return;
    }
    const int tc = std::clamp(static_cast<int>(p.x - kAreaLeft) / kHitPitch, 0, kCols - 1);
    // Rows count from the top while y grows upwards, hence the 8 minus. A point 775 above the
    // area's bottom gives 8 - 9 = -1, and the clamp brings it back to row 0.
    const int tr = std::clamp(8 - static_cast<int>(p.y - kAreaBottom) / kHitPitch, 0, kRows - 1);
    ItemMergeCell* target = cell(tc, tr);
    if (target == source || !target) {
        source->hideMergeHighlight();
        return;
    }
    // Equal items can merge, except stones and bubbles.
    const bool sameItem = source->type() == target->type() && source->level() == target->level() &&
                          source->type() != kMergeMagicStone && !source->isBubble() && !target->isBubble();
    // A level-1 stone lights up over a level-8 item but not over a level-9 one, the same limit the
    // drop applies.
    const bool stoneCopies = source->type() == kMergeMagicStone && !target->isEmpty() &&
                             target->type() != kMergeMagicStone && !target->isBubble() &&
                             target->level() <= ItemMergeCell::stoneCopyLimit(source->level());
    if (sameItem || stoneCopies) {
        // The glow belongs to the dragged cell, so it travels with the finger.
        source->showMergeHighlight();
    } else {
        source->hideMergeHighlight();
    }
}

void LayerMergeBoard::onItemDropped(int col, int row, engine::Vec2 world) {
    ItemMergeCell* s = cell(col, row);
    if (!s) return;
    const engine::Vec2 p = convertToNodeSpace(world);
    if (insideArea(p)) {
        const int tc = std::max(0, static_cast<int>(p.x - kAreaLeft) / kHitPitch);
        // The row may come out as -1 here; the usable-cell test below then sends the item home, so
        // no cell is looked up for it.
        const int tr = std::min(8, 8 - static_cast<int>(p.y - kAreaBottom) / kHitPitch);
        setSelection(tc, tr);
        if (tc == col && tr == row) {
            s->returnToCell();
        } else if (!isUsableCell(tc, tr)) {
            // The target was selected in advance; an unusable one hands the selection back to the
            // item's own cell.
            setSelection(col, row);
            s->returnToCell();
        } else {
            ItemMergeCell* t = cell(tc, tr);
            bool recount = false;
            if (s->type() == t->type() && s->type() != kMergeMagicStone) {
                if (s->isBubble() || t->isBubble()) {
                    // A bubble does not merge, even with an equal item; the two change places.
                    swapItems(t, s);
                } else if (s->level() != t->level()) {
                    swapItems(t, s);
                    recount = true;
                } else {
                    recount = true;
                    // The target takes the result. On refusal neither cell has changed, so the
                    // dragged item just goes back.
                    if (t->levelUp()) {
                        LayerMergeSet::setUnlocked(t->type(), t->level(), true);
                        playSoundEffect("aad_you_exclusive");
                        // Emptied before the bubble is placed, so that this cell is also free to
                        // receive it.
                        s->clear();
                        if (ItemMergeCell::isBubbleSource(t->type(), t->level())) {
                            if (ItemMergeCell* b = placeBubble(t->type(), t->level())) flyBubble(b, t->getPosition());
                        }
                        // Restarts the count towards the next round of hints.
                        hintCounter_ = 0;
                    } else {
                        s->hideMergeHighlight();
                        s->returnToCell();
                    }
                }
            } else if (s->type() == kMergeMagicStone && t->type() == kMergeMagicStone) {
                swapItems(t, s);
            } else if (s->type() == kMergeMagicStone) {
                // A stone copies an item; on an empty cell it only moves.
                if (!t->isEmpty() && t->level() <= ItemMergeCell::stoneCopyLimit(s->level())) {
                    // The stone is used up: its cell becomes the copy, and the target keeps its
                    // own item.
                    s->set(t->type(), t->level());
                    s->hideMergeHighlight();
                    s->returnToCell();
                } else {
                    swapItems(t, s);
                }
            } else {
                swapItems(t, s);
            }
            // One save serves every outcome on another usable cell; drops that only send the item
            // home do not need it.
            save();
            if (recount) ItemMergeBuildIcon::refreshReadyItems();
        }
    } else if (!s->isBubble() && storageButton_ && storageButton_->onItemDropped(s->type(), s->level(), world)) {
        playSoundEffect("aad_han_hurry");
        // The storage holds the item now; the board forgets it in this frame and a stand-in shrinks away.
        if (s->sprite()) {
            engine::Sprite* ghost = engine::Sprite::createWithSpriteFrameName(ItemMergeCell::spriteName(s->type(), s->level()));
            if (ghost) {
                ghost->setPosition(s->getPosition());
                ghost->setScale(0.59f);
                addChild(ghost, 2);
                ghost->runAction(engine::Sequence::create({engine::ScaleTo::create(0.3f, 0.0f), engine::RemoveSelf::create()}));
            }
        }
        // The cell is used again for later items, so running actions and a changed scale must not
        // carry over to them.
        s->stopAllActions();
        s->setScale(1.0f);
        s->clear();
        save();
        setSelection(-1, -1);
    } else {
        setSelection(col, row);
        s->hideMergeHighlight();
        s->returnToCell();
    }
    // Runs last, so that frame and panel match the selection left by whichever branch was taken.
    refresh();
    dragSound_ = false;
}

void LayerMergeBoard::swapItems(ItemMergeCell* target, ItemMergeCell* source) {
    if (!target || !source) return;
    if (target->isBubble() != source->isBubble()) {
        ItemMergeCell* bubble = target->isBubble() ? target : source;
        ItemMergeCell* other = bubble == target ? source : target;
        // Read before the bubble is taken off, since that erases the record. With 42 seconds left,
        // the other cell gets a record ending 42 seconds from now.
        const int seconds = ItemMergeCell::bubbleSecondsLeft(bubble->col(), bubble->row());
        bubble->setBubble(false, true, 0);
        // The new record has to exist before set() below, whose refresh pops a bubble without one.
        other->setBubble(true, true, seconds);
    }
    const int tType = target->type();
    const int tLevel = target->level();
    target->set(source->type(), source->level());
    source->set(tType, tLevel);
    // The cells keep their places and only trade contents, so both animate home: the dragged one
    // from the finger, the target by a pulse.
    target->returnToCell();
    source->returnToCell();
}

bool LayerMergeBoard::removeItem(int type, int level) {
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            ItemMergeCell* c = cell(col, row);
            // Bubbles are skipped because they are not owned. Only the first match, row by row
            // from the top, is taken.
            if (!isUsableCell(col, row) || c->isEmpty() || c->isBubble()) continue;
            if (c->type() != type || c->level() != level) continue;
            c->clear();
            if (selection() == std::make_pair(col, row)) setSelection(-1, -1);
            save();
            return true;
        }
    }
    return false;
}

void LayerMergeBoard::removeAt(int col, int row) {
    ItemMergeCell* c = cell(col, row);
    // Takes whatever the cell holds, a bubble included; clear() then drops its record as well.
    if (!isUsableCell(col, row) || !c || c->isEmpty()) return;
    c->clear();
    if (selection() == std::make_pair(col, row)) setSelection(-1, -1);
    save();
}

bool LayerMergeBoard::addItem(int type, int level) {
    // The level is checked only from below; staying within the chain's top is up to the caller.
    if (type <= kMergeEmpty || type >= ItemMergeCell::kTypeCount || level < 1) {
        TC_WARN("merge board: no item of chain %d level %d to add", type, level);
        return false;
    }
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            ItemMergeCell* c = cell(col, row);
            if (!isUsableCell(col, row) || !c->isEmpty()) continue;
            c->set(type, level);
            c->setScale(0.0f);
            c->runAction(engine::ScaleTo::create(0.3f, 1.0f));
            // Saved at once, so that an item handed over is never only on screen.
            save();
            return true;
        }
    }
    // No free cell was found; nothing has changed and the caller still has the item.
    return false;
}

int LayerMergeBoard::freeCellCount() const {
    int n = 0;
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            const ItemMergeCell* c = cell(col, row);
            if (c && isUsableCell(col, row) && c->isEmpty()) ++n;
        }
    }
    return n;
}

bool LayerMergeBoard::hasFreeCells(int n) const { return n <= 0 || freeCellCount() >= n; }

// Differs from hasFreeCells() only when nothing is asked for: with n = 0 this is false and the
// other is true.
bool LayerMergeBoard::hasFreeCellCount(int n) const { return n > 0 && freeCellCount() >= n; }

namespace {
int highestOpenChain() {
    const int chains = std::clamp(ItemMergeCell::openChainCount(), 1, ItemMergeCell::kTypeCount - 1);
    int best = 1;
    for (int type = 2; type <= chains; ++type) {
        // Strictly greater, so a tie goes to the earlier chain: with four open chains, coconut
        // wins over flower, both reaching 10.
        if (ItemMergeCell::maxLevels[static_cast<size_t>(type)] > ItemMergeCell::maxLevels[static_cast<size_t>(best)]) best = type;
    }
    return best;
}
}  // namespace

int LayerMergeBoard::drawSpawnType(int level) {
    const int chains = std::clamp(ItemMergeCell::openChainCount(), 1, ItemMergeCell::kTypeCount - 1);
    constexpr int kMostDraws = 64;
    for (int i = 0; i < kMostDraws; ++i) {
        const int type = rollRand() % chains + 1;
        // Chains that cannot reach the level are rolled again, so those that can are about equally
        // likely. With four open chains and level 9, only 3 and 4 pass.
        if (ItemMergeCell::maxLevels[static_cast<size_t>(type)] >= level) return type;
    }
    // Catches a run of unlucky rolls; the 0 at the end means that no open chain reaches the level.
    for (int type = 1; type <= chains; ++type) {
        if (ItemMergeCell::maxLevels[static_cast<size_t>(type)] >= level) {
            TC_INFO("merge board: the draw for a level-%d item took the first chain that reaches it", level);
            return type;
        }
    }
    return 0;
}

void LayerMergeBoard::spawnRandomItems(int n, int maxLevel) {
    // All or nothing: with fewer than n free cells, none is placed.
    if (n <= 0 || freeCellCount() < n) return;
    const int m = std::clamp(maxLevel, 1, ItemMergeCell::kLevelCount - 1);
    int placed = 0;
    for (int pass = 0; placed < n && pass < kMostPasses; ++pass) {
        for (int row = 0; row < kRows && placed < n; ++row) {
            for (int col = 0; col < kCols && placed < n; ++col) {
                ItemMergeCell* c = cell(col, row);
                if (!isUsableCell(col, row) || !c->isEmpty()) continue;
                // Each free cell takes an item in 20 of 100 rolls, which scatters the items;
                // further passes place the rest.
                if (rollRand() % 100 > 19) continue;
                int level = rollRand() % m + 1;
                int type = drawSpawnType(level);
                if (type == kMergeEmpty) {
                    // No open chain reaches the level: the open chain that reaches highest takes its top.
                    type = highestOpenChain();
                    TC_WARN("merge board: no open chain reaches level %d; chain %d got its top level", level, type);
                    level = ItemMergeCell::maxLevels[static_cast<size_t>(type)];
                }
                // Read before placed goes up, so the first item gets n and therefore the longest
                // wait.
                const int stillToPlace = n - placed;
                c->set(type, level);
                c->stopAllActions();
                c->setScale(0.2f);
                // Hidden until its turn to fly, which also keeps the cell from accepting touches.
                c->setVisible(false);
                c->setLocalZOrder(1);
                LayerMergeSet::setUnlocked(type, level, true);
                ++placed;
                flyIn(c, stillToPlace);
            }
        }
    }
    if (placed < n) TC_WARN("merge board: only %d of %d items found a cell", placed, n);
    // One save for the whole batch, made while the items are still in flight, so leaving early
    // loses none.
    if (placed > 0) save();
    ItemMergeBuildIcon::refreshReadyItems();
}

void LayerMergeBoard::flyIn(ItemMergeCell* c, int stillToPlace) {
    const engine::Vec2 start(kChestX, kChestY);
    const engine::Vec2 end = c->boardPosition();
    const engine::Vec2 control = curveControlPoint(start, end);
    c->setPosition(start);
    // Spaces the take-offs 0.1 s apart. For three items the waits are about 0.53, 0.43 and 0.33 s,
    // so the item placed last leaves first.
    const float wait = static_cast<float>(stillToPlace - 1) * 0.1f + 1.0f / 3.0f;
    c->runAction(engine::Sequence::create({
        engine::DelayTime::create(wait),
        engine::Show::create(),
        engine::CallFunc::create([] { playSoundEffect("aad_day_protocol"); }),
        engine::Spawn::create({engine::BezierTo::create(0.5f, control, control, end),
                               engine::EaseSineOut::create(engine::ScaleTo::create(0.5f, 1.3f))}),
        engine::ScaleTo::create(0.3f, 1.0f),
        engine::CallFunc::create([c] {
            c->setLocalZOrder(0);
            engine::Node* effect = engine::Layout::loadNode(getNameTableString(kPlaceEffectLayoutId));
            if (!effect) {
                TC_WARN("merge board: the place effect could not be loaded");
                return;
            }
            if (engine::Timeline* timeline = engine::Layout::loadTimeline(getNameTableString(kPlaceEffectLayoutId))) {
                effect->runAction(timeline);
                timeline->gotoFrameAndPlay(0, false);
            }
            c->addChild(effect, 3);
            // The effect is a child of the cell and would pile up with each arrival if it did not
            // remove itself.
            effect->runAction(engine::Sequence::create({engine::DelayTime::create(1.0f), engine::RemoveSelf::create()}));
        }),
    }));
}

ItemMergeCell* LayerMergeBoard::placeBubble(int type, int level) {
    const int a = rollRand();
    const int b = rollRand();
    for (int i = 0; i < kRows; ++i) {
        // Starts at a random row and column and wraps round, so each cell is tried once and a free
        // one is found if there is any. The sum is 64-bit because the roll may be near the integer
        // limit.
        const int row = static_cast<int>((static_cast<long long>(a) + i) % kRows);
        for (int j = 0; j < kCols; ++j) {
            const int col = static_cast<int>((static_cast<long long>(b) + j) % kCols);
            ItemMergeCell* c = cell(col, row);
            if (!isUsableCell(col, row) || !c->isEmpty()) continue;
            // The item comes before the bubble, whose record is saved at once; the plate itself
            // waits for the caller's save().
            c->set(type, level);
            c->setBubble(true, true, ItemMergeCell::kBubbleSeconds);
            return c;
        }
    }
    return nullptr;
}

void LayerMergeBoard::flyBubble(ItemMergeCell* bubble, engine::Vec2 from) {
    bubble->stopAllActions();
    bubble->setPosition(from);
    bubble->setScale(0.0f);
    bubble->runAction(engine::Sequence::create({
        engine::Spawn::create({engine::ScaleTo::create(0.5f, 1.0f),
                               engine::JumpTo::create(0.5f, bubble->boardPosition(), 100.0f, 1)}),
        engine::CallFunc::create([this, bubble] {
            // Selection moves to the bubble when it lands, half a second after the drop had
            // selected the merged item.
            setSelection(bubble->col(), bubble->row());
            refresh();
            if (itemPanel_) LayerGuide::tryShowMergeBuyItemGuide(bubble, itemPanel_);
        }),
    }));
}

void LayerMergeBoard::showHint() {
    // The pairs date from the last save(), so items must not change without one, or the wrong
    // cells would pulse.
    if (hintPairs_.empty()) return;
    const auto& pair = hintPairs_[engine::Random::below(static_cast<uint32_t>(hintPairs_.size()))];
    pair.first->pulseHint();
    pair.second->pulseHint();
}

bool LayerMergeBoard::tryShowDragGuide() {
    ItemMergeCell* a = cell(5, 1);
    ItemMergeCell* b = cell(6, 1);
    if (!a || !b || !LayerGuide::tryShowMergeDragGuide(a, b)) return false;
    a->setScale(0.9999f);
    b->setScale(0.9999f);
    return true;
}

void LayerMergeBoard::setSelection(int col, int row) {
    selCol_ = static_cast<float>(col);
    selRow_ = static_cast<float>(row);
}

void LayerMergeBoard::onTick(float) {
    ++hintCounter_;
    // Ticks 1 to 4 of a new board pass quietly and the fifth grants a budget. Hints then fall on
    // odd counts, at ticks 6 and 8, then 11 and 13, and so on.
    if (hintCounter_ >= 5) {
        hintCounter_ = 0;
        hintBudget_ = 5;
    } else if (hintBudget_ < 1) {
        return;
    }
    if (hintCounter_ % 2 == 1) {
        --hintBudget_;
        showHint();
    }
}

void LayerMergeBoard::refreshHintPairs() {
    hintPairs_.clear();
    std::vector<ItemMergeCell*> order;
    order.reserve(kCellCount);
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) order.push_back(cell(col, row));
    }
    for (ItemMergeCell* c : order) {
        if (!c || c->isEmpty() || c->type() == kMergeMagicStone || c->isBubble()) continue;
        for (ItemMergeCell* other : order) {
            if (other == c || other->isEmpty() || other->isBubble()) continue;
            if (other->type() == c->type() && other->level() == c->level()) {
                // Each cell is paired with its first match only. Three equal items A, B and C give
                // A-B, B-A and C-A, so each of them can appear in a hint.
                hintPairs_.emplace_back(c, other);
                break;
            }
        }
    }
}
