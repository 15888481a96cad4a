/*
 * Puts class-wide state back to its starting values and then builds the links and tables again, so
 * that one test leaves nothing behind for the next. Classes with a reset function of their own are
 * reset through it; for the others the fields are set directly here. The last two calls must stay
 * last, because they fill members of classes that the lines above have reset. No line here touches
 * the settings store directly.
 */
#include "game/app/game_statics.h"


#include "game/app/event_hooks.h"
#include "game/app/room_links.h"
#include "game/building/scene_build_island.h"
#include "game/building/scene_villa.h"
#include "game/dice_events/dice_board_layer.h"
#include "game/dice_events/dream_dash_board.h"
#include "game/dice_events/dream_dash_board_rewards.h"
#include "game/dice_events/dream_dash_sale_layer.h"
#include "game/dice_events/dream_dash_win_layer.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_star_progress.h"
#include "game/inventory/item_villa_hint.h"
#include "game/inventory/level_chest_icon.h"
#include "game/inventory/node_booster_slot.h"
#include "game/inventory/star_chest_icon.h"
#include "game/inventory/villa_icon.h"
#include "game/journey/journey_shop_complete.h"
#include "game/journey/journey_shops.h"
#include "game/journey/journey_state.h"
#include "game/map/layer_daily_reward.h"
#include "game/map/layer_free_coins.h"
#include "game/map/layer_guide.h"
#include "game/map/mail_inbox.h"
#include "game/map/main_map_scene.h"
#include "game/map/quest_icon.h"
#include "game/merge/item_merge_build_icon.h"
#include "game/merge/item_tips.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/layer_merge_build.h"
#include "game/merge/layer_merge_order.h"
#include "game/merge/layer_merge_set.h"
#include "game/merge/layer_merge_storage.h"
#include "game/merge/layer_merge_store.h"
#include "game/merge/node_merge_chest.h"
#include "game/merge/scene_merge.h"
#include "game/minigames/jigsaw_shop.h"
#include "game/minigames/layer_jigsaw_board.h"
#include "game/minigames/layer_magic_pair_popups.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/layer_monkey_run_buy_complete.h"
#include "game/minigames/layer_monkey_run_start.h"
#include "game/minigames/layer_shell_event.h"
#include "game/minigames/layer_tournament.h"
#include "game/minigames/layer_wish_wheel.h"
#include "game/minigames/scene_jackpot_drop.h"
#include "game/puzzle/layer_level_bar.h"
#include "game/puzzle/layer_level_start.h"
#include "game/puzzle/layer_level_win.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/puzzle/layer_rate_prompt.h"
#include "game/puzzle/level_store.h"
#include "game/services/activity_schedule_loader.h"
#include "game/services/display_helpers.h"
#include "game/services/grey_sprite.h"
#include "game/services/native_callbacks.h"
#include "game/services/rewarded_video_bridge.h"
#include "game/services/settings_popup.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "game/shop/flower_sale_layer.h"
#include "game/shop/flower_sale_popups.h"
#include "game/shop/layer_purchase_complete.h"
#include "game/shop/magical_sale_layer.h"
#include "game/shop/monthly_collection_layer.h"
#include "game/shop/treasure_express_layer.h"
#include "game/shop/treasure_wheel_layer.h"
#include "game/shop/wonder_deals_layer.h"

// A new static that a test can change needs a line here or in its class's own reset. Values set
// directly must match the initial value in the class, since a fresh process would start from that
// one; change both together.
void resetGameStatics() {
    LevelStore::reset();
    resetPurchaseAcknowledgements();
    resetTextService();
    TextFormatter::resetCache();
    resetDisplayHelpers();
    JourneyState::resetCache();
    CoinWallet::endPos = engine::Vec2();
    SpriteEffect::resetStatics();
    LayerMahjongGame::resetStatics();
    LayerGuide::resetStatics();
    LayerLevelBar::resetStatics();
    ItemStarProgress::resetStatics();
    NodeBoosterSlot::resetStatics();
    QuestIcon::resetStatics();
    LayerLevelStart::resetStatics();
    // The instance pointers are cleared because a later test would otherwise reach a screen that
    // belonged to an earlier one.
    SceneMerge::instance = nullptr;
    NodeMergeChest::shownOffset = {};
    ItemTips::contentString.clear();
    // The activity end times are set to -1 in several places down this function, not in one block.
    // One left over would let an event of an earlier test seem to have an end time in the next.
    LayerMagicPairStart::endTime = -1;
    LayerMonkeyRunStart::endTime = -1;
    LayerMonkeyRunStart::isRestart = false;
    // The starting value is a named choice here and not zero, as with the reward of 10000 and the
    // store type of 1 further down. Do not replace such lines with a blanket zero.
    LayerMonkeyRunBuyComplete::type = LayerMonkeyRunBuyComplete::kMagicPair;
    TicketPackShop::instance = nullptr;
    LayerWishWheel::endTime = -1;
    LayerTournament::resetStatics();
    LayerLevelWin::resetStatics();
    LayerRatePrompt::resetStatics();
    LevelChestIcon::resetStatics();
    StarChestIcon::resetStatics();
    SceneVilla::resetStatics();
    VillaIcon::resetStatics();
    ItemVillaHint::resetStatics();
    SceneBuildIsland::resetStatics();
    MainMapScene::resetStatics();
    MonthlyCollectionLayer::clearLoaded();
    RewardedVideoBridge::resetStatics();
    SettingsPopup::resetStatics();
    MailInbox::resetStatics();
    LayerFreeCoins::resetStatics();
    LayerDailyReward::resetStatics();
    // The timed activities: the schedule's running list and every activity's cached end and state.
    ActivityScheduleLoader::resetStatics();
    // JourneyState is reset in two places: its cache near the top and these two fields here. Both
    // are needed for a full reset.
    JourneyState::endTime = -1;
    JourneyState::isRunning = false;
    LayerAsiaJourneyShopExtraCoinsComplete::buyIndex = 0;
    LayerAsiaJourneyShopSuperDiceComplete::buyIndex = 0;
    LayerAsiaJourneyShopSuperDice::instance = nullptr;
    JourneyExtraCoinsShop::instance = nullptr;
    LayerShellEvent::endTime = -1;
    LayerJigsawBoard::resetStatics();
    LayerJigsawComplete::buyIndex = 0;
    SceneJackpotDrop::endTime = -1;
    DiceBoardLayer::endTime = -1;
    DreamDashBoard::endTime = -1;
    DreamDashWinLayer::startCount = 0;
    // popups() gives access to the shared object itself, so assigning a default-constructed value
    // resets all its members at once, including ones added later. It must come before
    // registerEventHooks, which registers the board's popups again.
    DreamDashBoard::popups() = DreamDashBoardPopups{};
    DreamDashSaleLayer::instance = nullptr;
    DreamDashBoardRewards::timedGiftIndex = 0;
    TreasureWheelLayer::resetStatics();
    TreasureExpressLayer::resetStatics();
    MagicalSaleLayer::endTime = -1;
    // The configs go together with the end time; otherwise the offers of an earlier sale would
    // remain in the list while its end is already forgotten. The flower sale below follows the
    // same pair.
    MagicalSaleLayer::configs.clear();
    FlowerSaleLayer::endTime = -1;
    FlowerSaleLayer::configs.clear();
    // The selection and its position are class-wide too, so without these lines a popup opened in
    // the next test would start from the choice made in the last one.
    LayerFlowerSaleSelect::index = 0;
    LayerFlowerSaleSelect::subIndex = 0;
    LayerFlowerSaleSelect::pos = engine::Vec2();
    LayerFlowerSaleComplete::buyIndex = 0;
    LayerMergeBoard::instance = nullptr;
    LayerMergeBoard::itemDatas.clear();
    // This map or list belongs to ItemMergeCell, not to the board, so clearing the board's item
    // data above does not empty it.
    ItemMergeCell::bubblesEndTime.clear();
    WonderDealsLayer::resetStatics();
    LayerMergeBuild::resetStatics();
    ItemMergeBuildIcon::resetStatics();
    LayerMergeBuildReward::rewardCoins = 10000;
    LayerMergeSet::resetStatics();
    LayerMergeOrder::resetStatics();
    LayerMergeStore::instance = nullptr;
    LayerMergeStorage::types.clear();
    LayerMergeStorage::levels.clear();
    LayerMergeStoreComplete::type = 1;
    LayerPurchaseComplete::type = 0;
    // Hands the function pointers over again after the resets of SettingsPopup, LayerGuide and
    // NodeBoosterSlot, which hold some of them. The order also matches start-up, where the links
    // come before the event tables.
    connectRooms();
    registerEventHooks();
}
