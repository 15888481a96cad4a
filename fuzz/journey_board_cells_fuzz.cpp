// Feeds raw bytes as the journey track's cell data (one cell a line, cell 1 first) through the board's
// type reader, then walks and lifts the token from every cell: each type reads within -1..10 (a damaged
// one as 0, with a log line), the start and the last cell keep their types, no walk ends past the last
// cell or behind its start, and no balloon sets the token down past it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "game/journey/journey_board_layer.h"

namespace {
using B = JourneyBoardLayer;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::start("journey_board_cells");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks the points of every walk; the rest are the cells' texts.
    const int points = 1 + data[0] % 40;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string> cells(1);
    std::size_t from = 0;
    while (from <= text.size() && cells.size() < static_cast<std::size_t>(B::kCellCount)) {
        const std::size_t end = text.find('\n', from);
        cells.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    for (std::size_t k = 1; k < cells.size(); ++k) {
        const int type = B::readCellType(cells[k], static_cast<int>(k));
        FUZZ_TRAP_IF(type < -1 || type > 10);
    }
    const B::Track track = B::trackFromUserData(cells);
    FUZZ_TRAP_IF(track[0] != -1);
    FUZZ_TRAP_IF(track[B::kLastCell] != 10);
    for (int c = 1; c < B::kLastCell; ++c) FUZZ_TRAP_IF(track[static_cast<std::size_t>(c)] < 0 || track[static_cast<std::size_t>(c)] > 9);
    for (int c = 0; c <= B::kLastCell; ++c) {
        const int end = B::walkEnd(track, c, points);
        FUZZ_TRAP_IF(end < c || end > B::kLastCell || end > c + points);
        FUZZ_TRAP_IF(B::walkEnd(track, c, 1000000) > B::kLastCell);
        const B::WalkPlan plan = B::planWalk(end - c);
        FUZZ_TRAP_IF(plan.jumps + plan.slides != end - c);
        const int lift = B::balloonOffsetOn(track, c);
        FUZZ_TRAP_IF(lift < 0 || lift > B::kBalloonReach || c + lift > B::kLastCell);
        FUZZ_TRAP_IF(c > B::kLastBalloonCell && lift != 0);
    }
    fuzzing::finishRun();
    return 0;
}
