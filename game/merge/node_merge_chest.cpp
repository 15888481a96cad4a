/*
 * Drives one chest button of the merge scene and keeps the chest and ticket counts in the settings
 * store. Stored counts change at once, while a label shows the stored count plus shownOffset, so
 * an animation can lag behind what is already saved. addChests posts a notification that makes the
 * bound controllers refresh. A press takes a chest and spawns its items on the board, and binding
 * kind 0 turns full sets of 15 tickets into chests. The board comes through setBoard after bind;
 * until then a press spends no chest.
 */
#include "game/merge/node_merge_chest.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/inventory/item_inventory.h"
#include "game/map/layer_guide.h"
#include "game/merge/item_button_storage.h"
#include "game/merge/item_tips.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/layer_merge_store.h"
#include "game/merge/scene_merge.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"

namespace {
// Length of the tables below, which are indexed by kind. shownOffset has its own fixed length of 3
// and must grow with it.
constexpr int kKinds = 3;
constexpr int kLayoutIds[kKinds] = {3074, 3079, 3080};
constexpr int kItems[kKinds] = {6, 7, 6};
constexpr int kMaxLevels[kKinds] = {3, 7, 9};
constexpr int kHolderId = 36;
constexpr int kContentId = 3;
constexpr int kButtonId = 10;
constexpr int kNoRoomTextId = 446;
constexpr int kIdleFrame = 1;
constexpr int kOpenTo = 109;
constexpr float kFlightSeconds = 1.0f;
constexpr float kFlightScaleStart = 1.6f;
constexpr float kFlightScaleEnd = 0.5f;

bool validKind(int kind) { return kind >= 0 && kind < kKinds; }

// Works on the bound chest node and on the flying copy alike; a missing level gives null.
engine::Node* labelHolder(engine::Node* root) {
    engine::Node* holder = engine::Layout::child(root, getNameTableString(kHolderId));
    return holder ? engine::Layout::child(holder, getNameTableString(kContentId)) : nullptr;
}

std::string countText(int n) {
    std::string text = "x";
    text += std::to_string(n);
    return text;
}
}  // namespace

std::string NodeMergeChest::countKey(int type) { return numberedKey(kCountKeyPrefix, type); }

int NodeMergeChest::count(int kind) {
    return engine::SettingsStore::instance().getIntInRange(countKey(kind), kind == 0 ? 2 : 0, 0, INT_MAX);
}

// Adds in 64 bits, so INT_MAX + 1 is clamped instead of overflowing, and a negative n stops at 0.
// Posting comes last because observers read the count back from the store.
void NodeMergeChest::addChests(int n, int kind) {
    const int64_t next = std::clamp<int64_t>(static_cast<int64_t>(count(kind)) + n, 0, INT_MAX);
    engine::SettingsStore::instance().setInt(countKey(kind), static_cast<int>(next));
    engine::NotificationCenter::instance().post(kChangedNotification);
}

// Writes the counts without posting, so bound labels do not follow, and leaves the ticket count as
// it is.
void NodeMergeChest::resetProgress() {
    auto& store = engine::SettingsStore::instance();
    store.setInt(countKey(0), 2);
    store.setInt(countKey(1), 0);
    store.setInt(countKey(2), 0);
}

int NodeMergeChest::ticketCount() { return engine::SettingsStore::instance().getIntInRange(kTicketKey, 0, 0, INT_MAX); }

void NodeMergeChest::addTickets(int n) {
    const int64_t next = std::clamp<int64_t>(static_cast<int64_t>(ticketCount()) + n, 0, INT_MAX);
    engine::SettingsStore::instance().setInt(kTicketKey, static_cast<int>(next));
}

int NodeMergeChest::itemsOf(int kind) { return validKind(kind) ? kItems[kind] : 0; }
int NodeMergeChest::maxLevelOf(int kind) { return validKind(kind) ? kMaxLevels[kind] : 0; }

int NodeMergeChest::shownCount(int kind) {
    if (!validKind(kind)) return 0;
    return std::max(0, count(kind) + shownOffset[static_cast<size_t>(kind)]);
}

// An offset is above 0 while a lid plays and below 0 while ticket chests are on their way;
// SceneMerge does not close until all are 0.
bool NodeMergeChest::isAnimating() {
    return std::any_of(shownOffset.begin(), shownOffset.end(), [](int n) { return n != 0; });
}

// The observer's callback holds a bare pointer to this node, so it has to go before the node does.
NodeMergeChest::~NodeMergeChest() { engine::NotificationCenter::instance().removeAllObservers(this); }

NodeMergeChest* NodeMergeChest::bind(engine::Node* chestNode, engine::Node* scene, int kind) {
    if (!chestNode || !scene || !validKind(kind)) {
        TC_ERROR("merge chest %d: nothing to bind to", kind);
        return nullptr;
    }
    engine::Node* holder = labelHolder(chestNode);
    auto* label = holder ? engine::Layout::child<engine::Text>(holder, "Text") : nullptr;
    auto* button = holder ? engine::Layout::child<engine::Widget>(holder, getNameTableString(kButtonId)) : nullptr;
    if (!label || !button) {
        TC_ERROR("merge chest %d: the chest node has no label or button", kind);
        return nullptr;
    }
    NodeMergeChest* chest = create();
    chest->kind_ = kind;
    chest->node_ = chestNode;
    chest->scene_ = scene;
    chest->label_ = label;
    chest->button_ = button;
    if (engine::Timeline* timeline = runLayoutTimeline(chestNode, getNameTableString(kLayoutIds[kind]), kIdleFrame)) {
        chest->timeline_ = timeline;
    }
    scene->addChild(chest, 0, "ItemBlueChest");
    button->setTouchEnabled(true);
    button->addTouchEventListener([chest](engine::Widget* w, engine::TouchEventType t) { chest->onButton(w, static_cast<int>(t)); });
    chest->refresh();
    if (kind == 0) chest->convertTicketsToChests();
    engine::NotificationCenter::instance().addObserver(chest, kChangedNotification, [chest](engine::Object*) { chest->refresh(); });
    return chest;
}

void NodeMergeChest::refresh() {
    if (!node_) return;
    if (label_) setLabelText(label_, countText(shownCount(kind_)));
    bool visible = false;
    // The highest kind with chests to show wins: shown counts of 4, 1 and 0 show kind 1. Kind 0
    // shows even at zero, which leaves a button that leads to the store.
    switch (kind_) {
        case 2: visible = shownCount(2) > 0; break;
        case 1: visible = shownCount(2) <= 0 && shownCount(1) > 0; break;
        default: visible = shownCount(1) <= 0 && shownCount(2) <= 0; break;
    }
    node_->setVisible(visible);
    // The lid keeps playing while a chest that was just opened still shows.
    if (timeline_ && !timeline_->isPlaying()) timeline_->gotoFrameAndPause(kIdleFrame);
}

void NodeMergeChest::onButton(engine::Widget* sender, int type) {
    if (!buttonReleased(sender, static_cast<engine::TouchEventType>(type))) return;
    // Tests the stored count, not the label: while the lid of the last chest plays, the label
    // still reads x1 but another press goes to the store.
    if (count(kind_) < 1) {
        LayerMergeStore::openOn(scene_);
        return;
    }
    const int n = itemsOf(kind_);
    // All n items must fit, so a chest of kind 1 needs 7 free cells; otherwise the chest is kept
    // and the tip shows.
    if (board_ && board_->hasFreeCells(n)) {
        playSoundEffect("aad_wor_hard_coded");
        if (timeline_) timeline_->gotoFrameAndPlay(kIdleFrame, kOpenTo, false);
        board_->spawnRandomItems(n, maxLevelOf(kind_));
        // Taken with its items; the label drops once the lid has played.
        const size_t k = static_cast<size_t>(kind_);
        // Raised before addChests posts, so the refresh this sets off computes 3 - 1 + 1 and the
        // label stays at x3.
        ++shownOffset[k];
        addChests(-1, kind_);
        runAfterDelay(
            this,
            [k] {
                // Uses static data through k alone; the notification then refreshes the
                // controllers that are bound.
                shownOffset[k] = std::max(0, shownOffset[k] - 1);
                engine::NotificationCenter::instance().post(kChangedNotification);
            },
            kCountDropSeconds);
        return;
    }
    if (!board_) TC_WARN("merge chest %d: no board to spawn on", kind_);
    ItemTips::showTip(getStringById(kNoRoomTextId));
    auto* scene = dynamic_cast<SceneMerge*>(scene_);
    ItemButtonStorage* storage = scene ? scene->storageButton() : nullptr;
    if (storage && storage->buttonNode()) LayerGuide::tryShowMergeStorageGuide(storage->buttonNode());
}

void NodeMergeChest::convertTicketsToChests() {
    const int t = ticketCount();
    if (t < kTicketsPerChest) return;
    // 47 tickets give 3 chests and leave 2 tickets.
    const int n = t / kTicketsPerChest;
    // Taken and added together; the flying chest only shows them arrive.
    engine::SettingsStore::instance().setInt(kTicketKey, t - kTicketsPerChest * n);
    // Cancels the chests added next: 2 stored chests become 5, shown as 5 - 3 = 2 until the flight
    // lands.
    shownOffset[0] -= n;
    addChests(n, 0);
    TC_INFO("merge chests: %d tickets became %d chests", t - t % kTicketsPerChest, n);
    runAfterDelay(this, [this, n] { flyTicketChests(n); }, kTicketFlightDelay);
}

void NodeMergeChest::flyTicketChests(int n) {
    // Lifts an offset of -3 back to 0 for n = 3, so the label jumps to the stored count. The
    // fallback without a copy must call it too, or isAnimating would stay true and the scene could
    // not be closed.
    const auto land = [this, n] {
        shownOffset[0] = std::min(0, shownOffset[0] + n);
        refresh();
    };
    const std::string file = getNameTableString(kLayoutIds[0]);
    engine::Node* copy = node_ ? engine::Layout::loadNode(file) : nullptr;
    if (!copy) {
        TC_WARN("merge chests: no flying chest; the %d chests show at once", n);
        land();
        return;
    }
    copy->setScale(kFlightScaleStart);
    if (engine::Node* holder = labelHolder(copy)) {
        if (auto* label = engine::Layout::child<engine::Text>(holder, "Text")) setLabelText(label, countText(n));
    }
    node_->addChild(copy);
    runLayoutTimeline(copy, file, kIdleFrame);
    // A fixed screen point brought into the chest node's space, because the copy is a child of
    // that node.
    const engine::Vec2 start = node_->convertToNodeSpace({isTallScreen() ? 440.0f : 360.0f, 640.0f});
    const engine::Vec2 end{10, 0};
    copy->setPosition(start);
    copy->setVisible(false);
    const auto control = ItemInventory::curveControlPointsUp(start, end);
    // The landing comes after a wait of a sixth of a second and a flight of one second; the copy
    // removes itself last.
    copy->runAction(engine::Sequence::create({
        engine::DelayTime::create(1.0f / 6.0f),
        engine::CallFunc::create([] { playSoundEffect("aad_par_edge"); }),
        engine::Show::create(),
        engine::Spawn::create({engine::BezierTo::create(kFlightSeconds, control[0], control[1], end),
                               engine::ScaleTo::create(kFlightSeconds, kFlightScaleEnd)}),
        engine::CallFunc::create(land),
        engine::RemoveSelf::create(),
    }));
}
