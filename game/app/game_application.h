#pragma once
// The game's application object: launching runs the start-up sequence once per process (design size,
// asset paths, texts, start counts, the first run of an install, the start-up analytics, the coin
// migration of old installs, the rewards a crash left pending, the first scene). Going to the
// background stops the frame loop and the sounds; coming back restarts them. No game state is saved
// here: every change is already in the settings store.
#include <string>

#include "engine/application.h"

class GameApplication : public engine::Application {
public:
    static constexpr float kDesignWidth = 720.0f;
    // The design height by whether the screen type is exactly 1 (a tall screen).
    static constexpr float kDesignHeights[2] = {1280.0f, 1440.0f};
    static constexpr const char* kViewName = "43";
    static constexpr const char* kSearchPaths[2] = {"towards_secondhand", "cow_radio"};
    // Less than one 366-day year after the first start and at most a day before it.
    static constexpr uint32_t kStartEventWindow = 31708798u;

    ~GameApplication() override;

    // The parameter text of the start-up events.
    static std::string startParams(int starts, int elapsed, int level, int language, int versions);
    // Multiplies an old install's balance by 100, once, saturating at the largest int.
    static void migrateCoins(int versions);

protected:
    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
};
