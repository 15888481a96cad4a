#pragma once
// Shared by the board tests: small level files of our own in a temporary folder searched before the
// shipped ones, and a play layer made on them in the running scene.
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/puzzle/layer_level_win.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/puzzle/level_key.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"
#include "game/shop/piggy_bank_layer.h"
#include "tests/support/fixture.h"

namespace tilecore::testing {

// A tile position as the tests write it: x, y, layer.
using Spots = std::vector<MahjongData>;

class PuzzleTest : public EngineTest {
protected:
    // The JSON form of a level (1..80) holding the spots, layer by layer.
    void writeLevel(int level, const Spots& spots) {
        int top = -1;
        for (const MahjongData& d : spots) top = std::max(top, static_cast<int>(d.layer));
        std::string text = "{\"layers\":[";
        for (int layer = 0; layer <= top; ++layer) {
            text += std::string(layer ? "," : "") + "{\"index\":" + std::to_string(layer) + ",\"stones\":[";
            bool first = true;
            for (const MahjongData& d : spots) {
                if (static_cast<int>(d.layer) != layer) continue;
                text += std::string(first ? "" : ",") + "{\"x\":\"" + engine::formatText("%g", d.x) + "\",\"y\":\"" +
                        engine::formatText("%g", d.y) + "\"}";
                first = false;
            }
            text += "]}";
        }
        text += "]}";
        writeRaw(jsonLevelFile(level), text, true);
    }
    void writeRaw(const std::string& name, std::string bytes, bool scramble) {
        if (scramble) scrambleLevelBytes(bytes);
        writeAsset(name, bytes);
    }

    // A play layer for the level, in the running scene.
    LayerMahjongGame* play(int level) {
        writeStoredInt("game_stage", level);
        LayerMahjongGame* game = LayerMahjongGame::create();
        if (game) scene()->addChild(game);
        return game;
    }
    // A play layer whose level-start sequence has ended, so the board takes touches.
    LayerMahjongGame* playReady(int level) {
        LayerMahjongGame* game = play(level);
        if (game) game->finishLevelStart();
        return game;
    }

    // A play layer of the level holding exactly these tiles (normal ones of the kinds, in order), in the
    // running scene: no level file, no deal, and the board takes touches at once.
    LayerMahjongGame* board(int level, const Spots& spots, const std::vector<int>& kinds) {
        return board(level, normalTiles(spots, kinds));
    }
    LayerMahjongGame* board(int level, const std::vector<SavedTile>& tiles) {
        writeStoredInt("game_stage", level);
        LayerMahjongGame* game = LayerMahjongGame::createWithTiles(tiles);
        if (game) scene()->addChild(game);
        return game;
    }

    // A level started on exactly these tiles as the play scene starts a level (level bar, guides, the
    // level-start sequence), in the running scene; with finish, its level start is over at once.
    LayerMahjongGame* start(int level, const std::vector<SavedTile>& tiles, bool finish = true) {
        writeStoredInt("game_stage", level);
        LayerMahjongGame* game = LayerMahjongGame::createOnBoard(tiles);
        if (!game) return nullptr;
        scene()->addChild(game);
        if (finish) game->finishLevelStart();
        return game;
    }
    // Normal tiles on the spots with the kinds, in order.
    static std::vector<SavedTile> normalTiles(const Spots& spots, const std::vector<int>& kinds) {
        std::vector<SavedTile> tiles;
        for (std::size_t i = 0; i < spots.size(); ++i)
            tiles.push_back({spots[i].x, spots[i].y, spots[i].layer, kTileNormal, i < kinds.size() ? kinds[i] : 0});
        return tiles;
    }

    // A play layer of the level holding one free pair, in the running scene: two taps win it.
    LayerMahjongGame* onePairLevel(int level) { return board(level, {{0, 0, 0}, {3, 0, 0}}, {5, 5}); }
    // Takes the pair of a one-pair level by two taps and waits for the level-complete screen; its first
    // frame, or null when it does not come within two seconds.
    LayerLevelWin* winByTaps(LayerMahjongGame* game) {
        if (!game || game->tiles().size() < 2) return nullptr;
        tap(game->tiles()[0].get());
        tap(game->tiles()[1].get());
        for (int f = 0; f < 120 && !levelWinOf(game); ++f) frame();
        return levelWinOf(game);
    }
    // The level-complete screen on the play layer, or null.
    static LayerLevelWin* levelWinOf(engine::Node* game) {
        return game ? dynamic_cast<LayerLevelWin*>(game->getChildByName(getNameTableString(LayerMahjongGame::kLevelWinNameId)))
                    : nullptr;
    }

    // Taps the middle of a tile's face.
    bool tap(const NodeMahjongTile* tile) {
        return engine::Director::instance().tap(tile->getParent()->convertToWorldSpace(tile->getPosition()));
    }

    // The tile of the list at a spot, or null.
    static NodeMahjongTile* tileAt(const TileList& tiles, float x, float y, float layer) {
        for (const auto& t : tiles)
            if (t->gridX() == x && t->gridY() == y && t->layer() == layer) return t.get();
        return nullptr;
    }
    // Gives the tiles of the layer the kinds, in list order, and redraws them.
    static void setKinds(LayerMahjongGame* game, const std::vector<int>& kinds) {
        for (std::size_t i = 0; i < kinds.size() && i < game->tiles().size(); ++i) {
            game->tiles()[i]->setKind(kinds[i]);
            game->tiles()[i]->refresh();
        }
    }
};

// For the tests of the level-complete screen's event panels: a level of one free pair won by taps, with
// the piggy bank closed so that its save screen does not come first.
class WinPanelTest : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        engine::SettingsStore::instance().setDouble(PiggyBankLayer::kEndTimeKey, static_cast<double>(secondsNow()) - 1);
    }
    // The level-complete screen of its first frame, or null; dealt runs once the level is dealt (what
    // the event holds when the level ends).
    LayerLevelWin* winOnePair(const std::function<void()>& dealt = nullptr) {
        if (game_) leaveLevel();
        game_ = onePairLevel(14);
        if (!game_) return nullptr;
        if (dealt) dealt();
        return winByTaps(game_);
    }
    LayerLevelWin* screen() const { return levelWinOf(game_); }
    // Takes the level away with whatever it still runs.
    void leaveLevel() {
        if (game_) game_->removeFromParent();
        game_ = nullptr;
        engine::Director::instance().reset();
    }
    LayerMahjongGame* game_ = nullptr;
};

// Normal tiles on the spots, without a scene, with the kinds in order.
inline TileList makeTiles(const Spots& spots, const std::vector<int>& kinds) {
    TileList tiles;
    for (std::size_t i = 0; i < spots.size(); ++i)
        tiles.push_back(NodeMahjongTile::create(spots[i], i < kinds.size() ? kinds[i] : 0));
    return tiles;
}

}  // namespace tilecore::testing
