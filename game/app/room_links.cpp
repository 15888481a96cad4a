/*
 * Joins game folders at run time by handing functions of one to hooks held by another, so that the
 * holder need not include the other's headers. connectRooms assigns every link and can be run
 * again, as resetGameStatics does. The play-layer helpers look up the current level at each call,
 * so the links stay valid while levels come and go.
 */
#include "game/app/room_links.h"

#include <string_view>

#include "engine/log.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/node_booster_slot.h"
#include "game/inventory/reward_popup.h"
#include "game/map/layer_confire_quit_level.h"
#include "game/map/layer_guide.h"
#include "game/map/layer_inbox.h"
#include "game/map/mail_inbox.h"
#include "game/map/main_map_scene.h"
#include "game/merge/scene_merge.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/puzzle/layer_quit_game.h"
#include "game/puzzle/layer_quit_level.h"
#include "game/services/reward_journal.h"
#include "game/services/settings_popup.h"

namespace {

// The popup observes the inbox's changes by this name.
static_assert(std::string_view(MailInbox::kChangedNotification) == SettingsPopup::kMailsChangedNotification);

// True means that the booster's function was called, not that it had an effect. With no level
// running, or an item outside the four cases, nothing is called and the result is false.
bool runInPlayLayer(GameItem id) {
    LayerMahjongGame* game = LayerMahjongGame::instance;
    if (!game) {
        TC_WARN("booster %d: no level is being played", static_cast<int>(id));
        return false;
    }
    switch (id) {
        case kItemShuffle: game->useShuffleBooster(); return true;
        case kItemRocket: game->useRocketBooster(5); return true;
        case kItemHint: game->useHintBooster(); return true;
        case kItemFlash: game->useFlashBooster(); return true;
        default:
            TC_WARN("booster %d is not used in the level", static_cast<int>(id));
            return false;
    }
}

bool playLayerBlocksInput() {
    LayerMahjongGame* game = LayerMahjongGame::instance;
    return game && game->isInputBlocked();
}

// The search starts at the screen itself and climbs its parents to the nearest main map. A null
// screen, or one outside the map, gives null.
engine::Node* mapCoinCounter(engine::Node* screen) {
    MainMapScene* map = nullptr;
    for (engine::Node* n = screen; n && !map; n = n->getParent()) map = dynamic_cast<MainMapScene*>(n);
    return map ? map->iconNode(MainMapScene::kCoinCounterId) : nullptr;
}

// Returns a plain Node pointer whatever the popup's type, so that all the openers can share one
// function type.
template <class Popup>
engine::Node* make() {
    return Popup::create();
}

}  // namespace

void connectRooms() {
    RewardJournal::creditItem = &ItemInventory::changeCount;

    SettingsPopup::Openers openers;
    openers.inbox = &make<LayerInbox>;
    openers.unreadMails = &MailInbox::unreadCount;
    openers.quitGame = &make<LayerQuitGame>;
    openers.quitGameNodeName = LayerQuitGame::kNodeName;
    openers.quitLevel = &make<LayerQuitLevel>;
    openers.quitLevelNodeName = LayerQuitLevel::kNodeName;
    openers.confirmQuitLevel = &LayerConfireQuitLevel::shouldShow;
    openers.quitConfirmation = &make<LayerConfireQuitLevel>;
    openers.quitConfirmationNodeName = LayerConfireQuitLevel::kNodeName;
    // Assigned as a whole, so an opener not set above falls back to its default and keeps nothing
    // from an earlier run.
    SettingsPopup::openers = openers;

    mapCoinCounterOf = &mapCoinCounter;

    LayerGuide::openMergeScene = [](engine::Node* parent) { SceneMerge::openOn(parent); };

    NodeBoosterSlot::handPlayLayerCalls({runInPlayLayer, playLayerBlocksInput});
}
