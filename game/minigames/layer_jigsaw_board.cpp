#include "game/minigames/layer_jigsaw_board.h"

#include <algorithm>
#include <climits>

#include "engine/notification_center.h"
#include "game/services/event_clock.h"
#include "game/services/stored_int_list.h"

int32_t LayerJigsawBoard::endTime = -1;

namespace {

std::vector<int>& entries() {
    if (LayerJigsawBoard::configs.empty()) LayerJigsawBoard::loadConfig();
    return LayerJigsawBoard::configs;
}

int& entry(int i) { return entries()[static_cast<std::size_t>(i)]; }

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

void LayerJigsawBoard::convertTicketsToDice() {
    const int q = ticketCount() / kTicketsPerConversion;
    if (q < 1) return;
    addDice(static_cast<int>(std::min<int64_t>(static_cast<int64_t>(q) * kDicePerConversion, INT_MAX)));
    addTickets(-q * kTicketsPerConversion);
}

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
    const int guide = entry(kGuideEntry);
    configs.assign(kEntryCount, 0);
    configs[kGuideEntry] = guide;
    configs[kDiceEntry] = kStartDice;
    saveConfig();
}

void LayerJigsawBoard::showDice2d() { engine::NotificationCenter::instance().post("show_2d_dice"); }

void LayerJigsawBoard::showDice3d() { engine::NotificationCenter::instance().post("show_3d_dice"); }

void LayerJigsawBoard::resetStatics() {
    configs.clear();
    rewardIndex = -1;
    endTime = -1;
}
