#pragma once
// The jigsaw: a one-day event in which won levels give tickets, tickets become dice and rolls fill a
// picture of 16 pieces. For now its state, 21 ints kept as text under "jigsaw_config" and loaded on
// first use, and its clock; the board's screen comes later.
#include <cstdint>
#include <vector>

#include "engine/node.h"

class LayerJigsawBoard : public engine::Layer {
public:
    static constexpr const char* kEndTimeKey = "jigsaw_endtime";
    static constexpr const char* kConfigKey = "jigsaw_config";
    static constexpr int kWindowSeconds = 86400;
    static constexpr int kEntryCount = 21;
    static constexpr int kTicketEntry = 0;
    static constexpr int kDiceEntry = 1;
    static constexpr int kFaceEntry = 2;
    static constexpr int kFirstPieceEntry = 3;
    static constexpr int kConvertShownEntry = 19;
    static constexpr int kGuideEntry = 20;
    static constexpr int kPieceCount = 16;
    static constexpr int kFaceCount = 6;
    static constexpr int kLastGuideStep = 3;
    static constexpr int kStartDice = 2;
    static constexpr int kTicketsPerConversion = 10;
    static constexpr int kDicePerConversion = 2;
    // The GameItem of each die face: a booster, coins, two boosters, two pieces.
    static constexpr int rewardItems[kFaceCount] = {42, 14, 3, 4, 38, 38};

    // The 21 entries; empty until first loaded.
    static inline std::vector<int> configs;
    // The face of the roll on the open board; -1 when a board is made.
    static inline int32_t rewardIndex = -1;
    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // opens a window.
    static int32_t endTime;

    // Fields joined by "*", read as atoi reads them; fewer than two fields give none; padded with
    // zeros to 21 (a longer list is cut to 21, with a warning).
    static void loadConfig();
    static void saveConfig();

    // Stored counts read as at least 0; n may be negative, a count never goes below 0.
    static int ticketCount();
    static void addTickets(int n);
    static int diceCount();
    static void addDice(int n);
    // Two dice for every full ten tickets, taken from the tickets (when a board is made).
    static void convertTicketsToDice();
    // The last face, read within 0..5; a face outside 0..5 is not stored (the list is saved anyway).
    static int lastFace();
    static void setLastFace(int face);
    // Piece 0..15; any other number is never owned and changes nothing (the list is saved anyway).
    static bool isPieceOwned(int piece);
    static void setPieceOwned(int piece, bool owned);
    static int ownedPieceCount();
    static bool convertShown();
    static void setConvertShown(bool shown);
    // The guide step, read within 0..3.
    static int guideStep();
    static void setGuideStep(int step);

    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // A new picture: all entries 0, two dice, the guide step kept; saved.
    static void resetProgress();
    // Post "show_2d_dice" and "show_3d_dice" to the open board.
    static void showDice2d();
    static void showDice3d();
    static void postShow3dDice() { showDice3d(); }

    static void resetStatics();
    const char* typeName() const override { return "LayerJigsawBoard"; }
};
