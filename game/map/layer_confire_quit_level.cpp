/*
 * Warns the player, before a level is given up, about the event items collected in it. shouldShow
 * decides from a table of live counters whether the popup is needed, and addLostItems reads the
 * same table to build the row, so a new counter needs only a new entry there. init loads the
 * layout, plays its opening and binds both buttons to one handler. The first accepted release
 * closes the popup for good; quitting then opens the level-lost dialog on the parent, or goes back
 * to the main map if that dialog cannot be made.
 */
#include "game/map/layer_confire_quit_level.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/sprites.h"
#include "game/inventory/item_star_progress.h"
#include "game/map/main_map_scene.h"
#include "game/map/quest_icon.h"
#include "game/merge/node_merge_ticket.h"
#include "game/minigames/node_magic_pair_ticket.h"
#include "game/minigames/node_wish_wheel_ticket.h"
#include "game/puzzle/layer_level_lose.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"
#include "game/shop/treasure_express_level_node.h"

namespace {

// Name ids of the popup's nodes.
constexpr int kContentId = 3;
constexpr int kPanelId = 4;
constexpr int kMessageId = 28;
constexpr int kQuestionId = 248;
constexpr int kQuitButtonId = 1101;
constexpr int kContinueButtonId = 2475;
constexpr int kQuestItemLayoutId = 2461;
// The quest item's picture of the quest's kind.
constexpr int kQuestImageId = 176;
// Text ids.
constexpr int kMessageText = 99;
constexpr int kQuestionText = 100;
constexpr float kTallScreenRaise = 160;

std::string name(int id) { return getNameTableString(id); }

// The counter table stores function pointers, so these two plain variables need a function that
// reads their value at the time of the call.
int questCount() { return QuestIcon::tempCount; }
int starsCount() { return ItemStarProgress::starsCount; }

}  // namespace

// The table is built on the first call and lives until the program ends, so addLostItems may keep
// pointers to its entries. It holds functions, not numbers, so each caller sees the counts of that
// moment.
const std::vector<LayerConfireQuitLevel::LostCounter>& LayerConfireQuitLevel::lostCounters() {
    static const std::vector<LostCounter> counters = {
        {kQuestItemLayoutId, true, questCount},
        {2465, true, NodeMagicPairTicket::pendingCount},
        {2467, false, starsCount},
        {2469, true, NodeMergeTicket::pendingCount},
        {2471, true, NodeWishWheelTicket::pendingCount},
        {2473, true, TreasureExpressLevelNode::pendingCount},
    };
    return counters;
}

// Three stars and nothing else give false; three stars and one merge ticket give true, and the row
// then lists both.
bool LayerConfireQuitLevel::shouldShow() {
    for (const LostCounter& c : lostCounters())
        if (c.atStake && c.count() > 0) return true;
    return false;
}

bool LayerConfireQuitLevel::init() {
    if (!Layer::init()) return false;
    PopupLayout popup;
    if (!loadPopupLayout(name(kLayoutId), "quit confirmation", popup)) return false;
    content_ = engine::Layout::child(popup.root, name(kContentId));
    // A missing content node or panel leaves the four pointers below null, so one check after the
    // lookups catches a failure at any level.
    panel_ = content_ ? engine::Layout::child(content_, name(kPanelId)) : nullptr;
    if (panel_) {
        quitButton_ = engine::Layout::child<engine::Button>(panel_, name(kQuitButtonId));
        continueButton_ = engine::Layout::child<engine::Button>(panel_, name(kContinueButtonId));
        message_ = engine::Layout::child<engine::Text>(panel_, name(kMessageId));
        question_ = engine::Layout::child<engine::Text>(panel_, name(kQuestionId));
    }
    if (!quitButton_ || !continueButton_ || !message_ || !question_) {
        TC_ERROR("quit confirmation: \"%s\" lacks a child it needs", engine::printable(name(kLayoutId)).c_str());
        return false;
    }
    root_ = popup.root;
    timeline_ = popup.timeline;

    playSoundEffect("aad_int_variable");
    addChild(root_);
    // The lost items and their marks are placed in panel coordinates, inside this node, so they
    // rise with it.
    if (isTallScreen()) content_->setPositionY(content_->getPositionY() + kTallScreenRaise);
    const engine::Size dim = popup.background->getContentSize();
    popup.background->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), dim.width, dim.height));
    root_->runAction(timeline_.get());
    timeline_->gotoFrameAndPlay(0, 135, false);

    // Both buttons share onTouch, which tells them apart by this tag alone.
    auto bind = [this](engine::Button* button, int tag) {
        button->setTag(tag);
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onTouch(w, t); });
    };
    bind(quitButton_, kQuitTag);
    bind(continueButton_, kContinueTag);
    setLabelTextByIdStyled(message_, kMessageText, 2);
    setLabelTextById(question_, kQuestionText);
    addLostItems();
    return true;
}

// Works in two passes, because the place of a slot depends on how many slots there are. The first
// pass reads each counter once and keeps those above 0; the second uses the stored number, so the
// row and its "x" labels agree. It needs panel_, so init calls it after the lookups.
void LayerConfireQuitLevel::addLostItems() {
    struct Shown {
        const LostCounter* counter;
        int count;
    };
    std::vector<Shown> shown;
    for (const LostCounter& c : lostCounters()) {
        const int n = c.count();
        if (n > 0) shown.push_back({&c, n});
    }
    const int slots = static_cast<int>(shown.size());
    for (int k = 0; k < slots; ++k) {
        const engine::Vec2 at = rowSlotPosition({kRowCentreX, kRowCentreY}, k, slots, kRowSpacing);
        const std::string file = name(shown[k].counter->itemLayoutId);
        engine::Node* item = engine::Layout::loadNode(file);
        // A skipped item keeps its slot, so the others do not shift, and it gets no lost mark.
        // items_ is then shorter than the row, and a position in it is no longer the slot number.
        if (!item) {
            TC_WARN("quit confirmation: the item \"%s\" cannot be made; its place stays empty",
                    engine::printable(file).c_str());
            continue;
        }
        item->setPosition(at);
        panel_->addChild(item);
        items_.push_back(item);
        std::string count = "x";
        count += std::to_string(shown[k].count);
        if (auto* label = engine::Layout::child<engine::Text>(item, "Text")) setLabelText(label, count);
        // Only the quest item changes its picture at run time; with no frame name or no sprite it
        // keeps the picture of its layout.
        if (shown[k].counter->itemLayoutId == kQuestItemLayoutId) {
            const std::string frame = QuestIcon::questFrameName();
            auto* image = engine::Layout::child<engine::Sprite>(item, name(kQuestImageId));
            if (image && !frame.empty()) image->setSpriteFrame(frame);
        }
        if (engine::Timeline* timeline = engine::Layout::loadTimeline(file)) {
            item->runAction(timeline);
            timeline->gotoFrameAndPlay(0, 59, false);
        }
        // The place is captured by value because the loop variable is gone when the delay ends.
        // Every item uses the same delay, so the marks appear together and not one after another.
        runAfterDelay(this, [this, at] { showLostMark(at); }, kLostMarkDelay);
    }
}

void LayerConfireQuitLevel::showLostMark(engine::Vec2 p) {
    const std::string file = name(kLostMarkLayoutId);
    engine::Node* mark = engine::Layout::loadNode(file);
    if (!mark || !panel_) {
        TC_WARN("quit confirmation: the lost mark \"%s\" cannot be made", engine::printable(file).c_str());
        return;
    }
    mark->setPosition(p);
    panel_->addChild(mark);
    engine::Timeline* timeline = engine::Layout::loadTimeline(file);
    // A mark without a running animation is still added and simply stands still.
    if (timeline && timeline->getDuration() > 0) {
        mark->runAction(timeline);
        timeline->gotoFrameAndPlay(0, timeline->getDuration(), false);
    }
}

void LayerConfireQuitLevel::onTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !sender || !buttonReleased(sender, type)) return;
    // Set before anything else happens, so a second release, on either button, cannot start
    // another close or another dialog.
    closing_ = true;
    timeline_->gotoFrameAndPlay(215, 235, false);
    // The closing range has 20 frames, which is 1/3 s at 60 frames a second. The removal is
    // delayed, so getParent below still finds the parent.
    runAfterDelay(this, [this] { removeFromParent(); }, 1.0f / 3.0f);
    playSoundEffect("aad_abs_ghost");
    if (sender->getTag() != kQuitTag) return;

    // The dialog goes on the parent and not on this popup, which is about to be removed and would
    // take its children with it.
    engine::Node* parent = getParent();
    if (!parent) return;
    // A second confirmation must not take a second life.
    if (parent->getChildByName(LayerLevelLose::kNodeName)) {
        TC_INFO("quit confirmation: the level-lost dialog is already open");
        return;
    }
    if (LayerLevelLose* lose = LayerLevelLose::create()) {
        parent->addChild(lose, 0, LayerLevelLose::kNodeName);
        return;
    }
    // Without the dialog the player still leaves, as from the plain quit, and no life is taken.
    TC_ERROR("quit confirmation: the level-lost dialog cannot be made; back to the main map");
    // Written before the post, so that a handler run by the notification already finds the new
    // value.
    MainMapScene::fromType = kEnterAfterLoss;
    engine::NotificationCenter::instance().post("go_to_level");
}
