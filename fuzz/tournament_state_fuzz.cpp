// Stores raw bytes as the tournament's member stars and names (split at the first newline) and loads
// them while a tournament runs: there are always 30 members with stars of at least none, every row
// reads inside the lists, and what a broken text was replaced with is stored.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "fuzz/fuzz_support.h"
#include "game/minigames/layer_tournament.h"
#include "game/services/game_clock.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::start("tournament_state");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\n');
    const std::string starsText = input.substr(0, cut);
    const std::string namesText = cut == std::string::npos ? std::string() : input.substr(cut + 1);
    auto& store = engine::SettingsStore::instance();
    store.setString(LayerTournament::kEndStarsKey, starsText);
    store.setString(LayerTournament::kNamesKey, namesText);
    store.setDouble(LayerTournament::kEndTimeKey, static_cast<double>(secondsNow()) + 3600);
    store.setInt(LayerTournament::kUserStarKey, static_cast<int>(size % 200));
    LayerTournament::resetStatics();

    std::vector<int32_t> finals;
    const bool clean = LayerTournament::parseEndStars(starsText, finals);
    LayerTournament::loadMemberStars(false);
    const std::vector<int32_t> loaded = LayerTournament::vectorStars;
    FUZZ_TRAP_IF(loaded.size() != static_cast<std::size_t>(LayerTournament::kMemberCount));
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        FUZZ_TRAP_IF(loaded[i] < 0);
        // A clean list only grows toward its final counts.
        FUZZ_TRAP_IF(clean && loaded[i] > finals[i]);
    }

    const int rank = LayerTournament::playerRank();
    FUZZ_TRAP_IF(rank < 0 || rank > LayerTournament::kMemberCount);
    for (int row = -1; row <= LayerTournament::kRowCount; ++row) {
        const std::string name = LayerTournament::getName(row);
        const int stars = LayerTournament::starsForRow(row);
        FUZZ_TRAP_IF(stars < 0);
        FUZZ_TRAP_IF((row < 0 || row >= LayerTournament::kRowCount) && (!name.empty() || stars != 0));
    }
    FUZZ_TRAP_IF(LayerTournament::names.size() != static_cast<std::size_t>(LayerTournament::kMemberCount));

    // A broken text was replaced with the drawn final counts, stored as they are; loading them again
    // reads the same as a clean text.
    std::vector<int32_t> stored;
    FUZZ_TRAP_IF(!LayerTournament::parseEndStars(store.getString(LayerTournament::kEndStarsKey, ""), stored));
    FUZZ_TRAP_IF(clean ? stored != finals : stored != loaded);
    const std::vector<std::string> names = LayerTournament::names;
    LayerTournament::resetStatics();
    LayerTournament::loadMemberStars(false);
    const std::vector<int32_t> again = LayerTournament::vectorStars;
    if (clean) FUZZ_TRAP_IF(again != loaded);
    LayerTournament::loadMemberStars(false);
    FUZZ_TRAP_IF(LayerTournament::vectorStars != again);
    LayerTournament::loadNames();
    FUZZ_TRAP_IF(LayerTournament::names != names);

    fuzzing::finishRun();
    return 0;
}
