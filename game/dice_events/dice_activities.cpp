/*
 * Adds the two dice events to the activity schedule, each as one row of level, timing and key,
 * with pointers into its board class.
 */
#include "game/dice_events/dice_activities.h"

#include "game/dice_events/dice_board_layer.h"
#include "game/dice_events/dream_dash_board.h"
#include "game/services/activity_schedule_loader.h"

void registerDiceBoardActivity() {
    ActivityRow row;
    row.type = EActivitiesType::DiceBoard;
    row.name = "dice board";
    row.key = "monopoly_endTime";
    // Addresses are stored, not results, so the schedule can reach the board's current state
    // later.
    row.endTime = &DiceBoardLayer::endTime;
    row.secondsLeft = &DiceBoardLayer::secondsLeft;
    row.reset = &DiceBoardLayer::startRound;
    row.minLevel = 29;
    row.duration = 432000;
    row.coolDown = 691200;
    addActivity(row);
}

void registerDreamDashActivity() {
    ActivityRow row;
    row.type = EActivitiesType::DreamDash;
    row.name = "dream dash";
    row.key = "dream_endTime";
    row.endTime = &DreamDashBoard::endTime;
    row.secondsLeft = &DreamDashBoard::secondsLeft;
    row.reset = &DreamDashBoard::startRound;
    row.minLevel = 31;
    row.duration = 432000;
    // The duration equals the dice board's, but the cool-down is shorter: 518400 against 691200.
    row.coolDown = 518400;
    addActivity(row);
}
