#pragma once
// The five ticket counters of the level bar as the tests drive them: through the bar's table, on a
// small host node, with each event's clock set from its stored end time.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/settings_store.h"
#include "game/merge/node_merge_ticket.h"
#include "game/merge/scene_merge.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/layer_monkey_run_start.h"
#include "game/minigames/layer_wish_wheel.h"
#include "game/minigames/node_magic_pair_ticket.h"
#include "game/minigames/node_monkey_run_ticket.h"
#include "game/minigames/node_wish_wheel_ticket.h"
#include "game/puzzle/layer_level_bar.h"
#include "game/puzzle/level_bar_counters.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "game/shop/treasure_express_layer.h"
#include "game/shop/treasure_express_level_node.h"
#include "tests/support/test_doubles.h"

namespace tilecore::testing {

inline engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

struct CounterCase {
    const char* name;
    int nodeNameId;
    int place;
    int ticket;  // -1: no tile carries its tickets
    const char* pendingKey;
    int window;
    // Stores the event's end d seconds from now and drops the cached end.
    void (*endIn)(int d);
    int (*pendingCount)();
};

inline void storeEnd(const char* key, int d) { store().setDouble(key, static_cast<double>(secondsNow()) + d); }

inline const std::vector<CounterCase>& counterCases() {
    static const std::vector<CounterCase> cases = {
        {"magic pair", 2689, 0, 0, "magicpair_pending_ticket", 172800,
         [](int d) { storeEnd("magicpair_run_endtime", d); LayerMagicPairStart::endTime = -1; },
         NodeMagicPairTicket::pendingCount},
        {"run game", 2690, 1, -1, "monkey_run_pending_ticket", 172800,
         [](int d) { storeEnd("monkey_run_endtime", d); LayerMonkeyRunStart::endTime = -1; },
         NodeMonkeyRunTicket::pendingCount},
        {"merge", 2691, 2, 1, "merge_pending_ticket", 5184000,
         [](int d) { LevelStore::setCurrentLevel(23); storeEnd("merge_endtime", d); }, NodeMergeTicket::pendingCount},
        {"wish wheel", 2692, 3, 2, "wish_wheel_pending_ticket", 86400,
         [](int d) { storeEnd("wish_wheel_endtime", d); LayerWishWheel::endTime = -1; },
         NodeWishWheelTicket::pendingCount},
        {"treasure express", 2693, 4, 3, "treasure_express_pending_ticket", 86400,
         [](int d) { storeEnd("treasure_express_endtime", d); TreasureExpressLayer::endTime = -1; },
         TreasureExpressLevelNode::pendingCount},
    };
    return cases;
}

inline const LevelBarCounter* tableEntry(int nodeNameId) {
    for (const LevelBarCounter& c : levelBarCounters())
        if (c.nodeNameId == nodeNameId) return &c;
    return nullptr;
}

// A bar that builds nothing: the counters' hooks only need one to hand.
class HostBar : public LayerLevelBar {
public:
    static HostBar* create() { return engine::makeObject<HostBar>(); }
    bool init() override { return engine::Layer::init(); }
};

// A host in the running scene holding the bar's counter node, named as the bar's layout names it.
struct CounterHost {
    engine::Ref<HostBar> bar;
    engine::Node* node = nullptr;

    CounterHost(engine::Scene* scene, int nodeNameId, engine::Vec2 at = engine::Vec2(600, 300)) : bar(HostBar::create()) {
        scene->addChild(bar.get());
        node = engine::Node::create();
        node->setName(getNameTableString(nodeNameId));
        node->setPosition(at);
        bar->addChild(node);
    }
    engine::Node* attach(const LevelBarCounter& entry) { return entry.attach(node, *bar); }
    engine::Text* label() const {
        TicketCounterNode* c = TicketCounterNode::of(node);
        return c ? c->label() : nullptr;
    }
    std::string labelText() const {
        engine::Text* l = label();
        return l ? l->getString() : "<no label>";
    }
    int flyingTickets() const {
        int n = 0;
        for (engine::Node* child : node->getChildren()) n += child->getName() == "flyingTicket";
        return n;
    }
};

// A settings store on a disk that outlives the store: a new process reads what the last finished
// frame left there.
using Disk = tilecore::testing::MemoryDisk::Values;

inline std::shared_ptr<Disk> useDisk() {
    auto disk = std::make_shared<Disk>();
    store().useBackend(std::make_unique<tilecore::testing::MemoryDisk>(disk));
    return disk;
}

inline int64_t storedOnDisk(const Disk& disk, const std::string& key) {
    auto it = disk.find(key);
    if (it == disk.end()) return -1;
    const int64_t* v = std::get_if<int64_t>(&it->second);
    return v ? *v : -2;
}

}  // namespace tilecore::testing
