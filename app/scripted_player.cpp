#include "app/scripted_player.h"

#include "engine/director.h"
#include "game/map/layer_guide.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/services/text_service.h"

bool ScriptedPlayer::step(LayerMahjongGame& game) {
    if (wait_ > 0) {
        --wait_;
        return false;
    }
    // The piggy bank's save screen at a level's end may wait for a tap anywhere.
    engine::Node* screen = game.getParent();
    if (screen && screen->getChildByName(getNameTableString(LayerMahjongGame::kPiggyBankSaveNameId))) {
        const engine::Size size = engine::Director::instance().getVisibleSize();
        engine::Director::instance().tap({size.width / 2, size.height / 2});
        wait_ = pause_;
        return true;
    }
    if (followGuide()) return true;
    if (!game.isBoardDealt() || game.isInputBlocked() || game.tiles().empty()) return false;
    // The tile already selected, then its partner; else the first free pair that can be reached.
    const TileList pairs = game.findMatchablePairs();
    engine::Vec2 point;
    bool found = false;
    if (!game.selection().empty()) {
        const NodeMahjongTile* selected = game.selection()[0].get();
        for (const auto& t : pairs)
            if (!found && t.get() != selected && t->matches(selected) && game.isFree(t.get()))
                found = visiblePoint(game, t.get(), point);
    }
    for (std::size_t i = 0; !found && i + 1 < pairs.size(); i += 2) {
        // A pair whose two tiles both show a part to tap; the selected tile is left alone.
        engine::Vec2 second;
        if (visiblePoint(game, pairs[i].get(), point) && visiblePoint(game, pairs[i + 1].get(), second)) found = true;
    }
    // No pair to match: a free hint, rocket or bucket tile is tapped, as a person would.
    for (const auto& t : game.tiles()) {
        if (found) break;
        if (!t->isNormal() && game.isFree(t.get())) found = visiblePoint(game, t.get(), point);
    }
    if (!found) return false;
    const bool taken = engine::Director::instance().tap(point);
    if (taken) ++taps_;
    wait_ = pause_;
    return taken;
}

bool ScriptedPlayer::followGuide() {
    LayerGuide* guide = LayerGuide::instance;
    if (!guide || !guide->isVisibleInTree()) return false;
    for (engine::Node* zone : {static_cast<engine::Node*>(guide->tapZone1()), static_cast<engine::Node*>(guide->tapZone2())}) {
        if (!zone || !zone->isVisible()) continue;
        if (wait_ > 0) {
            --wait_;
            return true;
        }
        if (engine::Director::instance().tap(zone->worldPosition())) ++taps_;
        wait_ = pause_;
        return true;
    }
    return false;
}

// Like a person, the player taps the part of a tile that shows: its middle, or else a point of its
// box that no tile drawn above it covers.
bool ScriptedPlayer::visiblePoint(const LayerMahjongGame& game, const NodeMahjongTile* tile, engine::Vec2& out) {
    engine::Node* parent = tile->getParent();
    if (!parent) return false;
    const engine::Rect box = tile->touchBox();
    for (float fy : {0.5f, 0.25f, 0.75f, 0.1f, 0.9f}) {
        for (float fx : {0.5f, 0.25f, 0.75f, 0.1f, 0.9f}) {
            const engine::Vec2 world =
                parent->convertToWorldSpace({box.origin.x + box.size.width * fx, box.origin.y + box.size.height * fy});
            if (game.tileAt(world) == tile) {
                out = world;
                return true;
            }
        }
    }
    return false;
}
