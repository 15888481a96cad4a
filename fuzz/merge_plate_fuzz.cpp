// Feeds raw bytes to the merge board's two stored texts, "merge_plate" and "merge_bubbles" (split at the
// first zero byte), builds a board on them and checks: every cell holds an item its chain has, the
// corner stays empty, a save and a load give the same board, and a merge on it is saved.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/settings_store.h"
#include "fuzz/fuzz_support.h"
#include "game/merge/item_merge_cell.h"
#include "game/merge/layer_merge_board.h"

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

void checkCells(const LayerMergeBoard* board) {
    for (int row = 0; row < LayerMergeBoard::kRows; ++row) {
        for (int col = 0; col < LayerMergeBoard::kCols; ++col) {
            const ItemMergeCell* c = board->cell(col, row);
            FUZZ_TRAP_IF(c == nullptr);
            FUZZ_TRAP_IF(c->type() < 0 || c->type() >= ItemMergeCell::kTypeCount);
            if (c->isEmpty()) {
                FUZZ_TRAP_IF(c->isBubble());
                continue;
            }
            FUZZ_TRAP_IF(!LayerMergeBoard::isUsableCell(col, row));
            FUZZ_TRAP_IF(c->level() < 1 || c->level() > ItemMergeCell::maxLevels[static_cast<size_t>(c->type())]);
        }
    }
    for (const ItemMergeCell::BubbleRecord& r : ItemMergeCell::bubblesEndTime) {
        FUZZ_TRAP_IF(r.col < 0 || r.col >= LayerMergeBoard::kCols || r.row < 0 || r.row >= LayerMergeBoard::kRows);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::start("merge_plate");
    engine::Files::instance().addSearchPath(TILECORE_ASSET_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t cut = bytes.find('\0');
    store().setString(LayerMergeBoard::kPlateKey, bytes.substr(0, cut));
    store().setString(ItemMergeCell::kBubblesKey, cut == std::string::npos ? "" : bytes.substr(cut + 1));

    engine::Scene* scene = fuzzing::runningScene();
    LayerMergeBoard* board = LayerMergeBoard::create();
    scene->addChild(board);
    checkCells(board);
    const std::string plate = store().getString(LayerMergeBoard::kPlateKey);
    const std::string bubbles = store().getString(ItemMergeCell::kBubblesKey);
    FUZZ_TRAP_IF(plate.size() < 252);

    // What the board saved reads back as the same board and saves the same texts.
    board->removeFromParent();
    fuzzing::stepFrames(1);
    board = LayerMergeBoard::create();
    scene->addChild(board);
    checkCells(board);
    FUZZ_TRAP_IF(store().getString(LayerMergeBoard::kPlateKey) != plate);
    FUZZ_TRAP_IF(store().getString(ItemMergeCell::kBubblesKey) != bubbles);

    // The first two equal items that may merge are merged, and the board saves the result.
    for (const auto& [a, b] : board->hintPairs()) {
        if (a->type() == kMergeMagicStone || a->level() >= ItemMergeCell::maxLevels[static_cast<size_t>(a->type())]) {
            continue;
        }
        const int type = a->type();
        const int level = a->level();
        const int col = b->col();
        const int row = b->row();
        board->onItemDropped(a->col(), a->row(), board->convertToWorldSpace(LayerMergeBoard::cellPosition(col, row)));
        FUZZ_TRAP_IF(board->cell(col, row)->type() != type || board->cell(col, row)->level() != level + 1);
        LayerMergeBoard::PlateRecords saved;
        FUZZ_TRAP_IF(!LayerMergeBoard::parsePlate(store().getString(LayerMergeBoard::kPlateKey), saved));
        FUZZ_TRAP_IF(saved[static_cast<size_t>(row * LayerMergeBoard::kCols + col)] != std::make_pair(type, level + 1));
        break;
    }
    checkCells(board);
    fuzzing::stepFrames(2);
    board->removeFromParent();
    fuzzing::finishRun();
    return 0;
}
