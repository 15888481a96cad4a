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
#include "game/inventory/coin_wallet.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/puzzle/level_store.h"
#include "game/services/coin_store.h"
#include "game/app/game_application.h"
#include "game/services/reward_journal.h"
#include "platform/device.h"

namespace {

void usage() {
    std::puts(
        "usage: tilecore [--data DIR] [--seconds N] [--seed N] [--buy-every N] [--audit] [--dump] [--quiet]\n"
        "  --data DIR       folder of the saved game (default: ./tilecore-data)\n"
        "  --seconds N      simulated seconds to run (default: 120)\n"
        "  --seed N         seed of the player's choices (default: 1)\n"
        "  --buy-every N    buy a coin pack in every N-th level played (default: 3; 0: never)\n"
        "  --audit          print what every frame stores (coins, pending rewards and purchases, level)\n"
        "  --dump           print the scene tree at the end\n"
        "  --quiet          print warnings and errors only");
}

void printLine(const std::string& text) {
    // One write a line, so a process killed mid-run never leaves half a line.
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

// The coins a player owns or is owed: the balance, the coins claimed and not yet credited, and the
// coin packs paid and not yet delivered.
const int kPackCoins[7] = {0, 15000, 50000, 100000, 220000, 600000, 1500000};

std::string auditLine(const char* when) {
    auto& store = engine::SettingsStore::instance();
    long long journal = 0;
    for (const std::string& key : store.keysWithPrefix(RewardJournal::kEntryPrefix)) {
        const std::string entry = store.getString(key, "");
        int item = -1, count = 0;
        if (std::sscanf(entry.c_str(), "%d*%d", &item, &count) == 2 && item == kItemCoins) journal += count;
    }
    long long packs = 0;
    for (int slot = 1; slot <= 6; ++slot) packs += static_cast<long long>(CoinStore::pendingCount(slot)) * kPackCoins[slot];
    char text[200];
    const long long coins = CoinWallet::balance();
    std::snprintf(text, sizeof text, "audit %s wealth=%lld level=%d coins=%lld journal=%lld packs=%lld\n", when,
                  coins + journal + packs, LevelStore::currentLevel(), coins, journal, packs);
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
    GamePlayer::Options options;
    options.buyEveryLevel = 3;
    options.hastyNextPercent = 25;
    options.boosterPercent = 30;
    options.videoPercent = 25;
    options.quitPercent = 8;
    options.freeCoinsPercent = 15;
    options.mailPercent = 10;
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
    openStore(data + "/settings.db", audit);

    // The phone's side answers by itself: videos are ready and watched, purchases are paid.
    platform::Device::instance().setAutomatic(true);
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
