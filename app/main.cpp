// tilecore: boots the game on the engine and platform stand-ins and plays it in simulated time.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/game_player.h"
#include "engine/engine.h"
#include "engine/sqlite_backend.h"
#include "game/dice_events/dice_board_layer.h"
#include "game/dice_events/dream_dash_board.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/layer_lives.h"
#include "game/journey/journey_state.h"
#include "game/map/quest_icon.h"
#include "game/merge/node_merge_ticket.h"
#include "game/minigames/node_magic_pair_ticket.h"
#include "game/minigames/node_monkey_run_ticket.h"
#include "game/minigames/node_wish_wheel_ticket.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/puzzle/level_store.h"
#include "game/services/coin_store.h"
#include "game/app/game_application.h"
#include "game/services/reward_journal.h"
#include "game/shop/treasure_express_level_node.h"
#include "platform/device.h"

namespace {

void usage() {
    std::puts(
        "usage: tilecore [--data DIR] [--seconds N] [--seed N] [--buy-every N] [--clock-offset S] [--audit] [--dump]\n"
        "                [--quiet]\n"
        "  --data DIR       folder of the saved game (default: ./tilecore-data)\n"
        "  --seconds N      simulated seconds to run (default: 120)\n"
        "  --seed N         seed of the player's choices (default: 1)\n"
        "  --buy-every N    buy a coin pack in every N-th level played (default: 3; 0: never)\n"
        "  --clock-offset S move the wall clock S seconds ahead (negative: back), as a player may\n"
        "  --audit          print what every frame stores (coins, items, lives, tickets, purchases, level)\n"
        "  --dump           print the scene tree at the end\n"
        "  --quiet          print warnings and errors only");
}

void printLine(const std::string& text) {
    // One write a line, so a process killed mid-run never leaves half a line.
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

// What a player owns or is owed, as the store holds it: the coins (the balance, the coins claimed and
// not yet credited, the coin packs paid and not yet delivered), the items (owned and claimed), lives,
// the events' pending tickets, the counted purchases of every slot, and the purchases the device
// holds that the game has not counted yet.
const int kPackCoins[7] = {0, 15000, 50000, 100000, 220000, 600000, 1500000};
constexpr int kLastItemAudited = 42;
const char* const kPendingTicketKeys[] = {
    NodeMagicPairTicket::kPendingKey, NodeWishWheelTicket::kPendingKey, NodeMonkeyRunTicket::kPendingKey,
    NodeMergeTicket::kPendingKey,     TreasureExpressLevelNode::kPendingKey, QuestIcon::kPendingKey,
};

// Event currencies that a new run of their event starts afresh (its dice, its coins): a restart whose
// clock begins a new run finds them anew, which is no loss.
struct RunItems {
    int first;
    int last;
    const char* endKey;
};
constexpr RunItems kRunItems[] = {
    {kItemBoardDice, kItemBoardDice, DiceBoardLayer::kEndTimeKey},
    {kItemDreamDashDice, kItemDreamDashDice, DreamDashBoard::kEndTimeKey},
    {kItemJourneyDice, kItemJourneyCoins, JourneyState::kEndTimeKey},
};

bool timedItem(int id) {
    return (id >= kItemUnlimitedLightning && id <= kItemUnlimitedPreLevel6) || id == kItemLevelCoinBonusTime;
}

std::string auditLine(const char* when) {
    auto& store = engine::SettingsStore::instance();
    long long journal = 0;
    long long journalItems[kLastItemAudited + 1] = {};
    // Time is credited as an end time, not a count, and lives owed fill the lives: they are shown apart.
    long long livesOwed = 0;
    for (const std::string& key : store.keysWithPrefix(RewardJournal::kEntryPrefix)) {
        const std::string entry = store.getString(key, "");
        int item = -1, count = 0;
        if (std::sscanf(entry.c_str(), "%d*%d", &item, &count) != 2) continue;
        if (item == kItemCoins)
            journal += count;
        else if (item == kItemLivesRefill || item == kItemUnlimitedLives)
            livesOwed += count;
        else if (item == kItemPercentBundle)
            // Credited as the same count of each of the four percentage bonuses.
            for (int part = kItemWinCoinsPercent; part <= kItemStarChestDiscount; ++part) journalItems[part] += count;
        else if (item >= 0 && item <= kLastItemAudited && !timedItem(item))
            journalItems[item] += count;
    }
    long long packs = 0;
    for (int slot = 1; slot <= 6; ++slot) packs += static_cast<long long>(CoinStore::pendingCount(slot)) * kPackCoins[slot];
    std::string items;
    for (int id = 0; id <= kLastItemAudited; ++id) {
        if (id == kItemCoins) continue;
        if (!items.empty()) items += ',';
        items += std::to_string(ItemInventory::count(static_cast<GameItem>(id)) + journalItems[id]);
    }
    std::string tickets;
    for (const char* key : kPendingTicketKeys) {
        if (!tickets.empty()) tickets += ',';
        tickets += std::to_string(store.getInt(key, 0));
    }
    // Pieces are appended one by one: a long chain of + trips a false warning of GCC at -O3.
    auto item = [](std::string& list, const std::string& piece) {
        if (!list.empty()) list += ',';
        list += piece;
    };
    std::string bought;
    for (int slot = CoinStore::kFirstSlot; slot <= CoinStore::kLastSlot; ++slot) {
        const int n = CoinStore::pendingCount(slot);
        if (slot > 6 && n > 0) item(bought, std::to_string(slot) + ":" + std::to_string(n));
    }
    std::string owed;
    for (const platform::HeldPurchase& p : platform::Device::instance().heldPurchases())
        if (!CoinStore::isCounted(p.token)) item(owed, p.token + ":" + std::to_string(p.slot));
    const long long coins = CoinWallet::balance();
    std::string text = "audit ";
    auto add = [&text](const char* name, const std::string& value) {
        text += name;
        text += '=';
        text += value.empty() ? "-" : value;
        text += ' ';
    };
    text += when;
    text += ' ';
    add("wealth", std::to_string(coins + journal + packs));
    add("level", std::to_string(LevelStore::currentLevel()));
    add("items", items);
    add("tickets", tickets);
    add("bought", bought);
    add("lives", std::to_string(LayerLives::count()));
    add("livesowed", std::to_string(livesOwed));
    add("owed", owed);
    add("coins", std::to_string(coins));
    add("journal", std::to_string(journal));
    add("packs", std::to_string(packs));
    // The events whose currencies start afresh with the event's next run, each as its items and the
    // stored end of its run: "first-last:end".
    std::string runs;
    for (const RunItems& r : kRunItems) {
        std::string piece = std::to_string(r.first);
        piece += '-';
        piece += std::to_string(r.last);
        piece += ':';
        piece += std::to_string(static_cast<long long>(store.getDouble(r.endKey, 0)));
        item(runs, piece);
    }
    add("runs", runs);
    text.back() = '\n';
    return text;
}

// Prints the state each commit writes, just before writing it, so that a kill between two lines
// leaves the database at the state of one of the last two lines.
class AuditBackend : public engine::SettingsBackend {
public:
    explicit AuditBackend(std::unique_ptr<engine::SettingsBackend> inner) : inner_(std::move(inner)) {}
    bool load(std::map<std::string, engine::SettingValue>& values) override { return inner_->load(values); }
    bool commit(const std::vector<Change>& changes) override {
        printLine(auditLine("commit"));
        return inner_->commit(changes);
    }

private:
    std::unique_ptr<engine::SettingsBackend> inner_;
};

bool openStore(const std::string& path, bool audit) {
    auto& store = engine::SettingsStore::instance();
    if (!audit) return store.openDatabase(path);
    auto db = std::make_unique<engine::SqliteBackend>();
    const bool opened = db->open(path);
    // A file left untouched after an I/O error still gives what was read, as openDatabase does.
    if (!opened && !db->keptInMemory()) {
        store.useMemory();
        return false;
    }
    store.useBackend(std::make_unique<AuditBackend>(std::move(db)));
    return opened;
}

// Names the popups and screens as they appear on the running scene or over the play layer.
class ScreenWatcher {
public:
    void frame() {
        engine::Scene* scene = engine::Director::instance().getRunningScene();
        if (!scene) return;
        std::set<const engine::Node*> now;
        // What a scene is made with (its views and overlays) is part of it; what it adds later is a popup.
        const bool newScene = scene != scene_;
        scene_ = scene;
        look(scene, now, !newScene);
        for (engine::Node* child : scene->getChildren()) {
            // The play layer's own bars and guides are part of it; what it adds later is a screen.
            if (dynamic_cast<LayerMahjongGame*>(child)) look(child, now, seen_.count(child) > 0);
        }
        seen_.swap(now);
    }

private:
    void look(engine::Node* parent, std::set<const engine::Node*>& now, bool report) {
        if (dynamic_cast<LayerMahjongGame*>(parent)) now.insert(parent);
        for (engine::Node* child : parent->getChildren()) {
            if (!dynamic_cast<engine::Layer*>(child) || dynamic_cast<LayerMahjongGame*>(child)) continue;
            now.insert(child);
            if (report && !seen_.count(child)) TC_INFO("popup: %s", child->typeName());
        }
    }
    std::set<const engine::Node*> seen_;
    const engine::Scene* scene_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    std::string data = "tilecore-data";
    double seconds = 120;
    bool dump = false;
    bool audit = false;
    long long clockOffset = 0;
    GamePlayer::Options options = GamePlayer::Options::asTheAppPlays();
    engine::LogLevel level = engine::LogLevel::Info;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else if (a == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (a == "--seed" && i + 1 < argc) {
            options.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--buy-every" && i + 1 < argc) {
            options.buyEveryLevel = std::atoi(argv[++i]);
        } else if (a == "--clock-offset" && i + 1 < argc) {
            clockOffset = std::strtoll(argv[++i], nullptr, 10);
        } else if (a == "--audit") {
            audit = true;
        } else if (a == "--dump") {
            dump = true;
        } else if (a == "--quiet") {
            level = engine::LogLevel::Warning;
        } else {
            usage();
            return a == "--help" || a == "-h" ? 0 : 2;
        }
    }

    engine::Log::setMinimumLevel(level);
    // Every line goes to the output as it is written; the history is only for a look back.
    engine::Log::setHistoryLimit(1000);
    engine::Log::setSink([](engine::LogLevel l, const std::string& text) {
        std::string line = "[";
        line += engine::Log::levelName(l);
        line += "] ";
        line += text;
        line += '\n';
        printLine(line);
    });

    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    auto& files = engine::Files::instance();
    files.setWritablePath(data);
    files.setDefaultSearchPaths({TILECORE_ASSET_DIR});
    engine::WallClock::setRealOffset(clockOffset);
    if (clockOffset != 0) TC_INFO("the wall clock is moved %+lld s", clockOffset);
    openStore(data + "/settings.db", audit);

    // The phone's side answers by itself: videos are ready and watched, purchases are paid. What it
    // was paid and the game has not acknowledged outlives a kill in its own file, as on a phone.
    auto& device = platform::Device::instance();
    if (audit)
        device.setPaymentObserver([](const platform::HeldPurchase& p) {
            printLine("audit paid " + p.token + ":" + std::to_string(p.slot) + "\n");
        });
    device.setPurchaseFile(data + "/purchases.txt");
    device.setAutomatic(true);
    GameApplication app;
    app.launch();
    // After the start-up has credited what a stopped run left pending.
    if (audit) printLine(auditLine("start"));
    int shownBalance = CoinWallet::balance();
    engine::NotificationCenter::instance().addObserver(&app, "gold_count_change", [&shownBalance](engine::Object*) {
        const int now = CoinWallet::balance();
        if (now != shownBalance) TC_INFO("coins: %+d, %d in all", now - shownBalance, now);
        shownBalance = now;
    });

    auto& director = engine::Director::instance();
    GamePlayer player(options);
    ScreenWatcher screens;
    TC_INFO("running %.0f simulated seconds", seconds);
    const float frame = 1.0f / 60;
    for (double t = 0; t < seconds; t += frame) {
        player.step();
        director.step(frame);
        screens.frame();
    }
    TC_INFO("stopped at level %d with %d coins: %d levels played, %d given up, %d map visits, %d taps, %d coin packs "
            "bought",
            LevelStore::currentLevel(), CoinWallet::balance(), player.levelsPlayed(), player.levelsQuit(),
            player.mapVisits(), player.taps(), player.packsBought());
    if (dump) std::fputs(engine::dumpTree(director.getRunningScene()).c_str(), stdout);
    // Tear the scene down while the store is open, so that what its nodes still owe is credited.
    engine::NotificationCenter::instance().removeAllObservers(&app);
    director.reset();
    engine::ReleasePool::instance().drain();
    platform::Device::instance().reset();
    engine::SettingsStore::instance().close();
    return 0;
}
