/*
 * Holds the jigsaw's progress as one list of ints and settles rolls against it, without drawing
 * anything. Reads and writes go through entry(), and each setter writes the whole list back before
 * it returns. settleRoll works on top of these accessors: it spends a die, draws a face, then
 * claims an item or adds a piece, and hands the screen a RollOutcome with the journal entries to
 * show.
 */
#include "game/minigames/layer_jigsaw_board.h"

#include <algorithm>
#include <climits>

#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "game/services/reward_journal.h"
#include "game/services/event_clock.h"
#include "game/services/stored_int_list.h"

int32_t LayerJigsawBoard::endTime = -1;

namespace {

// An empty list stands for "not loaded", so clearing configs, as resetStatics does, makes the next
// access read the store again.
std::vector<int>& entries() {
    if (LayerJigsawBoard::configs.empty()) LayerJigsawBoard::loadConfig();
    return LayerJigsawBoard::configs;
}

int& entry(int i) { return entries()[static_cast<std::size_t>(i)]; }

// The sum is taken in 64 bits, so a large grant stops at INT_MAX instead of overflowing. A
// negative held count starts from 0: -3 and 5 give 5, while 2 and -5 give 0.
int addClamped(int held, int n) {
    return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(std::max(0, held)) + n, 0, INT_MAX));
}

}  // namespace

void LayerJigsawBoard::loadConfig() { configs = loadStoredIntList(kConfigKey, kEntryCount); }

void LayerJigsawBoard::saveConfig() { saveStoredIntList(kConfigKey, entries()); }

int LayerJigsawBoard::ticketCount() { return std::max(0, entry(kTicketEntry)); }

void LayerJigsawBoard::addTickets(int n) {
    entry(kTicketEntry) = addClamped(entry(kTicketEntry), n);
    saveConfig();
}

int LayerJigsawBoard::diceCount() { return std::max(0, entry(kDiceEntry)); }

void LayerJigsawBoard::addDice(int n) {
    entry(kDiceEntry) = addClamped(entry(kDiceEntry), n);
    saveConfig();
}

// Only full tens are exchanged: 27 tickets give q = 2, so four dice are added, 20 tickets go and 7
// stay for the next time.
void LayerJigsawBoard::convertTicketsToDice() {
    const int q = ticketCount() / kTicketsPerConversion;
    if (q < 1) return;
    addDice(static_cast<int>(std::min<int64_t>(static_cast<int64_t>(q) * kDicePerConversion, INT_MAX)));
    addTickets(-q * kTicketsPerConversion);
}

// The clamp matters because the screen indexes endRotations with the result, and the stored text
// could hold any number.
int LayerJigsawBoard::lastFace() { return std::clamp(entry(kFaceEntry), 0, kFaceCount - 1); }

void LayerJigsawBoard::setLastFace(int face) {
    if (face >= 0 && face < kFaceCount) entry(kFaceEntry) = face;
    saveConfig();
}

bool LayerJigsawBoard::isPieceOwned(int piece) {
    return piece >= 0 && piece < kPieceCount && entry(kFirstPieceEntry + piece) != 0;
}

void LayerJigsawBoard::setPieceOwned(int piece, bool owned) {
    if (piece >= 0 && piece < kPieceCount) entry(kFirstPieceEntry + piece) = owned ? 1 : 0;
    saveConfig();
}

int LayerJigsawBoard::ownedPieceCount() {
    int n = 0;
    for (int p = 0; p < kPieceCount; ++p) n += isPieceOwned(p) ? 1 : 0;
    return n;
}

bool LayerJigsawBoard::convertShown() { return entry(kConvertShownEntry) != 0; }

void LayerJigsawBoard::setConvertShown(bool shown) {
    entry(kConvertShownEntry) = shown ? 1 : 0;
    saveConfig();
}

int LayerJigsawBoard::guideStep() { return std::clamp(entry(kGuideEntry), 0, kLastGuideStep); }

void LayerJigsawBoard::setGuideStep(int step) {
    entry(kGuideEntry) = step;
    saveConfig();
}

int LayerJigsawBoard::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

void LayerJigsawBoard::resetProgress() {
    // Read through entry(), which loads the list if needed; the step must be fetched before assign
    // wipes it.
    const int guide = entry(kGuideEntry);
    configs.assign(kEntryCount, 0);
    configs[kGuideEntry] = guide;
    configs[kDiceEntry] = kStartDice;
    saveConfig();
}

// Equality, not "at least": settleRoll adds one piece at a time, so 5, 11 and 16 are each met once
// per picture, and 6 gives null.
const LayerJigsawBoard::Milestone* LayerJigsawBoard::milestoneAt(int pieces) {
    for (const Milestone& m : milestones)
        if (m.pieces == pieces) return &m;
    return nullptr;
}

// With start 30 the search begins at 14 and goes on to 15, 0, 1 and so on; a start of -1 begins at
// 15.
int LayerJigsawBoard::firstMissingPiece(int start) {
    // Taken mod 16 first, so no start can overflow or give a negative piece.
    const int from = ((start % kPieceCount) + kPieceCount) % kPieceCount;
    for (int i = 0; i < kPieceCount; ++i) {
        const int p = (from + i) % kPieceCount;
        if (!isPieceOwned(p)) return p;
    }
    return -1;
}

int LayerJigsawBoard::drawRandomPiece() {
    const int piece = firstMissingPiece(engine::Random::cRand());
    if (piece >= 0) setPieceOwned(piece, true);
    return piece;
}

LayerJigsawBoard::RollOutcome LayerJigsawBoard::settleRoll() {
    RollOutcome out;
    if (diceCount() < 1) return out;
    addDice(-1);
    const int face = engine::Random::cRand() % kFaceCount;
    // The flat die picks its picture by this index, so it is set along with the stored face.
    rewardIndex = face;
    setLastFace(face);
    JigsawRoll& roll = out.roll;
    roll.face = face;
    const GameItem item = static_cast<GameItem>(rewardItems[face]);
    // Faces 4 and 5 carry kPieceItem and go on to the piece draw; the other four are paid here and
    // return.
    if (item != kPieceItem) {
        roll.item = item;
        roll.amount = item == kItemCoins ? kCoinAmount : 1;
        out.rewardEntry = RewardJournal::claim(roll.item, roll.amount);
        TC_INFO("jigsaw: face %d pays %d of item %d", face, roll.amount, static_cast<int>(roll.item));
        return out;
    }
    roll.piece = drawRandomPiece();
    if (roll.piece < 0) {
        // A complete picture pays coins instead: through the convert popup the first time.
        roll.item = kItemCoins;
        roll.amount = kCoinAmount;
        if (!convertShown()) {
            roll.convert = true;
            setConvertShown(true);
        }
        out.rewardEntry = RewardJournal::claim(roll.item, roll.amount);
        TC_INFO("jigsaw: face %d on a complete picture pays %d coins%s", face, roll.amount,
                roll.convert ? " (convert)" : "");
        return out;
    }
    roll.item = item;
    roll.amount = 1;
    // The new piece is already stored, so the count includes it: the fifth piece gives 5 and meets
    // the first milestone.
    if ((out.milestone = milestoneAt(ownedPieceCount()))) {
        for (int k = 0; k < out.milestone->itemCount; ++k) {
            const MilestoneItem& m = out.milestone->items[static_cast<std::size_t>(k)];
            // Slots past itemCount keep 0, which the screen takes as no claim.
            out.milestoneEntries[static_cast<std::size_t>(k)] = RewardJournal::claim(m.item, m.count);
        }
    }
    TC_INFO("jigsaw: face %d brings piece %d, %d pieces owned%s", face, roll.piece, ownedPieceCount(),
            out.milestone ? " (milestone)" : "");
    return out;
}

void LayerJigsawBoard::showDice2d() { engine::NotificationCenter::instance().post("show_2d_dice"); }

void LayerJigsawBoard::showDice3d() { engine::NotificationCenter::instance().post("show_3d_dice"); }

void LayerJigsawBoard::resetStatics() {
    configs.clear();
    rewardIndex = -1;
    endTime = -1;
    keyRotation = kHolderStart;
}
