#pragma once
// Item ids of everything the player can own. Ids without a name here (13, 19, 20, 24..32, 38 and above
// 42) are still valid: the inventory keeps them by their number.
enum GameItem : int {
    kItemShuffle = 0,
    kItemRocket = 1,
    kItemHint = 2,
    kItemLightning = 3,
    kItemPreLevel4 = 4,
    kItemPreLevel5 = 5,
    kItemPreLevel6 = 6,
    // Unlimited use of boosters 3..6 for a time (end times, added in minutes).
    kItemUnlimitedLightning = 7,
    kItemUnlimitedPreLevel4 = 8,
    kItemUnlimitedPreLevel5 = 9,
    kItemUnlimitedPreLevel6 = 10,
    kItemBooster11 = 11,
    kItemBooster12 = 12,
    kItemCoins = 14,
    kItemLivesRefill = 15,
    kItemUnlimitedLives = 16,
    kItemBoardDice = 17,
    kItemLevelCoinBonusTime = 18,
    kItemDreamDashDice = 21,
    kItemThousandsDisplay = 22,
    kItemJackpotFreeDrops = 23,
    kItemWinCoinsPercent = 33,
    kItemLivesSpeedUpPercent = 34,
    kItemLevelChestDiscount = 35,
    kItemStarChestDiscount = 36,
    kItemPercentBundle = 37,
    kItemJourneyDice = 39,
    // The journey's coins and balloon: prizes of its chests, which the journey adds itself.
    kItemJourneyCoins = 40,
    kItemJourneyBalloon = 41,
    kItemFlash = 42,
};
