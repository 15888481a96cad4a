/*
 * Describes each mini-game event to the activity schedule as one row: callbacks into the game's
 * own class for the end time and the time left, with the level floor and timing as data. Six rows
 * give a key with a duration and a cool-down, while the tournament's row gives callbacks that
 * decide on and make its own start. Each function fills a fresh row and adds it as its last step,
 * so a field that is not set keeps ActivityRow's default.
 */
#include "game/minigames/minigame_activities.h"

#include "game/minigames/layer_jigsaw_board.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/layer_monkey_run_start.h"
#include "game/minigames/layer_shell_event.h"
#include "game/minigames/layer_tournament.h"
#include "game/minigames/layer_wish_wheel.h"
#include "game/minigames/scene_jackpot_drop.h"
#include "game/services/activity_schedule_loader.h"

// Sets no key, duration, coolDown or reset; the start is left to needsNew and startNew instead.
void registerTournamentActivity() {
    ActivityRow row;
    row.type = EActivitiesType::Tournament;
    row.name = "star tournament";
    row.endTime = &LayerTournament::endTime;
    row.secondsLeft = &LayerTournament::secondsLeft;
    row.minLevel = LayerTournament::kFirstLevel;
    // Its own start, in slot 0: due when the last one has ended.
    row.needsNew = &LayerTournament::needsNew;
    row.startNew = &LayerTournament::startNew;
    addActivity(row);
}

void registerMonkeyRunActivity() {
    ActivityRow row;
    row.type = EActivitiesType::TicketRun;
    row.name = "ticket run game";
    row.key = "monkey_run_endtime";
    row.endTime = &LayerMonkeyRunStart::endTime;
    row.secondsLeft = &LayerMonkeyRunStart::secondsLeft;
    row.reset = &LayerMonkeyRunStart::resetProgress;
    // A much higher floor than the 26 or 31 that the other keyed rows set.
    row.minLevel = 3000;
    row.duration = 172800;
    row.coolDown = 604800;
    addActivity(row);
}

void registerMagicPairActivity() {
    ActivityRow row;
    row.type = EActivitiesType::MagicPair;
    row.name = "magic pair";
    row.key = "magicpair_run_endtime";
    row.endTime = &LayerMagicPairStart::endTime;
    row.secondsLeft = &LayerMagicPairStart::secondsLeft;
    row.reset = &LayerMagicPairStart::resetProgress;
    row.minLevel = 31;
    row.duration = 172800;
    // This is 8 * 86400, a day more than the run game's 7 * 86400 when counted in seconds.
    row.coolDown = 691200;
    addActivity(row);
}

void registerShellEventActivity() {
    ActivityRow row;
    row.type = EActivitiesType::ShellEvent;
    row.name = "shell event";
    row.key = "shell_endTime";
    row.endTime = &LayerShellEvent::endTime;
    row.secondsLeft = &LayerShellEvent::secondsLeft;
    row.reset = &LayerShellEvent::resetProgress;
    row.minLevel = 31;
    // At 3 * 86400 this is the longest duration set by the rows here.
    row.duration = 259200;
    row.coolDown = 604800;
    addActivity(row);
}

// Unlike the other rows with a key, this one sets no reset, so that callback keeps the row's
// default.
void registerJackpotDropActivity() {
    ActivityRow row;
    row.type = EActivitiesType::JackpotDrop;
    row.name = "jackpot drop";
    row.key = "jackpot_endTime";
    row.endTime = &SceneJackpotDrop::endTime;
    row.secondsLeft = &SceneJackpotDrop::secondsLeft;
    row.minLevel = 26;
    row.duration = 172800;
    row.coolDown = 432000;
    addActivity(row);
}

void registerWishWheelActivity() {
    ActivityRow row;
    row.type = EActivitiesType::WishWheel;
    row.name = "wish wheel";
    row.key = "wish_wheel_endtime";
    row.endTime = &LayerWishWheel::endTime;
    row.secondsLeft = &LayerWishWheel::secondsLeft;
    row.reset = &LayerWishWheel::resetProgress;
    row.minLevel = 31;
    row.duration = 86400;
    row.coolDown = 432000;
    addActivity(row);
}

void registerJigsawActivity() {
    ActivityRow row;
    row.type = EActivitiesType::Jigsaw;
    row.name = "jigsaw";
    row.key = "jigsaw_endtime";
    row.endTime = &LayerJigsawBoard::endTime;
    row.secondsLeft = &LayerJigsawBoard::secondsLeft;
    row.reset = &LayerJigsawBoard::resetProgress;
    row.minLevel = 31;
    row.duration = 86400;
    row.coolDown = 432000;
    addActivity(row);
}
