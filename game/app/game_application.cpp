/*
 * Takes the process from launch to its first scene and follows it into and out of the background.
 * Launching is one long sequence whose stages lean on each other through the settings store: the
 * first-run block writes the start time and version that the analytics and the coin migration then
 * read. The room links and event tables come before anything is credited, and the first scene
 * comes last, when coins, rewards and texts are ready.
 */
#include "game/app/game_application.h"

#include <climits>
#include <cstdio>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/app/event_hooks.h"
#include "game/app/room_links.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_star_progress.h"
#include "game/map/main_map_scene.h"
#include "game/map/play_scene.h"
#include "game/map/quest_icon.h"
#include "game/puzzle/layer_level_win.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/native_callbacks.h"
#include "game/services/platform_bridge.h"
#include "game/services/reward_journal.h"
#include "game/services/text_service.h"

GameApplication::~GameApplication() { engine::AudioEngine::pauseAll(); }

// Days and 30-day months come from whole-number division, so 200000 elapsed seconds give
// enter_days@002 and enter_mons@00. The widths are minimums and larger numbers print in full: 58
// fixed characters and six ints of at most 11 make 124, which fits the buffer.
std::string GameApplication::startParams(int starts, int elapsed, int level, int language, int versions) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "start_times@%03d#enter_days@%03d#enter_mons@%02d#max_level@%04d#lang@%d#ver@%d", starts,
                  elapsed / 86400, elapsed / 2592000, level, language, versions);
    return text;
}

void GameApplication::migrateCoins(int versions) {
    auto& store = engine::SettingsStore::instance();
    if (versions > 99 || store.getBool("100x_coins", false)) return;
    store.setBool("100x_coins", true);
    // The product is taken in 64 bits because it can pass the int range: 30000000 coins become
    // 3000000000, the target stops at 2147483647, and the warning reports 852516353 lost.
    const long long balance = CoinWallet::balance();
    const long long target = std::min<long long>(INT_MAX, balance * 100);
    if (balance * 100 > INT_MAX)
        TC_WARN("start-up: %lld coins of an older install are lost, the balance is full at %d", balance * 100 - target,
                INT_MAX);
    // The wallet is given the difference, not the target: 500 coins have a target of 50000, so
    // 49500 are added.
    CoinWallet::add(static_cast<int>(target - balance));
    TC_INFO("start-up: the coins of an older install are now %d", CoinWallet::balance());
}

bool GameApplication::didFinishLaunching() {
    auto& store = engine::SettingsStore::instance();
    auto& director = engine::Director::instance();

    const int screenType = getPlatformValue(kPlatformScreenType);
    const int language = getPlatformValue(kPlatformLanguage);
    setTallScreen(screenType);
    const float height = kDesignHeights[screenType == 1 ? 1 : 0];
    if (!director.hasView()) {
        director.setContextAttributes({8, 8, 8, 8, 24, 8, 0});
        director.createView(kViewName, {0, 0, kDesignWidth, height}, 1.0f);
    }
    director.setAnimationInterval(1.0f / 60.0f);
    director.setDesignResolution(kDesignWidth, height, engine::ResolutionPolicy::ExactFit);
    for (const char* path : kSearchPaths) engine::Files::instance().addSearchPath(path);
    loadTextTable();

    const int starts = store.getIntInRange("start_times", 0, 0, INT_MAX);
    // This start's number, which stops at the largest int.
    const int thisStart = starts < INT_MAX ? starts + 1 : starts;
    store.setInt("start_times", thisStart);

    if (!store.getBool("hasRun", false)) {
        store.setBool("hasRun", true);
        store.setInt("versions", 100);
        store.setInt("start_time", secondsNow());
        // The cast turns a negative language into a huge number, so one comparison lets through
        // just 0 to 29.
        if (static_cast<unsigned>(language) < 30u) selectLanguage(language);
        char params[64];
        std::snprintf(params, sizeof params, "lang@%d#screen%d", language, screenType);
        logAnalyticsEvent("a_game_install", params);
        const int group = currentMinute() % 2 == 1 ? 2 : 1;
        store.setInt("a_test_bubble", group);
        logAnalyticsEvent("a_test_bubble", std::to_string(group));
    }

    LayerLevelWin::lastWinTime = store.getInt("last_win_time", 0);

    // The difference wraps as the 32-bit count it is built from.
    const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(secondsNow()) -
                                                 static_cast<uint32_t>(store.getInt("start_time", 0)));
    const int level = LevelStore::currentLevel();
    // Read after the first-run block, so a new install sees 100 and skips the migration, while an
    // install with no stored version counts as 1 and goes through it.
    const int versions = store.getInt("versions", 1);
    // One unsigned comparison checks both ends. An elapsed time of -86399 becomes 0 and passes,
    // -86400 wraps to 4294967295 and fails, and the last second that passes is 31622399, one short
    // of 366 days.
    if (static_cast<uint32_t>(elapsed) + 86399u <= kStartEventWindow) {
        const std::string params = startParams(starts, elapsed, level, language, versions);
        logAnalyticsEvent("a_game_start", params);
        // Days are counted in 24-hour spans from the first start, not by the calendar: day 2 is
        // the second span and day 7 the seventh. Each start inside a span sends the event again.
        if (elapsed >= 86400 && elapsed < 172800)
            logAnalyticsEvent("a_game_day2", params);
        else if (elapsed >= 518400 && elapsed < 604800)
            logAnalyticsEvent("a_game_day7", params);
    }

    // Before anything credits: the journal credits through the inventory, and the inventory hands an
    // event's own currency (its dice) to the event.
    connectRooms();
    registerEventHooks();
    // Has to run before the journal settles: its rewards are already in the new scale, and 50
    // coins credited first would be multiplied to 5000.
    migrateCoins(versions);

    // Rewards that a stopped run had claimed but not credited, in today's coin scale.
    if (int settled = RewardJournal::settleAtStartUp()) TC_INFO("start-up: credited %d pending rewards", settled);
    QuestIcon::loadPending();
    ItemStarProgress::loadStars();
    registerNativeCallbacks();

    // A saved board is resumed at any level; without one, levels up to 5 go straight into play and
    // later ones open the map.
    if (LayerMahjongGame::hasSavedBoard() || level <= 5) {
        MainMapScene::fromType = kEnterAfterStartUp;
        if (PlayScene* scene = PlayScene::create()) director.runWithScene(scene);
    } else if (MainMapScene* map = MainMapScene::create()) {
        director.runWithScene(map);
    }
    TC_INFO("start-up: start %d, level %d, %d coins", thisStart, level, CoinWallet::balance());
    return true;
}

void GameApplication::didEnterBackground() {
    engine::Director::instance().stopAnimation();
    engine::AudioEngine::pauseAll();
}

void GameApplication::willEnterForeground() {
    engine::Director::instance().startAnimation();
    engine::AudioEngine::resumeAll();
}
