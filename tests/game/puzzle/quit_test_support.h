#pragma once
// Shared by the tests of the quitting and losing dialogs: a play scene running a level, presses on
// buttons, and counts of what the player heard and the device received.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/notification_center.h"
#include "engine/widgets.h"
#include "game/map/layer_daily_reward.h"
#include "game/map/main_map_scene.h"
#include "game/map/play_scene.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "platform/device.h"
#include "tests/game/puzzle/puzzle_test_support.h"
#include "tests/support/test_doubles.h"

namespace tilecore::testing {

inline bool press(engine::Widget* button) {
    return button && engine::Director::instance().tap(button->worldPosition());
}

inline int timesPlayed(const std::string& cue) {
    std::string file = "light/";
    file += cue;
    file += ".ogg";
    int n = 0;
    for (const auto& s : engine::AudioEngine::played())
        if (s.file == file) ++n;
    return n;
}

inline int messagesSent(int id) {
    const std::vector<int> m = platform::Device::instance().messages();
    return static_cast<int>(std::count(m.begin(), m.end(), id));
}

inline std::vector<platform::AnalyticsEvent> eventsStartingWith(const std::string& prefix) {
    std::vector<platform::AnalyticsEvent> found;
    for (const auto& e : platform::Device::instance().events())
        if (e.name.rfind(prefix, 0) == 0) found.push_back(e);
    return found;
}

class QuitTest : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        // The map opens no popup of its own in front of the screen under test.
        tilecore::testing::keepOnlyChainSteps();
    }
    // A play scene running the level on a board of two free pairs, with its level-start sequence over.
    PlayScene* runPlayScene(int level) {
        writeLevel(level, {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}});
        writeStoredInt("game_stage", level);
        PlayScene* play = PlayScene::create();
        if (play) engine::Director::instance().runWithScene(play);
        advance(1.0);
        return play;
    }
    // Frames until the running scene is of type T and its fade is over; null when none came.
    template <class T>
    static T* waitForScene() {
        for (int f = 0; f < 120; ++f) {
            auto& director = engine::Director::instance();
            auto* s = dynamic_cast<T*>(director.getRunningScene());
            if (s && !director.getNextScene() && !director.isInTransition()) return s;
            director.step(1.0f / 60);
        }
        return dynamic_cast<T*>(engine::Director::instance().getRunningScene());
    }
};

}  // namespace tilecore::testing
