#pragma once
// What the tests of the two dice events' screens share: the event's window open, its pieces and dice
// held, a won level with the event's panel on its level-complete screen, and the main map with the
// event's icon.
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/object.h"
#include "engine/settings_store.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/puzzle/layer_level_win.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "tests/game/puzzle/puzzle_test_support.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_test_support.h"

namespace tilecore::testing {

template <class Board, class Win, int IconNameId>
class DiceEventScreensTest : public WinPanelTest {
protected:
    void SetUp() override {
        WinPanelTest::SetUp();
        keepOnlyChainSteps();
        openEventWindow<Board>(400000);
    }
    static void holding(int pieces, int dice) {
        engine::SettingsStore::instance().setInt(Board::kPiecesKey, pieces);
        engine::SettingsStore::instance().setInt(Board::kDiceKey, dice);
    }

    // --- the level-complete screen
    LayerLevelWin* win() { return winOnePair(); }
    Win* panel() const {
        LayerLevelWin* s = this->screen();
        return s ? dynamic_cast<Win*>(s->getChildByName(getNameTableString(Win::kNodeNameId))) : nullptr;
    }

    // --- the map
    MainMapScene* enterMap() {
        MainMapScene* map = runMap(kEnterAfterStartUp, &kept_);
        advance(0.6);
        return map;
    }
    static MapEventIcon* iconOf(MainMapScene* map) {
        return map ? dynamic_cast<MapEventIcon*>(map->controllerOf(IconNameId)) : nullptr;
    }
    void leaveMap() {
        engine::Director::instance().reset();
        kept_.clear();
    }

    std::vector<engine::Ref<MainMapScene>> kept_;
};

}  // namespace tilecore::testing
