#pragma once
// The mini-game events' rows in the activity schedule: the tournament, the run game, the magic
// pair game, the shell event, the jackpot drop, the wish wheel and the jigsaw.
void registerTournamentActivity();
void registerMonkeyRunActivity();
void registerMagicPairActivity();
void registerShellEventActivity();
void registerJackpotDropActivity();
void registerWishWheelActivity();
void registerJigsawActivity();
