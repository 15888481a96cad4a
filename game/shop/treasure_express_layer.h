#pragma once
// The treasure-express sale. For now its state: the clock, which the tile puzzle asks before it puts
// treasure-express tickets on tiles, the config of a round (9 ints kept as text under
// "treasure_express_config", loaded on first use) and the reset of a new round.
#include <cstdint>
#include <vector>

#include "engine/node.h"

class TreasureExpressLayer : public engine::Layer {
public:
    static constexpr const char* kEndTimeKey = "treasure_express_endtime";
    static constexpr const char* kConfigKey = "treasure_express_config";
    static constexpr int kWindowSeconds = 86400;
    static constexpr int kEntryCount = 9;
    static constexpr int kCellCount = 12;
    static constexpr int kCargoSlots = 4;
    static constexpr int kTicketEntry = 0;
    static constexpr int kFreeRefreshEntry = 1;
    static constexpr int kMarkerEntry = 2;
    static constexpr int kLoadedEntry = 3;
    static constexpr int kFirstCargoEntry = 4;
    static constexpr int kRoundEntry = 8;
    static constexpr int kStartTickets = 10;
    static constexpr int kStartMarker = 8;

    // The GameItem of each ring cell and its count on even and odd rounds.
    static constexpr int rewardItems[kCellCount] = {1, 3, 14, 4, 0, 2, 0, 5, 14, 6, 1, 2};
    static constexpr int rewardCount0[kCellCount] = {1, 2, 20000, 2, 1, 5, 3, 2, 10000, 2, 3, 5};
    static constexpr int rewardCount1[kCellCount] = {3, 4, 50000, 4, 3, 5, 5, 4, 30000, 4, 5, 5};

    // The round's state; empty until first loaded.
    static inline std::vector<int> configs;

    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // Fields joined by "*"; fewer than two fields give none; padded with zeros to 9, a longer list cut to 9.
    static void loadConfig();
    static void saveConfig();
    // A new round: 10 tickets, one free refresh, the marker on cell 8, an empty train, round + 1.
    static void reset();

    // Stored entries read within their ranges (tickets at least 0, cells 0..11, 0..4 loaded).
    static int ticket();
    static int freeRefreshes();
    static int index();
    static int ItemCount();
    static int cargoCell(int slot);
    static int roundNumber();
    // The count of a ring cell on the current round (0 for a cell outside the ring).
    static int cellRewardCount(int cell);
    // Tickets = max(0, tickets + n), saved.
    static void changeTickets(int n);

    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // starts the sale.
    static int32_t endTime;
};
