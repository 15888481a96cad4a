#pragma once
// Hangs the board's popups, its first-throw tip and its airplane banner on the dream dash's board.
class DreamDashBoard;

void registerDreamDashBoardPopups();

namespace dream_dash {

// The tip after the first throw: shows for about six seconds, or until one of its buttons is pressed.
void showTip(DreamDashBoard& board);
void dismissTip(DreamDashBoard& board);
// The banner that flies across the board to point at the offers.
void flyAirplane(DreamDashBoard& board);

}  // namespace dream_dash
