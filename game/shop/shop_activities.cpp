/*
 * Fills one schedule row for each of five sales and passes it to addActivity. A row joins fixed
 * limits with the addresses of the layer's own time and reset members, so the sale's state stays
 * with its layer. The five share the minimum level and cool-down and differ in duration.
 */
#include "game/shop/shop_activities.h"

#include "game/services/activity_schedule_loader.h"
#include "game/shop/flower_sale_layer.h"
#include "game/shop/magical_sale_layer.h"
#include "game/shop/treasure_express_layer.h"
#include "game/shop/treasure_wheel_layer.h"
#include "game/shop/wonder_deals_layer.h"

void registerTreasureWheelActivity() {
    ActivityRow row;
    row.type = EActivitiesType::TreasureWheel;
    row.name = "treasure wheel";
    row.key = "treasure_wheel_endtime";
    // These are addresses, not values: nothing is read from the layer while the row is being
    // filled in.
    row.endTime = &TreasureWheelLayer::endTime;
    row.secondsLeft = &TreasureWheelLayer::secondsLeft;
    row.reset = &TreasureWheelLayer::reset;
    row.minLevel = 31;
    // In seconds, 86400 is one day and the cool-down of 432000 is five.
    row.duration = 86400;
    row.coolDown = 432000;
    addActivity(row);
}

void registerTreasureExpressActivity() {
    ActivityRow row;
    row.type = EActivitiesType::TreasureExpress;
    row.name = "treasure express";
    // Each sale has its own key, so a copied row needs a new one.
    row.key = "treasure_express_endtime";
    row.endTime = &TreasureExpressLayer::endTime;
    row.secondsLeft = &TreasureExpressLayer::secondsLeft;
    row.reset = &TreasureExpressLayer::reset;
    row.minLevel = 31;
    row.duration = 86400;
    row.coolDown = 432000;
    addActivity(row);
}

void registerMagicalSaleActivity() {
    ActivityRow row;
    row.type = EActivitiesType::MagicalSale;
    row.name = "magical sale";
    row.key = "magical_sale_endtime";
    row.endTime = &MagicalSaleLayer::endTime;
    row.secondsLeft = &MagicalSaleLayer::secondsLeft;
    row.reset = &MagicalSaleLayer::reset;
    row.minLevel = 31;
    // Two days, twice the treasure wheel's duration, with the same cool-down.
    row.duration = 172800;
    row.coolDown = 432000;
    addActivity(row);
}

void registerFlowerSaleActivity() {
    ActivityRow row;
    row.type = EActivitiesType::FlowerSale;
    row.name = "flower sale";
    row.key = "flower_sale_endtime";
    row.endTime = &FlowerSaleLayer::endTime;
    row.secondsLeft = &FlowerSaleLayer::secondsLeft;
    row.reset = &FlowerSaleLayer::reset;
    row.minLevel = 31;
    row.duration = 86400;
    row.coolDown = 432000;
    addActivity(row);
}

// Uses the same limits as the magical sale: two days, then the five-day cool-down.
void registerWonderDealsActivity() {
    ActivityRow row;
    row.type = EActivitiesType::WonderDeals;
    row.name = "wonder deals";
    row.key = "wonder_deals_endtime";
    row.endTime = &WonderDealsLayer::endTime;
    row.secondsLeft = &WonderDealsLayer::secondsLeft;
    row.reset = &WonderDealsLayer::reset;
    row.minLevel = 31;
    row.duration = 172800;
    row.coolDown = 432000;
    addActivity(row);
}
