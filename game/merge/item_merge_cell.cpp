#include "game/merge/item_merge_cell.h"

#include "game/merge/layer_merge_build.h"

// Placeholders until the cell is built.
const std::array<int, ItemMergeCell::kTypeCount> ItemMergeCell::maxLevels{};
const std::array<const char*, ItemMergeCell::kTypeCount> ItemMergeCell::names{};
const std::array<int, ItemMergeCell::kLevelCount> ItemMergeCell::buyPrices{};
const std::array<int, ItemMergeCell::kLevelCount> ItemMergeCell::sellPrices{};
std::string ItemMergeCell::spriteName(int, int) { return "odbc/hey/null.png"; }
bool ItemMergeCell::isBubbleSource(int, int) { return false; }
int ItemMergeCell::openChainCount() { return LayerMergeBuild::unlockedChainCount(); }
int ItemMergeCell::stoneCopyLimit(int) { return 0; }
void ItemMergeCell::loadBubbles() {}
void ItemMergeCell::saveBubbles() {}
void ItemMergeCell::addBubbleRecord(int, int, int) {}
void ItemMergeCell::removeBubbleRecord(int, int) {}
void ItemMergeCell::dropExpiredBubbles() {}
int ItemMergeCell::bubbleSecondsLeft(int, int) { return 0; }
bool ItemMergeCell::hasLiveBubbleRecord(int, int) { return false; }
void ItemMergeCell::moveBubbleRecord(int, int, int, int) {}
bool ItemMergeCell::init() { return engine::Node::init(); }
void ItemMergeCell::initCell(int type, int level, LayerMergeBoard* board, int col, int row) {
    type_ = type;
    level_ = level;
    board_ = board;
    col_ = col;
    row_ = row;
}
void ItemMergeCell::set(int type, int level) {
    type_ = type;
    level_ = level;
}
void ItemMergeCell::refresh() {}
void ItemMergeCell::clear() { type_ = 0; }
void ItemMergeCell::setBubble(bool on, bool, int) { bubble_ = on; }
void ItemMergeCell::popBubble() { bubble_ = false; }
void ItemMergeCell::showMergeHighlight() {}
void ItemMergeCell::hideMergeHighlight() {}
void ItemMergeCell::returnToCell() {}
void ItemMergeCell::pulseHint() {}
bool ItemMergeCell::levelUp() { return false; }
bool ItemMergeCell::onTouchBegan(engine::Touch*, engine::Event*) { return false; }
void ItemMergeCell::onTouchMoved(engine::Touch*, engine::Event*) {}
void ItemMergeCell::onTouchEnded(engine::Touch*, engine::Event*) {}
void ItemMergeCell::onTick(float) {}
