// Stores raw bytes as the activity schedule's start counts and as the jigsaw's state (split at the
// first newline), then builds the schedule and reads the jigsaw: every count reads at least 0, the kept
// counts are those a fresh parse gives, no more than four activities start besides a due tournament,
// and the jigsaw holds its entries, each in its range; a board built on that state rolls and redraws
// with its entries still in range and nothing read past the list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "engine/files.h"
#include "fuzz/fuzz_support.h"
#include "game/minigames/layer_jigsaw_board.h"
#include "game/puzzle/level_store.h"
#include "game/services/activity_schedule_loader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::start("event_state");
    engine::Files::instance().addSearchPath(TILECORE_ASSET_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\n');
    auto& store = engine::SettingsStore::instance();
    store.setString(ActivityScheduleLoader::kCountsKey, input.substr(0, cut));
    store.setString(LayerJigsawBoard::kConfigKey, cut == std::string::npos ? std::string() : input.substr(cut + 1));
    LevelStore::setCurrentLevel(31 + static_cast<int>(size % 40));
    ActivityScheduleLoader::resetStatics();
    LayerJigsawBoard::resetStatics();

    ActivityScheduleLoader::init();
    FUZZ_TRAP_IF(ActivityScheduleLoader::min < 0);
    FUZZ_TRAP_IF(ActivityScheduleLoader::actives.size() > static_cast<std::size_t>(ActivityScheduleLoader::kMaxRunning) + 1);
    for (int type = 0; type < ActivityScheduleLoader::kTypeCount; ++type)
        FUZZ_TRAP_IF(ActivityScheduleLoader::startCount(static_cast<EActivitiesType>(type)) < 0);
    // The counts kept from the last parse are those a fresh parse of the stored text gives.
    const std::vector<int> counts = ActivityScheduleLoader::storedCounts();
    FUZZ_TRAP_IF(counts.size() != static_cast<std::size_t>(ActivityScheduleLoader::kTypeCount));
    ActivityScheduleLoader::resetStatics();
    FUZZ_TRAP_IF(ActivityScheduleLoader::storedCounts() != counts);

    LayerJigsawBoard::loadConfig();
    FUZZ_TRAP_IF(LayerJigsawBoard::configs.size() != static_cast<std::size_t>(LayerJigsawBoard::kEntryCount));
    FUZZ_TRAP_IF(LayerJigsawBoard::ticketCount() < 0 || LayerJigsawBoard::diceCount() < 0);
    FUZZ_TRAP_IF(LayerJigsawBoard::lastFace() < 0 || LayerJigsawBoard::lastFace() >= LayerJigsawBoard::kFaceCount);
    FUZZ_TRAP_IF(LayerJigsawBoard::guideStep() < 0 || LayerJigsawBoard::guideStep() > LayerJigsawBoard::kLastGuideStep);
    FUZZ_TRAP_IF(LayerJigsawBoard::ownedPieceCount() < 0 || LayerJigsawBoard::ownedPieceCount() > LayerJigsawBoard::kPieceCount);
    LayerJigsawBoard::convertTicketsToDice();
    FUZZ_TRAP_IF(LayerJigsawBoard::diceCount() < 0);

    // A board on that state: it converts, rolls its dice (a few), shows a new piece and redraws.
    LayerJigsawBoard* board = LayerJigsawBoard::create();
    if (board) fuzzing::runningScene()->addChild(board);
    for (int roll = 0; roll < 3; ++roll) {
        const LayerJigsawBoard::RollOutcome out = LayerJigsawBoard::settleRoll();
        FUZZ_TRAP_IF(out.roll.face < -1 || out.roll.face >= LayerJigsawBoard::kFaceCount);
        FUZZ_TRAP_IF(out.roll.piece < -1 || out.roll.piece >= LayerJigsawBoard::kPieceCount);
        FUZZ_TRAP_IF(LayerJigsawBoard::diceCount() < 0);
    }
    FUZZ_TRAP_IF(LayerJigsawBoard::configs.size() < static_cast<std::size_t>(LayerJigsawBoard::kEntryCount));
    FUZZ_TRAP_IF(LayerJigsawBoard::ownedPieceCount() > LayerJigsawBoard::kPieceCount);
    FUZZ_TRAP_IF(LayerJigsawBoard::lastFace() < 0 || LayerJigsawBoard::lastFace() >= LayerJigsawBoard::kFaceCount);
    if (board) {
        board->refresh();
        board->showNewPiece();
        board->onShowDice2d();
        board->onShowDice3d();
        fuzzing::stepFrames(3);
    }
    fuzzing::resetState();
    return 0;
}
