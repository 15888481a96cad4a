/*
 * Runs a popup of gift boxes from which the player may open a limited number and then collect what
 * they held. Prizes are drawn while the popup is built, before any box is touched, so opening a
 * box reveals a result already fixed. Touches arrive at one handler, which uses the button's tag
 * to open a box or to collect. Opening claims the prize and marks the box, and collecting passes
 * on just the marked boxes. The box array and the count of opened boxes are the state these steps
 * share.
 */
#include "game/dice_events/dice_board_gift_box.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/seams.h"
#include "game/inventory/item_inventory.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr int kTitleId = 828;
constexpr int kProgressId = 2249;
constexpr int kCollectId = 2240;
constexpr int kBoxButtonId = 10;
constexpr int kInnerHolderId = 36;
constexpr int kTitleTextId = 311;
constexpr int kCollectTextId = 310;
constexpr float kSlotScale = 0.9f;
constexpr float kIconScale = 1.15f;
constexpr float kBoxDelayStep = 0.2f;
constexpr float kCueAfterSeconds = 0.5f;
constexpr int kBoxShowTo = 85;
constexpr int kBoxOpenFrom = 200;
constexpr int kBoxOpenTo = 240;
constexpr int kAllOpenFrom = 35;
constexpr int kAllOpenTo = 75;
constexpr engine::Vec2 kSparklesAt{119, 63};
constexpr const char* kSparkles[] = {"array/bbe_arc_nested.plist", "array/bbe_crt_relational.plist",
                                     "array/bbe_arr_manmen.plist"};

}  // namespace

// Picks among the item kinds by remainder. For timed items the count is in minutes, from
// kLeastMinutes to kLeastMinutes + kMinuteSpread - 1; other items come singly.
DiceBoardPrize DiceBoardGiftBox::drawPrize() {
    DiceBoardPrize prize;
    const int item = engine::Random::cRand() % kItemKinds;
    prize.item = static_cast<GameItem>(item);
    prize.count = item >= kFirstTimedItem ? engine::Random::cRand() % kMinuteSpread + kLeastMinutes : 1;
    return prize;
}

// The node name keeps it to one popup per board: a second call returns the popup already open,
// with its prizes and opened boxes intact.
DiceBoardGiftBox* DiceBoardGiftBox::open(engine::Node* board) {
    if (!board) return nullptr;
    if (auto* shown = board->getChildByName<DiceBoardGiftBox>(kNodeName)) return shown;
    DiceBoardGiftBox* popup = create();
    if (popup) board->addChild(popup, kZOrder, kNodeName);
    return popup;
}

bool DiceBoardGiftBox::init() {
    if (!Layer::init()) return false;
    if (!openBoardLayout(kLayoutId, kPopupPanelId, kBackdropAlpha, kOpenTo, nullptr, "dice board gift box"))
        return false;
    title_ = engine::Layout::child<engine::Text>(panel_, name(kTitleId));
    if (title_) setLabelTextById(title_, kTitleTextId);
    progress_ = engine::Layout::child<engine::Text>(panel_, name(kProgressId));
    collect_ = bindPanelButton(kCollectId, kCollectTag, static_cast<Handler>(&DiceBoardGiftBox::onButtonTouch));
    if (auto* text = collect_ ? engine::Layout::child<engine::Text>(collect_, "text") : nullptr)
        setLabelTextById(text, kCollectTextId);
    for (int i = 0; i < kBoxCount; ++i) {
        Box& box = boxes_[static_cast<std::size_t>(i)];
        // Drawn before the slot is looked up, so a box that cannot be shown still holds a valid
        // prize.
        box.prize = drawPrize();
        box.slot = engine::Layout::child(panel_, TextFormatter::numbered("Node_", i + 1));
        if (!box.slot) continue;
        box.slot->setScale(kSlotScale);
        const std::string file = name(kBoxLayoutIds[i]);
        box.node = engine::Layout::loadNode(file);
        box.timeline = box.node ? engine::Layout::loadTimeline(file) : nullptr;
        if (!box.node || !box.timeline) {
            TC_ERROR("dice board gift box: box %d cannot be shown", i);
            continue;
        }
        box.slot->addChild(box.node);
        box.node->runAction(box.timeline.get());
        box.timeline->gotoFrameAndPause(0);
        box.button = engine::Layout::child<engine::Button>(box.node, name(kBoxButtonId));
        // The tag is the box's index, so kCollectTag must lie outside 0 to kBoxCount - 1.
        if (box.button) bindButton(box.button, i, static_cast<Handler>(&DiceBoardGiftBox::onButtonTouch));
        // The icon's holder sits inside another node of the same name id, hence the two lookups.
        engine::Node* outer = engine::Layout::child(box.node, name(kInnerHolderId));
        engine::Node* inner = outer ? engine::Layout::child(outer, name(kInnerHolderId)) : nullptr;
        if (engine::Node* icon = inner ? ItemInventory::makeIcon(box.prize.item, box.prize.count, 1, true) : nullptr) {
            icon->setScale(kIconScale);
            inner->addChild(icon);
        }
        engine::Timeline* timeline = box.timeline.get();
        // Boxes appear one after another: box 0 at 0.2 seconds and box 1 at 0.4, with their sounds
        // at 0.7 and 0.9.
        const float delay = kBoxDelayStep * static_cast<float>(i) + kBoxDelayStep;
        runAfterDelay(this, [timeline] { timeline->gotoFrameAndPlay(0, kBoxShowTo, false); }, delay);
        runAfterDelay(this, [] { playSoundEffect("aad_com_taste"); }, delay + kCueAfterSeconds);
    }
    writeProgress();
    return true;
}

void DiceBoardGiftBox::writeProgress() {
    if (!progress_) return;
    // With two boxes opened this gives "(2/3)". The 3 is part of the text, so a change to
    // kMostOpened has to be made here too.
    std::string text = TextFormatter::numbered("(", opened_);
    text += "/3)";
    setLabelText(progress_, text);
}

void DiceBoardGiftBox::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    // colourReleased stands first so that it sees every touch event, even while the popup is
    // closing.
    if (!colourReleased(sender, type) || closing_) return;
    const int tag = sender->getTag();
    if (tag == kCollectTag)
        collect();
    else if (tag >= 0 && tag < kBoxCount)
        openBox(tag);
}

// Expects an index the caller has checked. A box already opened, or one past the limit, changes
// nothing.
void DiceBoardGiftBox::openBox(int i) {
    Box& box = boxes_[static_cast<std::size_t>(i)];
    if (opened_ >= kMostOpened || box.opened) return;
    playSoundEffect("aad_dec_ordinary");
    for (const char* list : kSparkles) addParticleEffect(box.button, list, kSparklesAt, {0.5f, 0.5f}, 1.0f);
    if (box.timeline) box.timeline->gotoFrameAndPlay(kBoxOpenFrom, kBoxOpenTo, false);
    if (box.button) box.button->setEnabled(false);
    box.opened = true;
    // Claimed now: what the press opened is the player's even if the collect never comes.
    box.prize.claim = claimPrize(this, box.prize.item, box.prize.count);
    // Counted before the progress text is written and the limit compared, as both use the new
    // total.
    ++opened_;
    writeProgress();
    if (opened_ == kMostOpened && timeline_) timeline_->gotoFrameAndPlay(kAllOpenFrom, kAllOpenTo, false);
}

void DiceBoardGiftBox::collect() {
    playSoundEffect("aad_far_if");
    // Disabled at once so that a second press cannot collect again.
    if (collect_) collect_->setEnabled(false);
    // The list points into boxes_, so the array must stay in place while the prizes are being
    // collected.
    std::vector<std::pair<DiceBoardPrize*, engine::Node*>> flights;
    for (Box& box : boxes_)
        if (box.opened) flights.emplace_back(&box.prize, box.slot);
    collectPrizes(std::move(flights));
}
