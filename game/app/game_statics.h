#pragma once
// The one place that resets the game's class-wide state, so that the test fixture (and nothing else)
// can start every test as a fresh process would.
void resetGameStatics();
