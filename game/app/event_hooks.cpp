/*
 * Fills the tables that the host screens and services walk, emptying each one and then calling the
 * registration functions of the features that take part in it. Six groups follow one another:
 * schedule rows, event currencies, level-bar counters, purchase deliveries, win-screen panels, and
 * the main map's icons, layers and auto-popups. The entries of one event are therefore spread over
 * the whole function. Start-up runs it after connectRooms and before any coin or pending reward is
 * credited; resetGameStatics runs it last, when the classes are back at their first values.
 */
#include "game/app/event_hooks.h"

#include "game/building/villa_screens.h"
#include "game/dice_events/dice_activities.h"
#include "game/dice_events/dice_board_layer.h"
#include "game/dice_events/dice_board_popup.h"
#include "game/dice_events/dice_items.h"
#include "game/dice_events/dice_board_win_layer.h"
#include "game/dice_events/dream_dash_board.h"
#include "game/dice_events/dream_dash_board_popups.h"
#include "game/dice_events/dream_dash_level_layer.h"
#include "game/dice_events/dream_dash_sale_reward_layer.h"
#include "game/dice_events/dream_dash_win_layer.h"
#include "game/dice_events/layer_dream_icon.h"
#include "game/dice_events/layer_monopoly_icon.h"
#include "game/inventory/item_inventory.h"
#include "game/journey/asia_journey_icon.h"
#include "game/journey/journey_activity.h"
#include "game/journey/journey_board_layer.h"
#include "game/journey/journey_items.h"
#include "game/journey/journey_shop_complete.h"
#include "game/journey/journey_win_layer.h"
#include "game/map/coin_store_popup.h"
#include "game/map/layer_daily_reward.h"
#include "game/map/layer_double_reward_video.h"
#include "game/map/layer_guide.h"
#include "game/map/map_icons.h"
#include "game/map/map_popups.h"
#include "game/map/purchase_delivery.h"
#include "game/merge/merge_map_icon.h"
#include "game/merge/layer_merge_set.h"
#include "game/merge/layer_merge_store.h"
#include "game/merge/layer_merge_ticket_gain.h"
#include "game/merge/node_merge_ticket.h"
#include "game/minigames/jigsaw_icon.h"
#include "game/minigames/jigsaw_shop.h"
#include "game/minigames/layer_jackpot_icon.h"
#include "game/minigames/layer_jackpot_ticket_progress.h"
#include "game/minigames/layer_jigsaw_board.h"
#include "game/minigames/layer_monkey_run_buy_complete.h"
#include "game/minigames/layer_shell_event.h"
#include "game/minigames/layer_shell_icon.h"
#include "game/minigames/layer_shell_win_meter.h"
#include "game/minigames/layer_tournament.h"
#include "game/minigames/layer_wish_wheel_complete.h"
#include "game/minigames/minigame_activities.h"
#include "game/minigames/minigame_items.h"
#include "game/minigames/minigame_map_icons.h"
#include "game/minigames/node_jigsaw_win_panel.h"
#include "game/minigames/node_magic_pair_ticket.h"
#include "game/minigames/node_magic_pair_win_row.h"
#include "game/minigames/node_monkey_run_ticket.h"
#include "game/minigames/node_monkey_run_win_row.h"
#include "game/minigames/node_wish_wheel_ticket.h"
#include "game/minigames/node_wish_wheel_win_panel.h"
#include "game/minigames/tournament_icon.h"
#include "game/puzzle/layer_rate_prompt.h"
#include "game/puzzle/level_bar_counters.h"
#include "game/puzzle/level_win_panels.h"
#include "game/services/activity_schedule_loader.h"
#include "game/shop/farm_pass_icon.h"
#include "game/shop/farm_pass_layer.h"
#include "game/shop/flower_sale_icon.h"
#include "game/shop/flower_sale_layer.h"
#include "game/shop/layer_sale_treasure_express_complete.h"
#include "game/shop/magical_sale_icon.h"
#include "game/shop/magical_sale_layer.h"
#include "game/shop/monthly_collection_icon.h"
#include "game/shop/monthly_collection_layer.h"
#include "game/shop/piggy_bank_layer.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/layer_monkey_run_start.h"
#include "game/shop/sales_icon.h"
#include "game/shop/sale_offer_layers.h"
#include "game/shop/shop_activities.h"
#include "game/shop/shop_map_icons.h"
#include "game/shop/timed_sales_manager.h"
#include "game/shop/treasure_express_level_node.h"
#include "game/shop/treasure_express_win_panel.h"
#include "game/shop/treasure_wheel_icon.h"
#include "game/shop/treasure_wheel_layer.h"
#include "game/shop/wonder_deals_icon.h"
#include "game/shop/wonder_deals_layer.h"

// Each clear has to stay above the calls of its own group: below them it would drop what they had
// just added, and without it a second run would add to the entries of the first. A new event needs
// a line in each group it takes part in. A forgotten line gives no error here, just an entry that
// is absent from its table.
void registerEventHooks() {
    // The activity schedule's rows; the schedule walks them in its own order, whatever the order here.
    clearActivities();
    // This group is not the full list of features. Merge has a currency, a counter, a delivery, a
    // win-screen line and a map icon further down, but no row here.
    registerTournamentActivity();
    registerMonkeyRunActivity();
    registerMagicPairActivity();
    registerShellEventActivity();
    registerDiceBoardActivity();
    registerJackpotDropActivity();
    registerDreamDashActivity();
    registerTreasureWheelActivity();
    registerWishWheelActivity();
    registerTreasureExpressActivity();
    registerMagicalSaleActivity();
    registerFlowerSaleActivity();
    registerJigsawActivity();
    registerJourneyActivity();
    registerWonderDealsActivity();

    // The event currencies that their events keep themselves.
    clearEventItems();
    // These have to be in place before the reward journal settles at start-up. A pending reward
    // goes through RewardJournal::creditItem to ItemInventory::changeCount, which hands an event's
    // own currency to the event, so dice credited earlier would find no entry to take them.
    registerDiceBoardItem();
    registerDreamDashItem();
    registerJackpotDropItem();
    registerJourneyItem();
    registerMergeBookItem();

    // Nothing promises that the order of these counters is free, as it is for the schedule rows
    // and the deliveries, so keep it when adding one.
    clearLevelBarCounters();
    registerMagicPairLevelCounter();
    registerMonkeyRunLevelCounter();
    registerMergeLevelCounter();
    registerWishWheelLevelCounter();
    registerTreasureExpressLevelCounter();

    // The purchase delivery; the pass keeps its own order, whatever the order of these lines.
    clearPurchaseDeliveries();
    // Deliveries do not depend on a schedule row: coin packs, ticket packs and the piggy bank have
    // a line here and no row above, while the tournament has a row and no line of its own here.
    registerCoinPackDelivery();
    registerTicketPackDelivery();
    registerMergeShopDelivery();
    registerFarmPassDelivery();
    registerMonthlyCollectionDelivery();
    registerPiggyBankDelivery();
    registerSaleOfferDelivery();
    registerTreasureWheelDelivery();
    registerMagicalSaleDelivery();
    registerFlowerSaleDelivery();
    registerJigsawDelivery();
    registerDreamDashDelivery();
    registerWishWheelDelivery();
    registerWonderDealsDelivery();
    registerTreasureExpressDelivery();
    registerJourneyBoostDelivery();

    // The level-complete screen's event panels; an event without one keeps its pending count.
    clearLevelWinPanels();
    // The five events with a level-bar counter (Magic Pair, Monkey Run, Merge, Wish Wheel,
    // Treasure Express) each have a line in this group too. Removing one of those would leave what
    // the level counted pending after the win.
    registerDreamDashWinPanel();
    registerDiceBoardWinPanel();
    registerWishWheelWinPanel();
    registerTreasureExpressWinPanel();
    registerMagicalSaleWinStars();
    registerJourneyWinPanel();
    registerJigsawWinPanel();
    registerMergeTicketGain();
    registerShellWinMeter();
    registerJackpotTicketProgress();
    registerMagicPairWinRow();
    registerMonkeyRunWinRow();

    // The main map's icons, layers and auto-popups.
    clearMapIcons();
    // The three map clears stand together above the first entry because the lines below mix icons,
    // layers and chain steps. A clear moved further down would wipe entries already added.
    clearMapLayers();
    clearPopupChainSteps();
    registerMonkeyRunMapIcon();
    registerMagicPairMapIcon();
    registerWishWheelMapIcon();
    registerTournamentMapIcon();
    registerShellMapIcon();
    registerJackpotMapIcon();
    registerTreasureExpressMapIcon();
    registerDreamDashMapIcon();
    registerDiceBoardMapIcon();
    registerMagicalSaleMapIcon();
    registerMagicalSaleLayer();
    registerMergeMapIcon();
    registerPiggyBankMapEntries();
    registerFarmPassMapIcon();
    registerMonthlyCollectionMapIcon();
    registerMonthlyCollectionLayer();
    registerSalesMapEntries();
    registerSaleOfferLayers();
    // Chain steps stand among icon and layer lines, so look past those when judging their
    // sequence: magical sale, flower sale, guide, Magic Pair, Monkey Run, daily reward, piggy
    // bank, and so on down to the double reward video.
    registerMagicalSaleChainStep();
    registerFlowerSaleMapIcon();
    registerFlowerSaleLayer();
    registerFlowerSaleChainStep();
    registerTreasureWheelMapIcon();
    registerTreasureWheelMapEntries();
    registerGuideChainSteps();
    registerMagicPairChainStep();
    registerMonkeyRunChainSteps();
    registerDailyRewardChainStep();
    registerPiggyBankChainStep();
    registerShellEventChainStep();
    registerJackpotChainStep();
    registerMergeChainStep();
    registerFarmPassMapEntries();
    registerRatePromptChainStep();
    registerVillaChainSteps();
    registerDoubleRewardVideoChainStep();
    registerWonderDealsMapIcon();
    registerWonderDealsMapEntries();
    registerJourneyMapIcon();
    registerJigsawMapIcon();
    // An icon and the layer it belongs with are separate entries. Journey and Jigsaw need both
    // their icon lines above and these two.
    registerJourneyBoardLayer();
    registerJigsawBoardLayer();
    registerTournamentScreens();
    registerDreamDashLevelLayer();
    registerDiceBoardLayer();
    registerDiceBoardPopups();
    registerDreamDashBoardLayer();
    // resetGameStatics sets DreamDashBoard::popups() back to a default value before it calls this
    // function, so this line has to run on every pass and not just at the first start.
    registerDreamDashBoardPopups();
}
