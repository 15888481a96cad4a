#pragma once
// A level bar on a running scene at a chosen level, with its booster slots talking to a recorded stand-in
// of the play layer instead of a board.
#include <string>
#include <vector>

#include "engine/layout.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/node_booster_slot.h"
#include "game/puzzle/layer_level_bar.h"
#include "game/puzzle/level_store.h"
#include "game/services/text_service.h"
#include "tests/support/fixture.h"

namespace tilecore::testing {

class LevelBarTest : public EngineTest {
protected:
    // What the stand-in play layer was asked to run, and how it answers.
    static inline std::vector<int> runs;
    static inline bool runAnswer = true;
    static inline bool blocked = false;

    void SetUp() override {
        EngineTest::SetUp();
        runs.clear();
        runAnswer = true;
        blocked = false;
        NodeBoosterSlot::playLayer = {[](GameItem id) {
                                          runs.push_back(id);
                                          return runAnswer;
                                      },
                                      [] { return blocked; }};
    }

    LayerLevelBar* makeBar(int level, bool resumes = false) {
        LevelStore::setCurrentLevel(level);
        LayerLevelBar* bar = LayerLevelBar::create(resumes);
        if (bar) scene()->addChild(bar);
        return bar;
    }
    static void tapOn(engine::Node* node) { engine::Director::instance().tap(node->worldPosition()); }
    static std::string name(int id) { return getNameTableString(id); }
    static engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
};

}  // namespace tilecore::testing
