#include "app/scripted_player.h"

#include "engine/director.h"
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
    if (!game.isBoardDealt() || game.isInputBlocked() || game.tiles().empty()) return false;
    // The tile already selected, then its partner; else the first free pair.
    NodeMahjongTile* target = nullptr;
    const TileList pairs = game.findMatchablePairs();
    if (!game.selection().empty()) {
        const NodeMahjongTile* selected = game.selection()[0].get();
        for (const auto& t : pairs)
            if (t.get() != selected && t->matches(selected) && game.isFree(t.get())) target = t.get();
    }
    if (!target && !pairs.empty()) target = pairs[0].get();
    if (!target || !target->getParent()) return false;
    const bool taken = engine::Director::instance().tap(target->getParent()->convertToWorldSpace(target->getPosition()));
    if (taken) ++taps_;
    wait_ = pause_;
    return taken;
}
